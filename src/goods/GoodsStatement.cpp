/*
 * Builds the Select that fills the goods list, choosing one source of rows and then adding the
 * scope and the order. The stock-limit view comes first, then a typed condition, then the selected
 * groups, and last the whole view. The parts are joined as text, so they must arrive as valid SQL.
 */
#include "GoodsStatement.h"

namespace goods {

namespace {

// Without a group list, a selected node with 20 children still gives a statement; one with 21
// gives none.
constexpr int kMostChildrenForStockView = 20;

bool StartsWithAnd(const QString& condition) { return condition.left(3).compare(QLatin1String("and"), Qt::CaseInsensitive) == 0; }

} // namespace

std::optional<QString> BuildMainStatement(const MainStatementParts& parts) {
    const QString condition = parts.condition.trimmed();
    QString sql;
    if (parts.showCK) {
        // Goods with a limit in at least one (permitted) warehouse: the view
        // replaces the search, but the user's data scope still applies so
        // that goods of groups the user may not see stay out.
        QString group;
        if (!parts.nodeIndexs.isEmpty())
            group = QStringLiteral(" GroupID In(") + parts.nodeIndexs + QLatin1Char(')');
        else if (parts.selectedNodeChildren > kMostChildrenForStockView)
            return std::nullopt;
        else
            group = QStringLiteral("1=1");
        // And binds tighter than Or, so the brackets are needed once the warehouse list follows;
        // without them a DownAmount in any warehouse would count.
        const QString limits = parts.userCKList.isEmpty()
                                   ? QStringLiteral(" DownAmount<>0 Or UpAmount<>0 ")
                                   : QStringLiteral(" ( DownAmount<>0 Or UpAmount<>0 )  And  CKName In (") +
                                         parts.userCKList + QLatin1Char(')');
        // Grouping by CLCode leaves one row per code, so goods with limits in three warehouses are
        // still listed once.
        sql = QStringLiteral("SELECT C.*, J.CLCode FROM v_PubCJB AS C INNER JOIN (Select CLCode From JXC_CKCJB  Where ") +
              limits + QStringLiteral(" Group By CLCode ) AS J ON C.Code = J.CLCode Where ") + group;
    } else if (!condition.isEmpty()) {
        // A condition such as "and Code='A'" needs 1=1 before it to continue from.
        sql = StartsWithAnd(condition) ? QStringLiteral("Select * From ") + parts.view + QStringLiteral(" Where 1=1 ") + condition
                                       : QStringLiteral("Select * From ") + parts.view + QStringLiteral(" Where ") + condition;
    } else if (!parts.nodeIndexs.isEmpty()) {
        sql = QStringLiteral("Select * From ") + parts.view + QStringLiteral(" where GroupID In(") + parts.nodeIndexs +
              QLatin1Char(')');
    } else {
        sql = QStringLiteral("Select * From ") + parts.view + QStringLiteral(" Where 1=1 ");
    }
    // Every branch above has already written a Where, so the scope can be joined with "and".
    if (!parts.scope.isEmpty())
        sql += QStringLiteral(" and ") + parts.scope;
    if (!parts.orderBy.isEmpty())
        sql += QLatin1Char(' ') + parts.orderBy.trimmed();
    return sql;
}

} // namespace goods
