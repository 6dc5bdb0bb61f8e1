#pragma once

#include "bills/clsMtl.h"
#include "clsHotel.h"

#include <QSet>
#include <QString>
#include <QVector>

#include <functional>

namespace platform::grid {
class GridControl;
}
namespace platform::db {
class DbGate11;
}

// The billing rules of the front desk on the account set (core::gDbAdo): a
// stay's money is always the sum of its consumption lines in Hotel_XFMX.
// Every value goes into the statements bound; table and field names are
// checked to be plain names.
namespace mdlHotel {

// The name of the minimum-consumption make-up line.
QString MinConsumeLineName();

// Recomputes one bill's TotalSumHK and TotalPrice from its lines, writes them
// to its stay row and, when given, to the room object. Failures are logged.
void CalcHotel(const QString& billCode, clsHotel* hotel = nullptr);
// The same, raising a database error to the caller (for the saves, which run
// it inside their transaction).
void CalcHotelOrRaise(const QString& billCode, clsHotel* hotel = nullptr);
// Sums the stays of every resource in use of the resource's joint bill into
// it: the resource, its master, the master's other merged resources and its
// own merged ones, read from the resource table or view (hand plates by
// default). A stay shared by resources opened together counts once. Amount
// due rounded to 2 places, deposit and list price as they are.
void CalcHotels(clsHotel& hotel, bool recalc, const QString& source = QStringLiteral("v_YL_SP"));
// Writes (or overwrites) the make-up line of the room's bill: minimum less
// amount due. Raises on a database failure.
void AddMinConsumeLine(const clsHotel& hotel);
void DelMinConsumeLine(const clsHotel& hotel);
// The room's bill against its minimum: a make-up line written earlier is
// dropped and the totals worked out again (retotal), so that the rule weighs
// only what was consumed; a bill then below the minimum gets the make-up
// line and is totalled once more. The plain form totals the room's own bill.
void ApplyMinConsume(clsHotel& hotel, const std::function<void(clsHotel&)>& retotal);
void ApplyMinConsume(clsHotel& hotel);

// A room object loaded from the first row whose key field equals the code;
// source is a table name or a select statement with a where clause. Null
// when nothing matches, the names are not plain or the query fails.
clsHotelPtr GetHotelByCode(const QString& code, const QString& source, const QString& keyField);

// The bill type of a front-desk operation (message id) in the edition, or
// 21's when hotelFlag is not 0; 0 for ids that are not front-desk operations.
long GetHotelOrderType(long msgID, long hotelFlag);
long GetHotelOrderType(long msgID, long hotelFlag, long softID);

// A technician taken in rotation ("轮单") goes to the last place; the ones
// behind move up.
void UpdateJSOrder(const QString& code, const QString& name, long place, const QString& mode);
void SetJSFree(const QString& code);

// Stores the bill's consumption lines in one transaction: lines already
// stored are updated in place by ID, new lines added, lines no longer in the
// bill deleted; then the technicians, leisure rooms and the totals follow.
// False (and nothing written) when any step fails.
bool SaveXFMX(const QVector<clsMtlPtr>& lines, clsHotel* hotel);
// The lines attached to the grid's data rows.
bool SaveXFMX(platform::grid::GridControl& grid, clsHotel* hotel);
QVector<clsMtlPtr> GridLines(platform::grid::GridControl& grid);
// The same, with further writes of the save (the stay row) in the lines'
// transaction, run before the lines. With removable, a stored line missing
// from lines is deleted only when its ID is among them (the lines an editor
// loaded): lines another station stored meanwhile stay.
bool SaveXFMX(const QVector<clsMtlPtr>& lines, clsHotel* hotel,
              const std::function<void(platform::db::DbGate11&)>& alsoWrite,
              const QSet<qlonglong>* removable = nullptr);

// Appends one grid row per resource the statement selects, each carrying
// its room object (priced). Failures are logged; rows added stay.
void LoadHotelInfo(platform::grid::GridControl& grid, platform::db::DbGate11& db, const QString& sql);
// Appends (after clearing, when asked) one grid row per consumption line of
// the bill in the table or view, by OrderNo, each carrying its line object.
void LoadPropMtlRs(platform::grid::GridControl& grid, const QString& table, const QString& billCode, bool clear);
// Shows only the lines of the bill, or every line for an empty code.
void UpdateGridShow(platform::grid::GridControl& grid, const QString& billCode);
// Stops (1) or restarts (0) timed charging of the stored technician or room
// line on the grid's current row, once the user confirms; a technician is
// free again either way. True when the line was changed.
bool ProcEditStopJS(platform::grid::GridControl& grid, long stopFlag);

} // namespace mdlHotel
