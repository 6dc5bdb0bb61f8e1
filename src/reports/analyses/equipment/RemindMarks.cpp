/*
 * Brings the marks in gDicRemind up to date with the queries stored in AnlyList. UpdateRemindFlag
 * requires both connections to be open and starts Walk, which reads the tree from the system
 * connection, tests each reminder's query on the account connection through HasRows, and then
 * descends level by level. One set of visited IDs is shared by the whole recursion.
 */
#include "RemindMarks.h"

#include "core/Connections.h"
#include "core/Numbers.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "reports/frmReport.h"

#include <QSet>

namespace mdlRpt {

namespace {

// Whether a stored reminder query returns a row. It is asked for one row
// without being rewritten, so an aggregate or a product in it keeps its
// meaning; a query that only runs as stored is run so.
bool HasRows(platform::db::DbGate11& db, const QString& query) {
    QString inner = query.trimmed();
    // The query becomes a derived table below, where a closing semicolon would end the statement
    // inside the brackets.
    while (inner.endsWith(QLatin1Char(';')))
        inner.chop(1);
    if (inner.isEmpty())
        return false;
    auto rs = db.OpenRs(QStringLiteral("Select Top 1 1 From (") + inner + QStringLiteral(") As q"));
    if (!rs)
        rs = db.OpenRs(inner);
    return rs && !rs->Eof();
}

void Walk(platform::db::DbGate11& sys, platform::db::DbGate11& account, long parent, const QString& idList,
          QSet<long>& walked) {
    QString sql = QStringLiteral("Select ID, IsTip, SQLQuery From AnlyList Where ParentID=?");
    QVariantList params{qlonglong(parent)};
    // The ID list narrows the top level only: with "38" the walk takes node 38 and then whatever
    // lies below it. A list without IDs lets every node under 0 through.
    if (parent == 0) {
        const QVector<qlonglong> ids = core::IDsInList(idList);
        if (!ids.isEmpty()) {
            QStringList marks;
            for (qlonglong id : ids) {
                marks << QStringLiteral("?");
                params << id;
            }
            sql += QStringLiteral(" And ID In (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        }
    }
    const auto rows = sys.OpenRsParams(sql, params);
    if (!rows)
        throw platform::AppError(platform::errnum::DatabaseError, sys.ErrorText());
    // Children are gathered first and walked after the loop, so no deeper level opens its rows
    // while this recordset is still being read.
    QVector<long> children;
    for (; !rows->Eof(); rows->MoveNext()) {
        const long id = long(core::LeadingNumber(rows->Value(QStringLiteral("ID")).toString()));
        if (walked.contains(id))
            continue; // a tree that loops is walked once
        walked.insert(id);
        if (core::LeadingNumber(rows->Value(QStringLiteral("IsTip")).toString()) == 1) {
            const QString key = QString::number(id) + QLatin1Char('K');
            // The old mark goes before the query is tried, so a query that gives no rows or cannot
            // be opened leaves the node unmarked.
            gDicRemind.remove(key);
            if (HasRows(account, rows->Value(QStringLiteral("SQLQuery")).toString()))
                gDicRemind.insert(key, QStringLiteral("*"));
        }
        children << id;
    }
    for (long child : children)
        Walk(sys, account, child, idList, walked);
}

} // namespace

void UpdateRemindFlag(long& lngParentID, QString& strIDList) {
    if (!core::gDbSys || !core::gDbAdo)
        throw platform::AppError(platform::errnum::DatabaseError, QStringLiteral("数据库未打开"));
    QSet<long> walked;
    Walk(*core::gDbSys, *core::gDbAdo, lngParentID, strIDList, walked);
}

} // namespace mdlRpt
