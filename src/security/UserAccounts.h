#pragma once

#include <QSet>
#include <QString>

namespace platform::db {
class DbGate11;
}

// The account rows behind the user dialogs and the permission editor:
// adding an account, changing a password, deleting an account or a
// permission group, and copying a group's rights to a user. Every value is
// bound, never spliced into a statement; an account is addressed by its ID;
// a change made of several statements is one transaction.
namespace security {

enum class AccountResult {
    Done,
    NameExists,    // another account has the name
    NoSuchAccount, // the account is gone (or never existed)
    WrongPassword, // the old password does not verify
    Failed,        // the database refused; the reason is in the error log
    ColumnsAdded,  // an older account set lacked the template columns: they were
                   // added and nothing was set; the change must be made again
};

struct AddedAccount {
    AccountResult result = AccountResult::Failed;
    long userID = 0;
};

// Adds a Sys_Users row (ID = largest ID + 1, Name, ParentID, Pwd = the
// password's hash). The name is trimmed; the password is taken as given.
AddedAccount AddUserAccount(platform::db::DbGate11& db, const QString& name, const QString& password,
                            long parentID);

// Adds a user group: a Sys_Users row at the root (IsGroup 1) that holds
// users and rights of its own but is no login. Its password is a random
// secret, discarded at once, so nobody can log in under the group's name.
AddedAccount AddUserGroup(platform::db::DbGate11& db, const QString& name);

// The user groups of the plain user tree: rows marked IsGroup, and rows at
// the root that hold users (groups made before the mark existed). A group
// holds rights of its own to hand to its users but is no login, whatever
// password it stores. A failing query raises.
QSet<long> UserGroupIDs(platform::db::DbGate11& db);

// The ID of the account with that name; 0 when there is none. A failing
// query raises.
long FindUserID(platform::db::DbGate11& db, const QString& name);

// Replaces the password of an account. With checkOld the old password must
// verify first.
AccountResult ChangePassword(platform::db::DbGate11& db, long userID, bool checkOld, const QString& oldPassword,
                             const QString& newPassword);

// Deletes a row of Sys_Users or Sys_PermGroup together with the rights
// stored for it and the references of other accounts to it (the template a
// user borrows, the permission group of a user), so that an account that
// later receives the same ID starts without them.
AccountResult DeleteAccount(platform::db::DbGate11& db, const QString& table, long id);
// The same for an owner whose row is already gone (deleted as a group of
// the group tree): its rights and the references to it.
AccountResult ForgetDeletedOwner(platform::db::DbGate11& db, const QString& table, long id);

// Replaces the rights of a user by a copy of his group's rows.
AccountResult CopyGroupRights(platform::db::DbGate11& db, long groupID, long userID);

// Marks an account as a permission template (isTemp 1), whose rights other
// accounts may borrow, or takes the mark away (0).
AccountResult SetTemplateFlag(platform::db::DbGate11& db, long userID, long isTemp);

// Lets an account borrow the rights of a template account; 0: none, the
// account's own rights apply again.
AccountResult SetAccountTemplate(platform::db::DbGate11& db, long userID, long templateID);

// Adds the template columns (UserAuthID, IsTemp) that an older account set
// lacks. ColumnsAdded when one was added, Done when both were there, Failed
// when adding one failed.
AccountResult AddTemplateColumns(platform::db::DbGate11& db);

} // namespace security
