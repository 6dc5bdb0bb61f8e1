#pragma once

#include <QString>

// Checking an operator's name and password against the open account set
// (core::gDbAdo), for the login dialog and whoever else must confirm a user.
namespace startup {

// The logged-in user's password as typed (the caller of the login dialog
// keeps it beside core::gUserName and core::gUserID); empty after a
// remembered login, where nobody typed it. Never logged or shown.
extern QString gUserPwd;

// The command whose right lets a user lock, unlock and enter a locked set.
inline constexpr long kSysLockCommand = 1906;

enum class LoginVerdict {
    NoUserTable,      // the account set could not be queried
    UnknownUser,
    GroupName,        // the name is a user group, which holds users but is no login
    WrongPassword,
    AccountSetLocked, // the set is locked and the user may not enter it
    Accepted,
};

struct LoginAttempt {
    LoginVerdict outcome = LoginVerdict::NoUserTable;
    long userID = 0;
};

// Finds the user by name (bound, never spliced into the statement), refuses
// a user group whatever its password, checks the password with the one
// password check, replaces a password kept in the
// old reversible form by a hash, and refuses a locked account set to a user
// without the lock command's right.
LoginAttempt CheckLogin(const QString& userName, const QString& password);
// The same check for a remembered login (security/RememberedLogin.h), which
// stands for the password the user typed when it was made.
LoginAttempt CheckRememberedLogin(const QString& userName, const QString& remembered);
// A remembered login for the user as the account set holds him now (call it
// after the login succeeded); empty when none can be made.
QString RememberLogin(const QString& userName);

// True when the account set's option SysLock holds a number above 0.
bool IsAccountSetLocked();

// Gives the permission load the edition's role roots and the account set's
// permission-group option (call once at start-up).
void InstallPermissionSettings();

void ResetUserLogin();

} // namespace startup
