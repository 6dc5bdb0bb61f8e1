/*
 * Reads the rights of the node chosen in the permission editor into a role grid and writes the
 * edited grid back to Sys_Permission. ResolveHolder decides under whose ID the rows are kept;
 * LoadRoleRows then walks Sys_Roles, lays the holder's stored strings over the rows and puts the
 * select-column row on top, a layout SaveRights relies on. The report row travels apart from the
 * grid, as a string when read and as a list of IDs when saved. Reading raises on a failing query,
 * while saving answers false and rolls back.
 */
#include "PermissionStore.h"

#include "PermissionLoad.h"

#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "core/mdlIndex.h"
#include "platform/db/DbGate11.h"

#include <QSet>

namespace security {

namespace {

// One walk through the role tree. The visited set lasts for the whole walk, so a group is expanded
// once and a ParentID cycle cannot recurse without end.
struct RoleRowsLoad {
    platform::db::DbGate11& db;
    const RightsHolder& holder;
    long nodeID;
    RoleGridModel& grid;
    QSet<long> visitedGroups;

    // Entries directly below the roots get the holder's ID and those inside groups get nodeID;
    // saving does not read this field but writes under the holder ID it is given.
    void Rows(const QString& sql, long ownerOfEntries) {
        const platform::db::RecordsetPtr rs = core::OpenRows(db, sql);
        for (; !rs->Eof(); rs->MoveNext()) {
            const long id = core::IntegerOf(rs->Value(QStringLiteral("ID")));
            const long code = core::LeadingInteger(core::ValueText(rs->Value(QStringLiteral("Code"))));
            if (code == 0) {
                // A Code of 0 marks a group. An ID of 0 is not followed, since ParentID=0 would
                // read the top of the table again.
                if (id != 0 && !visitedGroups.contains(id)) {
                    visitedGroups.insert(id);
                    Rows(QStringLiteral("Select * From Sys_Roles Where  ParentID=") + QString::number(id) +
                             QStringLiteral(" Order BY OrderNo"),
                         nodeID);
                }
                continue;
            }
            // The report row holds report IDs rather than operation letters; in the grid, a save
            // would write letters for it.
            if (code == ReportRoleID(core::gSoftID))
                continue;
            clsPerm perm;
            perm.UserID = ownerOfEntries;
            perm.RoleID = QString::number(id);
            // This is the role's default string. It stays in the entry when the holder has no row
            // of his own, so LettersToSave also keeps an "S" that comes from the default.
            perm.PermString = core::ValueText(rs->Value(QStringLiteral("PermString")));
            perm.MsgID = code;
            grid.AppendRole(perm, core::ValueText(rs->Value(QStringLiteral("Name"))));
        }
    }
};

QString RowQuery(long holderID, long roleID) {
    return QStringLiteral("Select * From Sys_Permission Where UserID=") + QString::number(holderID) +
           QStringLiteral(" And RoleID=") + QString::number(roleID);
}

// Writes one permission string for the holder and role: the existing row
// is changed, a missing one added.
bool WriteRow(platform::db::DbGate11& db, long holderID, long roleID, const QString& permString, long usePermGroup) {
    const platform::db::RecordsetPtr rs = db.OpenRsParams(
        QStringLiteral("Select ID From Sys_Permission Where UserID=? And RoleID=?"),
        {static_cast<int>(holderID), static_cast<int>(roleID)});
    if (!rs)
        return false;
    // The update goes by the row's own ID, so if several rows matched, just the first one returned
    // would change.
    if (!rs->Eof())
        return db.ExecSqlParams(QStringLiteral("Update Sys_Permission Set PermString=? Where ID=?"),
                                {permString, core::IntegerOf(rs->Value(0))});
    if (usePermGroup == 0)
        return db.ExecSqlParams(QStringLiteral("Insert Into Sys_Permission (UserID,RoleID,PermString) Values (?,?,?)"),
                                {static_cast<int>(holderID), static_cast<int>(roleID), permString});
    // Without a new ID nothing is inserted and the save fails as a whole.
    const std::optional<int> newID = mdlIndex::GetNewID(&db, QStringLiteral("Sys_Permission"));
    return newID && db.ExecSqlParams(
                        QStringLiteral("Insert Into Sys_Permission (ID,UserID,RoleID,PermString) Values (?,?,?,?)"),
                        {*newID, static_cast<int>(holderID), static_cast<int>(roleID), permString});
}

// Stops at the first failure and leaves the rows already written to the caller's rollback, so it
// must run inside a transaction.
bool WriteAll(platform::db::DbGate11& db, long holderID, RoleGridModel& grid, const QList<long>& reportIDs,
              long usePermGroup) {
    // Starts at row 2 because row 1 is the select-column row; in a grid without that row the first
    // role would be skipped.
    for (int row = RoleGridModel::kSelectRow + 1; row < grid.Rows(); ++row) {
        const clsPerm* perm = grid.RowData(row);
        if (!perm)
            continue;
        const QString letters = grid.LettersToSave(row);
        if (!WriteRow(db, holderID, core::LeadingInteger(perm->RoleID), letters, usePermGroup))
            return false;
    }
    const long reportRole = ReportRoleID(core::gSoftID);
    // The row has to exist before IsRpt can be set on it, as WriteRow does not fill that column.
    // The PermID statement has no condition and covers the whole table.
    return WriteRow(db, holderID, reportRole, ReportString(reportIDs), usePermGroup) &&
           db.ExecSqlParams(QStringLiteral("Update Sys_Permission Set IsRpt=1 Where UserID=? And RoleID=?"),
                            {static_cast<int>(holderID), static_cast<int>(reportRole)}) &&
           db.ExecSql(QStringLiteral("Update Sys_Permission Set PermID=UserID"));
}

} // namespace

RightsHolder ResolveHolder(platform::db::DbGate11& db, long nodeID, long usePermGroup) {
    RightsHolder holder;
    holder.id = nodeID;
    if (usePermGroup != 0)
        return holder;
    // Default settings keep usePermGroup at 0, so the owner is looked up by the template rule.
    PermissionSettings settings;
    holder.id = GetPermUserID(db, nodeID, settings, holder.isTemp, holder.templateName);
    holder.borrowed = holder.id != nodeID;
    return holder;
}

void LoadRoleRows(platform::db::DbGate11& db, const QString& roleRoots, const RightsHolder& holder, long nodeID,
                  RoleGridModel& grid) {
    const QString roots = roleRoots.trimmed().isEmpty() ? QStringLiteral("0") : roleRoots;
    RoleRowsLoad load{db, holder, nodeID, grid, {}};
    load.Rows(QStringLiteral("Select * From Sys_Roles Where  ParentID In (") + roots +
                  QStringLiteral(") Order By ParentID,OrderNo"),
              holder.id);
    // The select-column row is not there yet, so roles start at row 1. A role without a stored row
    // keeps cells without value, which a save turns into "X".
    for (int row = RoleGridModel::kFixedRows; row < grid.Rows(); ++row) {
        const clsPerm* perm = grid.RowData(row);
        if (!perm)
            continue;
        const platform::db::RecordsetPtr rs =
            core::OpenRows(db, RowQuery(holder.id, core::LeadingInteger(perm->RoleID)));
        if (!rs->Eof())
            grid.ShowStored(row, core::ValueText(rs->Value(QStringLiteral("PermString"))));
    }
    grid.InsertSelectRow();
}

std::optional<QString> LoadReportString(platform::db::DbGate11& db, long holderID) {
    const platform::db::RecordsetPtr rs =
        core::OpenRows(db, RowQuery(holderID, ReportRoleID(core::gSoftID)) + QLatin1Char(' '));
    if (rs->Eof())
        return std::nullopt;
    return core::ValueText(rs->Value(QStringLiteral("PermString")));
}

QString ReportString(const QList<long>& reportIDs) {
    // The bars on both sides keep IDs apart: 4 and 40 give "|4|40|", where "|4|" matches the first
    // alone.
    QString text = QStringLiteral("|");
    for (const long id : reportIDs)
        text += QString::number(id) + QLatin1Char('|');
    return text;
}

bool SaveRights(platform::db::DbGate11& db, long holderID, RoleGridModel& grid, const QList<long>& reportIDs,
                long usePermGroup) {
    if (!db.BeginTrans()) {
        mdlFile::WriteErrorLog("dlgPerm.", "SavePermission", QStringLiteral("Sys_Permission"), db.ErrorText());
        return false;
    }
    // A failed commit takes the same path as a failed write.
    if (WriteAll(db, holderID, grid, reportIDs, usePermGroup) && db.CommitTrans())
        return true;
    // The text is taken before the rollback, which could replace it with its own result.
    const QString reason = db.ErrorText();
    db.RollbackTrans();
    mdlFile::WriteErrorLog("dlgPerm.", "SavePermission", QStringLiteral("Sys_Permission"), reason);
    return false;
}

} // namespace security
