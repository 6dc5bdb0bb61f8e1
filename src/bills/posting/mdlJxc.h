#pragma once
#include "bills/clsFee.h"
#include "bills/clsMtl.h"
#include "bills/clsOrder.h"
#include "lists/BillTables.h"
#include "platform/db/Recordset.h"

#include <QString>

#include <vector>

namespace platform::grid {
class GridControl;
}
class QDateEdit;

// The posting services: the only code that writes bill tables. A bill's
// header and line tables follow from its type (BillTraits.h); executed
// quantities, returned and settled money, finished flags, stock rows, cost
// prices and partner totals are recomputed from every stored row that bears
// on them, never added to, so running a recount twice changes nothing.
//
// Each service runs in a transaction of the account set: inside the caller's
// when one is open (one user command is one transaction; services nest),
// else its own. Any failure rolls the whole command back, is written to the
// error log (owner "mdlJXC", the service's name, the bill's code or "cOrder"
// / "cMtl") and is returned as false; nothing here shows a message or lets
// the message loop run. Every value is bound; table names come from the
// bill-type table only. A recount locks the row it rewrites (the goods row
// for stock and cost, the source header, the partner row) before it sums, so
// two workstations posting at once wait for each other instead of writing
// each other's totals away.
namespace mdlJxc {

// ---- Headers -----------------------------------------------------------------

// Stores a new bill's header under its Code. When another workstation took
// that number meanwhile, the bill is numbered again from its kind's OrderList
// row and stored under the new number, which the header then holds. The
// header's ID is the database's. False for an empty code or a type without
// tables.
bool AddOrder(clsOrder& cOrder);
// Rewrites the stored header of the bill, found by its ID (a bill never
// stored, ID 0, is refused).
bool EditOrder(clsOrder& cOrder);
// Mode 2 adds; any other mode edits. Both write the operation-log row and the
// vendor's last stock-in date.
bool AddEditOrder(clsOrder& cOrder, int mode);
// The vendor's last stock-in date for bill types 31 and 36.
bool UpdateVenderCus(const clsOrder& cOrder);
// Recomputes the money totals of the bill's partner (types 31, 33, 71, 41,
// 42, 48, 81) from all its stored, not void, bills.
bool UpdateCrmInfoByOrder(const clsOrder& cOrder);
// Whether a header with the bill's code is stored in its header table.
bool IsExistOrder(const clsOrder& cOrder);
// Deletes the stored bill: header, lines, review opinions, approval steps
// and attachments, all keyed by the header found by ID. False (nothing
// deleted) for an unsaved bill or a header that is not there.
bool DelOrder(clsOrder& cOrder);
// Marks the stored bill and its lines void; false for an unsaved bill or a
// header that is not there.
bool VoidOrder(clsOrder& cOrder);

// A bill kind's OrderList row (configuration database).
struct OrderInfo {
    long childGridType = 0;
    QString caption;
    long softID = 0;
    long inOutType = 0;
    QString preCode;
    QString format;
    long relGridType = 0;
    QString parentPath;
    QString rptFileName;
};
// Fills info from the OrderList row of the ID, value by value; false when
// there is none (info unchanged) or a value cannot be read (the values read
// before it stay filled).
bool InitOrderInfo(long orderListID, OrderInfo& info);
// Loads the stored header of the bill's Code and the type into the object;
// false (object unchanged) when there is none. rs, when given, receives the
// row set positioned on that row.
bool GetOrderInfo(clsOrder& cOrder, int orderType, platform::db::RecordsetPtr* rs = nullptr);

// ---- Goods lines -------------------------------------------------------------

// Writes the goods lines of the grid (rows below the fixed rows, each holding
// its clsMtl or read into one) into the bill's line table, after the caller
// removed the stored ones. Rows without code and name, and rows of quantity
// 0 when the grid has an "Amount" column, are dropped from the grid. Lines
// are numbered in grid order; above type 10 they take ioType and ck; a
// stock-in (ioType 1, not 42) takes its price as cost. Lines keep their IDs
// until the first one without (ID 0 or below) or while newIDFlag is 1; from
// there on the database numbers them, and newIDFlag becomes 1. Stock bills
// recount each line's stock (and cost); each source bill named by the lines
// is recomputed once, after all lines.
bool SaveMtls(clsOrder& cOrder, platform::grid::GridControl& grid, long ioType, const QString& ck, long& newIDFlag);
// The anti-counterfeit codes of the bill: replaced by the grid's rows
// ("CLCode", "BarCode", "AntiCode", "Amount"), or loaded into the grid.
bool SaveDetail(platform::grid::GridControl& grid, const clsOrder& cOrder);
bool LoadDetail(platform::grid::GridControl& grid, const clsOrder& cOrder);

// ---- Stock and cost ------------------------------------------------------------

// Recounts the stock rows of the warehouses the bill type moves for the
// line's goods, and the goods' cost where the type carries one. Raises on
// failure (the caller's transaction is rolled back by the caller's trap).
void UpdateCKKCByOrderMtl(const clsOrder& cOrder, clsMtl& cMtl);
// The same for several lines: each goods is locked (all in one order) and
// recounted once, with a few statements for all of them; each line takes
// its goods' stock.
void UpdateCKKCByOrderMtls(const clsOrder& cOrder, const std::vector<clsMtl*>& lines);
// The same for every line of the grid (after a delete or a void).
bool UpdateCKKCByOrder(const clsOrder& cOrder, platform::grid::GridControl& grid);
// The goods' moving-average cost, replayed over its stock-in history (every
// stored, not void, line of bill types 31, 33 and 53, in bill order) and
// written to Pub_CJB.CostPrice; nothing with the fixed-price method, or when
// the goods has no such history. The bill given is not used: the history
// holds it once it is stored, and no longer once it is deleted or void.
bool CalcMtlCostPrice(const clsOrder& cOrder, const clsMtl& cMtl);
bool RecalcCostPrice(const QString& goodsCode);
// Whether other bills refer to the bill (settlement lines, then stock lines);
// msg receives the text to show.
bool IsHasYY(const clsOrder& cOrder, QString& msg);
// Whether a later stock bill exists that the average cost method makes
// depend on this stock-in bill; msg receives the text to show.
bool IsHasNextOrder(const clsOrder& cOrder, QString& msg);
void DoNothing(long orderType);

// ---- Executed quantities and finished flags ----------------------------------

// Recomputes, from every stored line that refers to the source bill, its
// executed quantities (shared out over its lines of one goods in OrderNo
// order), its returned money (returns), the processing and plan quantities
// (production), and for returns with THAutoCalcDD the orders one level up.
// cOrder is the referring bill; needed for 4702 and 4704 only.
bool UpdateRelOrderExec(const QString& relBillCode, long orderType, long relOrderType, const clsOrder* cOrder);
// FlagF of an order or stock bill: 1 when no line is left open.
bool UpdateRelOrderFlag(const QString& billCode, long orderType);

// ---- Rollback after a delete or a void ---------------------------------------

// Gives the sources named by the removed bill's lines (the grid's rows) back
// what it carried out: the same recomputation as when a bill is saved.
bool UpdateRelOrderInfo(const clsOrder& cOrder, platform::grid::GridControl& grid);
bool UpdateRelOrderByMtl(const clsOrder& cOrder, const clsMtl& cMtl);
// The settled money (YSFMoney) of a stock bill from every stored, not void,
// settlement line naming it; with AutoCalcCMtlAmount a receipt's remark goes
// onto the source's lines (never an empty one).
bool UpdateRelOrderByFee(const QString& relBillCode, long orderType, long relOrderType, const QString& remark);

// ---- Settlement and voucher lines --------------------------------------------

// Replaces the bill's settlement lines by the grid's rows (each row's data a
// clsFeePtr) and recomputes the settled money of every source named.
bool SaveFee(const QString& billCode, platform::grid::GridControl& grid, long orderType, const QString& lineTable);
bool SaveCWDetail(const QString& billCode, platform::grid::GridControl& grid, long orderType, const QString& lineTable);
// Replaces the bill's lines by this one line; sets its BillCode and ID.
bool AddFee(const QString& billCode, clsFee& fee, long orderType, const QString& lineTable);
// The advance receipt (sales order) or payment (purchase order) bill of an
// audited order with YUSFK: the order's earlier advance bill (marked by
// RelBillCode) and its line are replaced, nothing else. False for other
// kinds and when the new bill's header could not be added; any other failure
// raises to the caller's trap, with nothing of the bill left stored.
bool BuildYUSFKOrder(const clsOrder& order, const QString& billDate);

} // namespace mdlJxc
