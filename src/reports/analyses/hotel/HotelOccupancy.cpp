// Occupancy and revenue of settled stays by guest source and by room type,
// and the front desk's figures the report template prints beside them.
#include "HotelAnalyses.h"

#include "core/SqlLookup.h"
#include "core/SqlWorkTables.h"
#include "grid/mdlGridExLoad.h"
#include "reports/analyses/AnalysisFrame.h"
#include "reports/analyses/PeriodBounds.h"

#include <QHash>

namespace mdlRpt {

using namespace frame;
using platform::db::RecordsetPtr;

namespace {

// Bound as the first parameter of every grouped statement, so only stays in this state enter the
// result tables.
const QString kSettled = QStringLiteral("已经离店");

// A rate in percent of the rooms available; none without rooms.
double OccupancyRate(double stays, double rooms) { return rooms > 0 ? stays * 100 / rooms : 0; }

// One grouping run of Occupancy::Fill. The table, source, key and value names are put into the SQL
// text, while extraValues are bound after the state and the two period bounds, so the placeholders
// in extra must follow that order. With roomTypes set, each group is rated against its own rooms
// and shows their number in its name.
struct OccupancyPass {
    QString table;
    QString source;   // Hotel_BKKD, or v_HotelXF for the item rows
    QString key;      // the grouping column
    QString value;    // the summed amount column
    QString extra;    // a further condition of the item rows, bound
    QVariantList extraValues;
    bool roomTypes = false;
};

// Writes the result tables in two moves: Fill adds one row per group, Total sums what the table
// holds at that moment. The trap and the condition are held by reference and must outlive the
// object.
class Occupancy {
public:
    Occupancy(Trap& trap, const Period& day, const Period& month, int dayOfMonth, double rooms,
              QHash<QString, double> roomsByType, QString& condition)
        : mTrap(trap), mDay(day), mMonth(month), mDays(dayOfMonth), mRooms(rooms),
          mRoomsByType(std::move(roomsByType)), mCondition(condition) {}

    void Fill(const OccupancyPass& pass) {
        // The month rows must come first, because the day step below only updates existing rows.
        // The month window starts no later than the day window and ends at the same bound, so a
        // group found for the day also belongs to the month.
        mTrap.Step([&] {
            const RecordsetPtr months = OpenOrRaise(Grouped(pass, QStringLiteral("Mon")), Bounds(pass, mMonth));
            ForEachRow(months, [&](platform::db::Recordset& row) {
                const QString name = Text(row.Value(pass.key));
                const double stays = Number(row.Value(QStringLiteral("MonFJS")));
                ExecOrRaise(QStringLiteral("Insert Into %1 (Name,MonSJSR,MonPerPrice,MonFJS,MonKFL) Values (?,?,?,?,?)")
                                .arg(pass.table),
                            {name, Number(row.Value(QStringLiteral("MonSJSR"))),
                             Number(row.Value(QStringLiteral("MonPerPrice"))), stays,
                             OccupancyRate(stays, RoomsOf(pass, name) * mDays)});
            });
        });
        mTrap.Step([&] {
            const RecordsetPtr days = OpenOrRaise(Grouped(pass, QStringLiteral("Day")), Bounds(pass, mDay));
            ForEachRow(days, [&](platform::db::Recordset& row) {
                const QString name = Text(row.Value(pass.key));
                const double rooms = RoomsOf(pass, name);
                const double stays = Number(row.Value(QStringLiteral("DayFJS")));
                // A room type with 12 rooms is shown as its name followed by "(12)". Types without
                // a stay in the day window are not reached here and keep the plain name.
                const QString shown = pass.roomTypes ? name + QStringLiteral("(") + PlainNumber(rooms) + QStringLiteral(")")
                                                     : name;
                // The row is found by the plain name and renamed in the same statement, so the old
                // name has to be the last parameter and the new one the last of the set values.
                Exec(QStringLiteral("Update %1 Set DayFJS=?,DaySJSR=?,DayPerPrice=?,DayKFL=?,Name=? Where Name=?")
                         .arg(pass.table),
                     {stays, Number(row.Value(QStringLiteral("DaySJSR"))),
                      Number(row.Value(QStringLiteral("DayPerPrice"))), OccupancyRate(stays, rooms), shown, name});
            });
        });
    }

    // The total row over the rows written so far, rated against every room.
    void Total(const QString& table) {
        // Call this once per table, after the rows that should count and before those that should
        // not: it adds up every row present, so a second call would count the first total as well.
        mTrap.Step([&] {
            const RecordsetPtr sums = OpenOrRaise(
                QStringLiteral("Select Sum(MonSJSR) As SumMonSJSR,Sum(MonFJS) As SumMonFJS,Sum(DayFJS) As SumDayFJS,"
                               "Sum(DaySJSR) As SumDaySJSR From ") +
                table);
            if (sums->Eof())
                return;
            const double monthRevenue = Number(sums->Value(QStringLiteral("SumMonSJSR")));
            const double monthStays = Number(sums->Value(QStringLiteral("SumMonFJS")));
            const double dayRevenue = Number(sums->Value(QStringLiteral("SumDaySJSR")));
            const double dayStays = Number(sums->Value(QStringLiteral("SumDayFJS")));
            // The average is taken from the summed revenue, not from the rows' averages: 2 stays
            // at 100 and 8 at 200 give 1800 / 10 = 180, where averaging the averages would give
            // 150. Without stays the divisor is 1, which avoids a division by zero.
            const auto perStay = [](double revenue, double stays) {
                const qlonglong n = qlonglong(stays);
                return revenue / (n == 0 ? 1 : n);
            };
            ExecOrRaise(QStringLiteral("Insert Into %1 (Name,MonSJSR,MonFJS,MonPerPrice,MonKFL,DaySJSR,DayFJS,DayPerPrice,"
                                       "DayKFL) Values (?,?,?,?,?,?,?,?,?)")
                            .arg(table),
                        {QStringLiteral("合计"), monthRevenue, monthStays, perStay(monthRevenue, monthStays),
                         OccupancyRate(monthStays, mRooms * mDays), dayRevenue, dayStays, perStay(dayRevenue, dayStays),
                         OccupancyRate(dayStays, mRooms)});
        });
    }

private:
    // Each grouped statement normalises the caller's condition again, so
    // the caller holds the form the last statement took.
    QString Grouped(const OccupancyPass& pass, const QString& prefix) {
        // The condition is pasted directly behind the date test, so its normalised form has to be
        // empty or bring its own leading And.
        mCondition = NormaliseCondition(mCondition);
        // The prefix builds the column names that Fill reads back: "Mon" gives MonFJS, MonSJSR and
        // MonPerPrice. All parts go in through one arg call, so a percent sign inside the
        // condition is not taken for a placeholder. The upper bound is excluded, matching the
        // period's before instant.
        return QStringLiteral("Select %1 ,Count(*) As %2FJS,Sum(%3) As %2SJSR ,AVG(%3) As %2PerPrice From %4  Where "
                              "RZState=? And EndDate>=? And EndDate<?%5%6 Group By %1")
            .arg(pass.key, prefix, pass.value, pass.source, mCondition, pass.extra);
    }
    // The order must match the placeholders in Grouped: state, start, excluded end, then those of
    // the extra condition.
    static QVariantList Bounds(const OccupancyPass& pass, const Period& period) {
        return QVariantList{kSettled, period.from, period.before} + pass.extraValues;
    }
    // A room type's rooms (1 for a type without rooms); every room otherwise.
    double RoomsOf(const OccupancyPass& pass, const QString& name) const {
        if (!pass.roomTypes)
            return mRooms;
        const double rooms = mRoomsByType.value(name, 0);
        return rooms > 0 ? rooms : 1;
    }

    Trap& mTrap;
    Period mDay;
    Period mMonth;
    // The day of the month on which the period starts; it multiplies the rooms for the month
    // rates.
    int mDays;
    double mRooms;
    QHash<QString, double> mRoomsByType;
    // Refers to the caller's own text, which is how the normalised form gets back to it.
    QString& mCondition;
};

// One figure of the template: the key it is stored under, its statement and what to bind. A null
// sql stands for the room count already at hand. The text, when given, is bound before any date,
// so its placeholder must come first in the statement.
struct Figure {
    const char* key;
    const char* sql;
    enum Bind { None, Window, End, Start } bind;
    const char* text = nullptr;
};

// The front desk's figures, each one number from its statement.
void AddFrontDeskFigures(Trap& trap, QVariantMap& values, double rooms, const Period& window, const QDateTime& end,
                         const QDateTime& start) {
    // Statements without a date test describe the moment of the run, not the chosen period. The
    // sums over CusCount count guests rather than stays: three stays of two guests add 6 to
    // "twobk".
    const Figure figures[] = {
        {"dxf", "Select Count(*) As SumCount From Hotel Where State=4", Figure::None},
        {"ksf", "Select Count(*) As SumCount From Hotel Where State=0", Figure::None},
        {"kzf", "Select Count(*) As SumCount From Hotel Where State=0", Figure::None},
        {"zfjs", nullptr, Figure::None},
        {"ttyd", "Select Count(*) As SumCount From Hotel_Order Where CusType=? And BillDate>=? And BillDate<?",
         Figure::Window, "团体客户"},
        {"skyd", "Select Count(*) As SumCount From Hotel_Order Where CusType=? And BillDate>=? And BillDate<?",
         Figure::Window, "散客"},
        {"ydwd", "Select Count(*) As SumCount From Hotel_Order Where BeginDate>=?", Figure::End},
        {"qxyd", "Select Count(*) As SumCount From Hotel_YDGL Where BeginDate>=? And BeginDate<?", Figure::Window},
        {"ydrz", "Select Count(*) As SumCount From Hotel_YDGL Where OrderCaption=? And BillDate>=? And BillDate<?",
         Figure::Window, "预定入住"},
        {"skrz", "Select Count(*) As SumCount From Hotel_BKKD Where IsHotel=1 And CusType=?", Figure::None, "散客"},
        {"lzrs", "Select Count(*) As SumCount From Hotel_BKKD Where IsHotel=1 And YDLKDate>=?", Figure::End},
        {"zzd", "Select Count(*) As SumCount From Hotel_BKKD Where RZState=? And IsHotel=1", Figure::None, "正在消费"},
        {"yuqld", "Select Count(*) As SumCount From Hotel_BKKD Where RZState=? And IsHotel=1 And YDLKDate>=? And YDLKDate<?",
         Figure::Window, "正在消费"},
        {"tqld", "Select Count(*) As SumCount From Hotel_BKKD Where RZState=? And IsHotel=1 And YDLKDate>=?", Figure::End,
         "已经离店"},
        {"yanqld", "Select Count(*) As SumCount From Hotel_BKKD Where RZState=? And IsHotel=1 And YDLKDate<=?",
         Figure::Start, "正在消费"},
        {"ldzs", "Select Count(*) As SumCount From Hotel_BKKD Where RZState=? And IsHotel=1 And EndDate>=? And EndDate<?",
         Figure::Window, "已经离店"},
        {"nanbk", "Select Sum(CusCount) As SumCount From Hotel_BKKD Where Sex=? And IsHotel=1 And BillDate>=? And BillDate<?",
         Figure::Window, "男"},
        {"nvbk", "Select Sum(CusCount) As SumCount From Hotel_BKKD Where Sex=? And IsHotel=1 And BillDate>=? And BillDate<?",
         Figure::Window, "女"},
        {"onebk", "Select Sum(CusCount) As SumCount From Hotel_BKKD Where CusCount=1 And IsHotel=1 And BillDate>=? And "
                  "BillDate<?",
         Figure::Window},
        {"twobk", "Select Sum(CusCount) As SumCount From Hotel_BKKD Where CusCount=2 And IsHotel=1 And BillDate>=? And "
                  "BillDate<?",
         Figure::Window},
        {"threebk", "Select Sum(CusCount) As SumCount From Hotel_BKKD Where CusCount=3 And IsHotel=1 And BillDate>=? And "
                    "BillDate<?",
         Figure::Window},
    };
    // Each figure has a step of its own, so a failing statement costs only its own key. The value
    // is inserted last, so that key is then missing from the map rather than 0.
    for (const Figure& figure : figures) {
        trap.Step([&] {
            const QString key = QString::fromLatin1(figure.key);
            if (!figure.sql) {
                values.insert(key, rooms);
                return;
            }
            QVariantList params;
            if (figure.text)
                params << QString::fromUtf8(figure.text);
            // The number of dates added has to equal the date placeholders of the statement: two
            // for Window, one for End or Start, none for None.
            switch (figure.bind) {
            case Figure::Window: params << window.from << window.before; break;
            case Figure::End: params << end; break;
            case Figure::Start: params << start; break;
            case Figure::None: break;
            }
            const RecordsetPtr rs = OpenOrRaise(QString::fromUtf8(figure.sql), params);
            values.insert(key, rs->Eof() ? 0.0 : Number(rs->Value(0)));
        });
    }
    trap.Step([&] {
        const struct {
            const char* area;
            const char* key;
        } areas[] = {{"国内", "dqgn"}, {"香港", "dqxg"}, {"澳门", "dqam"}, {"台湾", "dqtw"},
                     {"日本", "dqrb"}, {"欧美", "dqom"}, {"其他", "dqtz"}};
        const RecordsetPtr rs = OpenOrRaise(QStringLiteral("Select CusArea ,Sum(CusCount) As SumCount From Hotel_BKKD "
                                                           "Where IsHotel=1 And BillDate>=? And BillDate<? Group By CusArea"),
                                            {window.from, window.before});
        // Only areas that occur in the window get a key, so the template may find some absent. An
        // area text outside the list is dropped; it is not added to the last entry.
        ForEachRow(rs, [&](platform::db::Recordset& row) {
            const QString area = Text(row.Value(QStringLiteral("CusArea")));
            for (const auto& a : areas) {
                if (area == QString::fromUtf8(a.area))
                    values.insert(QString::fromLatin1(a.key), Number(row.Value(QStringLiteral("SumCount"))));
            }
        });
    });
}

} // namespace

// Runs in a fixed order: room counts, period, clearing of the tables, the passes with their
// totals, the grid, and last the template figures. An unusable start date ends the run before the
// tables are touched, leaving rs, the grid and values as they were.
void AnlyHotelBKLY(RecordsetPtr& rs, platform::grid::GridControl& grid, QVariantMap& values, const QString& start,
                   const QString& end, QString& condition) {
    Trap trap("AnlyHotelBKLY", {}, Trap::After::Continue);
    QHash<QString, double> roomsByType;
    double rooms = 0;
    // If this step fails before the count is read, rooms stays 0 and OccupancyRate gives 0 for the
    // rates that rest on all rooms.
    trap.Step([&] {
        const RecordsetPtr types = OpenOrRaise(QStringLiteral("Select GroupName,Count(*) As Rooms From v_Hotel Group By GroupName"));
        ForEachRow(types, [&](platform::db::Recordset& row) {
            roomsByType.insert(Text(row.Value(QStringLiteral("GroupName"))), Number(row.Value(QStringLiteral("Rooms"))));
        });
        rooms = mdlSystem::GetRecCount(QStringLiteral("Hotel"));
    });
    Period day;
    Period month;
    int dayOfMonth = 1;
    QDateTime startInstant;
    QDateTime endInstant;
    if (!trap.Step([&] {
            day = PeriodOf(start, end);
            startInstant = day.from;
            // This is the end as the text gives it, not the excluded bound day.before; the figures
            // bound with End compare against it.
            endInstant = DateTimeOf(end);
            // A start on the 10th gives a month window from the 1st up to the same excluded end as
            // the day window, and 10 as the day factor.
            const QDate first(day.from.date().year(), day.from.date().month(), 1);
            month = {first.startOfDay(), day.before};
            dayOfMonth = day.from.date().day();
        }) ||
        !day.from.isValid())
        return;
    QString sources;
    QString roomTypes;
    trap.Step([&] {
        // The account set's own result tables, which stored report queries
        // and templates read by these names.
        sources = QStringLiteral("Anly_Hotel_BKLY");
        roomTypes = QStringLiteral("Anly_Hotel_FJLX");
        // Rows of an earlier run have to be gone before the passes: Fill only adds month rows, its
        // day updates match by name, and Total would add the old rows in.
        mdlSystem::DBAdoDelTable(&Db(), sources);
        mdlSystem::DBAdoDelTable(&Db(), roomTypes);
    });
    if (sources.isEmpty())
        return;
    Occupancy occupancy(trap, day, month, dayOfMonth, rooms, roomsByType, condition);
    // Guest sources are all rated against the whole house, since any source can take any room;
    // only the room type pass below uses the counts by type.
    occupancy.Fill({sources, QStringLiteral("Hotel_BKKD"), QStringLiteral("CusSource"), QStringLiteral("TotalPrice"),
                    QString(), {}, false});
    occupancy.Total(sources);
    occupancy.Fill({roomTypes, QStringLiteral("Hotel_BKKD"), QStringLiteral("GroupName"), QStringLiteral("TotalPrice"),
                    QString(), {}, true});
    occupancy.Total(roomTypes);
    // The hourly rooms and extra beds follow the room types' total, outside it.
    occupancy.Fill({roomTypes, QStringLiteral("v_HotelXF"), QStringLiteral("CLName"), QStringLiteral("SumP"),
                    QStringLiteral(" And (CLName=? Or CLName=?)"), {QStringLiteral("钟点房"), QStringLiteral("加床费")},
                    false});
    trap.Step([&] {
        // rs is replaced only once the new rows are open, so a failed read leaves the caller's
        // recordset and grid alone.
        RecordsetPtr shown = OpenOrRaise(QStringLiteral("Select * From ") + sources);
        rs = shown;
        mdlGridEx::LoadGridByRs(grid, *rs, true, 0, false, 0, 0, 0);
    });
    // Old figures are cleared first, because a figure that fails or an area without guests writes
    // no key and would otherwise keep its value from the last run.
    values = QVariantMap();
    AddFrontDeskFigures(trap, values, rooms, day, endInstant, startInstant);
}

} // namespace mdlRpt
