/*
 * Decides whether records may be edited or deleted, and deletes the selected ones together with
 * their related rows, lines and approval data. Checks on rights, on each record's state and on
 * references from elsewhere run over the whole selection before the user is asked to confirm.
 * After that each record is deleted in a transaction of its own, and its grid row goes only once
 * that is committed. Table and column names are joined into the SQL text, since they cannot be
 * parameters, so names from outside pass IsPlainName first, while values are bound. A separate
 * routine clears out rows whose key column was left blank.
 */
#include "RecordDeletion.h"

#include "RecordReferences.h"
#include "RecordValues.h"
#include "core/TableNames.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/OperationLog.h"
#include "core/RunGlobals.h"
#include "grid/GridTableRows.h"
#include "grid/mdlGridExOrder.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "security/UserPermissions.h"
#include "startup/AccountSetParameters.h"
#include "windows/CommandIds.h"

#include <algorithm>

namespace mdlDoc {

namespace {

// The condition 1=0 fetches the column list without any rows. A table that cannot be opened counts
// as lacking the column.
bool HasColumn(platform::db::DbGate11& db, const QString& table, const QString& column) {
    const auto rs = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
    return rs && rs->HasField(column);
}

// The lines of one owner: by its ID where the line table has PID, else by
// its code (never by an empty one).
bool DeleteLines(platform::db::DbGate11& db, const QString& lineTable, long ownerID, const QString& code) {
    // Having no usable line table counts as nothing to delete, so it does not fail the record's
    // transaction.
    if (!records::IsPlainName(lineTable))
        return true;
    if (HasColumn(db, lineTable, QStringLiteral("PID")))
        return db.ExecSqlParams(QStringLiteral("Delete From ") + lineTable + QStringLiteral(" Where PID=?"),
                                {qlonglong(ownerID)});
    // A blank code would match the lines of every other bill without a code.
    if (code.trimmed().isEmpty())
        return true;
    return db.ExecSqlParams(QStringLiteral("Delete From ") + lineTable + QStringLiteral(" Where BillCode=?"), {code});
}

// One record with everything that belongs to it; false at the first failure.
bool DeleteRecord(platform::db::DbGate11& db, long gridType, const QString& table, long id, const QString& code,
                  bool delTabAndDetail, const std::vector<records::DeletedTab>& tabs, const QString& detailTable) {
    // Opens no transaction itself: a failure halfway leaves the earlier deletions pending, and the
    // caller has to roll them back.
    if (!db.ExecSqlParams(QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID=?"), {qlonglong(id)}))
        return false;
    if (!DelRelRecords(db, gridType, table, id))
        return false;
    if (!delTabAndDetail)
        return true;
    // A bill tab's table holds the bills of every party by their own ObjID:
    // none of them is the record's own row (its bills refused the deletion).
    for (const records::DeletedTab& tab : tabs)
        if (tab.orderType == 0 && records::IsPlainName(tab.tableName) &&
            tab.tableName.compare(table, Qt::CaseInsensitive) != 0 &&
            !db.ExecSqlParams(QStringLiteral("Delete From ") + tab.tableName + QStringLiteral(" Where ObjID=?"),
                              {qlonglong(id)}))
            return false;
    // The code is passed along because the record's own row is already gone by now and DeleteLines
    // may need it for tables without PID.
    return detailTable.isEmpty() || DeleteLines(db, detailTable, id, code);
}

void WarnUser(const QString& text) { platform::ui::MsgBox(text, platform::ui::vbExclamation); }

// Whether no contract or bill still holds a selected row's record; the first
// that is held is told to the user, before anything is deleted.
bool NoneHeldElsewhere(platform::db::DbGate11& db, const platform::grid::GridControl& grid, const QString& table,
                       const std::vector<records::DeletedTab>& tabs) {
    for (int i = 0; i < grid.SelectedRows(); ++i) {
        const int row = grid.SelectedRow(i);
        // A selection can include heading rows, which stand for no record.
        if (row < grid.FixedRows())
            continue;
        const long id = core::LeadingInteger(records::GridCell(grid, row, QStringLiteral("ID")));
        // A row without a positive ID has no stored record that others could refer to, so it never
        // blocks the deletion.
        const QString held = id > 0 ? records::RecordReferences(db, table, id, tabs) : QString();
        if (held.isEmpty())
            continue;
        WarnUser(QStringLiteral("[") + records::GridCell(grid, row, QStringLiteral("Code")) +
                 records::GridCell(grid, row, QStringLiteral("Name")) + QStringLiteral("]已有") + held +
                 QStringLiteral("，不能删除！\r请先删除或改正这些记录，再删除它。"));
        return false;
    }
    return true;
}

} // namespace

// The checks run from strictest to weakest: the admin account is refused to everyone, the approval
// right then lifts the remaining limits, and only users without it are held to the approval state
// and the maker. Each refusal shows its own message, so callers need not add one.
bool IsCanEditDelRs(long msgID, long recordID, const QString& table) {
    if (!core::gDbAdo || !records::IsPlainName(table)) {
        WarnUser(QStringLiteral("无法读取该记录，不能修改或删除！"));
        return false;
    }
    const auto rs = core::gDbAdo->OpenRsParams(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"),
                                               {qlonglong(recordID)});
    if (!rs) {
        WarnUser(QStringLiteral("无法读取该记录，不能修改或删除！"));
        return false;
    }
    // A record that no longer exists has nothing to protect, so the action may go on.
    if (rs->Eof())
        return true;
    QString name = records::FieldText(*rs, QStringLiteral("Name"));
    // Where the table has a Title column, it replaces Name in the messages and also in the admin
    // comparison below.
    if (rs->HasField(QStringLiteral("Title")))
        name = records::FieldText(*rs, QStringLiteral("Title"));
    const QString maker = records::FieldText(*rs, QStringLiteral("BillMan"));
    if (table.compare(QLatin1String("sys_users"), Qt::CaseInsensitive) == 0 &&
        name.compare(QLatin1String("admin"), Qt::CaseInsensitive) == 0) {
        WarnUser(QStringLiteral("用户Admin为系统管理员不能删除，请勿修改或删除！"));
        return false;
    }
    // The approval right lets a user change other users' records and records in
    // approval; a command the rights do not list is open to everyone, as it is
    // in the input form.
    if (!mdlSystem::IsNoPerm(msgID, shell::RecordOperation::Audit))
        return true;
    // An empty result (not yet submitted) or 未通过 (rejected) leaves the record open to change; any
    // other value, such as 通过, locks it. Tables without an AuthStatus column take no part in
    // approval and skip this.
    const QString result = records::FieldText(*rs, QStringLiteral("AuthResult"));
    if (rs->HasField(QStringLiteral("AuthStatus")) && !result.isEmpty() && result != QStringLiteral("未通过")) {
        WarnUser(name + QStringLiteral("已提交审核，不能修改或删除！\r如果想要删除该记录，除非取得相应的审核权限\r"
                                       "或请下阶段审核不通过退回，修改后重新提交！"));
        return false;
    }
    // Applies only when the account set restricts users to their own records; a record without a
    // maker stays open to all.
    if (startup::gOnlyOperMe == 1 && !maker.isEmpty() && maker != core::gUserName) {
        WarnUser(QStringLiteral("该单据由[") + maker +
                 QStringLiteral("]制作，只有具有审核权限能够修改其他人的信息，无审核权限只能修改自己的信息！"));
        return false;
    }
    return true;
}

// One refused record refuses the whole selection, and the check stops there, so the user sees a
// single message. An empty selection is refused silently.
bool IsCanEditSel(long msgID, platform::grid::GridControl& grid, const QString& table) {
    if (grid.SelectedRows() == 0)
        return false;
    for (int i = 0; i < grid.SelectedRows(); ++i) {
        const int row = grid.SelectedRow(i);
        if (row < grid.FixedRows())
            continue;
        if (!IsCanEditDelRs(msgID, core::LeadingInteger(records::GridCell(grid, row, QStringLiteral("ID"))), table))
            return false;
    }
    return true;
}

// Removes the rows that the SysTblRelD rules tie to a record, then its approval history and
// flow-list row. The rules come from the system database while the deletions run on db, inside
// whatever transaction the caller has open there.
bool DelRelRecords(platform::db::DbGate11& db, long gridType, const QString& table, long recordID) {
    if (core::gDbSys) {
        const auto rules = core::gDbSys->OpenRsParams(
            QStringLiteral("Select RelKey, RelKey2, TableRel From SysTblRelD Where TableName=?"), {table});
        for (; rules && !rules->Eof(); rules->MoveNext()) {
            const QString key = records::FieldText(*rules, QStringLiteral("RelKey")).trimmed();
            const QString key2 = records::FieldText(*rules, QStringLiteral("RelKey2")).trimmed();
            // RelKey2 is optional, but a rule with an unusable name in either key is passed over
            // as a whole, because dropping just the second condition would delete too much.
            if (!records::IsPlainName(key) || (!key2.isEmpty() && !records::IsPlainName(key2)))
                continue;
            // One rule can name several tables: "A|B" runs one Delete on A and one on B, both with
            // the same keys.
            for (const QString& related :
                 records::FieldText(*rules, QStringLiteral("TableRel")).split(QLatin1Char('|'))) {
                const QString relatedTable = related.trimmed();
                if (!records::IsPlainName(relatedTable))
                    continue;
                QString sql = QStringLiteral("Delete From ") + relatedTable + QStringLiteral(" Where ") + key +
                              QStringLiteral("=?");
                QVariantList values{qlonglong(recordID)};
                // The second key narrows the match to this record type, for tables where different
                // types share the same record IDs.
                if (!key2.isEmpty()) {
                    sql += QStringLiteral(" And ") + key2 + QStringLiteral("=?");
                    values << qlonglong(gridType);
                }
                if (!db.ExecSqlParams(sql, values))
                    return false;
            }
        }
    }
    // Both tables hold rows of many record types, so the record ID alone would also hit records of
    // other types.
    return db.ExecSqlParams(QStringLiteral("Delete From OA_AuthStep Where DBID=? And ObjID=?"),
                            {qlonglong(gridType), qlonglong(recordID)}) &&
           db.ExecSqlParams(QStringLiteral("Delete From OA_FlowAuthList Where DBID=? And ObjID=?"),
                            {qlonglong(gridType), qlonglong(recordID)});
}

void ObjectDel(long gridType, long msgID, platform::grid::GridControl& grid, const QString& table, bool delTabAndDetail,
               const std::vector<records::DeletedTab>& tabs, const QString& detailTable) {
    // A msgID of 0 skips the check of the delete right; the checks on the records themselves still
    // follow.
    if (msgID != 0 && mdlSystem::IsNoPermMsg(msgID, shell::RecordOperation::Delete))
        return;
    if (!core::gDbAdo || !records::IsPlainName(table) || (!detailTable.isEmpty() && !records::IsPlainName(detailTable)))
        return;
    if (!IsCanEditSel(msgID, grid, table))
        return;
    if (!NoneHeldElsewhere(*core::gDbAdo, grid, table, tabs))
        return;
    QString prompt;
    QList<int> rows;
    if (!mdlGridEx::ShowDelMsg(grid, prompt, 0, rows))
        return;
    // Rows are handled from the bottom up because removing one shifts those below it. With rows 3,
    // 5 and 8, taking 8 first keeps 3 and 5 valid.
    std::sort(rows.begin(), rows.end());
    platform::db::DbGate11& db = *core::gDbAdo;
    platform::ui::WaitCursor wait;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const int row = *it;
        if (row < grid.FixedRows() || row >= grid.Rows())
            continue;
        const long id = core::LeadingInteger(records::GridCell(grid, row, QStringLiteral("ID")));
        const QString code = records::GridCell(grid, row, QStringLiteral("Code"));
        const QString name = records::GridCell(grid, row, QStringLiteral("Name"));
        if (id < 1)
            continue;
        // One transaction per record: when the third of five fails, the first two stay deleted,
        // the third is restored and the last two are not tried.
        bool deleted = db.BeginTrans();
        deleted = deleted && DeleteRecord(db, gridType, table, id, code, delTabAndDetail, tabs, detailTable);
        if (!deleted || !db.CommitTrans()) {
            // Read before the rollback, which is itself a database call and could replace the
            // text.
            const QString reason = db.ErrorText();
            db.RollbackTrans();
            mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("ObjectDel"), table, reason);
            WarnUser(QStringLiteral("删除[") + code + name + QStringLiteral("]失败：") + reason);
            return;
        }
        // Logged only after the commit, so the operation log holds no deletion that was rolled
        // back.
        mdlJxc::AddLogInfoEx(code, QStringLiteral("删除"), QStringLiteral("删除") + code + name, 1);
        grid.RemoveItem(row);
    }
}

// Removes the rows whose key cell is blank, from the table and from the grid, then renumbers what
// is left. It asks for no confirmation and checks no rights, so that is up to the caller.
void ObjectDelNull(platform::grid::GridControl& grid, const QString& table, const QString& key, long orderBase) {
    if (!core::gDbAdo || !records::IsPlainName(table) || !records::IsPlainName(key) || grid.ColIndex(key) < 0)
        return;
    platform::db::DbGate11& db = *core::gDbAdo;
    const int keyCol = grid.ColIndex(key);
    // A record another user has filled in since the list was read keeps its row.
    const QString sql = QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID=? And (") + key +
                        QStringLiteral(" Is Null Or ") + key + QStringLiteral("='')");
    // Runs upwards so that RemoveItem does not shift rows still to be visited.
    for (int row = grid.Rows() - 1; row >= grid.FixedRows(); --row) {
        if (!grid.TextMatrix(row, keyCol).isEmpty())
            continue;
        const long id = core::LeadingInteger(records::GridCell(grid, row, QStringLiteral("ID")));
        // A row without an ID was never stored and only leaves the grid. On a database error the
        // row stays, and the routine ends without renumbering.
        if (id > 0 && !db.ExecSqlParams(sql, {qlonglong(id)})) {
            mdlFile::WriteErrorLog("mdlDoc", QStringLiteral("ObjectDelNull"), QString(), db.ErrorText());
            return;
        }
        grid.RemoveItem(row);
    }
    long first = grid.FixedRows();
    long last = grid.Rows() - 1;
    QString orderTable = table;
    // Skipped when only the fixed rows remain, as there is then no range to number.
    if (last >= first)
        mdlGridEx::RefreshOrderNo(grid, first, last, true, db, orderTable, orderBase);
}

} // namespace mdlDoc
