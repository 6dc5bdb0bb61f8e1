// Review opinions on a stored bill (JXC_OrderAuth) and the approval flow:
// submitting the bill into a flow the user chooses, or recording the user's
// approval step when the editor was opened for one.
#include "OrderState.h"

#include "admin/dlgInput.h"
#include "bills/AccountSet.h"
#include "bills/BillText.h"
#include "bills/posting/mdlJxc.h"
#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "records/ApprovalLists.h"
#include "records/ApprovalRights.h"
#include "records/ApprovalStep.h"
#include "security/DataScope.h"
#include "security/UserPermissions.h"
#include "windows/ListPickReceiver.h"
#include "windows/MainWindowLookup.h"
#include "windows/CommandIds.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QMdiSubWindow>

namespace {

using billeditor::Warn;
using platform::grid::GridControl;

QWidget* ApprovalDialogOwner() { return shell::MainWindowWidget(); }

// Why the user may not decide the step the bill waits for; empty when he may.
// Being named for the step is not enough: the approval right of the bill
// kind's command is needed, also when the editor was opened without a
// command (from the entries waiting for the user).
QString StepDecisionRefusal(const dlgOrder::Private& d)
{
    const long command = d.mlngMsgID > 0 ? d.mlngMsgID : mdlSystem::GetMsgIDByOrderType(d.mlngOrderType);
    return mdlDoc::StepDecisionRefusal(d.mlngGridType, command);
}

void SetOpinionCell(GridControl& grid, int row, const char* key, const QString& text)
{
    const int col = grid.ColIndex(QString::fromLatin1(key));
    if (col >= 0)
        grid.SetTextMatrix(row, col, text);
}

// The opinion dialog: the opinion list to choose from or type over; nullopt
// when the user cancelled. An approval step takes its result from the same
// dialog, and the approval engine refuses a result it does not know.
std::optional<QString> AskOpinion(QWidget* owner)
{
    dlgInput input(owner);
    input.Init(dlgInput::kModeOpinion, QString(), QString());
    controls::ShowModal(input);
    if (input.mRet != 1)
        return std::nullopt;
    return input.cmbEdit->currentText();
}

} // namespace

void dlgOrder::ProcAuth(shell::RecordOperation kind)
{
    if (d->busy || mdlSystem::IsNoPermMsg(d->mlngMsgID, shell::RecordOperation::Audit))
        return;
    try {
        if (!d->mcOrder || !mdlJxc::IsExistOrder(*d->mcOrder)) {
            Warn(QStringLiteral("还未选择单据，不能评审！"));
            return;
        }
        GridControl& grid = *d->grdDetail;
        if (kind == shell::RecordOperation::Add) {
            const std::optional<QString> opinion = AskOpinion(ApprovalDialogOwner());
            if (!opinion)
                return;
            const QDateTime now = QDateTime::currentDateTime();
            // The database numbers the opinion: two workstations never share one.
            const platform::db::RecordsetPtr rs = bills::Query(QStringLiteral("Select * From JXC_OrderAuth Where 1 = 0"));
            rs->AddNew();
            rs->SetValue(QStringLiteral("BillCode"), d->mcOrder->Code);
            rs->SetValue(QStringLiteral("AuthMan"), core::gUserName);
            rs->SetValue(QStringLiteral("AuthDate"), now);
            rs->SetValue(QStringLiteral("AuthCont"), *opinion);
            rs->Update();
            const long id = static_cast<long>(core::LeadingNumber(bills::ValueText(rs->Value(QStringLiteral("ID")))));
            const int row = grid.Rows();
            grid.SetRows(row + 1);
            SetOpinionCell(grid, row, "ID", QString::number(id));
            SetOpinionCell(grid, row, "AuthMan", core::gUserName);
            SetOpinionCell(grid, row, "AuthDate", now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            SetOpinionCell(grid, row, "AuthCont", *opinion);
        } else {
            const int row = grid.Row();
            const int manCol = grid.ColIndex(QStringLiteral("AuthMan"));
            if (row < grid.FixedRows() || row >= grid.Rows() || manCol < 0)
                return;
            if (grid.TextMatrix(row, manCol) != core::gUserName) {
                Warn(QStringLiteral("系统评审只能修改自己的评审意见，不能修改其他人评审意见！"));
                return;
            }
            const int idCol = grid.ColIndex(QStringLiteral("ID"));
            const long id = idCol < 0 ? 0 : static_cast<long>(core::LeadingNumber(grid.TextMatrix(row, idCol)));
            const std::optional<QString> opinion = AskOpinion(ApprovalDialogOwner());
            if (!opinion)
                return;
            // Only the author's own row of this bill is rewritten.
            const platform::db::RecordsetPtr rs =
                bills::Query(QStringLiteral("Select * From JXC_OrderAuth Where ID = ? And BillCode = ? And AuthMan = ?"),
                             {qlonglong(id), d->mcOrder->Code, core::gUserName});
            if (rs->Eof())
                return;
            const QDateTime now = QDateTime::currentDateTime();
            rs->SetValue(QStringLiteral("AuthCont"), *opinion);
            rs->SetValue(QStringLiteral("AuthDate"), now);
            rs->Update();
            SetOpinionCell(grid, row, "AuthMan", core::gUserName);
            SetOpinionCell(grid, row, "AuthDate", now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            SetOpinionCell(grid, row, "AuthCont", *opinion);
        }
        d->txtAuthMan->setText(d->mcOrder->AuthMan);
        d->txtAuthDate->setText(d->mcOrder->AuthDate);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcAuth"), QStringLiteral("cOrder"));
    }
}

void dlgOrder::SaveAuthInfo()
{
    if (d->busy || !d->mcOrder)
        return;
    try {
        clsOrder& order = *d->mcOrder;
        if (d->mlngAuthMode == 1) {
            if (const QString refusal = StepDecisionRefusal(*d); !refusal.isEmpty()) {
                Warn(refusal);
                return;
            }
        }
        // A bill that is audited, referenced, void or through its flow is
        // not written again; any other is stored with its lines, and enters
        // or moves on in its flow only when it passes a save's checks.
        const bool locked = order.CheckFlag == 1 || order.FlagF == 1 || order.FlagE == -1
                            || order.AuthStatus == QStringLiteral("办理审结");
        // Submitting stores the bill: that takes the right to store it.
        if (d->mlngAuthMode != 1 && !locked && mdlSystem::IsNoPermMsg(d->mlngMsgID, order.ID > 0 ? shell::RecordOperation::Edit : shell::RecordOperation::Add))
            return;
        if (!locked && (!SaveUIToOrder(order) || !PassesSaveChecks()))
            return;
        QString result;
        if (d->mlngAuthMode == 1) {
            const std::optional<QString> chosen = AskOpinion(ApprovalDialogOwner());
            if (!chosen)
                return;
            result = *chosen;
        } else {
            if (d->mlngNeedAuth == 1 && (!core::gDbAdo || !mdlDoc::IsCanSubmitAuth(*core::gDbAdo, order.ID, d->mlngGridType)))
                return;
            QWidget* owner = ApprovalDialogOwner();
            if (mfrmParent && !qobject_cast<QMdiSubWindow*>(mfrmParent->parentWidget()))
                owner = mfrmParent;
            dlgInput flows(owner);
            flows.SetGridType(d->mlngGridType);
            flows.Init(dlgInput::kModeFlow, QString(), QString());
            controls::ShowModal(flows);
            if (flows.mRet != 1)
                return;
            if (flows.cmbEdit->currentIndex() < 0) {
                Warn(QStringLiteral("还未选定审核流程!"));
                return;
            }
            order.FlowID = flows.SelectedID();
        }
        if (!locked) {
            if (!StoreBill())
                return;
        } else if (order.ID <= 0) {
            return;
        }
        const bool submitted = mdlDoc::SaveAuthInfoOne(d->mstrCaption, order.FlowID, d->mlngGridType, d->mstrTableName,
                                                       order.ID, result, QString(), QString());
        NoteStoredBill(); // the flow's own writes to the bill are no other user's change
        if (!submitted)
            return; // the engine has told the user why; the editor stays open
        if (d->receiver)
            d->receiver->LoadOrderToGridByRow({order.OrderType(), order.Code, order.ObjID}, d->mlngMsgID);
        d->mbChanged = false;
        mRet = 1;
        hide();
        if (isModal())
            done(QDialog::Accepted);
        else
            close();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("SaveAuthInfo"));
    }
}
