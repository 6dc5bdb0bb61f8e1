#pragma once

#include <QString>

// The login row of this run in the account set's operation log (Sys_Log):
// Action "Login", keyed by the run's start time (core::gLoginTime), this
// computer's address (core::gLocalIP) and the user, with its state in
// Resultion ("1" open, "0" ended). The single-login rule reads other runs'
// rows; the account-set lock is the option SysLock.
namespace startup {

// The logged-in user's department (from his employee record, when it is an
// entry of the department list) and the branch written into new bills.
extern QString gDeptName;
extern QString gDeptCode;
extern QString gBranch;
// Where departments are user groups: the user's group, the name of its
// parent group and the name of the group's leader (its first user with an
// approval grade). 0 and empty otherwise.
extern long gDeptID;
extern QString gDeptParentName;
extern QString gDeptLeader;

void ResetLoginRecord();

} // namespace startup

namespace mdlSystem {

// Writes this run's login row for core::gUserName and leaves it open; a row
// of the same key already there is reopened instead. With the operation log
// switched off (AutoLog 0) no row is written, so the run's login is seen by
// no one. True when the row is open.
bool AddLoginRecord();

// Sets the state of this run's login row of the user (empty: core::gUserName).
// True when the statement ran.
bool UpdateLoginState(const QString& userName, int resultion);

// Loads the department of the user into gDeptName/gDeptCode (kept when the
// user has none listed) and copies it into gBranch; where the account set
// takes departments from the user groups, also the user's group, its parent's
// name and its leader (gDeptID, gDeptParentName, gDeptLeader).
void InitUserInfo(const QString& userName);

// The single-login check: False when a newer open login of the same user
// comes from another address (the user has been told). A lost connection is
// reopened; the check then answers True. Each check stamps this run's row.
// Empty user or address: the current user and this computer.
bool CheckUserLogin(const QString& userName, const QString& ip);

// Locks or unlocks the account set after asking.
void ProcSysLock();

} // namespace mdlSystem
