#pragma once

#include <QString>
#include <QVariant>

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// Rows arranged by hand: moving rows in a grid and storing the order on
// screen as the table's OrderNo. Each renumbering is written in one
// transaction: either every row gets its new number or none does.
//
// A row names its record by RowData: a number (the record ID), or a line
// object (a QObject with the properties "ID" and "OrderNo", whose OrderNo
// follows the row). Otherwise the row's ID column is read.
namespace mdlGridEx {

// Re-sorts the records of the grid's ID column by `field` and stores
// OrderNo 1, 2, ... on core::gDbAdo. True when stored; empty when the grid
// is missing or has no data rows, or after an error (nothing stored).
QVariant UpdateOrderByField(platform::grid::GridControl* grid, const QString& table, const QString& field);

// Moves the current row's outline node (2 up, 3 down, 4 first, 5 last among
// its siblings) and renumbers the rows it passed.
void ProcGridMove(platform::grid::GridControl& grid, long moveType, bool write, platform::db::DbGate11& db,
                  const QString& table);

// Column 0 := row index for rows first..last (0: FixedRows / Rows - 1,
// written back) and, with `write`, OrderNo := orderBase + row index. An
// empty table means the text kept as cell data of row 1, column 1.
// orderBase is the number of records on the pages before a paged grid's
// page (0 for an unpaged grid), so pages never share numbers.
void RefreshOrderNo(platform::grid::GridControl& grid, long& firstRow, long& lastRow, bool write,
                    platform::db::DbGate11& db, QString& table, long orderBase = 0);

// Moves the current row ("first"/"top", "pre"/"up", "next"/"down",
// "last"/"bottom", any letter case) and stores OrderNo := orderBase + row
// index for every data row, also shown in the OrderNo column. False after
// an error (then nothing is stored).
bool GridGotoPos(platform::grid::GridControl& grid, const QString& moveWord, platform::db::DbGate11& db,
                 const QString& table, long orderBase = 0);

// The same move inside the grid only, then the rows are numbered from 1.
// True, also when nothing moved; empty after an error.
QVariant GridMoveRow(platform::grid::GridControl& grid, const QString& moveWord);

// Column 0 := 1, 2, 3 ... over the data rows.
void RefreshGridRowNo(platform::grid::GridControl& grid);

} // namespace mdlGridEx
