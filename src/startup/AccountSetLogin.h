#pragma once

#include <QString>

class QWidget;

// The login dialog over an account set just connected, as the account-set
// chooser uses it.
namespace startup {

struct LoginOutcome {
    long modal = 0; // 1 when a user logged in
    QString userName;
    QString userPwd; // never logged or shown
    QString loginID;
};

LoginOutcome ShowLogin(QWidget* owner);

} // namespace startup
