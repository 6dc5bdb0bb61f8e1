/*
 * Derives the day and hour figures of equipment from its repair, in/out, use and running records
 * and keeps them in month rows, which are added up into season and year rows. GetEquipTJValue
 * computes one figure and writes it to the month row, then has UpdateEquipTJSY renew the totals
 * and UpdateEquipTJRelDays renew the columns that depend on it, which goes back through
 * UpdateEquipTJSY for those. The month row has to be written first, because the totals are summed
 * from the stored rows. CalcEquipTJ opens a month for the whole register through the same two
 * functions.
 */
#include "EquipmentStatistics.h"

#include "core/BoundQueries.h"
#include "core/Connections.h"
#include "core/MainWindowProgress.h"
#include "core/Numbers.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"
#include "platform/ui/WaitCursor.h"
#include "reports/ReportSql.h"
#include "rules/aftersave/CaseSteps.h"
#include "rules/daily/DateValues.h"
#include "startup/AccountSetParameters.h"

#include <QDate>

namespace mdlRpt {

namespace {

using rules::aftersave::CaseSteps;
using rules::aftersave::RowNumber;
using rules::aftersave::RowText;

// The statistics and their column names: only these reach a statement.
QString StatisticColumn(const QString& key) {
    // A column name cannot be bound as a parameter, so the key is exchanged for the spelling in
    // this table before it is joined into SQL: "whdays" becomes "WHDays".
    static const char* const kColumns[] = {"WHDays",   "CKDays",   "SYDays",   "yzhours",
                                           "xclydays", "XCGZDays", "XCWHDays", "LYDays"};
    for (const char* column : kColumns)
        if (key.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return QLatin1String(column);
    throw platform::AppError(platform::errnum::InvalidArgument, QStringLiteral("没有这个统计项：") + key);
}

// A month as the half-open range of its instants: a record at any time of
// the month's last day is inside.
struct Month {
    // A month outside 1 to 12 leaves first invalid, which IsValid reports; the other members mean
    // something only for a valid month.
    Month(long year, long month) : first(int(year), int(month), 1) {}
    QDate first;
    // Going to the next month and one day back finds the length of the month, leap years included:
    // 2024-02-01 becomes 2024-03-01, then 2024-02-29.
    QDate Last() const { return first.addMonths(1).addDays(-1); }
    QDateTime Start() const { return first.startOfDay(); }
    // Exclusive bound, to be compared with "<".
    QDateTime End() const { return first.addMonths(1).startOfDay(); }
    int LastDay() const { return Last().day(); }
    bool IsValid() const { return first.isValid(); }
};

// Zero-padded, so year 2024 and month 3 give "2024-03-01".
QString FirstOfMonthText(long year, long month) {
    return QStringLiteral("%1-%2-01").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

// A switch value of 1 takes the calendar length of the month, any other value the fixed number of
// days from the account set parameters.
double DefaultRegulatedDays(const Month& month) {
    return startup::gUseZRDaysLY == 1 ? month.LastDay() : startup::gZDDays;
}
double DefaultIntactDays(const Month& month) {
    return startup::gUseZRDaysWH == 1 ? month.LastDay() : startup::gWHDays;
}

// Days from the first to the last date, both counted, times ignored.
qint64 DaysBetween(const QDate& from, const QDate& to) { return from.daysTo(to) + 1; }

// The part of a dated span inside the month, in whole days.
qint64 DaysInMonth(const QVariant& from, const QVariant& to, const Month& month) {
    // The span is clipped at both ends: 28 January to 3 February, seen from February, becomes 1 to
    // 3 February and counts 3 days. It has to touch the month, which the Where clauses of the
    // callers see to; a span outside it would not come out as 0.
    QDate start = rules::DateOfValue(from);
    QDate end = rules::DateOfValue(to);
    // Without both dates the span has no length and adds nothing to a sum.
    if (!start.isValid() || !end.isValid())
        return 0;
    if (end > month.Last())
        end = month.Last();
    if (start < month.first)
        start = month.first;
    return DaysBetween(start, end);
}

// Starts with a space because it is appended directly to a statement. Its three placeholders take
// the values of MonthKey in that order, so values for a Set part go in front of them.
const QString kMonthRow = QStringLiteral(" Where ObjID=? And TJYear=? And TJMonth=?");

QVariantList MonthKey(long equip, long year, long month) { return {qlonglong(equip), qlonglong(year), qlonglong(month)}; }

// The month row of the equipment, added with its default days when missing.
void EnsureMonthRow(platform::db::DbGate11& db, long equip, long year, long month) {
    // An existing row is left as it is, so figures computed earlier are not put back to the
    // defaults.
    const Month window(year, month);
    const auto row = core::BoundRows(db, QStringLiteral("Select ID From Equip_TJD") + kMonthRow, MonthKey(equip, year, month));
    if (!row->Eof())
        return;
    core::BoundExec(db,
                    QStringLiteral("Insert Into Equip_TJD (ObjID, TJYear, TJMonth, TJSeason, TJDate, ZDDays, WHDays, "
                                   "LYDays) Values (?, ?, ?, ?, ?, ?, ?, 0)"),
                    {qlonglong(equip), qlonglong(year), qlonglong(month), GetSeasonByMonth(month).toLongLong(),
                     FirstOfMonthText(year, month), DefaultRegulatedDays(window), DefaultIntactDays(window)});
}

// Reads a column back after the database has computed it. The column is joined into the text, so
// it has to be a name fixed in the code, never input.
double MonthColumn(platform::db::DbGate11& db, const QString& column, long equip, long year, long month) {
    return core::BoundNumber(db, QStringLiteral("Select ") + column + QStringLiteral(" From Equip_TJD") + kMonthRow,
                             MonthKey(equip, year, month));
}

} // namespace

// Renews the season row first and the year row second, adding either when it is missing. The sums
// are read for lngSeason, but the season row is addressed by the season of lngMonth, so the two
// arguments have to agree, as they do for the callers here.
void UpdateEquipTJSY(platform::db::DbGate11& db, long lngObjID, long lngYear, long lngSeason, long lngMonth,
                     double dValue, const QString& strKey) {
    // Throws for an unknown key before anything is read or written.
    const QString column = StatisticColumn(strKey);
    const qlonglong equip = lngObjID;
    const qlonglong year = lngYear;
    const auto seasonSums = core::BoundRows(
        db,
        QStringLiteral("Select Sum(ZDDays) As SumZDDays, Sum(WHDays) As SumWHDays, Sum(") + column +
            QStringLiteral(") As SumDays From Equip_TJD Where ObjID=? And TJYear=? And TJSeason=?"),
        {equip, year, qlonglong(lngSeason)});
    double seasonZD = 0, seasonWH = 0, seasonSum = 0;
    if (!seasonSums->Eof()) {
        // The two day sums are rounded here; the sum of the statistic itself stays as the database
        // gives it and goes into both the season and the year row.
        seasonZD = core::RoundHalfEven(RowNumber(*seasonSums, QStringLiteral("SumZDDays")));
        seasonWH = core::RoundHalfEven(RowNumber(*seasonSums, QStringLiteral("SumWHDays")));
        seasonSum = RowNumber(*seasonSums, QStringLiteral("SumDays"));
    }
    const qlonglong season = GetSeasonByMonth(lngMonth).toLongLong();
    const QString seasonRow = QStringLiteral(" Where ObjID=? And TJYear=? And TJSeason=?");
    // A new season row is dated on the first day of its season: season 2 gives month 2*3-2 = 4, so
    // the first of April.
    if (core::BoundRows(db, QStringLiteral("Select ID From Equip_TJS") + seasonRow, {equip, year, season})->Eof())
        core::BoundExec(db,
                        QStringLiteral("Insert Into Equip_TJS (ObjID, TJYear, TJSeason, TJDate, ZDDays, WHDays) "
                                       "Values (?, ?, ?, ?, ?, ?)"),
                        {equip, year, season, FirstOfMonthText(lngYear, long(season * 3 - 2)), seasonZD, seasonWH});
    // Position of the month within its season: month 5 gives 2, and month 6, whose remainder is 0,
    // gives 3.
    const long place = lngMonth % 3 == 0 ? 3 : lngMonth % 3;
    // The season total goes into the plain column and the month's value into the numbered one; for
    // WHDays in May these are WHDays and WHDays2.
    core::BoundExec(db,
                    QStringLiteral("Update Equip_TJS Set %1=?, %1%2=?").arg(column).arg(place) + seasonRow,
                    {seasonSum, dValue, equip, year, season});
    // Runs for an existing row too, since a month row added later changes both sums. It has to
    // follow the update above: when the statistic is WHDays, the rounded sum replaces the
    // unrounded one just written.
    core::BoundExec(db, QStringLiteral("Update Equip_TJS Set ZDDays=?, WHDays=?") + seasonRow,
                    {seasonZD, seasonWH, equip, year, season});

    // Summed from the month rows rather than the season rows, so the year total does not depend on
    // the other seasons having been renewed.
    const double yearSum = core::RoundHalfEven(core::BoundNumber(
        db, QStringLiteral("Select Sum(") + column + QStringLiteral(") From Equip_TJD Where ObjID=? And TJYear=?"),
        {equip, year}));
    if (core::BoundRows(db, QStringLiteral("Select ID From Equip_TJY Where ObjID=? And TJYear=?"), {equip, year})->Eof())
        core::BoundExec(db, QStringLiteral("Insert Into Equip_TJY (ObjID, TJYear) Values (?, ?)"), {equip, year});
    // In the year row the number after the column name is the season, not the month: WHDays2 holds
    // the total of season 2.
    core::BoundExec(db,
                    QStringLiteral("Update Equip_TJY Set %1=?, %1%2=? Where ObjID=? And TJYear=?").arg(column).arg(season),
                    {yearSum, seasonSum, equip, year});
}

// The month's value is not needed here, because the formulas work on the columns already stored in
// the month row. A statistic other than the three handled below has no dependent columns and
// changes nothing.
void UpdateEquipTJRelDays(platform::db::DbGate11& db, long lngObjID, long lngYear, long lngSeason, long lngMonth,
                          double, const QString& strKey, double dOutRepairDays) {
    const QVariantList key = MonthKey(lngObjID, lngYear, lngMonth);
    // Lets the database evaluate the formula on the month row, then reads the result back to pass
    // it on to the season and year rows.
    const auto derive = [&](const QString& column, const QString& assignment) {
        core::BoundExec(db, QStringLiteral("Update Equip_TJD Set ") + assignment + kMonthRow, key);
        UpdateEquipTJSY(db, lngObjID, lngYear, lngSeason, lngMonth,
                        MonthColumn(db, column, lngObjID, lngYear, lngMonth), column);
    };
    const QString lower = strKey.toLower();
    if (lower == QLatin1String("whdays")) {
        // XCGZDays has to be stored before XCWHDays is derived, because the formula subtracts it:
        // 20 days out with 3 of them under repair leave 17.
        QVariantList params{dOutRepairDays};
        params << key;
        core::BoundExec(db, QStringLiteral("Update Equip_TJD Set XCGZDays=?") + kMonthRow, params);
        UpdateEquipTJSY(db, lngObjID, lngYear, lngSeason, lngMonth, dOutRepairDays, QStringLiteral("XCGZDays"));
        derive(QStringLiteral("XCWHDays"), QStringLiteral("XCWHDays=CKDays-XCGZDays"));
    } else if (lower == QLatin1String("sydays")) {
        derive(QStringLiteral("LYDays"), QStringLiteral("LYDays=CKDays+SYDays"));
    } else if (lower == QLatin1String("ckdays")) {
        // Both derived columns contain CKDays, so a new value there renews both.
        derive(QStringLiteral("LYDays"), QStringLiteral("LYDays=CKDays+SYDays"));
        derive(QStringLiteral("XCWHDays"), QStringLiteral("XCWHDays=CKDays-XCGZDays"));
    }
}

// Without an open account set the answer is the same empty text as after a failure, so a caller
// has to tell it apart from both states.
QString GetSBIOState(long lngObjID, const QString& strDate) {
    return core::gDbAdo ? GetSBIOState(*core::gDbAdo, lngObjID, strDate) : QString();
}

QString GetSBIOState(platform::db::DbGate11& db, long lngObjID, const QString& strDate) {
    CaseSteps steps(db, QStringLiteral("GetSBIOState"), QString(), "mdlRpt");
    // Stays empty when a step below fails.
    QString state;
    steps.Run([&] {
        const QDateTime date = rules::DateTimeOfValue(strDate.trimmed());
        if (!date.isValid())
            throw platform::AppError(platform::errnum::InvalidArgument, QStringLiteral("日期无效：") + strDate);
        // Of two lines with the same BillDate the one with the higher ID decides. The comparison
        // includes the time of day, so a line later on the same day does not count yet.
        const auto line = steps.Rows(QStringLiteral("Select Top 1 ZCIOType From v_Equip_IOD Where ObjID=? And "
                                                    "BillDate<=? Order By BillDate Desc, ID Desc"),
                                     {qlonglong(lngObjID), date});
        // Equipment that has no in/out line up to then counts as being in the warehouse.
        state = line->Eof() ? QStringLiteral("入库") : RowText(*line, QStringLiteral("ZCIOType"));
    });
    return state;
}

double GetEquipTJValue(const QString& strKey, long lngObjID, long lngYear, long lngMonth, long lngExcludeID) {
    return core::gDbAdo ? GetEquipTJValue(*core::gDbAdo, strKey, lngObjID, lngYear, lngMonth, lngExcludeID) : 0;
}

double GetEquipTJValue(platform::db::DbGate11& db, const QString& strKey, long lngObjID, long lngYear,
                       long lngMonth, long lngExcludeID) {
    // Works in two stages: the first computes the value and writes nothing, the second stores it
    // and renews the totals. outRepairDays is a by-product of the intact days that the second
    // stage needs for XCGZDays.
    CaseSteps steps(db, QStringLiteral("GetEquipTJValue"), QString(), "mdlRpt");
    const QString key = strKey.toLower();
    const Month month(lngYear, lngMonth);
    const qlonglong equip = lngObjID;
    double outRepairDays = 0;
    double value = 0;
    const bool computed = steps.Run([&] {
        // The running total spans all dates, so it is settled before the month is checked and
        // works without a valid one. lngExcludeID is used in this branch only.
        if (key == QLatin1String("ljyzhours")) {
            value = steps.Number(QStringLiteral("Select Sum(Period) From Equip_YX Where ID<>? And ObjID=?"),
                                 {qlonglong(lngExcludeID), equip});
            return;
        }
        if (!month.IsValid())
            throw platform::AppError(platform::errnum::InvalidArgument, QStringLiteral("统计月份无效"));
        // The order fits the placeholders of the queries below: equipment, start of the month,
        // start of the next month.
        const QVariantList window{equip, month.Start(), month.End()};
        if (key == QLatin1String("whdays")) {
            // Selects repairs that overlap the month, including those begun earlier or ending
            // later. The test on WXType also drops rows where it is null, as SQL does not treat
            // null as unequal.
            const auto repairs = steps.Rows(QStringLiteral("Select WXDate, WXEndDate From Equip_WX Where WXType<>'保养' "
                                                           "And ObjID=? And WXEndDate>=? And WXDate<? Order By WXDate"),
                                            window);
            double repairDays = 0;
            for (; !repairs->Eof(); repairs->MoveNext()) {
                const QVariant start = repairs->Value(QStringLiteral("WXDate"));
                const qint64 days = DaysInMonth(start, repairs->Value(QStringLiteral("WXEndDate")), month);
                repairDays += double(days);
                // The state when the repair began, to the time of day: an
                // equipment taken out in the morning is out for a repair
                // begun that afternoon.
                QDateTime from = rules::DateTimeOfValue(start);
                // A repair begun in an earlier month is judged by the state at the start of this
                // month, since only the days inside the month are being counted.
                if (from < month.Start())
                    from = month.Start();
                // One state decides for all the days of the repair; an in/out line during the
                // repair does not split them.
                if (GetSBIOState(db, lngObjID, from.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) ==
                    QStringLiteral("出库"))
                    outRepairDays += double(days);
            }
            // With calendar days in use, February 2024 and a repair from 28 January to 3 February
            // give 29 - 3 = 26.
            value = (startup::gUseZRDaysWH != 0 ? month.LastDay() : startup::gWHDays) - repairDays;
        } else if (key == QLatin1String("ckdays")) {
            // Replayed in time order, with the ID settling equal times, because each line only
            // means something against the state left by the one before.
            const auto lines = steps.Rows(QStringLiteral("Select BillDate, ZCIOType From v_Equip_IOD Where ObjID=? "
                                                         "And BillDate>=? And BillDate<? Order By BillDate, ID"),
                                          window);
            // Out since the month began only when it was out at its start; an
            // equipment taken in without having gone out was never out, and a
            // second issue while out keeps the days since the first.
            const QString justBefore = month.Start().addSecs(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            QDate outSince = month.first;
            // The state is asked for one second before the month, so a line stamped at midnight on
            // the first is handled by the loop and not taken as the starting state.
            bool out = GetSBIOState(db, lngObjID, justBefore) == QStringLiteral("出库");
            for (; !lines->Eof(); lines->MoveNext()) {
                const QString type = RowText(*lines, QStringLiteral("ZCIOType"));
                const QDate date = rules::DateOfValue(lines->Value(QStringLiteral("BillDate")));
                // Lines of any other type, and lines that repeat the current state, fall through
                // both branches and change nothing.
                if (type == QStringLiteral("出库") && !out) {
                    outSince = date;
                    out = true;
                } else if (type == QStringLiteral("入库") && out) {
                    // Both the day of issue and the day of return count: out on the 5th and in on
                    // the 8th gives 4 days.
                    value += double(DaysBetween(outSince, date));
                    out = false;
                }
            }
            // Equipment not returned within the month is out up to its last day: issued on 25
            // April, it gets 6 days.
            if (out)
                value += double(DaysBetween(outSince, month.Last()));
            // The fixed number of days is the ceiling only while calendar days are switched off:
            // 31 days out against a setting of 30 are stored as 30.
            if (value > startup::gZDDays && startup::gUseZRDaysLY == 0)
                value = startup::gZDDays;
        } else if (key == QLatin1String("sydays")) {
            const auto periods = steps.Rows(QStringLiteral("Select SYBeginDate, SYEndDate From v_Equip_SYD Where "
                                                           "ObjID=? And SYEndDate>=? And SYBeginDate<? Order By SYBeginDate"),
                                            window);
            for (; !periods->Eof(); periods->MoveNext())
                value += double(DaysInMonth(periods->Value(QStringLiteral("SYBeginDate")),
                                            periods->Value(QStringLiteral("SYEndDate")), month));
        } else if (key == QLatin1String("yzhours")) {
            // Hours are assigned to the month by DateN, whereas the count for xclydays goes by
            // DateL, so one record can fall into different months for the two.
            value = steps.Number(
                QStringLiteral("Select Sum(Period) From Equip_YX Where ObjID=? And DateN>=? And DateN<?"), window);
        } else if (key == QLatin1String("xclydays")) {
            value = steps.Number(QStringLiteral("Select Count(*) From Equip_YX Where ObjID=? And DateL>=? And DateL<?"),
                                 window);
        }
    });
    // After a failed computation nothing is stored, so the month row and its totals keep their
    // earlier figures.
    if (!computed || key == QLatin1String("ljyzhours"))
        return value;
    steps.Run([&] {
        const long season = long(GetSeasonByMonth(lngMonth).toLongLong());
        // The update below changes nothing without a row, so the row has to exist first.
        EnsureMonthRow(db, lngObjID, lngYear, lngMonth);
        // The month row stands before the key is looked at; a key that names
        // no statistic is refused here and never reaches a statement.
        const QString column = StatisticColumn(strKey);
        QVariantList params{value};
        params << MonthKey(lngObjID, lngYear, lngMonth);
        steps.Exec(QStringLiteral("Update Equip_TJD Set ") + column + QStringLiteral("=?") + kMonthRow, params);
        // Reads the month row just updated, so it cannot move ahead of that statement; the
        // dependent columns follow last.
        UpdateEquipTJSY(db, lngObjID, lngYear, season, lngMonth, value, column);
        UpdateEquipTJRelDays(db, lngObjID, lngYear, season, lngMonth, value, column, outRepairDays);
    });
    return value;
}

void CalcEquipTJ(long lngYear, long lngMonth, const QString&) {
    if (core::gDbAdo)
        CalcEquipTJ(*core::gDbAdo, lngYear, lngMonth);
}

void CalcEquipTJ(platform::db::DbGate11& db, long lngYear, long lngMonth) {
    // Leaves before the progress display is opened, so an impossible month has no effect at all.
    if (lngMonth < 1 || lngMonth > 12)
        return;
    CaseSteps steps(db, QStringLiteral("CalcEquipTJ"), QString(), "mdlRpt");
    const Month month(lngYear, lngMonth);
    const long season = long(GetSeasonByMonth(lngMonth).toLongLong());
    core::ProgressOn(QStringLiteral("开始计算完好天数"));
    platform::ui::WaitCursor busy;
    steps.Run([&] {
        // One run is one unit: a month half opened is not left behind.
        platform::db::Transaction transaction(db);
        // The year and month are filtered inside the joined query; in an outer Where they would
        // drop the equipment that has no month row yet, which is what the run looks for.
        const auto equipment = steps.Rows(
            QStringLiteral("Select M.ID As MID, T.ID As TID From EquipMent As M Left Join (Select ID, ObjID From "
                           "Equip_TJD Where TJYear=? And TJMonth=?) As T On M.ID=T.ObjID Order By M.ID"),
            {qlonglong(lngYear), qlonglong(lngMonth)});
        const int count = equipment->RecordCount();
        const double intactDays = DefaultIntactDays(month);
        int done = 0;
        for (; !equipment->Eof(); equipment->MoveNext(), ++done) {
            const long equip = long(RowNumber(*equipment, QStringLiteral("MID")));
            // No TID means no month row for this equipment. Testing it here spares a lookup for
            // those that have one.
            if (RowNumber(*equipment, QStringLiteral("TID")) == 0)
                EnsureMonthRow(db, equip, lngYear, lngMonth);
            // Percentage of the equipment finished before this one: the third of 200 shows
            // 2*100/200 = 1. The test on count keeps an empty or unknown count out of the
            // division.
            if (count > 0)
                core::ProgressValue(int(core::RoundHalfEven(done * 100.0 / count)));
            UpdateEquipTJSY(db, equip, lngYear, season, lngMonth, intactDays, QStringLiteral("WHDays"));
            UpdateEquipTJRelDays(db, equip, lngYear, season, lngMonth, intactDays, QStringLiteral("WHDays"), 0);
        }
        // A refused commit becomes an exception, so it is handled like a failed statement.
        if (transaction.IsOpen() && !transaction.Commit())
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    });
    // Stands outside the steps so that the progress display is closed after a failure as well.
    core::ProgressOff();
}

} // namespace mdlRpt
