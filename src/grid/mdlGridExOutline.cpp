/*
 * Builds outline trees from query results, either one level per call as nodes are opened or two
 * levels in one pass. Each loader first takes the grid's busy guard and gives up if it is not
 * granted, then shows progress and logs whatever is thrown. In step-by-step loading, a thin
 * placeholder row stands in for children not yet read; the next load on that node removes it and
 * adds the real rows. The ID kept as a node's row data becomes the parent key of that next query.
 */
#include "mdlGridExOutline.h"

#include "GridRowOperations.h"
#include "mdlGridExLoadRows.h"
#include "mdlGridExSupport.h"

#include "core/ErrorLog.h"
#include "core/MainWindowProgress.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QCoreApplication>

namespace mdlGridEx {

namespace {

using platform::grid::GridControl;
using platform::grid::GridNode;

// Nearly no height: the row gives its node a child to expand without showing as a line of its own.
constexpr int kPlaceholderHeight = 2;

// The progress display for as long as a loader runs: every return turns it off.
class LoadProgress {
public:
    LoadProgress() { core::ProgressOn(QStringLiteral("开始加载数据")); }
    ~LoadProgress() { core::ProgressOff(); }
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;
};

// fieldOf holds one field index per grid column, negative where the recordset has no match; such
// cells are left alone. The row number goes in first, so a field matched to column 0 replaces it.
void FillNodeRow(GridControl& grid, const platform::db::Recordset& rs, const std::vector<int>& fieldOf, int row,
                 int level) {
    grid.SetRowOutlineLevel(row, level);
    grid.SetTextMatrix(row, 0, QString::number(row));
    for (size_t col = 0; col < fieldOf.size(); ++col) {
        if (fieldOf[col] >= 0)
            grid.SetTextMatrix(row, static_cast<int>(col), support::CellText(rs.Value(fieldOf[col])));
    }
    // The ID must be in the row data, as LoadGridIndex and LoadGridChild read it back as the
    // parent key when this node is opened.
    support::SkipMissing([&] { grid.SetRowData(row, core::IntegerOf(rs.Value(QStringLiteral("ID")))); });
    grid.SetIsSubtotal(row, true);
}

// Adds the recordset's current row as the last child of the parent row, at
// the level given; answers the new row.
int AddChildRow(GridControl& grid, const platform::db::Recordset& rs, const std::vector<int>& fieldOf, int parentRow,
                int level) {
    // The parent is made current first, since the call below passes 0 where the placeholder code
    // passes an actual row.
    grid.SetRow(parentRow);
    const int row = GridAddNode(grid, platform::grid::NodeLastChild, 0);
    FillNodeRow(grid, rs, fieldOf, row, level);
    return row;
}

// Placeholders and records share the row data, so this works only while no record has the ID -1 or
// -2. Empty row data counts as no placeholder.
bool IsPlaceholder(const QVariant& rowData) {
    const int value = rowData.toInt();
    return rowData.isValid() && (value == kPlaceholderHasChildren || value == kPlaceholderNoChildren);
}

} // namespace

// One query reads the level and one more runs for each record found, so 30 nodes cost 31 queries.
void LoadGridIndex(GridControl& grid, platform::db::DbGate11& db, const QString& table, GridNode node) {
    support::BusyGuard busy(grid);
    if (!busy.Acquired())
        return;
    LoadProgress progress;
    try {
        grid.SetOutlineCol(1);
        grid.SetOutlineBar(4);
        QString sql;
        int level = 0;
        // For the top level the anchor is the last fixed row, and level 0 is then set on the new
        // rows explicitly.
        int anchor = grid.FixedRows() - 1;
        if (!node.IsValid()) {
            sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ParentID= 0 ");
        } else {
            // The first child alone decides: a real one means the node is already loaded, while a
            // placeholder of either kind is removed. It is not put back, so a node whose query
            // finds nothing ends up without children.
            if (node.Children() > 0) {
                const GridNode first = node.GetNode(platform::grid::NodeFirstChild);
                if (!IsPlaceholder(grid.RowData(first.Row())))
                    return;
                grid.RemoveItem(first.Row());
            }
            // Removing the first child did not shift the node, which lies above it. A node on
            // level 1 with row data 42 reads ParentID=42 and puts its children on level 2.
            anchor = node.Row();
            const long parentID = grid.RowData(anchor).toLongLong();
            level = grid.RowOutlineLevel(anchor) + 1;
            sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ParentID=") + QString::number(parentID);
        }
        platform::db::RecordsetPtr rs = core::OpenRows(db, sql);
        if (rs->RecordCount() < 1)
            return;
        const std::vector<int> fieldOf = support::MatchColumns(grid, *rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            const int row = AddChildRow(grid, *rs, fieldOf, anchor, level);
            grid.SetIsCollapsed(row, platform::grid::OutlineCollapsed);
            grid.SetRow(row);
            const QString probeSql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ParentID =") +
                                     QString::number(core::IntegerOf(rs->Value(QStringLiteral("ID")))) +
                                     QStringLiteral(" Order By OrderNo ");
            // Only the record count of this query is used; the sub-rows themselves are read when
            // the node is opened.
            platform::db::RecordsetPtr probe = db.OpenRs(probeSql, 2, 3, 3, 300);
            if (!probe)
                continue; // no placeholder, so no expand button
            // A placeholder is added even when there are no sub-rows, so that such a node can
            // still be expanded and filled by LoadGridChild.
            const int placeholder = GridAddNode(grid, platform::grid::NodeFirstChild, row);
            grid.SetRowHeight(placeholder, kPlaceholderHeight);
            grid.SetRowData(placeholder,
                            probe->RecordCount() > 0 ? kPlaceholderHasChildren : kPlaceholderNoChildren);
            // Collapsed once more now that the row has a child to hide.
            grid.SetIsCollapsed(row, platform::grid::OutlineCollapsed);
        }
    } catch (...) {
        mdlFile::WriteErrorLog(kModule, QStringLiteral("LoadGridIndex"));
    }
}

// Unlike LoadGridIndex, this goes ahead only if the node has no child or its first child is the -1
// placeholder. A -2 placeholder or a loaded row ends the call with the grid unchanged.
void LoadGridChild(GridControl& grid, platform::db::DbGate11& db, const QString& table, GridNode node,
                   const QString& groupField, const QString& extraCondition) {
    support::BusyGuard busy(grid);
    if (!busy.Acquired())
        return;
    LoadProgress progress;
    try {
        if (!node.IsValid())
            return;
        if (node.Children() > 0) {
            const GridNode first = node.GetNode(platform::grid::NodeFirstChild);
            const QVariant data = grid.RowData(first.Row());
            if (!data.isValid() || data.toInt() != kPlaceholderNoChildren)
                return;
            grid.RemoveItem(first.Row());
        }
        const int nodeRow = node.Row();
        const long parentID = grid.RowData(nodeRow).toLongLong();
        const int level = grid.RowOutlineLevel(nodeRow) + 1;
        QString sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ") + groupField +
                      QStringLiteral("=") + QString::number(parentID);
        // The condition is joined as it stands. And binds tighter than Or, so a condition with Or
        // in it needs its own brackets, or it would let in rows of other parents.
        if (!extraCondition.isEmpty())
            sql += QStringLiteral(" And ") + extraCondition;
        sql += QStringLiteral(" Order By OrderNo");
        platform::db::RecordsetPtr rs = core::OpenRows(db, sql);
        if (rs->RecordCount() < 1)
            return;
        const std::vector<int> fieldOf = support::MatchColumns(grid, *rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            // Each row goes in as the last child, which keeps the query's order, and nodeRow stays
            // valid because the insertions are below it. The last row added ends up as the current
            // one.
            grid.SetRow(AddChildRow(grid, *rs, fieldOf, nodeRow, level));
        }
    } catch (...) {
        mdlFile::WriteErrorLog(kModule, QStringLiteral("LoadGridChild"));
    }
}

// Rows are appended to what the grid already holds; nothing is cleared and no placeholders are
// made.
void LoadGridIndexEx(GridControl& grid, platform::db::DbGate11& db, const QString& parentSql,
                     const QString& childSql, const QString& parentField, const QString& idField, bool quoteKeys) {
    support::BusyGuard busy(grid);
    if (!busy.Acquired())
        return;
    LoadProgress progress;
    try {
        grid.SetOutlineCol(1);
        grid.SetOutlineBar(4);
        platform::db::RecordsetPtr rs = core::OpenRows(db, parentSql);
        const long count = rs->RecordCount();
        if (count < 1)
            return;
        const std::vector<int> fieldOf = support::MatchColumns(grid, *rs);
        // The child query goes out in lower case; the joiner, the parent
        // field and the key follow as given.
        const QString childQuery = childSql.toLower();
        // The condition goes at the very end, so childSql must not close with an Order By or Group
        // By. "Select * From T Where A=1" becomes "select * from t where a=1 And " plus the
        // comparison. Text literals in childSql are lowered too.
        const QString joiner = childQuery.contains(QLatin1String("where")) ? QStringLiteral(" And ")
                                                                           : QStringLiteral(" Where ");
        long done = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            // The parent is appended before its child query runs, so that its children follow it
            // at the end of the grid.
            grid.SetRows(grid.Rows() + 1);
            FillNodeRow(grid, *rs, fieldOf, grid.Rows() - 1, 0);
            const QVariant keyValue = rs->Value(idField);
            // The key is written as a literal of its kind: a quoted text with
            // its quotes doubled, or a plain number, never as raw record text.
            const QString key = quoteKeys ? QLatin1Char('\'') + core::ValueText(keyValue).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'')
                                          : support::NumberText(core::NumberOf(keyValue));
            // The unguarded loader is used because this function already holds the grid's guard;
            // false keeps the rows loaded so far.
            support::LoadQueryRows(grid, db, childQuery + joiner + parentField + QStringLiteral(" = ") + key, false, 1,
                                   true);
            // Pending events run here, in the middle of the load. The guard is still held, so a
            // loader of this file started by such an event on this grid gives up at its own check.
            QCoreApplication::processEvents();
            // The count is at least 1 here, so the division is valid. Halves round to the even
            // number: record 1 of 8 gives 12.5 and shows 12, record 3 gives 37.5 and shows 38.
            core::ProgressValue(static_cast<int>(core::RoundHalfEven(++done * 100.0 / count)));
        }
    } catch (...) {
        mdlFile::WriteErrorLog(kModule, QStringLiteral("LoadGridIndexEx"));
    }
}

} // namespace mdlGridEx
