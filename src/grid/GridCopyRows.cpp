#include "GridCopyRows.h"

#include "core/ErrorLog.h"
#include "platform/grid/GridControl.h"

#include <QList>
#include <utility>

using platform::grid::GridControl;

namespace {

// (source column, destination column) for every source column whose key the
// destination has at an index above 0.
QList<std::pair<int, int>> ColumnMap(const GridControl& src, const GridControl& dst)
{
    QList<std::pair<int, int>> map;
    for (int c = src.FixedCols(); c < src.Cols(); ++c) {
        const int d = dst.ColIndex(src.ColKey(c));
        if (d > 0)
            map.append({c, d});
    }
    return map;
}

QList<int> SelectedRowList(const GridControl& grid)
{
    QList<int> rows;
    for (int i = 0; i < grid.SelectedRows(); ++i)
        rows << grid.SelectedRow(i);
    return rows;
}

bool IsLeafBelowTop(GridControl& grid, int row)
{
    if (grid.RowOutlineLevel(row) == 0)
        return false;
    const platform::grid::GridNode node = grid.GetNode(row);
    return !node.IsValid() || node.Children() == 0;
}

} // namespace

namespace mdlGridEx {

void GridSelSrcToDst(GridControl& candidates, GridControl& chosen, bool takeAll, bool remove)
{
    try {
        const auto map = ColumnMap(candidates, chosen);
        const QList<int> rows = SelectedRowList(candidates);
        const QString codeKey = QStringLiteral("Code");
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            const int row = *it;
            const QString code = candidates.TextMatrix(row, candidates.ColIndex(codeKey));
            const int found = chosen.FindRow(code, -1, chosen.ColIndex(codeKey), false);
            if (found >= 0) {
                chosen.SetRowHidden(found, false);
                if (remove)
                    candidates.RemoveItem(row);
                continue;
            }
            if (!takeAll && !IsLeafBelowTop(candidates, row))
                continue;
            const int added = chosen.Rows();
            chosen.SetRows(added + 1);
            for (const auto& [from, to] : map)
                chosen.SetTextMatrix(added, to, candidates.TextMatrix(row, from));
            chosen.SetCell(platform::grid::CellData, added, 1, row);
            if (remove)
                candidates.RemoveItem(row);
            else
                candidates.SetRowHidden(row, true);
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("GridSelSrcToDst"));
    }
}

void GridSelDstToSrc(GridControl& chosen, GridControl& candidates)
{
    try {
        const QList<int> rows = SelectedRowList(chosen);
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            const int candidateRow = chosen.Cell(platform::grid::CellData, *it, 1, *it, 1).toInt();
            candidates.SetRowHidden(candidateRow, false);
            chosen.RemoveItem(*it);
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("GridSelDstToSrc"));
    }
}

} // namespace mdlGridEx
