/*
 * Binds the chooser's editing buttons to AccountSetMaintenance. Installing stores two callbacks;
 * each press then builds a ChooserRows adapter over the chooser's grid, a set of service lambdas
 * and a maintenance object, runs one operation and drops them again. The maintenance code thus
 * reaches the grid and the dialogs passed in here through two narrow interfaces, while the
 * connection it works on stays in the shared core::gDbAdo.
 */
#include "AccountSetEditingInstall.h"

#include "AccountSetConnection.h"
#include "AccountSetGrid.h"
#include "AccountSetMaintenance.h"
#include "BackRestoreCommand.h"
#include "ChooserGridServices.h"
#include "DataFolder.h"
#include "ServerBackup.h"
#include "dlgWzdFile.h"
#include "controls/ModalShow.h"
#include "controls/dlgInputDB.h"
#include "core/Connections.h"
#include "core/MachineSystemInfo.h"
#include "core/SysIni.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"

namespace startup {

namespace {

// The chooser's grid as the account-set operations see it: one selected row.
class ChooserRows final : public AccountSetRows {
public:
    explicit ChooserRows(dlgWzdFile& chooser) : mChooser(chooser), mGrid(*chooser.grdPage) {
        // The setting stays on the grid after this object is gone; nothing here switches it back.
        mGrid.SetAllowSelection(false);
    }

    bool HasCurrentDataRow() const override { return mChooser.CurrentDataRow() >= 0; }

    // No current data row answers an empty text, just as an empty cell does; HasCurrentDataRow
    // tells the two apart.
    QString CurrentCell(const QString& key) const override {
        const int row = mChooser.CurrentDataRow();
        return row >= 0 ? CellText(mGrid, row, key) : QString();
    }

    void InsertRowAfterCurrent(const QMap<QString, QString>& cells) override {
        int row = 0;
        if (const auto& insertRow = InstalledChooserGridServices().insertRow) {
            row = insertRow(&mGrid, true);
            for (auto it = cells.begin(); it != cells.end(); ++it)
                SetCellText(mGrid, row, it.key(), it.value());
        } else {
            // Without the toolkit InsertAccountSetRow places the row; it takes the cells as
            // variants, hence the copy.
            QVariantMap values;
            for (auto it = cells.begin(); it != cells.end(); ++it)
                values.insert(it.key(), it.value());
            row = InsertAccountSetRow(mGrid, mChooser.CurrentDataRow(), values);
        }
        // Keeps the current column unless it is a fixed one: with one fixed column and Col 0,
        // column 1 is selected.
        mGrid.Select(row, qMax(mGrid.FixedCols(), mGrid.Col()));
    }

    // The grids' own question and removal; the selection is the current row.
    bool ConfirmRemoveCurrentRow() override {
        // Without the toolkit the answer is false, which DeleteCurrent and ForgetUnreachable take
        // as a refusal, so the account set stays.
        const auto& deleteSelectedRows = InstalledChooserGridServices().deleteSelectedRows;
        return deleteSelectedRows && deleteSelectedRows(mGrid, QString(), 0);
    }

private:
    dlgWzdFile& mChooser;
    platform::grid::GridControl& mGrid;
};

// The name dialog's lambda holds the chooser by reference, so the services must not outlive it.
AccountSetServices ChooserServices(dlgWzdFile& chooser) {
    AccountSetServices services;
    services.askCodeAndName = [&chooser](const QString& caption, const QString& code, QString& outCode,
                                         QString& outName) {
        dlgInputDB box(&chooser);
        box.Init(caption, code, QString());
        controls::ShowModal(box);
        outCode = box.mstrCode;
        outName = box.mstrName;
        return box.Modal == 1;
    };
    services.restoreDatabase = [](const QString& file, const QString& name) {
        return mdlSystem::DBRestoreDatabase(file, name, QString(), 1, true);
    };
    // A failed DBAdoConnect can leave gDbAdo null, so the pointer is tested besides the answer.
    services.connectAccountSet = [] { return mdlSystem::DBAdoConnect(core::gDbAdo) && core::gDbAdo; };
    // The program's one way to the backup dialog: modal, on the account set
    // just connected.
    services.showBackup = [] { mdlSystem::ShowBackRestore(0, 1); };
    services.login = [] { return ShowLogin(MainWindowWidget()); };
    services.loadUserRights = [] { mdlSystem::InitUserPerm(0); };
    services.lacksRight = [](long commandID) { return mdlSystem::IsNoPerm(commandID, shell::RecordOperation::Browse); };
    services.resolveAddress = [](const QString& host) { return mdlMachine::GetIPAddress(host); };
    return services;
}

// gDBType is read at each press, not at installation, so a change of mode during the run picks the
// other template.
QString TemplateFile() {
    return DataFile(core::gDBType == 1 ? QStringLiteral("qvtmp.mdf") : QStringLiteral("qvtmp.sys"));
}

} // namespace

void InstallAccountSetEditing() {
    AccountSetEditing editing;
    editing.addDelFile = [](dlgWzdFile& chooser, shell::RecordOperation lngOper) {
        // A named local, because the maintenance object works on it until ProcAddDelFile returns.
        ChooserRows rows(chooser);
        AccountSetMaintenance(rows, ChooserServices(chooser), chooser.mstrCaption, TemplateFile())
            .ProcAddDelFile(lngOper);
    };
    editing.importDB = [](dlgWzdFile& chooser) {
        ChooserRows rows(chooser);
        AccountSetMaintenance(rows, ChooserServices(chooser), chooser.mstrCaption, TemplateFile()).ProcImportDB();
    };
    SetAccountSetEditing(std::move(editing));
}

} // namespace startup
