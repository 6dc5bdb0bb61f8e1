#pragma once

#include "PermissionLoad.h"

#include <functional>

// The rights of the logged-in user (core::gUserID on core::gDbAdo), held in
// memory so that every command check is one keyed look-up.
namespace security {

extern PermDictionary gDicPerm;
extern long gPermUserID;

// Where the load finds the edition's role roots and the account set's
// permission-group option; start-up installs it (the owners of those values
// live above this layer). Without one the whole role table is read and
// users keep their own rights.
using PermissionSettingsSource = std::function<PermissionSettings()>;
void SetPermissionSettingsSource(PermissionSettingsSource source);
PermissionSettings CurrentPermissionSettings();

// Empty dictionary, owner 0, no settings source (tests).
void ResetPermissions();

} // namespace security

namespace mdlSystem {

// Rebuilds the current user's rights below a parent role (0: the edition's
// whole tree).
void InitUserPerm(long parentRoleID);

// True when the current user is refused the operation on the command; a
// command without an entry is allowed. Shows nothing.
bool IsNoPerm(long commandID, long operation);

// The same answer; a refusal is first shown to the user.
bool IsNoPermMsg(long commandID, long operation);

} // namespace mdlSystem
