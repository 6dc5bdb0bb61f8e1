/*
 * Tests whether a user is in a comma-separated list of names, either on a text in memory or as an
 * SQL condition. Both forms first turn away a name that cannot be an item, then look for it as a
 * whole item. FlowsUserMayStart queries by record type alone and applies the in-memory test to
 * each row, so the query's order carries over to the result.
 */
#include "UserLists.h"

#include "Numbers.h"
#include "SqlLookupSupport.h"
#include "SqlText.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"

namespace core {

QStringList UserListItems(const QString& list) { return list.split(QLatin1Char(','), Qt::SkipEmptyParts); }

namespace {

// A name that can be an item: not empty, no comma.
bool IsItemName(const QString& name) { return !name.isEmpty() && !name.contains(QLatin1Char(',')); }


// The list with a comma added at both ends holds ",name,". Replace is the
// test because it compares letter case on both engines, as the names are
// compared everywhere else (the position functions ignore it).
QString ItemCondition(const QString& column, const QString& name, long dbType) {
    // The commas belong to the searched text: ",王," does not occur in ",王五,", so Replace changes
    // nothing and the condition is false.
    const QString item = QStringLiteral("',") + SqlLiteralText(name) + QStringLiteral(",'");
    const QString list = dbType == 1 ? QStringLiteral("',' + %1 + ','").arg(column)
                                     : QStringLiteral("',' & %1 & ','").arg(column);
    // Both texts go in with one arg call, so a "%1" inside the name stays as it is and is not
    // filled in.
    return QStringLiteral("Replace(%1, %2, '') <> %1").arg(list, item);
}

} // namespace

bool UserListNames(const QString& list, const QString& userName) {
    return IsItemName(userName) && UserListItems(list).contains(userName, Qt::CaseSensitive);
}

bool UserListAdmits(const QString& list, const QString& userName) {
    // The name is checked here as well, since the test for kEveryUser would otherwise let an empty
    // name in.
    return IsItemName(userName) && (UserListNames(list, userName) || UserListNames(list, kEveryUser));
}

QString UserListNamesCondition(const QString& column, const QString& userName, long dbType) {
    if (!IsItemName(userName))
        return QStringLiteral("1=0");
    return ItemCondition(column, userName, dbType);
}

QString UserListAdmitsCondition(const QString& column, const QString& userName, long dbType) {
    if (!IsItemName(userName))
        return QStringLiteral("1=0");
    // The brackets keep the Or together when a caller joins the condition to others with And.
    return QLatin1Char('(') + ItemCondition(column, userName, dbType) + QStringLiteral(" Or ") +
           ItemCondition(column, kEveryUser, dbType) + QLatin1Char(')');
}

std::vector<StartableFlow> FlowsUserMayStart(platform::db::DbGate11& db, long dbID, const QString& userName) {
    const QString sql =
        QStringLiteral("Select ID, Name, UserListPerm From v_OA_FlowList Where DBID=? Order By StepS, ID");
    const platform::db::RecordsetPtr rs = db.OpenRsParams(sql, {static_cast<int>(dbID)});
    // No recordset means the query failed; a query without rows gives an empty result instead.
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    std::vector<StartableFlow> flows;
    for (; !rs->Eof(); rs->MoveNext()) {
        if (UserListAdmits(ValueText(rs->Value(QStringLiteral("UserListPerm"))), userName))
            flows.push_back({IntegerOf(rs->Value(QStringLiteral("ID"))),
                             ValueText(rs->Value(QStringLiteral("Name")))});
    }
    return flows;
}

} // namespace core
