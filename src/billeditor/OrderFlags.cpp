// Audit, execute and the referenced mark of the stored bill, each with its
// reverse. Only the flag columns are written, and only from the state the
// editor shows: another workstation's change refuses the command (the bill is
// shown again as stored), a void bill is refused, and a failed write leaves
// the editor's bill and screen as they were.
#include "OrderState.h"

#include "bills/posting/BillFlags.h"
#include "controls/DateBox.h"
#include "core/ErrorLog.h"
#include "core/RunGlobals.h"
#include "core/SysIni.h"
#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"
#include "startup/AccountSetParameters.h"
#include "windows/CommandIds.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

namespace {

using billeditor::Warn;
using mdlJxc::FlagWrite;

void InformFlag(const QString& text) { platform::ui::MsgBox(text, platform::ui::vbInformation); }

const QString kFlagNotStored =
    QStringLiteral("当前单据还未保存到数据库中，或者还未选择单据！请先保存当前单据或重新选择单据！");
const QString kFlagVoid = QStringLiteral("单据已经作废，无法完成此操作！");

// The refusals every state change shares, each told the user: the bill is
// in that state already, not stored yet, or void.
bool FlagChangeRefused(const clsOrder& order, long flag, bool alreadySet, const QString& already,
                       const QString& notStored = kFlagNotStored)
{
    // The already-set test applies to setting alone; a reverse (flag 0) goes straight on to the
    // two tests below.
    if (flag == 1 && alreadySet) {
        Warn(already);
        return true;
    }
    if (order.ID == 0) {
        Warn(notStored);
        return true;
    }
    // FlagE carries two facts: 1 is executed, as ProcExec reads it, and -1 is void, which stops
    // setting and reversing alike.
    if (order.FlagE == -1) {
        Warn(kFlagVoid);
        return true;
    }
    return false;
}

} // namespace

// The refusal of a flag write that did not happen; true when it was done.
bool dlgOrder::FlagWritten(int outcome)
{
    switch (static_cast<FlagWrite>(outcome)) {
    case FlagWrite::Done: return true;
    case FlagWrite::Void: Warn(kFlagVoid); break;
    case FlagWrite::Changed:
        Warn(QStringLiteral("单据已被其他用户修改，请查看重新读取的单据后再操作！"));
        // The screen is out of date here, so the bill is read again by its code. The callers
        // return at once on false, so the order reference they took before this reload is not used
        // after it; keep it that way.
        ShowStoredBill(d->mcOrder ? d->mcOrder->Code : QString());
        break;
    case FlagWrite::OtherAuditor:
    case FlagWrite::Failed: Warn(QStringLiteral("无法完成此操作")); break;
    }
    return false;
}

void dlgOrder::ProcAudit(long flag)
{
    // Tested left to right: a busy editor returns before the permission check runs, and the null
    // test covers the dereference below.
    if (d->busy || mdlSystem::IsNoPermMsg(d->mlngMsgID, shell::RecordOperation::Audit) || !d->mcOrder)
        return;
    clsOrder& order = *d->mcOrder;
    try {
        if (FlagChangeRefused(order, flag, order.CheckFlag == 1, QStringLiteral("已经审核不能再审核！"),
                              QStringLiteral("还未选择单据！请选择单据！或先保存当前单据！")))
            return;
        const bool sameAuditor = startup::gAuditSame == 1;
        // With the same-auditor setting on, a reverse is refused to anyone but AuthMan: for a bill
        // audited by A, a reverse by B shows A's name and writes nothing.
        if (flag == 0 && sameAuditor && core::gUserName != order.AuthMan) {
            platform::ui::MsgBox(QStringLiteral("系统设置了单据审核和反审核必须是同一个人！该单据被[") + order.AuthMan
                                     + QStringLiteral("]审核，请联系[") + order.AuthMan + QStringLiteral("反审]"),
                                 platform::ui::vbInformation);
            return;
        }
        bool advance = false;
        // Taken after the refusals and held through the messages below, so a second flag command
        // arriving meanwhile returns at its busy test and closeEvent ignores a close.
        const billeditor::BusyHold hold(d->busy);
        const FlagWrite outcome =
            mdlJxc::SetAuditFlag(order, flag, core::gUserName, sameAuditor,
                                 d->dtpDate->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), &advance);
        if (!FlagWritten(static_cast<int>(outcome)))
            return;
        if (flag == 1) {
            // Types from 10 up get the plain success text. Below 10 a message appears just when
            // advance came back true, so type 9 without one is locked silently.
            if (d->mlngOrderType >= 10)
                InformFlag(QStringLiteral("单据审核成功！"));
            else if (advance)
                Warn(QStringLiteral("单据审核成功,自动产生了一张预收付款单，请注意查看！"));
            LockUI(true);
        } else {
            LockUI(false);
            InformFlag(QStringLiteral("单据反审核成功！"));
        }
        // The button names the next step, so a bill with a non-zero CheckFlag offers the reverse.
        // The bar may lack the button, hence the null test.
        if (QAction* audit = ToolButton(QStringLiteral("Audit")))
            audit->setText(order.CheckFlag != 0 ? core::gStrUnAudit : core::gStrAudit);
        UpdateFlagCaption();
        d->txtAuthMan->setText(order.AuthMan);
        d->txtAuthDate->setText(order.AuthDate);
        // Cloned after the write so that mcOrderOld matches the bill as just audited or reversed;
        // sharing the pointer instead would let it change along with the bill being edited.
        d->mcOrderOld = order.Clone();
        NoteStoredBill();
    } catch (...) {
        // Whatever is thrown ends here in the log, and the busy hold is already released because
        // it lives inside the try.
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcAudit"), QStringLiteral("cOrder"));
    }
}

void dlgOrder::ProcExec(long flag)
{
    if (d->busy || mdlSystem::IsNoPermMsg(d->mlngMsgID, shell::RecordOperation::Execute) || !d->mcOrder)
        return;
    clsOrder& order = *d->mcOrder;
    try {
        if (FlagChangeRefused(order, flag, order.FlagE == 1, QStringLiteral("已经执行不能再执行！")))
            return;
        const billeditor::BusyHold hold(d->busy);
        // Same course as ProcAudit, without the auditor rule: the success steps below wait for
        // FlagWritten to return true.
        if (!FlagWritten(static_cast<int>(mdlJxc::SetExecFlag(order, flag))))
            return;
        if (flag == 1) {
            InformFlag(QStringLiteral("单据执行成功！"));
            LockUI(true);
        } else {
            InformFlag(QStringLiteral("单据反执行成功！"));
        }
        NoteStoredBill();
        UpdateFlagCaption();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcExec"), QStringLiteral("cOrder"));
    }
}

void dlgOrder::ProcRefFlag(long flag)
{
    if (d->busy || mdlSystem::IsNoPermMsg(d->mlngMsgID, shell::RecordOperation::Execute) || !d->mcOrder)
        return;
    clsOrder& order = *d->mcOrder;
    try {
        if (FlagChangeRefused(order, flag, order.FlagF == 1, QStringLiteral("已经引用不能再引用！")))
            return;
        const billeditor::BusyHold hold(d->busy);
        if (!FlagWritten(static_cast<int>(mdlJxc::SetRefFlag(order, flag))))
            return;
        if (flag == 1) {
            InformFlag(QStringLiteral("单据引用成功！"));
            LockUI(true);
            // UpdateFlagCaption covers CheckFlag and FlagE but not FlagF, so this label is set
            // directly in both branches.
            d->lblFlagF->setText(QStringLiteral("已被引用"));
        } else {
            InformFlag(QStringLiteral("单据反引用成功！"));
            d->lblFlagF->setText(QStringLiteral("未引用"));
        }
        NoteStoredBill();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcRefFlag"), QStringLiteral("cOrder"));
    }
}

void dlgOrder::UpdateFlagCaption()
{
    if (!d->mcOrder)
        return;
    QString text = d->mcOrder->CheckFlag == 1 ? QStringLiteral("已审核") : QStringLiteral("未审核");
    // Testing for above 0 rather than non-zero keeps a void bill (-1) from reading as executed:
    // CheckFlag 1 with FlagE 1 gives 已审核[已执行], CheckFlag 0 with FlagE -1 gives 未审核.
    if (d->mcOrder->FlagE > 0)
        text += QStringLiteral("[已执行]");
    d->lblFlag->setText(text);
}
