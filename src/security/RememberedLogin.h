#pragma once

#include <QString>
#include <QVariant>

// A remembered login ("记住密码"): what the login window keeps in the per-user
// settings store so that the user need not type the password again. It is
// never the password nor anything the password can be read back from: a
// random nonce and a keyed hash of the user's name and that nonce, keyed by
// the user's stored password value (Sys_Users.Pwd). It proves only that this
// user once logged in with the password the account set holds now; a changed
// password, another account set or another user's name invalidates it.
namespace security {

// A new remembered login for the user whose Sys_Users.Pwd value is given.
// Empty when it could not be made (the login window then remembers nothing).
QString MakeRememberedLogin(const QVariant& storedPwd, const QString& userName);

// True when the text has the form of a remembered login (older values of the
// store, such as a reversible password text, do not).
bool IsRememberedLogin(const QString& text);

// True when the remembered login was made for this user and this stored
// password value. Any malformed text is refused.
bool RememberedLoginMatches(const QVariant& storedPwd, const QString& userName, const QString& remembered);

} // namespace security
