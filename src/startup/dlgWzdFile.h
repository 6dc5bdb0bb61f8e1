#pragma once

#include "windows/CommandIds.h"

#include <QDialog>

#include <functional>

class QToolBar;
class dlgWzdFile;

namespace platform::grid {
class GridControl;
}

namespace startup {

// What the chooser's Add, Delete and Import buttons run: creation, deletion
// and import of account sets, which install themselves here. Without them
// the buttons do nothing.
struct AccountSetEditing {
    std::function<void(dlgWzdFile& chooser, shell::RecordOperation lngOper)> addDelFile; // Add creates, Delete deletes
    std::function<void(dlgWzdFile& chooser)> importDB;
};
void SetAccountSetEditing(AccountSetEditing editing);
void ResetAccountSetEditing();

} // namespace startup

// The account-set chooser: lists the account sets of the management
// database (core::gDbMng, table DBList), opens the chosen one and logs the
// user in, renames a set's display name and keeps the default mark. After
// the dialog has closed the caller reads ModalResult: 2 when an account set
// was connected (core::gDbAdo) and a user logged in.
class dlgWzdFile : public QDialog {
    Q_OBJECT
public:
    explicit dlgWzdFile(QWidget* parent = nullptr);
    ~dlgWzdFile() override;

    // Sets up the grid by its grid type, lists the account sets and, when
    // there are none, offers to create the first one.
    void Form_Load();
    void LoadDbList();

    // Opens the current row's account set and shows the login dialog.
    void ProcOpenFile();
    // Asks for a new display name of the current row's account set.
    void ProcRename();
    // iType 0: the grid's menu with "修改名称".
    void ShowPopupMenu(long iType);
    // "OK", "Cancel", "Add", "Delete", "Import", "Set" (any letter case).
    void tbrTop_ButtonClick(const QString& key);
    // Only the default mark can be edited.
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    // After the user ticked or cleared the default mark of a row.
    void grdPage_AfterEdit(int row, int col);
    // The right button (2) shows the grid's menu.
    void grdPage_MouseDown(int button);

    void ProcAddDelFile(shell::RecordOperation lngOper);
    void ProcImportDB();

    // The current data row, -1 when the cursor is in no data row.
    int CurrentDataRow() const;

    long ModalResult = 0;
    long mlngGridType = 0;
    QString mstrCaption;
    QString mstrTmpFile;

    platform::grid::GridControl* grdPage;
    QToolBar* tbrTop;

protected:
    // Closing saves the window placement and the grid's column widths.
    void done(int result) override;

private:
    void StoreDefaultMark(int row);
    // Grows the window to show every column of the list, a few rows and the
    // whole tool bar, whatever size it was stored at.
    void FitToContents();
};
