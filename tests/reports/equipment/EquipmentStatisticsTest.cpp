/*
 * Checks the month figures of an equipment and how they are carried into the season and year
 * tables. GetEquipTJValue works out one statistic named by its key, adds the month row when there
 * is none, stores the figure and updates the totals; UpdateEquipTJSY and CalcEquipTJ are also
 * called directly for the totals and for opening a month. The fixture fixes the global day
 * settings and removes equipment 1002's records, so the expected numbers follow from the few rows
 * each test inserts. Stored columns are read after the call that writes them.
 */
#include "reports/ReportEnginesFixture.h"

#include "reports/ReportSql.h"
#include "reports/analyses/equipment/EquipmentStatistics.h"
#include "startup/AccountSetParameters.h"

#include <QDate>
#include <QFile>

// The month statistics of an equipment and their season and year totals, on
// a fixture of equipment 1002's records.
namespace equipmentanalysestests {

using reportstest::ReportEngines;

class EquipmentStatistics : public ReportEngines {
protected:
    void SetUp() override {
        ReportEngines::SetUp();
        // Leaves before any statement runs when the base fixture was skipped or failed, since
        // returning from the base SetUp does not stop this one.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Read back by index in TearDown, so both lists must keep one order.
        saved = {startup::gZDDays, startup::gWHDays, startup::gUseZRDaysLY, startup::gUseZRDaysWH};
        startup::gZDDays = 22;
        startup::gWHDays = 22;
        startup::gUseZRDaysLY = 0;
        startup::gUseZRDaysWH = 1;
        // Besides the source records, the stored statistics go as well, so that rows and totals
        // are created afresh.
        for (const char* table : {"Equip_TJD", "Equip_TJS", "Equip_TJY", "Equip_WX", "Equip_YX", "Equip_SYD"})
            Exec(QStringLiteral("Delete From %1 Where ObjID=1002").arg(QLatin1String(table)));
    }
    void TearDown() override {
        startup::gZDDays = saved[0];
        startup::gWHDays = saved[1];
        startup::gUseZRDaysLY = saved[2];
        startup::gUseZRDaysWH = saved[3];
        ReportEngines::TearDown();
    }
    // Gives 0 for a missing row too, which is why some checks count the rows instead.
    double Number(const QString& sql) { return Column(sql).value(0).toDouble(); }
    // The dates are variants so that a repair can be stored without an end.
    void Repair(const char* type, const QVariant& from, const QVariant& to) {
        Exec(QStringLiteral("Insert Into Equip_WX (ObjID, WXType, WXDate, WXEndDate) Values (1002, ?, ?, ?)"),
             {QString::fromUtf8(type), from, to});
    }
    static QDateTime At(int y, int m, int d, int h = 9) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }

    std::array<long, 4> saved{};
};

TEST_P(EquipmentStatistics, MonthsFallIntoTheirQuarters) {
    // A month outside 1 to 12 gives an empty variant, not season 0.
    const struct {
        long month;
        QVariant season;
    } cases[] = {{0, QVariant()}, {1, 1}, {3, 1}, {4, 2}, {8, 3}, {10, 4}, {12, 4}, {13, QVariant()}};
    for (const auto& c : cases)
        EXPECT_EQ(mdlRpt::GetSeasonByMonth(c.month), c.season) << c.month;
}

TEST_P(EquipmentStatistics, IntactDaysLeaveOutTheRepairDaysOfTheMonth) {
    // Only the part inside February counts, the 1st to the 3rd.
    Repair("大修", At(2027, 1, 25), At(2027, 2, 3));  // 3 days of February
    Repair("保养", At(2027, 2, 10), At(2027, 2, 12)); // routine maintenance never counts
    Repair("小修", At(2027, 2, 14), QVariant());       // no end: not counted
    Repair("小修", At(2027, 2, 28, 15), At(2027, 3, 2)); // the last day, after midnight
    const double intact = mdlRpt::GetEquipTJValue(QStringLiteral("WHDays"), 1002, 2027, 2, 0);
    // 3 days of the first repair and the 28th from the last one make 4, taken from the 28 calendar
    // days.
    EXPECT_DOUBLE_EQ(intact, 28 - 4);
    EXPECT_DOUBLE_EQ(Number("Select WHDays From Equip_TJD Where ObjID=1002 And TJYear=2027 And TJMonth=2"), 24);
    EXPECT_DOUBLE_EQ(Number("Select ZDDays From Equip_TJD Where ObjID=1002 And TJYear=2027 And TJMonth=2"), 22)
        << "the new month row has the regulated days";
    // The season row is dated with the first day of its quarter.
    EXPECT_EQ(Column("Select TJDate From Equip_TJS Where ObjID=1002 And TJYear=2027 And TJSeason=1"),
              QStringList{QStringLiteral("2027-01-01")});
    // The digit in a season column is the month's place in the quarter, so February goes into
    // WHDays2; in the year table it is the season, hence WHDays1.
    EXPECT_DOUBLE_EQ(Number("Select WHDays2 From Equip_TJS Where ObjID=1002 And TJYear=2027 And TJSeason=1"), 24);
    EXPECT_DOUBLE_EQ(Number("Select WHDays1 From Equip_TJY Where ObjID=1002 And TJYear=2027"), 24);

    // Writing it again leaves the same totals.
    mdlRpt::GetEquipTJValue(QStringLiteral("whdays"), 1002, 2027, 2, 0);
    // The key is accepted in lower case, and the second call replaces the figure: adding it would
    // give 48.
    EXPECT_DOUBLE_EQ(Number("Select WHDays From Equip_TJS Where ObjID=1002 And TJYear=2027 And TJSeason=1"), 24);
    EXPECT_DOUBLE_EQ(Number("Select Count(*) From Equip_TJS Where ObjID=1002"), 1);

    // Without calendar days the count starts from the 22 regulated days, and the same 4 repair
    // days are taken off.
    startup::gUseZRDaysWH = 0;
    EXPECT_DOUBLE_EQ(mdlRpt::GetEquipTJValue(QStringLiteral("WHDays"), 1002, 2027, 2, 0), 22 - 4);
}

TEST_P(EquipmentStatistics, RunsAndTheirHoursCountByTheMonthTheyFallIn) {
    const auto run = [&](const QDateTime& from, const QDateTime& to, double hours) {
        Exec(QStringLiteral("Insert Into Equip_YX (ObjID, DateL, DateN, Period) Values (1002, ?, ?, ?)"),
             {from, to, hours});
    };
    run(At(2027, 4, 1, 8), At(2027, 4, 1, 18), 10);
    // Its 4 hours count for May, where it ends, while its use day counts for April, where it
    // begins.
    run(At(2027, 4, 30, 22), At(2027, 5, 1, 2), 4); // begins in April, ends in May
    run(At(2027, 5, 2, 8), At(2027, 5, 2, 12), 4);
    // April has only the 10 hours of its first run; May has 4 + 4 = 8, and the season 10 + 8 = 18.
    EXPECT_DOUBLE_EQ(mdlRpt::GetEquipTJValue(QStringLiteral("yzhours"), 1002, 2027, 4, 0), 10);
    EXPECT_DOUBLE_EQ(mdlRpt::GetEquipTJValue(QStringLiteral("xclydays"), 1002, 2027, 4, 0), 2);
    EXPECT_DOUBLE_EQ(mdlRpt::GetEquipTJValue(QStringLiteral("yzhours"), 1002, 2027, 5, 0), 8);
    EXPECT_DOUBLE_EQ(Number("Select yzhours From Equip_TJS Where ObjID=1002 And TJYear=2027 And TJSeason=2"), 18);
    // The rows are counted before the running total is asked for, to show that it adds none.
    const double rows = Number("Select Count(*) From Equip_TJD Where ObjID=1002");
    EXPECT_DOUBLE_EQ(mdlRpt::GetEquipTJValue(QStringLiteral("ljyzhours"), 1002, 2027, 5, 0), 18);
    EXPECT_DOUBLE_EQ(Number("Select Count(*) From Equip_TJD Where ObjID=1002"), rows) << "a running total stores nothing";
}

TEST_P(EquipmentStatistics, AKeyNamingNoStatisticStillAddsTheMonthRowAndIsLogged) {
    // The key begins with a known name but is not one as a whole, so the result is 0.
    EXPECT_DOUBLE_EQ(mdlRpt::GetEquipTJValue(QStringLiteral("WHDays;Delete From Equip_TJD"), 1002, 2027, 6, 0), 0);
    EXPECT_DOUBLE_EQ(Number("Select Count(*) From Equip_TJD Where ObjID=1002 And TJYear=2027 And TJMonth=6"), 1)
        << "the month row is added before the key fails";
    EXPECT_DOUBLE_EQ(Number("Select ZDDays From Equip_TJD Where ObjID=1002 And TJYear=2027 And TJMonth=6"), 22);
    // The failure comes before the totals are updated, so there is no season row.
    EXPECT_DOUBLE_EQ(Number("Select Count(*) From Equip_TJS Where ObjID=1002"), 0) << "no totals are written";
    // The failure is reported through the log and not to the caller, so the log is where it can be
    // checked.
    QFile log(folder.Path() + QStringLiteral("/Log/ErrorOper.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("GetEquipTJValue")));
}

TEST_P(EquipmentStatistics, DaysOutAndInUseGiveTheUtilisationDays) {
    Exec(QStringLiteral("Insert Into Equip_SYD (ObjID, SYBeginDate, SYEndDate) Values (1002, ?, ?)"),
         {At(2027, 6, 28), At(2027, 7, 4)});
    // Of the use from 28 June to 4 July, only the four days of July count.
    EXPECT_DOUBLE_EQ(mdlRpt::GetEquipTJValue(QStringLiteral("SYDays"), 1002, 2027, 7, 0), 4);
    // Equipment 1002 has no in/out lines: it is in the warehouse.
    EXPECT_EQ(mdlRpt::GetSBIOState(1002, QStringLiteral("2027-07-01")), QStringLiteral("入库"));
    EXPECT_DOUBLE_EQ(mdlRpt::GetEquipTJValue(QStringLiteral("CKDays"), 1002, 2027, 7, 0), 0);
    // Days out and days in use together: 0 + 4.
    EXPECT_DOUBLE_EQ(Number("Select LYDays From Equip_TJD Where ObjID=1002 And TJYear=2027 And TJMonth=7"), 4);
    // July is the first month of the third season, hence LYDays1.
    EXPECT_DOUBLE_EQ(Number("Select LYDays1 From Equip_TJS Where ObjID=1002 And TJYear=2027 And TJSeason=3"), 4);
}

TEST_P(EquipmentStatistics, YearTotalsRoundHalvesToEven) {
    // Quarters are exact in binary, so the sums fall precisely on a half: 20.25 + 24.25 = 44.5.
    for (const auto& [month, days] : {std::pair{1, 20.25}, std::pair{2, 24.25}}) {
        Exec(QStringLiteral("Insert Into Equip_TJD (ObjID, TJYear, TJMonth, TJSeason, SYDays) Values (1002, 2028, ?, 1, ?)"),
             {month, days});
    }
    mdlRpt::UpdateEquipTJSY(*core::gDbAdo, 1002, 2028, 1, 2, 24.25, QStringLiteral("SYDays"));
    // Rounding halves upwards would give 45; to the even neighbour it is 44.
    EXPECT_DOUBLE_EQ(Number("Select SYDays From Equip_TJY Where ObjID=1002 And TJYear=2028"), 44) << "44.5";
    EXPECT_DOUBLE_EQ(Number("Select SYDays From Equip_TJS Where ObjID=1002 And TJYear=2028"), 44.5)
        << "the season keeps the fraction";
    // The month row is changed first because the totals are summed from the stored rows: 21.25 +
    // 24.25 = 45.5, whose even neighbour is 46.
    Exec(QStringLiteral("Update Equip_TJD Set SYDays=21.25 Where ObjID=1002 And TJYear=2028 And TJMonth=1"));
    mdlRpt::UpdateEquipTJSY(*core::gDbAdo, 1002, 2028, 1, 1, 21.25, QStringLiteral("SYDays"));
    EXPECT_DOUBLE_EQ(Number("Select SYDays From Equip_TJY Where ObjID=1002 And TJYear=2028"), 46) << "45.5";
    // The figure passed in fills only its own month's column; the other month keeps 24.25.
    EXPECT_DOUBLE_EQ(Number("Select SYDays1 From Equip_TJS Where ObjID=1002 And TJYear=2028"), 21.25);
    EXPECT_DOUBLE_EQ(Number("Select SYDays2 From Equip_TJS Where ObjID=1002 And TJYear=2028"), 24.25);
}

TEST_P(EquipmentStatistics, OpeningAMonthGivesEveryEquipmentOneMonthRow) {
    // A month row that already exists, with figures unlike the defaults, so that overwriting it
    // would show.
    Exec(QStringLiteral("Insert Into Equip_TJD (ObjID, TJYear, TJMonth, TJSeason, WHDays, ZDDays, CKDays) "
                        "Values (1002, 2027, 2, 1, 17, 20, 6)"));
    const double equipment = Number("Select Count(*) From EquipMent");
    mdlRpt::CalcEquipTJ(2027, 2, QString());
    // Opening the same month a second time must not add rows.
    mdlRpt::CalcEquipTJ(2027, 2, QString());
    EXPECT_DOUBLE_EQ(Number("Select Count(*) From Equip_TJD Where TJYear=2027 And TJMonth=2"), equipment);
    EXPECT_DOUBLE_EQ(Number("Select WHDays From Equip_TJD Where ObjID=1002 And TJYear=2027 And TJMonth=2"), 17)
        << "an existing month row keeps its days";
    // The row was inserted without this column; opening the month sets it to the 6 days out, as
    // there are no repairs to take off.
    EXPECT_DOUBLE_EQ(Number("Select XCWHDays From Equip_TJD Where ObjID=1002 And TJYear=2027 And TJMonth=2"), 6);
    EXPECT_DOUBLE_EQ(Number("Select WHDays From Equip_TJD Where ObjID=1001 And TJYear=2027 And TJMonth=2"), 28)
        << "a new row has February's calendar days";
    EXPECT_DOUBLE_EQ(Number("Select WHDays2 From Equip_TJS Where ObjID=1002 And TJYear=2027 And TJSeason=1"), 28)
        << "the season's month column takes the default intact days";
    EXPECT_DOUBLE_EQ(Number("Select WHDays From Equip_TJS Where ObjID=1002 And TJYear=2027 And TJSeason=1"), 17)
        << "its total is summed from the stored month rows";

    // Month 0 is no month, so the call must leave the number of rows as it is.
    const double before = Number("Select Count(*) From Equip_TJD");
    mdlRpt::CalcEquipTJ(2027, 0, QString());
    EXPECT_DOUBLE_EQ(Number("Select Count(*) From Equip_TJD"), before);
}

REPORT_ENGINES(EquipmentStatistics);

} // namespace equipmentanalysestests
