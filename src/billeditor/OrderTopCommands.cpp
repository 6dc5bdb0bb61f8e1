// The top toolbar's printing, export, settings and design buttons, and the
// follow-up bills of the 操作 menu: printing and export store a changed bill
// first, the settings need their rights, and a design that changed the bill
// kind's template is what the next print uses.
#include "OrderState.h"

#include "bills/BillText.h"
#include "bills/posting/FollowUpBills.h"
#include "bills/mdlMtl.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/DateBox.h"
#include "core/Connections.h"
#include "exchange/export/GridExport.h"
#include "core/ErrorLog.h"
#include "core/Edition.h"
#include "core/RunGlobals.h"
#include "grid/mdlGridExStyleFiles.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"
#include "windows/WindowRegistry.h"
#include "windows/CommandIds.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

struct TopButton {
    const char* key;
    const char* caption;
};

// The dictionary maintenance needs operation 1 of this command.

} // namespace

void dlgOrder::InitTopCommandButtons()
{
    // The follow-up bills of the kind, after the 操作 menu's own entries, once.
    QAction* oper = ToolButton(QStringLiteral("Oper"));
    if (!oper || !oper->menu() || oper->menu()->property("followUps").toBool())
        return;
    oper->menu()->setProperty("followUps", true);
    mdlJxc::OperMenu follow;
    mdlJxc::InitOperMenu(follow, d->mlngOrderType);
    for (const mdlJxc::OperMenuItem& item : follow.items) {
        if (mdlJxc::TargetTypeOfOperKey(item.key.toLower()) == 0)
            continue; // production entries have no action in this window
        QAction* action = oper->menu()->addAction(item.caption);
        action->setObjectName(item.key);
        action->setData(item.key);
        d->buttons.insert(item.key, action);
        const QString key = item.key;
        connect(action, &QAction::triggered, this, [this, key] { tbrTop_ButtonMenuClick(key); });
    }
}

bool dlgOrder::StoreBeforePrint(bool ask)
{
    if (!d->mcOrder || d->mcOrder->CheckFlag != 0 || !d->mbChanged)
        return true;
    if (ask
        && platform::ui::MsgBox(QStringLiteral("单据已经改变，需先保存修改才能打印，是否保存当前单据?"),
                                platform::ui::vbQuestion | platform::ui::vbYesNo)
               != platform::ui::vbYes)
        return false;
    return ProcSaveOrder(false);
}

void dlgOrder::ProcPrintButton()
{
    if (!StoreBeforePrint(false))
        return;
    if (d->chkPriintDirect)
        d->mlngPrintDirect = d->chkPriintDirect->isChecked() ? 1 : 0;
    if (d->chkMergeCode)
        d->mlngPrintMergeCode = d->chkMergeCode->isChecked() ? 1 : 0;
    ProcPrintPreview(0, d->mlngPrintDirect, d->mlngPrintMergeCode, 0);
}

void dlgOrder::ProcExcelButton()
{
    if (StoreBeforePrint(true))
        ProcPrintPreview(2, 0, 0, 0);
}

void dlgOrder::ProcSetButton()
{
    if (mdlSystem::IsNoPerm(shell::Command::TypeLists, shell::RecordOperation::Browse) && !mdlSystem::IsAdministrator()) {
        billeditor::Warn(security::OperationRefusalText());
        return;
    }
    shell::OpenWindow(shell::MakeWindowRequest(
        shell::WindowKind::Dictionary, QStringLiteral("字典设置"),
        {{QStringLiteral("Init"), {QString(), shell::AccountSetDatabaseArg(), QStringLiteral("Pub_TypeDetail"), true}}},
        shell::WindowShow::Modeless, shell::WindowInstance::Shared));
}

void dlgOrder::ProcDesignButton()
{
    long result = 0;
    // The front desk's designs belong to the operation's bill type and the edition.
    const bool hotel = IsHotelMode();
    const qlonglong first = hotel ? d->mlngOrderType : d->mlngID;
    const qlonglong second = hotel ? core::gSoftID : d->mlngBusinessType;
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::Designer, QStringLiteral("样式设计"),
        {{QStringLiteral("dlgDBStyle.Init"), {first, second, QStringLiteral("OrderDftRpt")}}},
        shell::WindowShow::Modal, shell::WindowInstance::New);
    request.owner = this;
    request.result = &result;
    if (!shell::OpenWindow(request) || result != 1)
        return;
    // The kind is read again: the template the design chose is the one
    // printed from now on, and the header is laid out anew with what the
    // user had typed into it.
    try {
        QHash<QString, QString> typed;
        if (d->mCtrlItems)
            for (const ControlItem* item : d->mCtrlItems->Inputs()) {
                // A field's button carries its name too: its first control holds the text.
                if (!typed.contains(item->FieldName.toLower()))
                    typed.insert(item->FieldName.toLower(), item->Text());
            }
        billeditor::InitOrderInfo(*d, d->mlngID);
        LoadPrintTemplates();
        const bool loaded = d->mbLoaded;
        d->mbLoaded = false; // the rebuilt header shows the bill, it does not change it
        InitDynamicControl();
        if (d->mCtrlItems) {
            if (d->mcOrder)
                mdlJxc::LoadOrderToCtrls(d->mCtrlItems.get(), d->mcOrder.get());
            for (ControlItem* item : d->mCtrlItems->Inputs()) {
                const auto text = typed.find(item->FieldName.toLower());
                if (text == typed.end())
                    continue;
                item->SetText(*text);
                typed.erase(text);
            }
        }
        d->mbLoaded = loaded;
        const clsOrder* order = d->mcOrder.get();
        if (d->mlngSeeMode == 1 ||
            (order && (order->CheckFlag == 1 || order->FlagE == -1 ||
                       (d->mlngOrderType == 9 && order->AuthStatus == QStringLiteral("办理审结")))))
            LockUI(true);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"), QStringLiteral("Design"));
    }
}

void dlgOrder::ProcStyleImpExp(long mode)
{
    mdlGridEx::GridDispImpExp(mode, d->grdPage, d->mlngGridTypeC, d->mlngID, 0);
}

bool dlgOrder::ProcFollowUp(const QString& key)
{
    const long target = mdlJxc::TargetTypeOfOperKey(key.toLower());
    if (target == 0 || !d->mcOrder)
        return false;
    mdlJxc::BuildRelOrder(*d->mcOrder, target, *d->grdPage, d->dtpDate->date().toString(QStringLiteral("yyyy-MM-dd")));
    return true;
}

namespace {

// The line toolbar's export and import buttons and their menus.
constexpr TopButton kLineExport[] = {{"ExpPrice", "导出单价"}};
constexpr TopButton kLineImport[] = {{"ImpPrice", "导入单价"}, {"ImpBarCode", "导入卡号"}};

} // namespace

void dlgOrder::InitLineToolbarCommands()
{
    if (!d->tbrLines || d->buttons.contains(QStringLiteral("PropExcel")))
        return;
    const auto addButton = [this](const char* key, const char* caption, const TopButton* first, const TopButton* last) {
        const QString name = QString::fromLatin1(key);
        QAction* action = d->tbrLines->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        if (name == QLatin1String("PropExcel"))
            action->setToolTip(QStringLiteral("导出到Excel"));
        d->buttons.insert(name, action);
        connect(action, &QAction::triggered, this, [this, name] { RunLifeCycleKey(name); });
        auto* menu = new QMenu(this);
        for (const TopButton* entry = first; entry != last; ++entry) {
            const QString entryKey = QString::fromLatin1(entry->key);
            QAction* item = menu->addAction(QString::fromUtf8(entry->caption));
            item->setObjectName(entryKey);
            d->buttons.insert(entryKey, item);
            connect(item, &QAction::triggered, this, [this, entryKey] { RunLifeCycleKey(entryKey); });
        }
        action->setMenu(menu);
        if (auto* shown = qobject_cast<QToolButton*>(d->tbrLines->widgetForAction(action)))
            shown->setPopupMode(QToolButton::MenuButtonPopup);
    };
    addButton("PropImport", "导入", std::begin(kLineImport), std::end(kLineImport));
    addButton("PropExcel", "导出", std::begin(kLineExport), std::end(kLineExport));
}

void dlgOrder::ProcLineExport()
{
    mdlIO::ProcExport(this, *d->grdPage, windowTitle());
}

void dlgOrder::ProcLinePrices(long mode)
{
    mdlMtl::ProcImpExpPrice(*d->grdPage, mode);
    if (mode == 1 && d->mlngPropType == 1)
        CalcOrderMtlPrice();
}
