#pragma once

#include "RoleGrid.h"

#include <QList>
#include <QString>

#include <optional>

namespace platform::db {
class DbGate11;
}

// What the permission editor reads and writes of Sys_Roles and
// Sys_Permission for the node selected in its user tree.
namespace security {

// Under which Sys_Permission.UserID the node's rights are read and written.
struct RightsHolder {
    long id = 0;            // the owner of the rights
    long isTemp = 0;        // the node is a template user (user mode)
    QString templateName;   // the template whose rights the node borrows
    bool borrowed = false;  // id is a template's, not the node's own (user mode)
};
// Authorisation mode: the node itself (a permission group); user mode: the
// owner by the template rule.
RightsHolder ResolveHolder(platform::db::DbGate11& db, long nodeID, long usePermGroup);

// Appends the command roles below the edition's roots (a comma list; empty
// or "0": the rows at the top of the table), depth first through role
// groups, without the report role; then shows the holder's stored strings
// and inserts the select-column row. A failing query raises; the rows read
// before it stay.
void LoadRoleRows(platform::db::DbGate11& db, const QString& roleRoots, const RightsHolder& holder, long nodeID,
                  RoleGridModel& grid);

// The holder's report string ("|12|40|"); nothing when he has no report row.
std::optional<QString> LoadReportString(platform::db::DbGate11& db, long holderID);

// The report string of the ticked reports: "|" + each id + "|", or "|".
QString ReportString(const QList<long>& reportIDs);

// Writes every role row of the grid, the report row (marked IsRpt = 1) and
// PermID = UserID in one transaction: either all of it is stored or, after a
// failure (written to the error log), none of it. In authorisation mode new
// rows take explicit IDs one above the highest.
bool SaveRights(platform::db::DbGate11& db, long holderID, RoleGridModel& grid, const QList<long>& reportIDs,
                long usePermGroup);

} // namespace security
