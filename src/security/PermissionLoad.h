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

    // True when an entry for the command exists and does not grant the
    // operation; a command without an entry is allowed.
    bool IsNoPerm(long commandID, long operation) const;
};

// The owner whose rights apply to a user. isTemp receives the user's
// template flag (not in permission-group mode) and ownerName the template
// user's or the group's name; both stay as they are when nothing says
// otherwise. Account sets up to version 13 always answer the user himself.
long GetPermUserID(platform::db::DbGate11& db, long userID, const PermissionSettings& settings, long& isTemp,
                   QString& ownerName);

// The rights of a user below a parent role (0: the whole edition tree).
// Failing steps are written to the error log; what was loaded stays.
PermissionSet LoadPermissions(platform::db::DbGate11& db, long userID, long parentRoleID,
                              const PermissionSettings& settings);

} // namespace security
