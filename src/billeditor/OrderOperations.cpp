// The bill operations: a new numbered bill, storing the changes of a stored
// one with its refusals, deleting and voiding; the header taken from the
// controls.
#include "OrderState.h"

#include "bills/BillText.h"
#include "bills/clsVoucherPart.h"
#include "bills/posting/GoodsBillCommands.h"
#include "bills/posting/mdlJxc.h"
#include "controls/ControlItems.h"
#include "controls/ControlUtilities.h"
#include "controls/DateBox.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/RunGlobals.h"
#include "core/mdlIndex.h"
#include "lists/OrderNumbering.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "security/UserPermissions.h"
#include "startup/LoginRecord.h"
#include "windows/CommandIds.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace {

using shell::Code;
using shell::RecordOperation;

using billeditor::Warn;

// Anything other than Yes counts as a refusal.
bool Ask(const QString& text)
{
    return platform::ui::MsgBox(text, platform::ui::vbQuestion | platform::ui::vbYesNo) == platform::ui::vbYes;
}

// A refusal text followed by the list of what refers to the bill.
QString WithReferences(const QString& text, const QString& references)
{
    return text + QLatin1Char('\r') + references;
}

} // namespace

void billeditor::Warn(const QString& text) { platform::ui::MsgBox(text, platform::ui::vbExclamation); }

// Returns true only when the operation was carried through; a missing permission, a refusal, a
// cancelled question and a logged exception all give false. bSaveUI matters only to Edit and Void,
// where it decides whether the controls are first read into the bill.
bool dlgOrder::ProcOrder(shell::RecordOperation lOper, bool bSaveUI)
{
    // Voiding has no permission of its own here: whoever may delete may void.
    if (mdlSystem::IsNoPermMsg(d->mlngMsgID, lOper == RecordOperation::Void ? RecordOperation::Delete : lOper))
        return false;
    try {
        QString msg;
        switch (lOper) {
        case RecordOperation::Add: {
            if (d->mcOrder && !d->mcOrder->Code.isEmpty() && !mdlJxc::IsExistOrder(*d->mcOrder))
                return false; // the new bill on screen has not been stored yet
            // Changes the user wants kept and that could not be saved stay on screen.
            if (d->mbChanged && Ask(QStringLiteral("单据已经改变，是否保存当前单据?")) && !ProcSaveOrder(false))
                return false;
            auto order = std::make_shared<clsOrder>();
            order->SetOrderType(d->mlngOrderType);
            order->OperType = Code(RecordOperation::Add);
            d->mcOrder = order;
            d->mlngOperType = Code(RecordOperation::Add);
            // Clearing has to come before LoadUIFromOrder, which writes the new bill's values into
            // the same controls.
            mdlControl::ClearFormControls(this);
            order->Code = mdlSystem::GetOrderCode(static_cast<int>(d->mlngOrderType), d->mstrPreCode, d->mstrFormat,
                                                  QString());
            order->BillMan = core::gUserName;
            order->Branch = startup::gBranch;
            order->BillDate = bills::NowText();
            order->InOutType = d->mlngInOutType;
            order->EmpMan = core::gUserName;
            // A voucher is numbered within its month; the number shown is
            // settled when the voucher is saved.
            if (clsVoucherPart* voucher = order->Voucher()) {
                // Today is read once, so the month searched for a number and the date handed to
                // TakeNumber agree even around midnight. When no number comes back, the voucher
                // takes 1.
                const QDate today = QDate::currentDate();
                voucher->TakeNumber(mdlIndex::GetNewIDOfMonth(core::gDbAdo.get(), d->mstrTableName,
                                                              QStringLiteral("CertOrderNo"), today)
                                        .value_or(1),
                                    today);
            }
            order->OrderCaption = d->mstrCaption;
            // No discount until one is given: the header shows while typing
            // the rate the bill is saved with.
            order->Agio = 1;
            LoadUIFromOrder(order);
            d->lblFlag->setText(QStringLiteral("未审核"));
            // Cutting the grid to its fixed rows drops the previous bill's lines before a fresh
            // entry row is added.
            d->grdPage->SetRows(d->grdPage->FixedRows());
            EnsureEntryRow();
            InitToolBar();
            // Reset last, so that filling the controls doesn't count as a change by the user.
            d->mbChanged = false;
            return true;
        }
        case RecordOperation::Edit: {
            if (!d->mcOrder) {
                Warn(QStringLiteral("还未选定单据修改，请先选择！"));
                return false;
            }
            // The operation is marked on both editor and bill before the checks. With bSaveUI
            // false the bill is stored as it stands in memory, without looking at the controls.
            d->mlngOperType = Code(RecordOperation::Edit);
            d->mcOrder->OperType = Code(RecordOperation::Edit);
            if (EditRefused())
                return false;
            if (bSaveUI && !SaveUIToOrder(*d->mcOrder))
                return false;
            if (!StoreBill())
                return false;
            platform::ui::MsgBox(QStringLiteral("保存或修改单据成功！"), platform::ui::vbInformation);
            // Reached only after a successful store; a failed one leaves the flag set, so
            // beginning a new bill still offers to save.
            d->mbChanged = false;
            return true;
        }
        case RecordOperation::Delete: {
            if (!d->mcOrder) {
                Warn(QStringLiteral("还未选定单据删除，请先选择！"));
                return false;
            }
            d->mcOrder->OperType = Code(RecordOperation::Delete);
            // The refusals run before the confirmation, so the user is never asked to confirm a
            // deletion these checks would reject. The first reason that applies is the only one
            // shown.
            if (!mdlJxc::IsExistOrder(*d->mcOrder)) {
                Warn(QStringLiteral("单据还未增加到数据库，无法删除！"));
                return false;
            }
            if (mdlJxc::IsHasYY(*d->mcOrder, msg)) {
                Warn(WithReferences(QStringLiteral("该单据已被引用，无法修改或删除！"), msg));
                return false;
            }
            if (d->mcOrder->CheckFlag == 1) {
                Warn(WithReferences(QStringLiteral("该单据已被审核，无法修改或删除，请先反审！"), msg));
                return false;
            }
            if (d->mcOrder->FlagE > 0) {
                Warn(WithReferences(QStringLiteral("该单据已经执行，无法修改或删除，请先反执行！"), msg));
                return false;
            }
            if (!Ask(QStringLiteral("确实要删除单据【编号=") + d->mcOrder->Code + QStringLiteral("】的单据吗？")))
                return false;
            if (!RemoveBill(false))
                return false;
            mdlControl::ClearFormControls(this);
            d->grdPage->SetRows(d->grdPage->FixedRows());
            d->mbChanged = false;
            // The deleted bill is let go before FindOrder looks for another, and the controls are
            // locked while no bill is held.
            d->mcOrder.reset();
            LockUI(true);
            InitToolBar();
            // The editor moves on to the first stored bill of the kind.
            FindOrder(2);
            return true;
        }
        case RecordOperation::Void: {
            if (!d->mcOrder) {
                Warn(QStringLiteral("还未选定单据修改，请先选择！"));
                return false;
            }
            if (!mdlJxc::IsExistOrder(*d->mcOrder)) {
                Warn(QStringLiteral("单据还未增加到数据库，无法作废！"));
                return false;
            }
            if (mdlJxc::IsHasYY(*d->mcOrder, msg)) {
                Warn(WithReferences(QStringLiteral("该单据已被引用，无法作废！"), msg));
                return false;
            }
            if (!Ask(QStringLiteral("单据作废后将无法恢复，确实要作废单据【编号=") + d->mcOrder->Code
                     + QStringLiteral("】的单据吗？")))
                return false;
            // Kept so that a failed voiding can put the old state back; otherwise the bill in
            // memory would stay marked -1 although nothing was voided.
            const long flagE = d->mcOrder->FlagE;
            d->mcOrder->OperType = Code(RecordOperation::Void);
            d->mcOrder->FlagE = -1;
            if (bSaveUI)
                SaveUIToOrder(*d->mcOrder);
            if (!RemoveBill(true)) {
                d->mcOrder->FlagE = flagE;
                return false;
            }
            // Unlike a deleted bill, a voided one stays current and on screen, locked and flagged
            // in red.
            d->lblFlag->setText(QStringLiteral("作废"));
            QPalette palette = d->lblFlag->palette();
            palette.setColor(QPalette::WindowText, Qt::red);
            d->lblFlag->setPalette(palette);
            LockUI(true);
            d->mbChanged = false;
            return true;
        }
        default: return false;
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcOrder"), QStringLiteral("cOrder"));
        return false;
    }
}

// Returns true when the bill must not be changed, having already told the user why, so callers
// just stop. The bill must not be null. References are tested first, then the audit, then
// execution.
bool dlgOrder::EditRefused()
{
    QString msg;
    if (mdlJxc::IsHasYY(*d->mcOrder, msg)) {
        Warn(WithReferences(QStringLiteral("该单据已被引用，无法修改或删除！"), msg));
        // A referenced bill gives up its pending changes, so a later new bill won't ask to save
        // them. The two refusals below keep the flag.
        d->mbChanged = false;
        return true;
    }
    if (d->mcOrder->CheckFlag == 1) {
        Warn(WithReferences(QStringLiteral("该单据已被审核，无法修改或删除，请先反审！"), msg));
        return true;
    }
    if (d->mcOrder->FlagE > 0) {
        Warn(WithReferences(QStringLiteral("该单据已经执行，无法修改或删除，请先点击【操作】-【反执行】！"), msg));
        return true;
    }
    return false;
}

// Checks permission, selection and refusals, then hands the saving to ProcSaveOrder. It returns
// nothing: the user learns of a refusal only from the messages.
void dlgOrder::ProcEdit()
{
    if (mdlSystem::IsNoPermMsg(d->mlngMsgID, RecordOperation::Edit))
        return;
    if (!d->mcOrder) {
        Warn(QStringLiteral("还未选定单据修改，请先选择！"));
        return;
    }
    try {
        // A bill not stored yet has nothing to change: 保存 stores it.
        if (!mdlJxc::IsExistOrder(*d->mcOrder) || EditRefused())
            return;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcOrder"), QStringLiteral("cOrder"));
        return;
    }
    ProcSaveOrder(false);
}

// Copies the editor's values into the bill in memory; it doesn't store the bill. A false result
// can leave the bill partly updated, since fields are written as the checks proceed.
bool dlgOrder::SaveUIToOrder(clsOrder& cOrder)
{
    // Bills other than kind 1 get their fee prices worked out before the goods totals. The flag is
    // then cleared, so the next save doesn't repeat the work.
    if (d->mbNeedCalc) {
        // Lines read from a file: the totals follow them before anything is stored.
        if (d->mlngPropType != 1)
            CalcOrderFeePrice(QString());
        CalcOrderMtlPrice();
        d->mbNeedCalc = false;
    }
    cOrder.SetOrderType(d->mlngOrderType);
    cOrder.InOutType = d->mlngInOutType;
    if (d->txtCode->text().isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("单据号为空无法保存，可能是因为网络不畅通导致！"), platform::ui::vbOKOnly);
        return false;
    }
    cOrder.Code = d->txtCode->text();
    // Only a bill without an ID takes its date from the control; a stored one keeps the date it
    // has.
    if (cOrder.ID == 0)
        cOrder.BillDate = d->dtpDate->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // An object given to Init outranks the bill's own; 0 means none was given.
    cOrder.ObjID = d->mlngObjID != 0 ? d->mlngObjID : cOrder.ObjID;
    // Agio is a factor, so 0 would wipe out the amount; it is read as "no discount" and becomes 1.
    if (cOrder.Agio == 0)
        cOrder.Agio = 1;
    cOrder.BillMan = core::gUserName;
    cOrder.Branch = startup::gBranch;
    cOrder.OrderCaption = d->mstrCaption;
    if (cOrder.AuthStatus.isEmpty())
        cOrder.AuthStatus = QStringLiteral("未提交/未通过");
    // SaveCtrlsToOrder runs first in any case; a window without control items then counts as read
    // whatever it returned.
    const bool read = mdlJxc::SaveCtrlsToOrder(d->mCtrlItems.get(), &cOrder) || !d->mCtrlItems;
    // Where the window has this control, the amount is computed from the total and replaces any
    // value already in the bill: 200 at 0.9 gives 180, and a factor of 0 leaves 200.
    if (d->mCtrlItems && d->mCtrlItems->GetItem(QStringLiteral("RealSFMoney")))
        cOrder.RealSFMoney = cOrder.TotalPrice * (cOrder.Agio == 0 ? 1 : cOrder.Agio);
    // Only types 71 and 81 are refused at a total of exactly zero; a negative total passes, and
    // other types may be zero. A failed read skips the test and returns false below.
    if (cOrder.TotalPrice == 0 && read) {
        if (cOrder.OrderType() == 71) {
            Warn(QStringLiteral("付款金额不能为零！"));
            return false;
        }
        if (cOrder.OrderType() == 81) {
            Warn(QStringLiteral("收款金额不能为零！"));
            return false;
        }
    }
    return read;
}

// Deletes or voids the current bill, which must not be null. It shows the failure itself, so
// ProcOrder only has to stop.
bool dlgOrder::RemoveBill(bool voidIt)
{
    // Both objects last until the method returns, so they also cover the failure message.
    const billeditor::BusyHold hold(d->busy);
    const platform::ui::WaitCursor wait;
    QString refusal;
    const bool removed = mdlJxc::RemoveGoodsBill(*d->mcOrder, voidIt, &refusal);
    if (removed)
        return true;
    // The reason goes on a second line when RemoveGoodsBill gave one; otherwise the heading stands
    // alone.
    Warn((voidIt ? QStringLiteral("作废失败") : QStringLiteral("删除失败"))
         + (refusal.isEmpty() ? QString() : QStringLiteral("\r") + refusal));
    return false;
}
