// Submitting a record into its approval flow, or approving one step of it:
// the checks of the maker or the approver, the record saved, then the step
// handed to the approval engine. The form closes only once the engine has
// recorded the step; a refused step leaves the saved record and the open
// form for another try.
#include "InputFormState.h"

#include "ApprovalStep.h"

#include "core/ErrorLog.h"
#include "core/PassOver.h"
#include "core/RunGlobals.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"
#include "records/ApprovalFlows.h"
#include "records/ApprovalLists.h"
#include "records/ApprovalRights.h"
#include "windows/ListDocument.h"

#include <QComboBox>
#include <QLineEdit>

namespace inputform {

namespace {
ApprovalStepRecorder& Recorder() {
    static ApprovalStepRecorder recorder;
    return recorder;
}
} // namespace

void SetApprovalStepRecorder(ApprovalStepRecorder recorder) { Recorder() = std::move(recorder); }
void ResetApprovalStepRecorder() { Recorder() = nullptr; }
bool HasApprovalStepRecorder() { return static_cast<bool>(Recorder()); }
bool RecordApprovalStep(const ApprovalStep& step) { return Recorder() && Recorder()(step); }

} // namespace inputform

namespace {

using platform::ui::MsgBox;
using platform::ui::vbExclamation;

} // namespace

bool dlgInputEx::IsParentAuthDone() {
    const QString table = d->mstrTableName.toUpper();
    if (table != QStringLiteral("HT_FKB") && table != QStringLiteral("HT_SKB"))
        return true;
    if (d->mstrTableGroup.isEmpty() || d->mlngObjID <= 0 || !d->mrsParent)
        return true;
    QString status;
    // An owner status that cannot be read counts as not finished: the submission is refused below.
    core::PassOver([&] {
        if (!d->mrsParent->Eof())
            status = d->mrsParent->Value(QStringLiteral("AuthStatus")).toString();
    });
    if (status == QStringLiteral("办理审结"))
        return true;
    MsgBox(QStringLiteral("主表内容还未办理审结，【") + Caption() + QStringLiteral("】不能提交申请"), vbExclamation);
    return false;
}

void dlgInputEx::SaveAuthInfo() {
    try {
        if (d->mlngAuthMode == 1) {
            if (cmbAuthResult->currentText().isEmpty()) {
                MsgBox(QStringLiteral("请选择审核意见！"), vbExclamation);
                cmbAuthResult->setFocus();
                return;
            }
            if (!mdlDoc::IsFlowAuthMan(txtAuthManList->text(), core::gUserName))
                return;
            // Named is not enough: the approval right is needed.
            if (const QString refusal = mdlDoc::StepDecisionRefusal(mlngGridType, d->mlngMsgID); !refusal.isEmpty()) {
                MsgBox(refusal, vbExclamation);
                return;
            }
        } else {
            platform::db::DbGate11* db = inputform::AccountSet();
            if (d->mlngNeedAuth == 1 &&
                (!db || !mdlDoc::IsCanSubmitAuth(*db, d->mlngID, mlngGridType) || !IsParentAuthDone()))
                return;
            const long flow = cmbFlow->currentIndex() >= 0 ? long(cmbFlow->currentData().toLongLong()) : 0;
            if (flow < 1) {
                MsgBox(QStringLiteral("还未选定流程!"));
                return;
            }
            d->mlngFlowID = flow;
        }
        if (!inputform::HasApprovalStepRecorder()) {
            // The program installs the recorder at start; without it the
            // step could not be kept, so nothing is saved.
            mdlFile::WriteErrorLog(this, QStringLiteral("SaveAuthInfo"), d->mstrTableName,
                                   QStringLiteral("没有审批记录功能"));
            return;
        }
        if (!SaveData(false))
            return;
        inputform::ApprovalStep step;
        step.caption = d->mstrCaption;
        step.flowID = d->mlngFlowID;
        step.recordType = mlngGridType;
        step.table = d->mstrTableName;
        step.recordID = d->mlngID;
        step.result = d->mlngAuthMode == 1 ? cmbAuthResult->currentText() : QString();
        step.note = cmbAuthNote->text();
        step.nextApprovers = txtNextAuthManList->text();
        if (!inputform::RecordApprovalStep(step)) {
            // The record is saved; the step is not: the user may try again.
            MsgBox(QStringLiteral("审批步骤未能保存，单据已保存，请重新提交！"), vbExclamation);
            return;
        }
        // The step is kept: a list that cannot show it yet is logged, and the form closes all the same.
        core::LoggedSteps steps(this, QStringLiteral("SaveAuthInfo"));
        steps.Run([&] { RefreshSavedRow(0); });
        // Other lists showing the record see its new approval state at once.
        steps.Run([&] { shell::ShowRecordAgainInLists(d->mstrTableName, d->mlngID); });
        HideForm();
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("SaveAuthInfo"), QString(), QString::fromUtf8(e.what()));
    }
}
