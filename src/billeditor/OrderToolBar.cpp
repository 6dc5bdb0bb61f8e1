// The editor's top toolbars: their buttons, which of them a way of opening
// shows, and what each does.
#include "OrderState.h"

#include "core/SysIni.h"
#include "windows/ListPickReceiver.h"
#include "startup/AccountSetParameters.h"

#include <QAction>
#include <QToolBar>

namespace {

struct Button {
    const char* key;
    const char* caption;
};

// The buttons of tbrTop(0) and tbrTop(1), in order; "-" a separator.
constexpr Button kTop0[] = {
    {"Add", "新增"},   {"Edit", "修改"},  {"Delete", "删除"}, {"sep0", "-"},     {"First", "首张"},
    {"Pre", "上一张"}, {"Next", "下一张"}, {"Last", "末张"},  {"sep1", "-"},     {"Audit", "审核"},
    {"Oper", "操作"},  {"sep2", "-"},     {"Save", "保存"},   {"OK", "确定"},    {"Exit", "退出"},
};
constexpr Button kTop1[] = {{"SaveAdd", "保存新增"}, {"JZ", "结账"}};

void AddButtons(QToolBar& bar, QHash<QString, QAction*>& buttons, const Button* first, const Button* last)
{
    for (const Button* b = first; b != last; ++b) {
        const QString key = QString::fromLatin1(b->key);
        QAction* action = QString::fromUtf8(b->caption) == QLatin1String("-")
                              ? bar.addSeparator()
                              : bar.addAction(QString::fromUtf8(b->caption));
        action->setObjectName(key);
        action->setData(key);
        buttons.insert(key, action);
    }
}

void Show(QAction* action, bool visible)
{
    if (action)
        action->setVisible(visible);
}

} // namespace

QAction* dlgOrder::ToolButton(const QString& key) const { return d->buttons.value(key, nullptr); }

void dlgOrder::InitToolBar()
{
    if (d->buttons.isEmpty() && d->tbrTop0) {
        AddButtons(*d->tbrTop0, d->buttons, std::begin(kTop0), std::end(kTop0));
        AddButtons(*d->tbrTop1, d->buttons, std::begin(kTop1), std::end(kTop1));
        for (QAction* action : std::as_const(d->buttons))
            connect(action, &QAction::triggered, this, [this, action] { tbrTop_ButtonClick(action->data().toString()); });
        Show(ToolButton(QStringLiteral("JZ")), false); // the front desk's consumption shows it
    }
    const bool open = d->mcOrder != nullptr;
    const bool modal = d->mlngModal == 1;
    const bool viewOnly = d->mlngSeeMode == 1;
    for (const char* key : {"Oper", "Delete", "Edit"})
        if (QAction* action = ToolButton(QString::fromLatin1(key)))
            action->setEnabled(open);
    for (const char* key : {"Save", "Add", "Delete", "Audit", "Oper", "First", "Pre", "Next", "Last", "sep0", "sep1",
                            "sep2"})
        Show(ToolButton(QString::fromLatin1(key)), !modal);
    Show(ToolButton(QStringLiteral("OK")), modal);
    if (viewOnly)
        for (const char* key : {"OK", "Save", "Add", "Delete", "First", "Pre", "Next", "Last", "sep0", "sep1", "sep2"})
            Show(ToolButton(QString::fromLatin1(key)), false);
    if (QAction* remove = ToolButton(QStringLiteral("Delete")))
        remove->setText(startup::gDelState == 1 ? QStringLiteral("作废") : QStringLiteral("删除"));
    // The front desk has neither audit nor follow-up bills.
    Show(ToolButton(QStringLiteral("Audit")), !IsHotelMode());
    Show(ToolButton(QStringLiteral("Oper")), !IsHotelMode());
    InitLifeCycleButtons();
    InitTopCommandButtons();
    // Export and printing need a bill as much as the commands above do.
    for (const char* key : {"Excel", "PrintPreview"})
        if (QAction* action = ToolButton(QString::fromLatin1(key)))
            action->setEnabled(open);
    if (d->tbrTop1) {
        const QAction* jz = ToolButton(QStringLiteral("JZ"));
        d->tbrTop1->setVisible(!modal || (jz && jz->isVisible()));
    }
}

void dlgOrder::tbrTop_ButtonClick(const QString& key)
{
    if (d->busy)
        return;
    if (IsHotelMode() && d->hotel->ButtonClick(*this, key))
        return;
    if (key == QLatin1String("Add")) {
        ProcOrder(2, true);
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
        ProcOrder(remove && remove->text() == QStringLiteral("作废") ? 9 : 4, true);
    } else if (key == QLatin1String("OK") && IsHotelMode()) {
        HotelOK();
    } else if (key == QLatin1String("OK")) {
        if (!ProcSaveOrder(false))
            return;
        // The saved bill goes back to the window that opened the editor, and nowhere else.
        if (d->receiver && d->mcOrder)
            d->receiver->LoadOrderToGridByRow({d->mcOrder->OrderType(), d->mcOrder->Code, d->mcOrder->ObjID},
                                              d->mlngOperType);
        mRet = 1;
        hide();
        if (isModal())
            done(QDialog::Accepted);
    } else if (key == QLatin1String("Exit")) {
        close();
    } else {
        // The life-cycle and follow-up keys; any other key does nothing.
        if (!RunLifeCycleKey(key))
            ProcFollowUp(key);
    }
}
