#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace platform::db {
class DbGate11;
}

// The management database (core::gDbMng, table DBList) and the connection
// of an account set (core::gDbAdo) in stand-alone (file) and network
// (server) mode.
namespace startup {

// The account set to open: its database name (the file's base name in
// stand-alone mode) and its display name.
extern QString gDBName;
extern QString gDBChineseName;

// What opening an account set needs of the main window, which lives in a
// higher layer and registers itself at start-up.
struct AccountSetHost {
    // frmMain.OpenFile: opens the account set's start window (soft id 0 is
    // the edition's), logging the user in first in stand-alone mode.
    std::function<bool(long& softId)> openFile;
    // The owner of the dialogs shown on the way.
    std::function<QWidget*()> mainWindow;
};
void SetAccountSetHost(AccountSetHost host);
QWidget* MainWindowWidget();

// The management database's files: the master copy shipped in the data
// folder, the stand-alone working file made from it, and the server backup
// from which a missing network management database is created.
struct ManagementFiles {
    QString master;
    QString working;
    QString serverBackup;
};
ManagementFiles ManagementDatabaseFiles();

// Back to the start values, the host included (tests).
void ResetAccountSetConnection();

} // namespace startup

namespace mdlSystem {

// Connects the management database and opens an account set: in stand-alone
// mode the stand-alone account set directly (lFlag 0, at start) or through
// the chooser (lFlag -1, the main window's command); in network mode always
// through the chooser, creating the management database when it is missing
// and offering stand-alone mode for this run when the server cannot be
// reached. True when an account set was opened.
bool ShowWzdFile(int lFlag);

// Connects core::gDbMng with the connection settings, or first asks for
// them in the server connection dialog (bShowDlg).
bool ConnectDBMng(bool bShowDlg);

// A connection, not yet opened, to the account set gDBName at
// core::gDBSource in the current mode, with the mode's login.
std::unique_ptr<platform::db::DbGate11> AccountSetOfSettings();

// Replaces db with a new connection to the account set gDBName at
// core::gDBSource in the current mode; null when it failed in stand-alone
// mode (after the message), closed when it failed in network mode.
bool DBAdoConnect(std::unique_ptr<platform::db::DbGate11>& db);

} // namespace mdlSystem
