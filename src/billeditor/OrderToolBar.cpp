// The editor's top toolbars: their buttons and menus, which of them a way of
// opening shows, and what each does.
#include "OrderState.h"

#include "core/ErrorLog.h"
#include "core/SysIni.h"
#include "windows/ListPickReceiver.h"
#include "startup/AccountSetParameters.h"
#include "startup/ProgramEnd.h"
#include "windows/CommandIds.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace {

struct TopBarButton {
    const char* key;
    const char* caption; // "-" a separator
    const char* tip;
};

// The buttons of tbrTop(0), tbrTop(1) and tbrTop(2), in order.
constexpr TopBarButton kTop0[] = {
    {"Add", "增加", ""},
    {"Edit", "修改", "修改"},
    {"Delete", "删除", "删除当前记录"},
    {"First", "首项", "跳转到首项"},
    {"Pre", "前项", "跳转到前项"},
    {"Next", "后项", "跳转到下项"},
    {"Last", "末项", "跳转到最后项"},
    {"sep1", "-", ""},
    {"Excel", "导出", "导出到Excel"},
    {"PrintPreview", "打印", ""},
    {"Audit", "审核", "审核单据"},
    // The approval button stands where the audit button does, for the kinds
    // that go through a flow.
    {"Auth", "审核", ""},
    {"Oper", "操作", "反审核单据"},
    {"sep2", "-", ""},
    {"Set", "设置", "设置一些参数"},
    {"Design", "设计", "设计单据样式"},
    {"Save", "保存", "保存当前单据"},
    {"OK", "确定", ""},
    {"Exit", "退出", ""},
};
constexpr TopBarButton kTop1[] = {{"SaveAdd", "保存并增加", "保存当前单据并增加一个新的单据"}, {"JZ", "结账", ""}};
// tbrTop(2)'s print button: the same command as tbrTop(0)'s, with the menu.
constexpr TopBarButton kTop2[] = {{"PrintPreview", "打印", "打印预览单据"}};
const QString kTop2Print = QStringLiteral("PrintPreview.2");

struct TopMenuEntry {
    const char* key;
    const char* caption;
};

constexpr TopMenuEntry kOperMenu[] = {{"Exec", "执行"}, {"UnExec", "反执行"}, {"ExecF", "引用完成"}, {"UnExecF", "反引用"}};
constexpr TopMenuEntry kDesignMenu[] = {{"styleexp", "导出设计样式"}, {"styleimp", "导入设计样式"}};
constexpr TopMenuEntry kPrintMenu[] = {{"PrintDirect", "直接打印"}, {"PrintSet", "报表设置"}};

// The buttons InitToolBar enables only while a bill is open.
constexpr const char* kNeedABill[] = {"Oper", "Delete", "Edit", "Excel", "PrintPreview"};

void Show(QAction* action, bool visible)
{
    if (action)
        action->setVisible(visible);
}

using TopPress = std::function<void(QAction*)>;

// A bar's buttons in order, each known by its key (or by `as`).
void AddTopBarButtons(QToolBar& bar, QHash<QString, QAction*>& buttons, const TopBarButton* first, const TopBarButton* last,
                const TopPress& press, const QString& as = QString())
{
    for (const TopBarButton* b = first; b != last; ++b) {
        const QString key = QString::fromLatin1(b->key);
        const bool separator = QString::fromUtf8(b->caption) == QLatin1String("-");
        QAction* action = separator ? bar.addSeparator() : bar.addAction(QString::fromUtf8(b->caption));
        action->setObjectName(key);
        action->setData(key);
        if (*b->tip)
            action->setToolTip(QString::fromUtf8(b->tip));
        buttons.insert(as.isEmpty() ? key : as, action);
        if (!separator)
            QObject::connect(action, &QAction::triggered, &bar, [press, action] { press(action); });
    }
}

// The menu of a button; `instant` when the button only opens it.
void AddTopBarMenu(QWidget& owner, QToolBar& bar, QAction* button, const char* name, const TopMenuEntry* first, const TopMenuEntry* last,
             bool instant, QHash<QString, QAction*>& buttons, const std::function<void(const QString&)>& choose)
{
    if (!button)
        return;
    auto* menu = new QMenu(&owner);
    menu->setObjectName(QString::fromLatin1(name));
    for (const TopMenuEntry* e = first; e != last; ++e) {
        const QString key = QString::fromLatin1(e->key);
        QAction* action = menu->addAction(QString::fromUtf8(e->caption));
        action->setObjectName(key);
        action->setData(key);
        buttons.insert(key, action);
        QObject::connect(action, &QAction::triggered, menu, [choose, key] { choose(key); });
    }
    button->setMenu(menu);
    if (auto* shown = qobject_cast<QToolButton*>(bar.widgetForAction(button)))
        shown->setPopupMode(instant ? QToolButton::InstantPopup : QToolButton::MenuButtonPopup);
}

} // namespace

QAction* dlgOrder::ToolButton(const QString& key) const { return d->buttons.value(key, nullptr); }

void dlgOrder::InitToolBar()
{
    if (d->buttons.isEmpty() && d->tbrTop0) {
        const TopPress press = [this](QAction* button) { PressTopButton(button); };
        const auto choose = [this](const QString& key) { tbrTop_ButtonMenuClick(key); };
        AddTopBarButtons(*d->tbrTop0, d->buttons, std::begin(kTop0), std::end(kTop0), press);
        AddTopBarButtons(*d->tbrTop1, d->buttons, std::begin(kTop1), std::end(kTop1), press);
        // The 操作 button only opens its menu: its own command would take
        // back the execution of the bill at a click that looks harmless.
        AddTopBarMenu(*this, *d->tbrTop0, ToolButton(QStringLiteral("Oper")), "mnuOper", std::begin(kOperMenu),
                std::end(kOperMenu), true, d->buttons, choose);
        AddTopBarMenu(*this, *d->tbrTop0, ToolButton(QStringLiteral("Design")), "mnuDesign", std::begin(kDesignMenu),
                std::end(kDesignMenu), false, d->buttons, choose);
        if (d->tbrTop2) {
            AddTopBarButtons(*d->tbrTop2, d->buttons, std::begin(kTop2), std::end(kTop2), press, kTop2Print);
            AddTopBarMenu(*this, *d->tbrTop2, ToolButton(kTop2Print), "mnuPrint", std::begin(kPrintMenu),
                    std::end(kPrintMenu), false, d->buttons, choose);
        }
        Show(ToolButton(QStringLiteral("JZ")), false); // the front desk's consumption shows it
    }
    const bool open = d->mcOrder != nullptr;
    const bool modal = d->mlngModal == 1;
    const bool viewOnly = d->mlngSeeMode == 1;
    for (const char* key : {"Oper", "Delete", "Edit"})
        if (QAction* action = ToolButton(QString::fromLatin1(key)))
            action->setEnabled(open);
    for (const char* key : {"Save", "Add", "Delete", "Audit", "Oper", "First", "Pre", "Next", "Last", "sep1", "sep2"})
        Show(ToolButton(QString::fromLatin1(key)), !modal);
    Show(ToolButton(QStringLiteral("OK")), modal);
    if (viewOnly)
        for (const char* key : {"OK", "Save", "Add", "Delete", "First", "Pre", "Next", "Last", "sep1", "sep2"})
            Show(ToolButton(QString::fromLatin1(key)), false);
    if (QAction* remove = ToolButton(QStringLiteral("Delete")))
        remove->setText(startup::gDelState == 1 ? QStringLiteral("作废") : QStringLiteral("删除"));
    // The front desk has neither audit nor follow-up bills.
    Show(ToolButton(QStringLiteral("Audit")), !IsHotelMode());
    Show(ToolButton(QStringLiteral("Oper")), !IsHotelMode());
    InitLifeCycleButtons();
    InitTopCommandButtons();
    // Export and printing need a bill as much as the commands above do.
    for (const QString& key : {QStringLiteral("Excel"), QStringLiteral("PrintPreview"), kTop2Print})
        if (QAction* action = ToolButton(key))
            action->setEnabled(open);
    // Review opinions belong to the bills of the flow and audit, not to the front desk.
    Show(ToolButton(QStringLiteral("RelAuth")), !IsHotelMode());
    if (d->tbrTop1) {
        const QAction* jz = ToolButton(QStringLiteral("JZ"));
        d->tbrTop1->setVisible(!modal || (jz && jz->isVisible()));
    }
}

void dlgOrder::PressTopButton(QAction* button)
{
    // The pressed button waits for its command, however the command ends;
    // a button that needs a bill stays off when the command left none.
    const QPointer<dlgOrder> self(this);
    const QPointer<QAction> pressed(button);
    const QString key = button->data().toString();
    button->setEnabled(false);
    try {
        tbrTop_ButtonClick(key);
    } catch (const startup::ProgramEndRequest&) {
        throw;
    } catch (...) {
        // A failing command costs the command, never the program.
        mdlFile::WriteErrorLog(core::ErrOwner::Object(QStringLiteral("dlgOrder")), QStringLiteral("tbrTop_ButtonClick"));
    }
    if (!self || !pressed)
        return;
    bool enabled = true;
    for (const char* needs : kNeedABill)
        if (key == QLatin1String(needs))
            enabled = d->mcOrder != nullptr;
    pressed->setEnabled(enabled);
}

void dlgOrder::tbrTop_ButtonClick(const QString& key)
{
    if (d->busy)
        return;
    if (IsHotelMode() && d->hotel->ButtonClick(*this, key))
        return;
    if (key == QLatin1String("Add")) {
        ProcOrder(shell::RecordOperation::Add, true);
    } else if (key == QLatin1String("Edit")) {
        ProcEdit();
    } else if (key == QLatin1String("Save")) {
        if (ProcSaveOrder(false))
            mRet = 1;
    } else if (key == QLatin1String("SaveAdd")) {
        if (ProcSaveOrder(true))
            mRet = 1;
    } else if (key == QLatin1String("Delete")) {
        const QAction* remove = ToolButton(key);
        ProcOrder(remove && remove->text() == QStringLiteral("作废") ? shell::RecordOperation::Void : shell::RecordOperation::Delete,
                  true);
    } else if (key == QLatin1String("OK")) {
        ProcOK();
    } else if (key == QLatin1String("JZ")) {
        // Checkout is OK with the room's next operation after it; a bill the
        // checks kept open leaves the follow-up option as the user set it.
        const long relOper = mlngRelOper;
        const QPointer<dlgOrder> self(this);
        mlngRelOper = 1;
        ProcOK();
        if (self && isVisible())
            mlngRelOper = relOper;
    } else if (key == QLatin1String("Exit")) {
        close();
    } else if (key == QLatin1String("Oper")) {
        const QAction* oper = ToolButton(key);
        ProcExec(oper && oper->text() == QStringLiteral("执行") ? 1 : 0);
    } else {
        // The life-cycle and follow-up keys; any other key does nothing.
        if (!RunLifeCycleKey(key))
            ProcFollowUp(key);
    }
}

void dlgOrder::ProcOK()
{
    if (IsHotelMode()) {
        HotelOK();
        return;
    }
    if (!ProcSaveOrder(false))
        return;
    // The saved bill goes back to the window that opened the editor, and
    // nowhere else; a list that cannot take it does not keep the editor open.
    if (d->receiver && d->mcOrder) {
        try {
            d->receiver->LoadOrderToGridByRow({d->mcOrder->OrderType(), d->mcOrder->Code, d->mcOrder->ObjID},
                                              d->mlngOperType);
        } catch (const startup::ProgramEndRequest&) {
            throw;
        } catch (...) {
        }
    }
    mRet = 1;
    hide();
    if (isModal())
        done(QDialog::Accepted);
}

void dlgOrder::tbrTop_ButtonMenuClick(const QString& key)
{
    if (d->busy)
        return;
    if (IsHotelMode() && d->hotel->ButtonClick(*this, key))
        return;
    // Menu entries are told apart by their keys whatever their case.
    const QString k = key.toLower();
    static const std::pair<const char*, const char*> kMenuKeys[] = {
        {"printset", "PrintSet"}, {"printdirect", "PrintDirect"}, {"styleimp", "styleimp"}, {"styleexp", "styleexp"},
        {"exec", "Exec"},         {"unexec", "UnExec"},           {"execf", "ExecF"},       {"unexecf", "UnExecF"},
        {"auth", "auth"},
    };
    for (const auto& [lower, run] : kMenuKeys)
        if (k == QLatin1String(lower)) {
            RunLifeCycleKey(QString::fromLatin1(run));
            return;
        }
    ProcFollowUp(k); // a follow-up bill, or no action
}
