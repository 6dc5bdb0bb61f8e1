#include "ListRows.h"

#include "ListState.h"

#include "core/Connections.h"
#include "core/Numbers.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

namespace objlist {

std::vector<int> ChosenRows(const platform::grid::GridControl& grid) {
    std::vector<int> rows;
    for (int i = 0; i < grid.SelectedRows(); ++i)
        if (const int row = grid.SelectedRow(i); row >= grid.FixedRows() && row < grid.Rows())
            rows.push_back(row);
    if (rows.empty() && grid.Row() >= grid.FixedRows() && grid.Row() < grid.Rows())
        rows.push_back(grid.Row());
    return rows;
}

QString CellByKey(const platform::grid::GridControl& grid, int row, const QString& key) {
    const int col = grid.ColIndex(key);
    return col >= 0 && row >= grid.FixedRows() && row < grid.Rows() ? grid.TextMatrix(row, col) : QString();
}

long RowID(const platform::grid::GridControl& grid, int row) {
    return long(core::RoundHalfEven(core::LeadingNumber(CellByKey(grid, row, QStringLiteral("ID")))));
}

platform::db::DbGate11* AccountSetOf(const ListState& s) { return s.db ? s.db : core::gDbAdo.get(); }

} // namespace objlist
