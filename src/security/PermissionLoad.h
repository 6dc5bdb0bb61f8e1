#pragma once

#include "clsPerm.h"

#include <QString>

namespace platform::db {
class DbGate11;
}

// Reading a user's rights from an account set: whose rights apply to the
// user (his own, a template user's or a permission group's), the edition's
// role tree with each role's default string, the owner's own rows over it,
// and the owner's report row.
namespace security {

// What the load needs of the edition and of the account set's options.
struct PermissionSettings {
    QString roleRoots;     // Sys_Roles IDs whose children form the edition's tree; empty: every role
    long usePermGroup = 0; // not 0: users take their rights from permission groups
};

struct PermissionSet {
    long permUserID = 0;
    PermDictionary entries;
    // False when the role defaults or the owner's own rows could not be read
    // completely: such a set refuses every command rather than leaving a
    // half-read mix of defaults and own rights in force.
    bool complete = true;

    // True when an entry for the command exists and does not grant the
    // operation; a command without an entry is allowed (an incomplete set
    // refuses everything).
    bool IsNoPerm(long commandID, long operation) const;
};

// The owner whose rights apply to a user. isTemp receives the user's
// template flag (not in permission-group mode) and ownerName the template
// user's or the group's name; both stay as they are when nothing says
// otherwise. Account sets up to version 13 always answer the user himself.
long GetPermUserID(platform::db::DbGate11& db, long userID, const PermissionSettings& settings, long& isTemp,
                   QString& ownerName);

// The steps of a load into a set whose permUserID is already decided. Each
// writes its failure to the error log and answers false; what was read
// before the failure stays in the set.
bool LoadRoleDefaults(platform::db::DbGate11& db, const PermissionSettings& settings, PermissionSet& set);
bool OverlayOwnerRows(platform::db::DbGate11& db, long parentRoleID, const PermissionSettings& settings,
                      PermissionSet& set);
bool LoadReportRow(platform::db::DbGate11& db, PermissionSet& set);
// The group row of one table for a user (role = group permission id + soft
// id), keyed by that user; nothing changes when he has none.
bool LoadGroupRow(platform::db::DbGate11& db, long groupPermID, long userID, PermDictionary& entries);

// The rights of a user below a parent role (0: the whole edition tree).
// Failing steps are written to the error log; a failure of the role or
// owner step leaves the set incomplete.
PermissionSet LoadPermissions(platform::db::DbGate11& db, long userID, long parentRoleID,
                              const PermissionSettings& settings);

// The stored operation, report or group string of an owner for a role, or
// "all" when there is none or it is empty. A failing query raises.
QString GetPermString(platform::db::DbGate11& db, long ownerID, long roleID);

// Whether the stored rights of a user (not the logged-in one) allow the
// operation on the role whose Code is the command: only his owner's own
// row counts (no row, or any failure: false).
bool CheckUserPerm(platform::db::DbGate11& db, long userID, long commandCode, long operation,
                   const PermissionSettings& settings);

// The role number of the report row of an edition.
long ReportRoleID(long softID);

} // namespace security
