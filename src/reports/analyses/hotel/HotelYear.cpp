// Each month of this year's hotel revenue beside the same month of last year.
#include "HotelAnalyses.h"

#include "core/Clock.h"
#include "core/DatePeriods.h"
#include "core/SqlLookup.h"
#include "core/SqlWorkTables.h"
#include "grid/mdlGridExLoad.h"
#include "platform/ui/WaitCursor.h"
#include "reports/analyses/AnalysisFrame.h"

namespace mdlRpt {

using namespace frame;
using platform::db::RecordsetPtr;

namespace {

// One month's figures, filled by FiguresOf and written by AnlyHotelYear to the row of that month:
// this year's into the plain columns, last year's into the matching Pre columns.
struct MonthFigures {
    double lines = 0;       // room-charge lines
    double occupancy = 0;   // lines / (rooms × days); none without rooms
    double roomRevenue = 0;
    double perRoom = 0;     // room revenue per room sold
    double revenue = 0;     // every consumption line
};

// The month runs from its first day up to, not including, the first day of the next; addMonths
// carries December over, so month 12 of 2023 ends before 2024-01-01.
MonthFigures FiguresOf(int year, int month, double rooms) {
    const QDateTime from = QDate(year, month, 1).startOfDay();
    const QDateTime before = QDate(year, month, 1).addMonths(1).startOfDay();
    MonthFigures f;
    const RecordsetPtr roomLines = OpenOrRaise(
        QStringLiteral("Select Sum(SumP) As SumFJFY ,Sum(Amount) As SumAmount, Count(*) As SumFJS From v_HotelXF Where "
                       "XFDate>=? And XFDate<? And IsRoom=1"),
        {from, before});
    // The summed Amount is kept apart from the line count: it divides the revenue per room, while
    // occupancy goes by the number of lines.
    double quantity = 0;
    if (!roomLines->Eof()) {
        quantity = Number(roomLines->Value(QStringLiteral("SumAmount")));
        f.lines = Number(roomLines->Value(QStringLiteral("SumFJS")));
        f.roomRevenue = Number(roomLines->Value(QStringLiteral("SumFJFY")));
    }
    const RecordsetPtr all = OpenOrRaise(
        QStringLiteral("Select Sum(SumP) As SumPrice From v_HotelXF Where XFDate>=? And XFDate<?"), {from, before});
    if (!all->Eof())
        f.revenue = Number(all->Value(QStringLiteral("SumPrice")));
    // With 20 rooms a month of 30 days has a capacity of 600, and 450 lines give an occupancy of
    // 0.75: a fraction, not a percentage.
    const double capacity = rooms * mdlSystem::GetDaysOfMonth(year, month);
    f.occupancy = capacity > 0 ? f.lines / capacity : 0;
    // Without a positive quantity the divisor is 1, so the figure is then the room revenue itself
    // instead of a division by zero.
    f.perRoom = f.roomRevenue / (quantity > 0 ? quantity : 1);
    return f;
}

} // namespace

void AnlyHotelYear(RecordsetPtr& rs, platform::grid::GridControl& grid) {
    const platform::ui::WaitCursor busy;
    Trap trap("AnlyHotelYear", {});
    double rooms = 0;
    QString table;
    trap.Step([&] {
        // Counted once and used for both years, so last year's occupancy is also measured against
        // the present number of records in Hotel.
        rooms = mdlSystem::GetRecCount(QStringLiteral("Hotel"));
        table = QStringLiteral("Anly_Hotel_Year"); // the account set's own, read by name
        mdlSystem::DBAdoDelTable(&Db(), table);
    });
    // Read once, so that both loops work from the same year even if the run passes midnight on New
    // Year's Eve.
    const int year = core::Today().year();
    // All twelve months get a row, those still to come included, because the loop for last year
    // only updates rows and adds none.
    for (int month = 1; month <= 12; ++month) {
        trap.Step([&] {
            const MonthFigures f = FiguresOf(year, month, rooms);
            ExecOrRaise(QStringLiteral("Insert Into %1 (MonthEx,SumFJS,SumKFL,SumFJFY,PerPrice,SumPrice) Values "
                                       "(?,?,?,?,?,?)")
                            .arg(table),
                        {month, f.lines, f.occupancy, f.roomRevenue, f.perRoom, f.revenue});
        });
    }
    for (int month = 1; month <= 12; ++month) {
        trap.Step([&] {
            const MonthFigures f = FiguresOf(year - 1, month, rooms);
            // The values are bound by position: the five figures first, the month last for the
            // Where.
            ExecOrRaise(QStringLiteral("Update %1 Set SumFJSPre=?,SumKFLPre=?,SumFJFYPre=?,PerPricePre=?,SumPricePre=? "
                                       "Where MonthEx=?")
                            .arg(table),
                        {f.lines, f.occupancy, f.roomRevenue, f.perRoom, f.revenue, month});
        });
    }
    trap.Step([&] {
        RecordsetPtr shown = OpenOrRaise(QStringLiteral("Select * From ") + table + QStringLiteral(" Order By MonthEx"));
        mdlGridEx::LoadGridByRs(grid, *shown, true, 0, false, 0, 0, 0);
        // Handed to the caller only after the grid has loaded, so an error raised by the load
        // leaves the caller's recordset as it was.
        rs = shown;
    });
}

} // namespace mdlRpt
