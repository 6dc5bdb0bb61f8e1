/*
 * Checks the updates that follow a saved record: plan states graded by due date or running hours,
 * plan dates moved on after work, the equipment's use state, inspection dates and depreciation
 * total, maintenance numbers on running records, and reminder marks. Most tests insert rows with
 * plain SQL, call one mdlRpt function and read the stored row back through Text, Number or
 * StateOf. Plan tests build on AddPlan, which returns the new ID for GradeOne and StateOf.
 * Reminder marks and the after-save updates live in global state, so the tests using them clear it
 * themselves.
 */
#include "reports/ReportEnginesFixture.h"

#include "reports/analyses/equipment/EquipmentStates.h"
#include "reports/analyses/equipment/EquipmentUpdatesWiring.h"
#include "reports/analyses/equipment/PlanStates.h"
#include "reports/analyses/equipment/RemindMarks.h"
#include "reports/frmReport.h"
#include "rules/aftersave/AfterSave.h"
#include "rules/aftersave/EquipmentSaveUpdates.h"

#include <QDate>

// The equipment row and the plans kept in step with the records saved about
// them, on the template account set of both engines.
namespace equipmentanalysestests {

using reportstest::ReportEngines;

// Has no SetUp of its own: each test deletes or resets the rows it depends on before it starts.
class EquipmentStates : public ReportEngines {
protected:
    QString Text(const QString& sql) {
        const QStringList values = Column(sql);
        // The marker keeps a missing row apart from an empty or null value, which would read as
        // empty text.
        return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
    }
    // The marker for a missing row is no number and converts to 0, so here a missing row and a
    // stored 0 look alike.
    double Number(const QString& sql) { return Text(sql).toDouble(); }
    // Ten characters are the year, month and day, so any time part after them is dropped.
    QString DateOf(const QString& sql) { return Text(sql).left(10); }

    // A null due date makes a plan without a next date. The last date is fixed at 1 January 2026,
    // so a test that moves it can see the change.
    long AddPlan(const char* table, int type, int state, const QVariant& due, double period = 1,
                 const QString& unit = QStringLiteral("月"), long equip = 1001) {
        Exec(QStringLiteral("Insert Into %1 (ObjID, JHType, JHState, DateL, DateN, Period, PeriodUnit) "
                            "Values (?, ?, ?, ?, ?, ?, ?)")
                 .arg(QLatin1String(table)),
             {qlonglong(equip), type, state, QDate(2026, 1, 1).startOfDay(), due, period, unit});
        // The newest ID belongs to the row just inserted, as nothing else is inserted in between.
        return long(Number(QStringLiteral("Select Max(ID) From %1").arg(QLatin1String(table))));
    }
    // A plan that does not exist also yields 0, the state of an inactive plan.
    int StateOf(const char* table, long id) {
        return int(Number(QStringLiteral("Select JHState From %1 Where ID=%2").arg(QLatin1String(table)).arg(id)));
    }
    void GradeOne(const char* table, long id) {
        // An empty handle means the caller holds no row, so the function reads the plan itself.
        platform::db::RecordsetPtr none;
        mdlRpt::UndateJHState(QString::fromLatin1(table), id, none);
    }
};

// A plan due on a day, at a late hour, so only calendar days count.
QVariant DueIn(int days) { return QDateTime(QDate::currentDate().addDays(days), QTime(23, 30)); }

// A single plan is graded by the same day bounds on both engines; the
// server's whole-table run takes 0-3 days as due now and 4-10 as due soon.
TEST_P(EquipmentStates, CalendarPlansGradeSinglyAndForTheWholeTable) {
    // For a single plan more than 30 days ahead gives 6, 2 to 30 days 5, one day 4, today 3 and
    // any day past 2. A plan due in 10 days is therefore 5 when graded alone, but 4 in the
    // server's run over the whole table.
    const struct {
        int days;
        int state;       // a single plan, and the whole table on the file engine
        int serverTable; // the whole table on the server
    } cases[] = {{31, 6, 6}, {30, 5, 5}, {11, 5, 5}, {10, 5, 4}, {4, 5, 4},  {3, 5, 3},
                 {2, 5, 3},  {1, 4, 3},  {0, 3, 3},  {-1, 2, 2}, {-40, 2, 2}};
    // The bounds are checked first on the bare function, so a failure here points to the grading
    // and not to the database.
    for (const auto& c : cases)
        EXPECT_EQ(mdlRpt::CalendarPlanState(c.days), c.state) << c.days;

    Exec(QStringLiteral("Delete From Equip_WXJH"));
    // Kept in the order of the cases, so index i finds both the plan and its expected states.
    QList<long> plans;
    for (const auto& c : cases)
        plans.append(AddPlan("Equip_WXJH", 0, 1, DueIn(c.days)));
    // Five days overdue, it would become 2 if it were graded; staying at 0 shows that it is passed
    // over.
    const long inactive = AddPlan("Equip_WXJH", 0, 0, DueIn(-5));
    const long undated = AddPlan("Equip_WXJH", 0, 4, QVariant());

    for (int i = 0; i < plans.size(); ++i) {
        GradeOne("Equip_WXJH", plans[i]);
        EXPECT_EQ(StateOf("Equip_WXJH", plans[i]), cases[i].state) << "single plan due in " << cases[i].days;
    }
    GradeOne("Equip_WXJH", inactive);
    EXPECT_EQ(StateOf("Equip_WXJH", inactive), 0);

    // Puts the graded plans back to 1, so states left by the single run cannot pass for results of
    // the whole-table run. The undated plan goes from 4 to 1 here as well, which is why 1 is
    // expected of it below.
    Exec(QStringLiteral("Update Equip_WXJH Set JHState=1 Where JHState<>0"));
    mdlRpt::UpdateJHStateAll(*core::gDbAdo, QStringLiteral("Equip_WXJH"), QDate::currentDate());
    // Database type 1 is the server, whose run uses the coarser day bounds of the third column.
    for (int i = 0; i < plans.size(); ++i)
        EXPECT_EQ(StateOf("Equip_WXJH", plans[i]), DbType() == 1 ? cases[i].serverTable : cases[i].state)
            << "whole table, due in " << cases[i].days;
    EXPECT_EQ(StateOf("Equip_WXJH", inactive), 0) << "an inactive plan stays inactive";
    EXPECT_EQ(StateOf("Equip_WXJH", undated), 1) << "a plan without a next date keeps its state";
}

TEST_P(EquipmentStates, RunningHoursPlansCountTheRunsSinceTheLastWork) {
    // Earlier runs or repairs of this equipment would change the sum of hours, so both are
    // removed.
    Exec(QStringLiteral("Delete From Equip_YX Where ObjID=1002"));
    Exec(QStringLiteral("Delete From Equip_WX Where ObjID=1002"));
    // Type 1 is a plan by running hours: it has no next date, and its period is 500 hours.
    const long plan = AddPlan("Equip_WXJH", 1, 1, QVariant(), 500, QStringLiteral("小时"), 1002);
    const long inactive = AddPlan("Equip_WXJH", 1, 0, QVariant(), 500, QStringLiteral("小时"), 1002);
    // Without earlier maintenance every run counts.
    Exec(QStringLiteral("Insert Into Equip_YX (ObjID, DateL, DateN, Period) Values (1002, ?, ?, 300)"),
         {QDateTime(QDate(2026, 3, 1), QTime(8, 0)), QDateTime(QDate(2026, 3, 1), QTime(18, 0))});
    Exec(QStringLiteral("Insert Into Equip_YX (ObjID, DateL, DateN, Period) Values (1002, ?, ?, 200)"),
         {QDateTime(QDate(2026, 5, 1), QTime(8, 0)), QDateTime(QDate(2026, 5, 1), QTime(18, 0))});
    long equip = 1002;
    // 300 + 200 hours, exactly the period; the limit itself does not count as exceeded.
    EXPECT_DOUBLE_EQ(mdlRpt::GetSumHoursSinceLast(QStringLiteral("Equip_WXJH"), equip), 500);
    GradeOne("Equip_WXJH", plan);
    EXPECT_EQ(StateOf("Equip_WXJH", plan), 1) << "500 hours are within the period";
    // Half an hour more gives 300 + 200.5 = 500.5, just past the period.
    Exec(QStringLiteral("Update Equip_YX Set Period=200.5 Where ObjID=1002 And Period=200"));
    GradeOne("Equip_WXJH", plan);
    EXPECT_EQ(StateOf("Equip_WXJH", plan), 7) << "500.5 hours are over it";
    // Running-hours plans are stored with state 0 (their forms set none) and
    // are graded all the same.
    GradeOne("Equip_WXJH", inactive);
    EXPECT_EQ(StateOf("Equip_WXJH", inactive), 7) << "a running-hours plan is graded whatever its state";

    // A maintenance on 1 April leaves only the May run.
    Exec(QStringLiteral("Insert Into Equip_WX (ObjID, BillCode, WXDate) Values (1002, 'WX-H', ?)"),
         {QDateTime(QDate(2026, 4, 1), QTime(9, 0))});
    // The March run lies before the maintenance and drops out, leaving 200.5.
    EXPECT_DOUBLE_EQ(mdlRpt::GetSumHoursSinceLast(QStringLiteral("Equip_WXJH"), equip), 200.5);
    // Grading works in both directions: state 7 goes back to 1 once the hours fall within the
    // period again.
    GradeOne("Equip_WXJH", plan);
    EXPECT_EQ(StateOf("Equip_WXJH", plan), 1);
}

TEST_P(EquipmentStates, WorkUnderACalendarPlanMovesItsDates) {
    const long monthly = AddPlan("Equip_WXJH", 0, 1, DueIn(-3));
    // The call gets a variable of its own, while the plan's ID is kept for the queries that
    // follow.
    long id = monthly;
    // The work date becomes the last date, and the next one is reckoned from it by the plan's own
    // period, here one month.
    mdlRpt::UpdatJHAllByID(QStringLiteral("Equip_WXJH"), QStringLiteral("2027-01-31"), id);
    EXPECT_EQ(DateOf(QStringLiteral("Select DateL From Equip_WXJH Where ID=%1").arg(monthly)), "2027-01-31");
    EXPECT_EQ(DateOf(QStringLiteral("Select DateN From Equip_WXJH Where ID=%1").arg(monthly)), "2027-02-28")
        << "a month after the 31st ends on the last day of February";

    const long yearly = AddPlan("Equip_JYJH", 0, 1, DueIn(-3), 1, QStringLiteral("年"));
    id = yearly;
    mdlRpt::UpdatJHAllByID(QStringLiteral("Equip_JYJH"), QDate::currentDate().toString(Qt::ISODate), id);
    // One year from today is well over 30 days ahead, hence 6 where an overdue plan would have 2.
    EXPECT_EQ(StateOf("Equip_JYJH", yearly), 6) << "graded again after the move";

    const long inactive = AddPlan("Equip_WXJH", 0, 0, DueIn(-3));
    // The unit 周 is not one the date reckoning knows, so no next date can be derived.
    const long unknownUnit = AddPlan("Equip_WXJH", 0, 2, DueIn(-3), 1, QStringLiteral("周"));
    // An hours plan whose period cannot be reckoned is left as well, not graded.
    const long hoursUnknownUnit = AddPlan("Equip_WXJH", 1, 2, DueIn(-3), 1, QStringLiteral("周"));
    for (long plan : {inactive, unknownUnit, hoursUnknownUnit}) {
        // The due date is read before the call and compared after it, which shows that a plan left
        // alone keeps its date.
        const QString before = Text(QStringLiteral("Select DateN From Equip_WXJH Where ID=%1").arg(plan));
        id = plan;
        mdlRpt::UpdatJHAllByID(QStringLiteral("Equip_WXJH"), QStringLiteral("2027-01-31"), id);
        EXPECT_EQ(Text(QStringLiteral("Select DateN From Equip_WXJH Where ID=%1").arg(plan)), before) << plan;
    }
    EXPECT_EQ(StateOf("Equip_WXJH", inactive), 0);
    EXPECT_EQ(StateOf("Equip_WXJH", unknownUnit), 2);
    // Grading by hours gives 1 or 7, so the 2 stored at insertion shows that no grading took
    // place.
    EXPECT_EQ(StateOf("Equip_WXJH", hoursUnknownUnit), 2);
}

// The row the caller holds shows the state stored, and without one the row
// read is handed back with it.
TEST_P(EquipmentStates, GradingAPlanWritesItsStateIntoTheCallersRow) {
    const long plan = AddPlan("Equip_JYJH", 0, 1, DueIn(40));
    // The row is opened before the grading and still holds state 1, so the 6 read from it
    // afterwards was put there by the call.
    auto held = core::gDbAdo->OpenRsParams(QStringLiteral("Select * From Equip_JYJH Where ID=?"), {qlonglong(plan)});
    ASSERT_TRUE(held && !held->Eof());
    mdlRpt::UndateJHState(QStringLiteral("Equip_JYJH"), plan, held);
    EXPECT_EQ(held->Value(QStringLiteral("JHState")).toInt(), 6);
    EXPECT_EQ(StateOf("Equip_JYJH", plan), 6);

    Exec(QStringLiteral("Update Equip_JYJH Set DateN=? Where ID=?"), {DueIn(0), qlonglong(plan)});
    // Starts empty; after the call it is open on the plan's row, already showing the new state.
    platform::db::RecordsetPtr none;
    mdlRpt::UndateJHState(QStringLiteral("Equip_JYJH"), plan, none);
    ASSERT_TRUE(none && !none->Eof());
    // The due date was moved to today, which grades as 3.
    EXPECT_EQ(none->Value(QStringLiteral("JHState")).toInt(), 3);
    EXPECT_EQ(StateOf("Equip_JYJH", plan), 3);
}

TEST_P(EquipmentStates, RepairAndInspectionStatesMarkOnlyEquipmentInGoodOrder) {
    // A record under repair (在修) or inspection (在检) changes equipment in good order, but leaves
    // lent equipment (借出) as it is. A finished record or an empty state puts the equipment back to
    // 完好, and with the empty state that applies to lent equipment too.
    const struct {
        const char* before;
        const char* recordState;
        const char* after;
    } cases[] = {
        {"完好", "在修", "正在维修或检验"},           {"完好", "在检", "正在维修或检验"},   {"借出", "在修", "借出"},
        {"正在维修或检验", "在修", "正在维修或检验"}, {"正在维修或检验", "已结束", "完好"}, {"借出", "", "完好"},
    };
    for (const auto& c : cases) {
        // The starting state is written directly, so no case depends on the one before it.
        Exec(QStringLiteral("Update EquipMent Set UseState=? Where ID=1001"), {QString::fromUtf8(c.before)});
        mdlRpt::UpdateEquipMentState(QString::fromUtf8(c.recordState), 1001);
        EXPECT_EQ(Text(QStringLiteral("Select UseState From EquipMent Where ID=1001")), QString::fromUtf8(c.after))
            << c.before << " + " << c.recordState;
    }
}

TEST_P(EquipmentStates, AMaintenanceNumberMarksTheRunsOfItsDay) {
    Exec(QStringLiteral("Delete From Equip_YX Where ObjID=1002"));
    Exec(QStringLiteral("Delete From Equip_WX Where ObjID=1002"));
    // The second run starts half a minute before midnight, to catch an upper bound that stops
    // short of the end of the day.
    for (const QTime& start : {QTime(7, 0), QTime(23, 59, 30)})
        Exec(QStringLiteral("Insert Into Equip_YX (ObjID, DateL, BY1, BY2) Values (1002, ?, '', '')"),
             {QDateTime(QDate(2026, 6, 10), start)});
    // A run of the next day, which must stay unmarked by the calls for 10 June.
    Exec(QStringLiteral("Insert Into Equip_YX (ObjID, DateL, BY1, BY2) Values (1002, ?, '', '')"),
         {QDateTime(QDate(2026, 6, 11), QTime(7, 0))});
    // Counts over both days, so a result of 2 also shows that the run of 11 June was left out.
    const auto marked = [&](const char* column) {
        return Column(QStringLiteral("Select Count(*) From Equip_YX Where ObjID=1002 And %1='WX-9'")
                          .arg(QLatin1String(column)))
            .value(0)
            .toInt();
    };
    QString level = QStringLiteral("一保");
    // Only the day of the given moment matters: the run at 23:59:30 is marked although it starts
    // after 16:00.
    mdlRpt::UpdateEquipYXBY(0, 1002, QStringLiteral("WX-9"), level, QStringLiteral("2026-06-10 16:00:00"));
    EXPECT_EQ(marked("BY1"), 2) << "every run starting that day, the last minute included";
    level = QStringLiteral("二保");
    // 二保 goes into BY2, and the number is taken out of BY1 first, so a changed level does not
    // leave the runs marked twice.
    mdlRpt::UpdateEquipYXBY(0, 1002, QStringLiteral("WX-9"), level, QStringLiteral("2026-06-10"));
    EXPECT_EQ(marked("BY1"), 0);
    EXPECT_EQ(marked("BY2"), 2);
    level = QStringLiteral("小修");
    mdlRpt::UpdateEquipYXBY(0, 1002, QStringLiteral("WX-9"), level, QStringLiteral("2026-06-10"));
    EXPECT_EQ(marked("BY1") + marked("BY2"), 0) << "another level only clears the marks";

    // A running record looks the day's repair up; a day without one changes nothing.
    Exec(QStringLiteral("Insert Into Equip_WX (ObjID, BillCode, BYType, WXDate) Values (1002, 'WX-9', '一保', ?)"),
         {QDateTime(QDate(2026, 6, 11), QTime(23, 59, 40))});
    // With a first argument of 1 the level is a result: the call looks up the repair of that day
    // and hands its level back here.
    QString found;
    mdlRpt::UpdateEquipYXBY(1, 1002, QString(), found, QStringLiteral("2026-06-12"));
    EXPECT_EQ(found, QString());
    EXPECT_EQ(marked("BY1"), 0);
    // The repair at 23:59:40 is found from a run at 07:00, since the two are matched by day. Only
    // the run of 11 June gets the number, hence 1.
    mdlRpt::UpdateEquipYXBY(1, 1002, QString(), found, QStringLiteral("2026-06-11 07:00:00"));
    EXPECT_EQ(found, QStringLiteral("一保"));
    EXPECT_EQ(marked("BY1"), 1);
}

TEST_P(EquipmentStates, InspectionDatesAndDepreciationFollowTheirSources) {
    // Cleared first, so the values found later can only come from the plan.
    Exec(QStringLiteral("Update EquipMent Set JYDateL=Null, JYDateN=Null, JYPeriod='' Where ID=1002"));
    // ID 0 stands for no plan, and the inspection period then stays empty.
    long none = 0;
    mdlRpt::UpdateEquipMentJYDate(1002, none);
    EXPECT_EQ(Text(QStringLiteral("Select JYPeriod From EquipMent Where ID=1002")), QString());
    Exec(QStringLiteral("Insert Into Equip_JYJH (ObjID, JHType, JHState, DateL, DateN, Period, PeriodUnit) "
                        "Values (1002, 0, 1, ?, ?, 1, '年')"),
         {QDate(2026, 3, 2).startOfDay(), QDate(2027, 3, 2).startOfDay()});
    long plan = long(Number(QStringLiteral("Select Max(ID) From Equip_JYJH")));
    mdlRpt::UpdateEquipMentJYDate(1002, plan);
    EXPECT_EQ(DateOf(QStringLiteral("Select JYDateL From EquipMent Where ID=1002")), "2026-03-02");
    EXPECT_EQ(DateOf(QStringLiteral("Select JYDateN From EquipMent Where ID=1002")), "2027-03-02");
    // The period is stored as text, number and unit together: 1 and 年.
    EXPECT_EQ(Text(QStringLiteral("Select JYPeriod From EquipMent Where ID=1002")), QStringLiteral("1年"));
    // A plan without dates leaves the dates on record alone.
    Exec(QStringLiteral("Insert Into Equip_JYJH (ObjID, JHType, JHState, Period, PeriodUnit) Values (1002, 0, 1, 6, '月')"));
    long undated = long(Number(QStringLiteral("Select Max(ID) From Equip_JYJH")));
    // The plan's period of 6月 is not taken over either; without dates the whole update is left
    // out.
    mdlRpt::UpdateEquipMentJYDate(1002, undated);
    EXPECT_EQ(DateOf(QStringLiteral("Select JYDateL From EquipMent Where ID=1002")), "2026-03-02");
    EXPECT_EQ(DateOf(QStringLiteral("Select JYDateN From EquipMent Where ID=1002")), "2027-03-02");
    EXPECT_EQ(Text(QStringLiteral("Select JYPeriod From EquipMent Where ID=1002")), QStringLiteral("1年"));

    Exec(QStringLiteral("Delete From Equip_ZJDetail Where ObjID=1002"));
    // A false total of 99 shows that the sum is written anew and becomes 0 when there are no
    // detail rows.
    Exec(QStringLiteral("Update EquipMent Set SumZJVal=99 Where ID=1002"));
    long equip = 1002;
    mdlRpt::UpdateEquipSumZJF(equip);
    EXPECT_DOUBLE_EQ(Number(QStringLiteral("Select SumZJVal From EquipMent Where ID=1002")), 0);
    for (double value : {1200.5, 800.25})
        Exec(QStringLiteral("Insert Into Equip_ZJDetail (ObjID, CurMonthZJVal) Values (1002, ?)"), {value});
    mdlRpt::UpdateEquipSumZJF(equip);
    // 1200.5 + 800.25, summed from the detail rows.
    EXPECT_DOUBLE_EQ(Number(QStringLiteral("Select SumZJVal From EquipMent Where ID=1002")), 2000.75);

    // Saving a month's depreciation brings the total along.
    reports::InstallEquipmentUpdates();
    // A plain insert does not touch the total; it changes only once the after-save call below
    // reaches the installed updates.
    Exec(QStringLiteral("Insert Into Equip_ZJDetail (ObjID, CurMonthZJVal) Values (1002, 1000)"));
    const long row = long(Number(QStringLiteral("Select Max(ID) From Equip_ZJDetail")));
    mdlControl::UpdateAfterSave(*core::gDbAdo, nullptr, QStringLiteral("Equip_ZJDetail"), 0, row);
    // 2000.75 + 1000.
    EXPECT_DOUBLE_EQ(Number(QStringLiteral("Select SumZJVal From EquipMent Where ID=1002")), 3000.75);
    // The installed updates are global and would stay active for later tests. The checks above do
    // not end the test on failure, so this is still reached.
    rules::SetEquipmentSaveUpdates({});
}

TEST_P(EquipmentStates, ReminderNodesAreMarkedWhileTheirQueriesReturnRows) {
    mdlRpt::gDicRemind.clear();
    mdlRpt::gDicRemind.insert(QStringLiteral("999K"), QStringLiteral("*")); // outside the walk
    // The node IDs are fixed, so rows left by an interrupted run are removed before they are
    // inserted again.
    ASSERT_TRUE(core::gDbSys->ExecSql(QStringLiteral("Delete From AnlyList Where ID In (90001, 90002, 90003)")));
    // An ASSERT inside a lambda only leaves the lambda, so a failed insert is reported but the
    // test goes on.
    const auto addNode = [](long id, long parent, const QString& query) {
        ASSERT_TRUE(core::gDbSys->ExecSqlParams(
            QStringLiteral(
                "Insert Into AnlyList (ID, ParentID, Name, IsTip, SQLQuery) Values (?, ?, '测试提醒', 1, ?)"),
            {qlonglong(id), qlonglong(parent), query}))
            << core::gDbSys->ErrorText().toStdString();
    };
    // An aggregate always returns a row; a product keeps its meaning; an
    // empty result leaves its node unmarked.
    addNode(90001, 38, QStringLiteral("Select Count(*) From Equip_WXJH Where ID<0"));
    // Hangs below 90001 and not directly below 38, so its mark shows that the walk goes down into
    // child nodes.
    addNode(90002, 90001, QStringLiteral("Select ID, Period*2 As Twice From Equip_WXJH Where Period*2>0"));
    addNode(90003, 38, QStringLiteral("Select * From Equip_WXJH Where ID<0"));
    // Marked in advance: its query returns nothing, so the walk has to take the mark away, not
    // merely leave it unset.
    mdlRpt::gDicRemind.insert(QStringLiteral("90003K"), QStringLiteral("*"));

    long root = 0;
    // The walk starts from parent 38, under which two of the test's nodes hang.
    QString list = QStringLiteral("38");
    mdlRpt::UpdateRemindFlag(root, list);
    EXPECT_TRUE(mdlRpt::gDicRemind.contains(QStringLiteral("90001K")));
    EXPECT_TRUE(mdlRpt::gDicRemind.contains(QStringLiteral("90002K")));
    EXPECT_FALSE(mdlRpt::gDicRemind.contains(QStringLiteral("90003K")));
    // The walk changes only the marks of nodes it visits; it does not empty the whole dictionary.
    EXPECT_TRUE(mdlRpt::gDicRemind.contains(QStringLiteral("999K")));
    // Removes the test's nodes from the system database, and the line after it clears the global
    // marks, so neither outlasts the test.
    ASSERT_TRUE(core::gDbSys->ExecSql(QStringLiteral("Delete From AnlyList Where ID In (90001, 90002, 90003)")));
    mdlRpt::gDicRemind.clear();
}

REPORT_ENGINES(EquipmentStates);

} // namespace equipmentanalysestests
