#pragma once

#include <QString>

// The operation log: one row of Sys_Log in the account set (core::gDbAdo) per
// user action, with the logged-in user and this computer's name, address and
// system user. The user option AutoLog decides whether actions are logged;
// deletions and other forced rows are written whatever it says. The row's
// ID and OccurTime come from the table itself.
namespace core {

// What the log reads of a bill (or any object with a code and a caption).
class LoggedObject {
public:
    virtual ~LoggedObject() = default;
    virtual QString Code() const = 0;
    virtual QString OrderCaption() const = 0;
};

} // namespace core

namespace mdlJxc {

// Writes one row: billCode, operation and action as given. From account-set
// version 13 on the row also carries the current year and month and the
// counters FlagL (a login: action "Login" or "登陆") or FlagO (any other
// action but a logout, "LoginOut" or "退出"). Columns the table lacks are
// skipped; other failures are logged and the row is not written.
void AddLogInfoEx(const QString& billCode, const QString& operation, const QString& action, int force);

// Logs an action on a bill: its Code and OrderCaption, not forced.
void AddLogInfo(const core::LoggedObject* bill, const QString& action);

// The login row of this run: gLoginTime, "登陆", "Login", not forced.
void AddLoginLog();

} // namespace mdlJxc
