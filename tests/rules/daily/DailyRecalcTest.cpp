/*
 * Checks the once-a-day recalculation that runs when a list is opened: completed years of age and
 * service for staff, and the letting state of premises. Tests insert rows, open a list on a chosen
 * day through a fixed clock, and read back the rows, the stored day marker and the messages shown.
 * The marker decides whether an opening recalculates; a forced call ignores it and reports its
 * outcome. Markers also pass through a process-wide parameter dictionary, so the fixture clears it
 * around each test.
 */
#include "core/SqlLookupFixture.h"

#include "core/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedUi.h"
#include "rules/daily/DailyRecalc.h"
#include "rules/daily/DateValues.h"
#include "startup/AccountSetParameters.h"

namespace dailyrules {

// A QVariant built from nullptr is null and is bound as SQL Null, which gives a row without a
// date.
const QVariant kNull = QVariant::fromValue(nullptr);
const QString kRecalculated =
    QStringLiteral("重算成功，请重新加载！\r注意：系统会每天自动计算一次，所以不必每次点击这个自动重算按钮！");

TEST(CompletedYears, CountBirthdaysReachedNotYearBoundaries) {
    // The first pair crosses a year boundary after one day and still counts 0. A birthday on 29
    // February is reached on 1 March in a common year: 25 on 28 February 2026, 26 the day after. A
    // start later than the end counts below zero, so one month back gives -1.
    struct Case {
        QDate from, to;
        int years;
    } const cases[] = {
        {{2025, 12, 31}, {2026, 1, 1}, 0},   {{2025, 12, 31}, {2026, 12, 30}, 0}, {{2025, 12, 31}, {2026, 12, 31}, 1},
        {{1990, 6, 15}, {2026, 6, 14}, 35},  {{1990, 6, 15}, {2026, 6, 15}, 36},  {{2000, 2, 29}, {2026, 2, 28}, 25},
        {{2000, 2, 29}, {2026, 3, 1}, 26},   {{2026, 5, 1}, {2026, 4, 1}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::CompletedYears(c.from, c.to), c.years) << c.from.toString().toStdString() << " to "
                                                                << c.to.toString().toStdString();
    // An invalid date gives a result that tests false, so callers have to check it before using
    // the years.
    EXPECT_FALSE(rules::CompletedYears(QDate(), QDate(2026, 1, 1)));
}

class DailyRecalcTest : public LookupAccountSetTest {
protected:
    void SetUp() override {
        LookupAccountSetTest::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so it has to be
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // A marker left in this dictionary by an earlier test could make the first opening look
        // already done, whatever the table holds.
        startup::gDicParmSet.clear();
        Exec("Delete From RS_Employee");
        Exec("Delete From HT_ZWB");
        Exec("Delete From HTB");
        // Without their markers both recalculations count as not yet run, so a test's first
        // opening does the work.
        Exec("Delete From Pub_ParmSet Where Code='RSAutoCalcAge' Or Code='HT_ZWBCalc'");
    }
    void TearDown() override {
        startup::gDicParmSet.clear();
        LookupAccountSetTest::TearDown();
    }

    void AddEmployee(int id, const QVariant& birthday, const QVariant& entry, const QString& state) {
        // Age and WorkYears start at 99, a value no test expects from a calculation, so reading 99
        // later means the column was not written.
        ASSERT_TRUE(Db().ExecSqlParams(QStringLiteral("Insert Into RS_Employee (ID, Code, birthday, RZDate, ZZState, Age, "
                                                      "WorkYears) Values (?, ?, ?, ?, ?, 99, 99)"),
                                       {id, QStringLiteral("E%1").arg(id), birthday, entry, state}))
            << Db().ErrorText().toStdString();
    }
    // Gives "Age WorkYears" as one text, such as "25 5", with Null spelled out so that it differs
    // from 0, and "none" when the employee is missing.
    QString AgeAndYears(int id) {
        const platform::db::RecordsetPtr rs =
            Db().OpenRsParams(QStringLiteral("Select Age, WorkYears From RS_Employee Where ID=?"), {id});
        if (!rs || rs->Eof())
            return QStringLiteral("none");
        const auto text = [](const QVariant& v) { return v.isNull() ? QStringLiteral("Null") : v.toString(); };
        return text(rs->Value(0)) + QLatin1Char(' ') + text(rs->Value(1));
    }
    // Reads the stored row straight from the table and not through the dictionary; a marker that
    // was never saved gives an empty text.
    QString Marker(const char* code) {
        return Scalar(QStringLiteral("Select [Value] From Pub_ParmSet Where Code='%1'").arg(QLatin1String(code))).toString();
    }
    // The clock is fixed only for the duration of the call, so each opening in a test can fall on
    // a day of its own.
    void OpenListOn(const QDate& day, const char* table = "RS_Employee", bool forced = false) {
        const core::FixedClock clock(QDateTime(day, QTime(9, 30)));
        mdlSystem::AutoCalcByTable(QString::fromLatin1(table), forced);
    }

    platform::ui::ScriptedUi ui;
};

TEST_P(DailyRecalcTest, AgesAndServiceAreCompletedYears) {
    AddEmployee(1, QDate(2025, 12, 31), QDate(2020, 7, 1), QStringLiteral("在职"));
    AddEmployee(2, QDate(1990, 6, 15), QDate(2010, 1, 2), QStringLiteral("离职")); // keeps its service years
    // Missing dates must overwrite the 99s with Null and not leave them standing.
    AddEmployee(3, kNull, kNull, QStringLiteral("在职"));
    OpenListOn(QDate(2026, 1, 1));
    EXPECT_EQ(AgeAndYears(1), "0 5") << "born on 31 December, not a year old on 1 January";
    EXPECT_EQ(AgeAndYears(2), "35 99");
    EXPECT_EQ(AgeAndYears(3), "Null Null");
    EXPECT_EQ(Marker("RSAutoCalcAge"), "2026-01-01");
    // An opening that was not forced recalculates without telling the user.
    EXPECT_EQ(ui.Messages(), QStringList());
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(DailyRecalcTest, TheListRecalculatesOnItsFirstOpeningOfADay) {
    // Birthday and entry date share 10 March, so going from the 9th to the 10th raises both
    // figures at once, from "25 5" to "26 6".
    AddEmployee(1, QDate(2000, 3, 10), QDate(2020, 3, 10), QStringLiteral("在职"));
    OpenListOn(QDate(2026, 3, 9)); // no marker yet: runs
    EXPECT_EQ(AgeAndYears(1), "25 5");

    // Only Age is spoiled. If the next opening skips the work it stays 99 beside the correct 5; if
    // it runs, the real age returns.
    Exec("Update RS_Employee Set Age=99");
    OpenListOn(QDate(2026, 3, 9)); // the same day: not again
    EXPECT_EQ(AgeAndYears(1), "99 5");
    OpenListOn(QDate(2026, 3, 10)); // the next day
    EXPECT_EQ(AgeAndYears(1), "26 6");

    Exec("Update RS_Employee Set Age=99");
    OpenListOn(QDate(2026, 3, 8)); // the clock set back also counts as another day
    EXPECT_EQ(AgeAndYears(1), "25 5");
    EXPECT_EQ(Marker("RSAutoCalcAge"), "2026-03-08");

    // A marker kept as locale text from an earlier version is not a date: run.
    Exec("Update RS_Employee Set Age=99");
    // The text names the same day as the clock below, so only its form can cause the new run,
    // which then stores the marker as 2026-03-08.
    mdlSystem::SaveParmValue(QStringLiteral("RSAutoCalcAge"), QStringLiteral("2026/3/8"));
    OpenListOn(QDate(2026, 3, 8));
    EXPECT_EQ(AgeAndYears(1), "25 5");
    EXPECT_EQ(Marker("RSAutoCalcAge"), "2026-03-08");
    EXPECT_EQ(ui.Messages(), QStringList());
}

TEST_P(DailyRecalcTest, AFailedRunStoresNoMarkerAndTheForcedCommandSaysSo) {
    AddEmployee(1, QDate(2000, 3, 10), QDate(2020, 3, 10), QStringLiteral("在职"));
    // With the table gone the recalculation cannot succeed.
    Exec("Drop View v_RS_Employee");
    Exec("Drop Table RS_Employee");
    OpenListOn(QDate(2026, 3, 9));
    EXPECT_EQ(Marker("RSAutoCalcAge"), "") << "a failed run is tried again at the next opening";
    OpenListOn(QDate(2026, 3, 9), "RS_Employee", true);
    // Both openings failed but there is one message, so the unforced one stayed silent and left
    // its trace in the error log.
    EXPECT_EQ(ui.Messages(), QStringList({"重算失败，详细原因已写入错误日志！"}));
    EXPECT_TRUE(ErrorLogText().contains("mdlSystemRSAutoCalcAge(")) << ErrorLogText().toStdString();
}

TEST_P(DailyRecalcTest, TheForcedCommandRunsAgainAndReports) {
    AddEmployee(1, QDate(2000, 3, 10), QDate(2020, 3, 10), QStringLiteral("在职"));
    OpenListOn(QDate(2026, 3, 9));
    Exec("Update RS_Employee Set Age=99");
    // The marker already holds this day, so the return of the age shows that forcing passes over
    // it. The lower-case name must be recognised as well.
    OpenListOn(QDate(2026, 3, 9), "rs_employee", true);
    EXPECT_EQ(AgeAndYears(1), "25 5");
    // Forcing a list outside the staff and premises tables reports success too, but must store no
    // marker, which the count at the end checks.
    OpenListOn(QDate(2026, 3, 9), "Pub_Customer", true);
    EXPECT_EQ(ui.Messages(), QStringList(2, kRecalculated));
    OpenListOn(QDate(2026, 3, 9), "Pub_Customer");
    EXPECT_EQ(Marker("RSAutoCalcAge"), "2026-03-09");
    EXPECT_EQ(Scalar("Select Count(*) From Pub_ParmSet Where Code Like 'Pub%'").toInt(), 0);
}

TEST_P(DailyRecalcTest, PremisesAreLetWhileALettingLeaseRuns) {
    const auto premises = [&](int id, const char* code, const char* state) {
        ASSERT_TRUE(Db().ExecSqlParams(QStringLiteral("Insert Into HT_ZWB (ID, Code, ZLState) Values (?, ?, ?)"),
                                       {id, QString::fromLatin1(code), QString::fromUtf8(state)}));
    };
    const auto lease = [&](int id, const QString& premisesCode, const QDate& begin, const QDate& end, int type) {
        ASSERT_TRUE(Db().ExecSqlParams(QStringLiteral("Insert Into HTB (ID, Code, ZLCode, BeginDate, EndDate, HTSFType) "
                                                      "Values (?, ?, ?, ?, ?, ?)"),
                                       {id, QStringLiteral("ZL%1").arg(id), premisesCode, begin, end, type}));
    };
    // A lease counts when its type is 1 and it begins on or before today and ends after today.
    const QDate today(2026, 6, 15);
    // The five premises start in a state that the run has to change, so a run that did nothing
    // would fail on each of them.
    premises(1, "Z1", "未租");
    premises(2, "Z2", "出租");
    premises(3, "Z3", "承租");
    // The quote in this code must survive the matching of leases to premises; if it broke the
    // statement, the state would stay 未租.
    premises(4, "Z'4", "未租");
    premises(5, "Z5", "出租");
    lease(1, QStringLiteral("Z1"), today, today.addYears(1), 1);              // begins today: counts
    lease(2, QStringLiteral("Z2"), today.addYears(-1), today, 1);             // ends today: no longer
    lease(3, QStringLiteral("Z3"), today.addYears(-1), today.addYears(1), 2); // rented in: cleared
    lease(4, QStringLiteral("Z'4"), today.addYears(-1), today.addYears(1), 1);
    lease(5, QStringLiteral("Z5"), today.addDays(1), today.addYears(1), 1);   // not begun
    OpenListOn(today, "HT_ZWB");
    // Ordering by ID lines the states up with the premises as numbered above.
    const platform::db::RecordsetPtr rs = Db().OpenRs("Select ZLState From HT_ZWB Order By ID");
    QStringList states;
    for (; rs && !rs->Eof(); rs->MoveNext())
        states << rs->Value(0).toString();
    EXPECT_EQ(states, QStringList({"出租", "未租", "未租", "出租", "未租"}));
    EXPECT_EQ(Marker("HT_ZWBCalc"), "2026-06-15");
    EXPECT_EQ(ErrorLogText(), "");
}

QV_LOOKUP_ON_BOTH_ENGINES(DailyRecalcTest);

} // namespace dailyrules
