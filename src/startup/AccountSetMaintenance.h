#pragma once

#include "AccountSetLogin.h"
#include "windows/CommandIds.h"

#include <QMap>
#include <QString>

#include <functional>

// Creating, registering, importing and deleting account sets: the chooser's
// Add, Delete and Import buttons, on its list and on the management
// database (core::gDbMng, table DBList). Stand-alone account sets are files
// made from the template file; network account sets are server databases
// restored from the template backup. Names reach SQL, server commands and
// paths, so only plain names (letters, digits, underscore) are accepted.
namespace startup {

// The chooser's list as these operations use it. The list allows one
// selected row: deletion removes the data of exactly the row it confirms.
class AccountSetRows {
public:
    virtual ~AccountSetRows() = default;
    // False when the cursor is in the fixed rows or the list is empty.
    virtual bool HasCurrentDataRow() const = 0;
    virtual QString CurrentCell(const QString& key) const = 0;
    // A new row after the current one, made current, its cells by column key.
    virtual void InsertRowAfterCurrent(const QMap<QString, QString>& cells) = 0;
    // Asks the user to confirm removing the current row and removes it from
    // the list; false when the user declined.
    virtual bool ConfirmRemoveCurrentRow() = 0;
};

// What the operations ask of the dialogs and services around them.
struct AccountSetServices {
    // The code-and-name box (caption, proposed code); false when cancelled.
    std::function<bool(const QString& caption, const QString& code, QString& outCode, QString& outName)> askCodeAndName;
    // Restores a server backup file as the named database, replacing it;
    // empty on success, else the error text.
    std::function<QString(const QString& backupFile, const QString& databaseName)> restoreDatabase;
    // Connects core::gDbAdo to the account set named by gDBName/gDBSource.
    std::function<bool()> connectAccountSet;
    // The backup dialog, modal, on the connected account set.
    std::function<void()> showBackup;
    // The login dialog over the connected account set; a fresh result on every call.
    std::function<LoginOutcome()> login;
    // Reloads the logged-in user's rights; then true when the user lacks operation 1 of the command.
    std::function<void()> loadUserRights;
    std::function<bool(long commandID)> lacksRight;
    // The first IPv4 address of a host, empty when it does not resolve.
    std::function<QString(const QString& host)> resolveAddress;
};

class AccountSetMaintenance {
public:
    // caption: the chooser's caption, after "新建" and "导入" in the box titles;
    // templateFile: the template (qvtmp.sys, or the server backup qvtmp.mdf).
    AccountSetMaintenance(AccountSetRows& rows, AccountSetServices services, QString caption, QString templateFile);

    // Add creates (or registers an existing server database), Delete deletes
    // the current row's account set; other operations do nothing.
    void ProcAddDelFile(shell::RecordOperation lngOper);
    // Imports an account-set file (stand-alone) or a server backup (network).
    void ProcImportDB();

private:
    void CreateFileSet();
    void CreateServerSet();
    void ImportFile();
    void ImportBackup();
    void DeleteCurrent();
    bool ConfirmAdministrator();
    void DropAccountSet(const QString& name, const QString& source, bool onServer);
    void ForgetUnreachable(const QString& name, const QString& source, bool onServer);
    bool TemplateExists() const;
    bool AcceptName(const QString& name) const;
    bool AcceptFileName(const QString& name) const;
    bool RunsOnServerMachine(const QString& refusal, bool emptyIsLocal) const;
    void Register(const QString& name, const QString& displayName, const QString& source);

    AccountSetRows& mRows;
    AccountSetServices mServices;
    QString mCaption;
    QString mTemplateFile;
};

} // namespace startup
