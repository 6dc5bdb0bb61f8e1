// Consumption lines of a stay, technician rotation and the bill types of
// the front-desk operations.
#include "mdlHotel.h"
#include "frontdesk/PlainNames.h"

#include "bills/mdlMtl.h"
#include "core/BoundQueries.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "core/UserOptions.h"
#include "core/Edition.h"
#include "core/mdlIndex.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"
#include "platform/grid/GridControl.h"
#include "windows/CommandIds.h"

#include <QSet>

using shell::Command;

namespace mdlHotel {

namespace {

// SaveXFMX tells lines apart by MtlType: a technician line moves the rotation queue, a room line
// claims a room, and both are left out of the stock refresh.
constexpr long kTechnicianLine = 1;
constexpr long kRoomLine = 2;

// One operation with its bill type in each edition; GetHotelOrderType picks the row by msgID and
// then the column by edition.
struct OrderTypeRow {
    long msgID;
    long hotel, restaurant, leisure, other;
};

// Bill types by operation and edition; start checkout (Takeaway) is 2209 in the
// hotel, restaurant and leisure editions alike.
constexpr OrderTypeRow kOrderTypes[] = {
    {Id(Command::CheckIn), 2102, 2202, 2402, 2602},
    {Id(Command::Reserve), 2101, 2201, 2401, 2601},
    {Id(Command::AddConsumption), 2103, 2203, 2403, 2603},
    {Id(Command::Deposit), 2104, 2204, 2404, 2604},
    {Id(Command::CheckOut), 2105, 2205, 2405, 2605},
    {Id(Command::MergeBills), 2106, 2206, 2406, 2606},
    {Id(Command::SplitBill), 2107, 2207, 2407, 2607},
    {Id(Command::ChangeRoom), 2110, 2210, 2410, 2610},
    {Id(Command::EditGuest), 2108, 2208, 2408, 2608},
    {Id(Command::Takeaway), 2209, 2209, 2209, 2609},
    {Id(Command::Expenses), 2113, 2213, 2413, 2613},
};

// Puts the technician at the end of the queue and closes the gap left behind. With 5 rows in YL_JS
// and place 2, numbers 3, 4 and 5 become 2, 3 and 4, and the technician gets 5. The shift has to
// run first, or it would also lower the number just given. The place must be the technician's
// current OrderNo, and the result relies on the queue being numbered from 1 without gaps.
void MoveTechnicianLast(platform::db::DbGate11& db, const QString& code, long place, const QString& mode)
{
    if (mode != QStringLiteral("轮单"))
        return;
    const double count = core::BoundNumber(db, QStringLiteral("Select Count(*) From YL_JS"));
    core::BoundExec(db, QStringLiteral("Update YL_JS Set OrderNo=OrderNo-1 Where OrderNo>?"), {qlonglong(place)});
    core::BoundExec(db, QStringLiteral("Update YL_JS Set OrderNo=? Where Code=?"), {qlonglong(count), code});
}

// Writes one line over its stored row or as a new one. The condition 1=-1 matches no row, so that
// query only supplies an empty recordset with the table's columns to add to.
void StoreLine(platform::db::DbGate11& db, clsMtl& line, bool stored)
{
    const auto rs = stored ? core::BoundRows(db, QStringLiteral("Select * From Hotel_XFMX Where ID=?"), {qlonglong(line.ID)})
                           : core::BoundRows(db, QStringLiteral("Select * From Hotel_XFMX Where 1=-1"));
    // A row expected in the table but no longer found is added again instead of being lost.
    if (!stored || rs->Eof())
        rs->AddNew();
    // The throw reaches SaveXFMX before its commit, so one unwritable line cancels the whole save.
    if (!line.Serial(false, rs.get()))
        throw platform::AppError(platform::errnum::DatabaseError, QStringLiteral("消费明细保存失败"));
    rs->Update();
}

} // namespace

// A nonzero hotelFlag overrides the edition and selects the hotel column. Check-out with softID 24
// gives 2405 when the flag is 0 but 2105 when it is set; a softID other than 21, 22 or 24 falls to
// the last column.
long GetHotelOrderType(long msgID, long hotelFlag, long softID)
{
    const long edition = hotelFlag != 0 ? 21 : softID;
    for (const auto& row : kOrderTypes) {
        if (row.msgID != msgID)
            continue;
        switch (edition) {
        case 21:
            return row.hotel;
        case 22:
            return row.restaurant;
        case 24:
            return row.leisure;
        default:
            return row.other;
        }
    }
    // An operation that is not in the table has no bill type, which callers see as 0.
    return 0;
}

long GetHotelOrderType(long msgID, long hotelFlag) { return GetHotelOrderType(msgID, hotelFlag, core::gSoftID); }

// Moves the technician outside a bill save. A failure is logged and not passed on, so the caller
// cannot tell that the queue stayed as it was.
void UpdateJSOrder(const QString& code, const QString& /*name*/, long place, const QString& mode)
{
    try {
        MoveTechnicianLast(frontdesk::AccountSet(), code, place, mode);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlHotel", QStringLiteral("UpdateJSOrder"));
    }
}

// The condition on the old state means only a busy technician becomes free; one in another state
// keeps it, and no error is raised.
void SetJSFree(const QString& code)
{
    try {
        core::BoundExec(frontdesk::AccountSet(), QStringLiteral("Update YL_JS Set JSState=? Where Code=? And JSState=?"),
                        {QStringLiteral("闲"), code, QStringLiteral("忙")});
    } catch (...) {
        mdlFile::WriteErrorLog("mdlHotel", QStringLiteral("SetJSFree"));
    }
}

// Collects the line object behind each row below the fixed ones, in grid order, which SaveXFMX
// turns into the line numbers.
QVector<clsMtlPtr> GridLines(platform::grid::GridControl& grid)
{
    QVector<clsMtlPtr> lines;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        auto line = grid.RowData(row).value<clsMtlPtr>();
        if (!line) {
            line = clsMtl::New();
            mdlMtl::UpdateGridRowToMtl(grid, row, *line);
            // The new object is kept on the row, so the ID and IsSaved flag that a save sets on it
            // are found again next time.
            grid.SetRowData(row, QVariant::fromValue(line));
        }
        lines << line;
    }
    return lines;
}

bool SaveXFMX(platform::grid::GridControl& grid, clsHotel* hotel)
{
    if (!hotel)
        return false;
    return SaveXFMX(GridLines(grid), hotel);
}

bool SaveXFMX(const QVector<clsMtlPtr>& lines, clsHotel* hotel) { return SaveXFMX(lines, hotel, {}); }

// Brings the stored lines of a bill in step with the list: extra writes first, then each line,
// then removal of stored rows no longer listed, then the totals. A null removable lets every
// missing row go; a given set protects rows outside it. Errors are logged and returned as false.
bool SaveXFMX(const QVector<clsMtlPtr>& lines, clsHotel* hotel,
              const std::function<void(platform::db::DbGate11&)>& alsoWrite, const QSet<qlonglong>* removable) {
    if (!hotel)
        return false;
    try {
        auto& db = frontdesk::AccountSet();
        platform::db::Transaction tx(db);
        if (!tx.IsOpen())
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
        if (alsoWrite)
            alsoWrite(db);
        // Read before any line is written, so it holds just the rows the bill had at the start.
        QSet<qlonglong> stored;
        const auto ids = core::BoundRows(db, QStringLiteral("Select ID From Hotel_XFMX Where BillCode=?"), {hotel->BillCode});
        for (; !ids->Eof(); ids->MoveNext())
            stored.insert(core::IntegerOf(ids->Value(0)));

        QSet<qlonglong> kept;
        long orderNo = 0;
        for (const auto& line : lines) {
            ++orderNo;
            // For a technician line this is the queue position, so it must be read before OrderNo
            // is overwritten with the line number.
            const long place = line->OrderNo;
            const bool wasSaved = line->IsSaved;
            line->PrintFlag = wasSaved ? 1 : 0;
            // A row is reused once only. With rows 11 and 12 stored and two saved lines both
            // carrying 11, the first updates row 11, the second gets a new ID, and row 12 becomes
            // a candidate for deletion.
            const bool inPlace = wasSaved && stored.contains(line->ID) && !kept.contains(line->ID);
            if (!inPlace) {
                const auto id = mdlIndex::GetNewID(&db, QStringLiteral("Hotel_XFMX"));
                if (!id)
                    throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
                line->ID = *id;
            }
            line->BillCode = hotel->BillCode;
            if (line->BillMan.isEmpty())
                line->BillMan = core::gUserName;
            line->CKName = core::gDftCK;
            line->OrderNo = orderNo;
            StoreLine(db, *line, inPlace);
            kept.insert(line->ID);
            // Saving the bill again must not send the technician to the back a second time, hence
            // the check on the earlier saved state.
            if (line->MtlType == kTechnicianLine && !wasSaved) {
                MoveTechnicianLast(db, line->CodeEx, place, line->CusText1);
            } else if (line->MtlType == kRoomLine) {
                // Only a free leisure room joins this bill.
                core::BoundExec(db, QStringLiteral("Update YL_Hotel Set State=1, BillCode=? Where Code=? And State=0"),
                                {hotel->BillCode, line->Code});
            }
        }
        for (const qlonglong id : std::as_const(stored)) {
            if (!kept.contains(id) && (!removable || removable->contains(id)))
                core::BoundExec(db, QStringLiteral("Delete From Hotel_XFMX Where ID=? And BillCode=?"),
                                {id, hotel->BillCode});
        }
        // Runs after the lines are written and before the commit, so the totals and the lines are
        // stored together or not at all.
        CalcHotelOrRaise(hotel->BillCode);
        if (!tx.Commit())
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    } catch (...) {
        mdlFile::WriteErrorLog("mdlHotel", QStringLiteral("SaveXFMX"));
        return false;
    }
    // The flags change only after the commit; a line marked earlier would pass for a stored one
    // after a rollback.
    for (const auto& line : lines) {
        line->IsSaved = true;
        // The stock figure is derived from the stored bills; a failure to
        // refresh it does not undo the bill.
        if (line->MtlType != kTechnicianLine && line->MtlType != kRoomLine && !line->Code.isEmpty()) {
            try {
                mdlMtl::UpdateCKKCByMtl(core::gDftCK, *line);
            } catch (...) {
                mdlFile::WriteErrorLog("mdlHotel", QStringLiteral("SaveXFMX"));
            }
        }
    }
    return true;
}

} // namespace mdlHotel
