#include "RecordWindows.h"

#include "ApprovalStep.h"
#include "dlgInputEx.h"

#include "records/ApprovalStep.h"
#include "records/RecordForms.h"
#include "windows/WindowRegistry.h"

#include <memory>

namespace {

// The input form behind the record operations' view of it.
class InputRecordForm : public records::RecordForm {
public:
    void SetDbAdo(platform::db::DbGate11* db) override { mForm.SetDbAdo(db); }
    void Init(long operation, long gridType, long parentID, platform::grid::GridControl* grid,
              const platform::db::RecordsetPtr& record, const QString& detail,
              const platform::db::RecordsetPtr& parentRecord, const QString& groupTable, long msgID) override {
        mForm.Init(operation, gridType, parentID, grid, record, detail, parentRecord, groupTable, msgID);
    }
    void SetNeedAuth(long needAuth) override { mForm.SetNeedAuth(needAuth); }
    void SetPID(long parentID) override { mForm.SetPID(parentID); }
    void SetRelID(long relatedID) override { mForm.SetRelID(relatedID); }
    void SetShowSelObj(long showSelObj) override { mForm.SetShowSelObj(showSelObj); }
    void LogSavesAs(const QString& action) override { mForm.LogSavesAs(action); }
    void ShowModal(QWidget* owner) override { mForm.ShowModal(owner); }
    long Result() const override { return mForm.mRet; }
    QStringList SavedCodes() const override { return mForm.SavedRecordCodes(); }

private:
    dlgInputEx mForm;
};

// The form's result goes back to a caller that asked for it (1 saved, 2
// closed without saving, 0 not shown).
bool OpenRecordForm(const shell::WindowRequest& request) {
    for (const shell::SetUpCall& call : request.setUp)
        if (call.name == QStringLiteral("ObjectAddEdit")) {
            const long result = mdlDoc::ObjectAddEdit(call.args, request.owner);
            if (request.result)
                *request.result = result;
            return result != 0;
        }
    return false;
}

} // namespace

namespace inputform {

void RegisterWindows() {
    records::SetRecordFormFactory([] { return std::make_unique<InputRecordForm>(); });
    // The form's 提交/审核 steps go to the approval engine, which checks the
    // acting user and tells why it refuses.
    SetApprovalStepRecorder([](const ApprovalStep& step) {
        return mdlDoc::SaveAuthInfoOne(step.caption, step.flowID, step.recordType, step.table, step.recordID,
                                       step.result, step.note, step.nextApprovers);
    });
    shell::RegisterWindowOpener(shell::WindowKind::InputForm, OpenRecordForm);
}

} // namespace inputform
