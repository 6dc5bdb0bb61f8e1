#pragma once
#include "clsMtl.h"

#include <QString>

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// The goods services of the bill windows: the goods master (Pub_CJB and its
// view v_PubCJB in the account set core::gDbAdo) and the goods lines of a
// bill grid, matched to grid columns by column key.
namespace mdlMtl {

// True when the goods master has a row with the code; false otherwise and
// on any error (logged).
bool IsExistMtl(const QString& code);

// A new line loaded from the goods view row whose field equals the value;
// an empty new line when none is found, or when the field is not one of the
// goods view's lookup columns (Code, BarCode, CodeEx, Name, SName; logged).
// The line takes the stored sale price as its tax-inclusive price. Mode 2
// (prices by the price rule of a global setting) is not available yet and
// takes the stored prices like mode 1.
clsMtlPtr GetMtlFromDBByCode(const QString& value, int mode, const QString& unused, const QString& fieldName);

// Replaces the grid's data rows by one row per record of the SQL on the
// connection, each holding a line built from the record (marked saved).
// The first data row becomes current. False when the load failed (logged).
bool LoadMtlRsToGrid(platform::grid::GridControl& grid, platform::db::DbGate11* db, const QString& sql);

// Writes the line into the row by column key (ID, OrderNo, Code/CLCode,
// Name/CLName, Unit, XHType, Amount, Price, NoTaxPrice, Cess, SumP, Remark,
// XQDate), keeps it as the row's data and numbers the row in column 0.
void UpdateMtlToGrid(platform::grid::GridControl& grid, const clsMtlPtr& line, int row);

// Reads the row back into the line by the same column keys; absent keys
// leave the line's value as it is.
void UpdateGridRowToMtl(platform::grid::GridControl& grid, int row, clsMtl& line);

// The line a row holds, or null.
clsMtlPtr LineOfRow(const platform::grid::GridControl& grid, int row);

} // namespace mdlMtl
