#pragma once

#include "PermissionLoad.h"
#include "windows/CommandIds.h"

#include <functional>

// The rights of the logged-in user (core::gUserID on core::gDbAdo), held in
// memory so that every command check is one keyed look-up.
namespace security {

extern PermDictionary gDicPerm;
extern long gPermUserID;
// True after a load that could not read the user's rights completely: every
// command is then refused until the next successful load.
extern bool gPermLoadFailed;

// Where the load finds the edition's role roots and the account set's
// permission-group option; start-up installs it (the owners of those values
// live above this layer). Without one the whole role table is read and
// users keep their own rights.
using PermissionSettingsSource = std::function<PermissionSettings()>;
void SetPermissionSettingsSource(PermissionSettingsSource source);
PermissionSettings CurrentPermissionSettings();

// Where a refused user is told rights are granted. GrantHint (two line
// breaks and the sentence) ends every refusal message; GrantPath is the
// path alone, for refusals worded to someone else.
QString GrantPath();
QString GrantHint();
// "用户<name>没有对该操作的权限，…" and the hint, and showing it (warning).
QString OperationRefusalText();
void ShowOperationRefusal();

// Empty dictionary, owner 0, no settings source, no environment (tests).
void ResetPermissions();

} // namespace security

namespace mdlSystem {

// --- loading (after every login, switch of user and save of rights) ---

// Rebuilds the current user's rights below a parent role (0: the edition's
// whole tree), then the warehouse list. False when the rights or the
// warehouse list could not be read completely; every command is then
// refused, and the caller should refuse the login.
bool InitUserPerm(long parentRoleID);
// The steps of the full load, on the current dictionary and owner.
void InitUserRoles();
void InitUserPermission(long parentRoleID);
void InitUserRptPerm();
// Adds (replaces) the group-permission entry of one group table for a user.
void InitUserGroupPerm(long groupPermID, long userID);

// --- checks of the logged-in user ---

// True when the current user is refused the operation on the command; a
// command without an entry is allowed. Shows nothing.
bool IsNoPerm(long commandID, long operation);
// The same answer; a refusal is first shown to the user.
bool IsNoPermMsg(long commandID, long operation);
// True only when the current user's rights grant the operation on the
// command (an administrator holds every right): for the rights that let a
// user act on other users' records (approval 5, re-coding 6, strictly
// controlled fields 10), which a command without an entry must not give.
bool HoldsPerm(long commandID, long operation);
// The same answer; a refusal is first shown to the user.
bool HoldsPermMsg(long commandID, long operation);
// The same checks by name (windows/CommandIds.h).
inline bool IsNoPerm(long commandID, shell::RecordOperation operation) {
    return IsNoPerm(commandID, shell::Code(operation));
}
inline bool IsNoPerm(shell::Command command, shell::RecordOperation operation) {
    return IsNoPerm(shell::Id(command), shell::Code(operation));
}
inline bool IsNoPermMsg(long commandID, shell::RecordOperation operation) {
    return IsNoPermMsg(commandID, shell::Code(operation));
}
inline bool IsNoPermMsg(shell::Command command, shell::RecordOperation operation) {
    return IsNoPermMsg(shell::Id(command), shell::Code(operation));
}
inline bool HoldsPerm(long commandID, shell::RecordOperation operation) {
    return HoldsPerm(commandID, shell::Code(operation));
}
inline bool HoldsPermMsg(long commandID, shell::RecordOperation operation) {
    return HoldsPermMsg(commandID, shell::Code(operation));
}
// Allowed to open the report; a refusal (also without any report row) is shown.
bool CheckRptPerm(long reportID);
// True when neither user-management command (1073, 1249) is refused the
// current user for operation 1: the one test for the actions only an
// administrator may take (system settings, designs, type lists, the log).
// A user who may open the rights editor can grant himself anything, so the
// test is exactly the editor's own.
bool IsAdministrator();
// The same answer; a refusal is first shown to the user.
bool IsAdministratorMsg();

// --- stored rights of any user ---

// The owner whose rights apply to the user (see security::GetPermUserID).
long GetPermUserID(long userID, long& isTemp, QString& ownerName);
long GetPermUserID(long userID);
// The stored string of an owner and role, or "all"; a failing query raises.
QString GetPermString(long ownerID, long roleID);
// The stored right of another user for a second signature.
bool CheckUserPerm(long userID, long commandCode, long operation);

} // namespace mdlSystem
