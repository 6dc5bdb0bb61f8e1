#pragma once

#include "bills/clsMtl.h"
#include "clsHotel.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace platform::db {
class DbGate11;
}

// The writes of the front-desk operations. Each runs in one transaction on
// the account set: it writes everything or nothing. A resource changes hands
// only from the state the operation expects (an update guarded by the state
// and checked afterwards), so two stations cannot both open, move into or
// free the same resource; each statement writes only the columns its
// operation changes. Table names are checked against the resource tables
// and plain names; every value is bound.
namespace frontdesk {

struct SaveResult {
    bool ok = false;
    QString message; // for the user when !ok (Chinese), empty on success
};

// One resource of an opening, from a row of the editor's grid.
struct OpeningRow {
    QString code;
    QString name;
    double agio = 1;
    double originPrice = 0;
    double price = 0;
    bool hourly = false;
    long rateType = 0;
};

// Opens a stay (one bill number, master.BillCode) on the rows' resources:
// a stay row and, when roomFeeLines, a room-fee line per resource; the
// resource the editor was opened for (master.Code) becomes the master and
// the others point to it. A resource that is open already (or otherwise not
// available or booked) refuses the whole opening. A deposit of the master
// is recorded as the stay's first deposit movement.
SaveResult OpenStay(const QString& resTable, clsHotel& master, const QVector<OpeningRow>& rows, bool roomFeeLines,
                    const QString& bookingBillCode = QString());

// A resource booked, with the name and group its booking row records.
struct BookingRow {
    QString code;
    QString name;
    QString groupName;
};

// Books the resources: one booking row each, under the resource's own name
// and group; the available ones become
// booked (2) and hold its number, the others keep their state and bill. Each resource takes a number
// of its own from nextNumber (drawn inside the save, so that it steps past
// the rows just written); without nextNumber, or for a booking already
// stored (FlagF 3), all keep booking.BillCode.
SaveResult BookStay(const QString& resTable, clsHotel& booking, const QVector<BookingRow>& rows,
                    const std::function<QString()>& nextNumber = {});

// Writes the fields (lower-cased names, as ChangedFields gives them) of the
// open stay row of stay.BillCode from the object; every other column, the
// deposit and the stay days another station may have changed meanwhile
// among them, stays as stored. Nothing to write is a success.
SaveResult UpdateStay(clsHotel& stay, const QStringList& fields);
// The same inside the caller's transaction.
void WriteStayFields(platform::db::DbGate11& db, clsHotel& stay, const QStringList& fields);

// A bill without a resource, settled at once: its stay row (closed), its
// lines and its settlement record (Hotel_SFB), all in one transaction.
SaveResult DirectBill(clsHotel& bill, const QVector<clsMtlPtr>& lines, const QString& sourceJSState = {});

// One expense record of the header table (Hotel_SFB) from the object, then
// its lines through writeLines (given the record's bill number; false fails
// the save), in the same transaction.
SaveResult AddExpense(const QString& headerTable, clsHotel& expense,
                      const std::function<bool(const QString& billCode)>& writeLines = {});

// Records a deposit movement (movement.BillCode, amount movement.YJMoney,
// extension movement.XZDays) of the stay stayBillCode; the stay's deposit
// becomes the sum of its movements, movement.YJMoney too.
SaveResult AddDeposit(clsHotel& movement, const QString& stayBillCode);

// A resource of the bill group being checked out, and the stay it holds.
struct GroupRow {
    QString code;
    QString billCode;
};

struct CheckoutRequest {
    QString resTable;
    QString headerTable = QStringLiteral("Hotel_SFB");
    QString lineTable = QStringLiteral("Hotel_XFMX");
    long flagF = 0;           // 3: the bill was settled when the editor opened
    double cleaningMinutes = 0; // resources go to cleaning (3) when above 0
    QString signer;           // the user who signed for a signed bill
    bool headerHasSKMode = true; // the bill type's header offers a payment mode
};

// Checks the bill out: the settlement record, a deposit refund, the group's
// resources freed (only while they still hold a stay of the group), their
// stays closed and the changed lines fixed. bill is the checkout bill
// (settlement kind, payment mode, totals), src the resource as it was.
SaveResult Checkout(const CheckoutRequest& request, clsHotel& bill, const clsHotel& src, const QVector<GroupRow>& group,
                    const QVector<clsMtlPtr>& lines);

// Moves the stay of oldRoom onto newRoom (which must be available): the stay
// and its lines follow, the old resource is freed, merged resources follow
// the new master. Across room types the stay restarts with a new room-fee
// line, and deleteOldRoomFee drops the old room's fee lines.
SaveResult ChangeRoom(const QString& resTable, clsHotel& newRoom, const clsHotel& oldRoom, bool deleteOldRoomFee);

// Sets a resource without a bill (available, cleaning, repair, held, out of
// use) to another of those states, only while it is still in the state the
// user saw.
SaveResult ChangeState(const QString& resTable, const QString& code, long fromState, long toState);

// Joins the resources (in use) to the master's bill, or undoes the join.
SaveResult MergeRooms(const QString& resTable, const clsHotel& master, const QStringList& codes);
// A resource with the master it was seen merged into (seenParents, by code)
// leaves only that master: one that another station has moved meanwhile
// refuses the whole cancel.
SaveResult CancelMerge(const QString& resTable, const QStringList& codes,
                       const QHash<QString, long>& seenParents = {});

} // namespace frontdesk
