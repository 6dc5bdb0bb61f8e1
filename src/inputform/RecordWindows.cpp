#include "RecordWindows.h"

#include "dlgInputEx.h"

#include "records/RecordForms.h"
#include "shell/windows/WindowRegistry.h"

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
    void ShowModal(QWidget* owner) override { mForm.ShowModal(owner); }
    long Result() const override { return mForm.mRet; }

private:
    dlgInputEx mForm;
};

bool OpenRecordForm(const shell::WindowRequest& request) {
    for (const shell::SetUpCall& call : request.setUp)
        if (call.name == QStringLiteral("ObjectAddEdit"))
            return mdlDoc::ObjectAddEdit(call.args, request.owner) != 0;
    return false;
}

} // namespace

namespace inputform {

void RegisterWindows() {
    records::SetRecordFormFactory([] { return std::make_unique<InputRecordForm>(); });
    shell::RegisterWindowOpener(shell::WindowKind::InputForm, OpenRecordForm);
}

} // namespace inputform
