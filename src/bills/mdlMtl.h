#pragma once
#include "clsMtl.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// The goods services of bill entry: goods lines in line grids (cells found by
// column key, column 0 the row number, the row's data the shared line), goods
// look-ups, warehouse stock, the stock check, the goods master, the
// price-list file and bills of materials. Statements run on the account set
// (core::gDbAdo) with every value bound.
namespace mdlMtl {

// ---- Line grid rows --------------------------------------------------------

// Shows the line in the row: the data slot, the row number, every keyed cell
// the grid has, the row colours (unsaved, negative or returned, edited), then
// the derived cells when asked. False for no line or a logged failure; a row
// outside the grid changes nothing and still gives true.
bool UpdateMtlToGrid(platform::grid::GridControl& grid, const clsMtlPtr& line, int row, bool recalcTail = false);
// Reads the row's cells back into the line by key (prices through the price
// chain; "Price" is the sale price); OrderNo becomes the row index.
void UpdateGridRowToMtl(platform::grid::GridControl& grid, int row, clsMtl& line);
// The reduced reading of a plain goods list; Code, Name, Amount, XHType,
// Unit and ProductArea must be columns of the grid.
void UpdateGridRowToMtlEx(platform::grid::GridControl& grid, int row, clsMtl& line);
// The line a row holds, or null.
clsMtlPtr LineOfRow(const platform::grid::GridControl& grid, int row);

// ---- Line grid loading and derived cells ----------------------------------

// Replaces the grid's data rows by one saved line per record of the query.
// False when the query fails or gives no record (the grid keeps its fixed
// rows only) or a failure stopped the loading (logged).
bool LoadMtlRsToGrid(platform::grid::GridControl& grid, platform::db::DbGate11* db, const QString& sql);
// Rewrites the row's computed cells (auxiliary split, prices, totals rounded
// as money, expiry date) from the line the row holds. A line without an
// expiry date whose batch number starts with its production day gets that
// day plus its shelf life; an expiry date the line holds is kept.
void UpdateTailGridByRow(platform::grid::GridControl& grid, int row);
// The production day a batch number starts with (yyyymmdd); an invalid date
// when it starts with none.
QDate BatchMadeOn(const QString& piHao);

// ---- Goods master rows ------------------------------------------------------

// Adds the line to Pub_CJB, or updates the row with its code (whose ID is
// kept); a new row gives the line its ID. False after a logged failure.
bool AddEditMtl(clsMtl& line);
// Writes the fifteen goods columns into the caller's table, matching a row
// by owner (CustomerID, when the table has it; owner 0 also matches a row
// without one) and code. False after a logged failure.
bool AddEditRsMtl(clsMtl& line, const QString& table);

// ---- Goods look-ups ---------------------------------------------------------
// A goods that is not found comes back as a line with an empty Code. Where
// `failed` is given it tells a failed statement from "not found".

bool IsExistMtl(const QString& code, bool* failed = nullptr);
long GetMtlAgioFlag(const QString& code);
// The goods of v_PubCJB whose column (Code, BarCode, ...) equals the value,
// priced as the start of a bill line: sales (business type 2) by the price
// option gDftPriceType, anything else at cost. ID -1 and the current currency.
clsMtlPtr GetMtlFromDBByCode(const QString& value, long businessType, const QString& customer,
                             const QString& column, bool* failed = nullptr);
// Prices the line from the customer's newest sale of the same goods and unit,
// outside the line's own bill (BillCode) and outside void bills.
void UpdateMtlByLastPrice(const QString& customer, clsMtl& line);
clsMtlPtr GetMtlFromDBByBarCode(const QString& barCode, const QString& table, bool* failed = nullptr);
clsMtlPtr GetMtlFromDBByField(const QString& value, const QString& table, const QString& column,
                              bool* failed = nullptr);
// The goods code received under the anti-counterfeit code, or "".
QString GetMtlCodeByAntiCode(const QString& antiCode, QString& barCode, clsMtlPtr& line, bool* failed = nullptr);
// Sums of Amount x IOType of a serial barcode; nothing when the statement failed.
std::optional<double> GetSumAmountByBarCode(const QString& barCode, const QString& table, long ioType);
std::optional<double> GetSumAmountByBarCodeEx(const QString& barCode, const QString& table);

// ---- Warehouse stock --------------------------------------------------------

// Reloads the warehouse list of the open account set.
void InitCKInfo();
// Forgets the warehouse list (another account set, tests).
void ResetCKInfo();
QString GetCKAmountInfo(clsMtl& line, bool refresh);
QString GetCKAmountText(clsMtl& line, bool refresh);
// Book quantity of a stock-count line without the bill being edited; the
// stored stock row takes the full sum.
void UpdateCKKC(platform::grid::GridControl& grid, const QString& ck, clsMtl& line, int row, const QString& billCode);
void UpdateCKKCAll(platform::grid::GridControl& grid, const QString& ck);
// Recounts the goods in the warehouse into CurCkSumAmount and into its one
// stock row (created when missing; duplicates folded into the first, which
// keeps its limits). Failures reach the caller.
void UpdateCKKCByMtl(const QString& ck, clsMtl& line);
// The same for several goods at once (a bill's goods, each once), with a
// few statements for all of them; answers each goods' stock.
QHash<QString, double> UpdateCKKCByGoods(const QString& ck, const QStringList& codes);
// Batch stock of a placed line: nothing to do in this system.
void UpdatePHByMtl(platform::grid::GridControl& grid, const QString& ck, clsMtl& line, long row, long orderType,
                   const QString& title);

// ---- Stock check ------------------------------------------------------------

// Checks one line against the warehouse's stock: the saved movements of other
// (not void) bills, plus `earlierOnBill`, what the bill's earlier lines of
// the same goods and warehouse move. Refuses (message, false) a line that
// would take the stock below zero where the account set forbids it; warns
// when a stock limit is passed.
bool IsValidMtlEx(const QString& ck, clsMtl& line, long ioType, double earlierOnBill = 0);
// IsValidMtlEx for every line of a grid in order, each counting the lines
// before it; stops at the first refusal. The index of the refused row, or
// nothing when every line passed.
std::optional<int> CheckGridStock(platform::grid::GridControl& grid, const QString& ck, long ioType);

// ---- Price-list file --------------------------------------------------------

// mode 1 imports the prices of a price-list file into the grid's lines
// (same code and unit); any other mode exports the lines into one.
void ProcImpExpPrice(platform::grid::GridControl& grid, long mode);

// ---- Bills of materials -----------------------------------------------------

// False (after the loop message) when the owner's bill of materials in the
// grid makes a loop through the stored ones, the owner itself included.
bool IsValidBOM(platform::grid::GridControl& grid, const QString& owner);
// Walks the stored bill of materials below `code`; each loop adds an entry
// (CR, then the path codes joined by ",") to the report.
void IsValidBOMCode(const QString& code, QStringList& path, QString& report);
// Replaces every line that has components by its components (new lines with
// IDs below any in the grid), appended at the end.
void ExpandGridBOM(platform::grid::GridControl& grid);
// Replaces all lines by the components of the product (IDs -1, -2, ...).
void ExpandMtlBOM(platform::grid::GridControl& grid, const clsMtl& product);
void DoNothingGridRow(platform::grid::GridControl& grid, long row);

} // namespace mdlMtl
