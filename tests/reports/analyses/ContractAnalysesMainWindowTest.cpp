// The after-sales reminders and the contract plan as the user runs them from
// the real main window's report window, on the template account set's
// service records, contracts, payment plans and receipts.
#include "ReportWindowTest.h"

#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Clock.h"
#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/MsgBoxStyle.h"
#include "reports/ReportState.h"
#include "reports/frmReport.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QDateTimeEdit>
#include <QMap>
#include <gtest/gtest.h>

namespace contractanalysesmainwindowtest {

// Reminders due within 30 days reach from here to 2027-01-13, and the contract plans start in this
// month.
const QDateTime kNow(QDate(2026, 12, 14), QTime(10, 0));

// Adds to the shared report window the reading of grid rows as sorted text and of single dates
// from the database.
class ContractAnalysesMainWindowTest : public analysestest::ReportWindowTest {
protected:
    // Hides the base version, which takes a path of folders; the analyses here sit directly under
    // one folder.
    static void Select(frmReport& report, long folder, long analysis) {
        ReportWindowTest::Select(report, {folder}, analysis);
    }
    // Each data row's cells of the given keys (dates as their day, numbers
    // plainly), sorted; the total row (labelled, or empty in its first cell) left out.
    static QStringList SortedLines(const frmReport& report, const QStringList& keys) {
        // The first key decides whether a row counts as data, so callers must begin with a field
        // that is filled in every row they expect.
        const platform::grid::GridControl& grid = report.grdPage();
        QStringList lines;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            QStringList cells;
            for (const QString& key : keys) {
                const int col = grid.ColIndex(key);
                const QString text = grid.TextMatrix(row, col);
                const int type = grid.ColDataType(col);
                // Types 3 and 5 are written without decimals, so 120000.00 reads as 120000, and
                // type 7 keeps the first ten characters, its day. An empty number stays empty and
                // is not turned into 0.
                cells << ((type == 3 || type == 5) && !text.isEmpty() ? QString::number(text.toDouble(), 'f', 0)
                          : type == 7                                 ? text.left(10)
                                                                      : text);
            }
            // The label is matched by its ending, so subtotals and grand totals are both left out.
            if (!cells.first().trimmed().isEmpty() && !cells.first().contains(QStringLiteral("计：")))
                lines << cells.join(QLatin1Char(' '));
        }
        // Expected lists must therefore be written in text order, not in the order of the report.
        lines.sort();
        return lines;
    }
    static QString Scalar(const QString& sql) {
        const auto rs = core::gDbAdo->OpenRs(sql);
        return rs && !rs->Eof() ? rs->Value(0).toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"))
                                : QStringLiteral("<none>");
    }
};

// Two analyses of the same folder read the same service records, each by its own schedule, so one
// record can be due on different days in each.
TEST_P(ContractAnalysesMainWindowTest, AfterSalesRemindersOfBothSchedules) {
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    Select(*report, 3703, 2073);
    Find(*report);
    // SH3701 has been due since September, and SH3703 is 18 days ahead of the fixed day, inside
    // the 30.
    EXPECT_EQ(SortedLines(*report, {"Code", "Customer", "DQDate"}),
              (QStringList{QStringLiteral("SH3701 华信建设有限公司 2026-09-10"),
                           QStringLiteral("SH3703 城南物业管理公司 2027-01-01")}))
        << "due within the node's 30 days, the overdue one included";
    // Read from the table after the run. The due date listed above, 2026-09-10, lies six months
    // after this day.
    EXPECT_EQ(Scalar(QStringLiteral("Select BYDate1 From Crm_SaleSvc Where Code='SH3701'")),
              QStringLiteral("2026-03-10"))
        << "a record never serviced counts from its installation";

    Select(*report, 3703, 2074);
    Find(*report);
    // SH3701 appears here with 2027-01-01 instead of the overdue September date, which shows that
    // the second schedule is counted on its own.
    EXPECT_EQ(SortedLines(*report, {"Code", "DQDate"}),
              (QStringList{QStringLiteral("SH3701 2027-01-01"), QStringLiteral("SH3702 2026-10-20")}));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// A period from December to March gives four month columns; YSFD1 to YSFD3 split the first month
// only.
TEST_P(ContractAnalysesMainWindowTest, ContractPlanByProjectAndVendorAcrossTheYearEnd) {
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    Select(*report, 1, 4144);
    // The date boxes are indexed by the panel number, so it is read from the selected analysis
    // before they are set.
    const int panel = int(report->State().mlngSqlConType);
    ASSERT_EQ(panel, 0);
    report->dtpStart(panel)->setDateTime(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    report->dtpEnd(panel)->setDateTime(QDateTime(QDate(2027, 3, 31), QTime(23, 59, 59)));
    Find(*report);
    // The ten-day parts add up to the first month: for 华信建设 in 滨江花园二期, 300000 + 700000 + 0 =
    // 1000000 in YSFM1. The last two columns are the receipts and the signings of December.
    EXPECT_EQ(SortedLines(*report, {"XMName", "Vender", "YSFM1", "YSFM2", "YSFM3", "YSFM4", "YSFD1", "YSFD2", "YSFD3",
                                    "CurSFKMoney", "CurQDMoney"}),
              (QStringList{QStringLiteral("办公楼装修一期 华信建设有限公司 120000 0 0 0 0 0 120000 0 0"),
                           QStringLiteral("滨江花园二期 东方电子科技公司 150000 0 250000 0 0 150000 0 100000 1200000"),
                           QStringLiteral("滨江花园二期 华信建设有限公司 1000000 1080000 0 1300000 300000 700000 0 "
                                          "1000000 480000")}))
        << "contracts without a project stay out; December's ten-day parts, receipts and signings";

    const platform::grid::GridControl& grid = report->grdPage();
    // The month in the second heading row is taken from the chosen period and moves on into 2027;
    // the carriage return divides the cell into two lines.
    EXPECT_EQ(grid.TextMatrix(1, grid.ColIndex(QStringLiteral("YSFM1"))), QStringLiteral("付款计划\r2026年12月"));
    EXPECT_EQ(grid.TextMatrix(1, grid.ColIndex(QStringLiteral("YSFM2"))), QStringLiteral("付款计划\r2027年1月"));
    // Four months were chosen, so the fourth column is shown and the fifth stays hidden.
    EXPECT_FALSE(grid.ColHidden(grid.ColIndex(QStringLiteral("YSFM4"))));
    EXPECT_TRUE(grid.ColHidden(grid.ColIndex(QStringLiteral("YSFM5"))));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// The same window is run twice: first without a project, which must be refused, and then with one,
// which must fill the grid and the head record.
TEST_P(ContractAnalysesMainWindowTest, PlanOfOneProjectNeedsTheProjectChosen) {
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    Select(*report, 1, 4141);
    report->dtpStart(0)->setDateTime(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    report->dtpEnd(0)->setDateTime(QDateTime(QDate(2027, 3, 31), QTime(23, 59, 59)));
    // Queued before Find, since the refusal is shown while Find is running.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Find(*report);
    EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("还未选定项目，请先选择项目!")});

    ControlItem* project = report->CtrlItems()->GetItem(QStringLiteral("XMName"));
    ASSERT_NE(project, nullptr) << "the plan of one project has its project condition";
    project->SetText(QStringLiteral("滨江花园二期"));
    Find(*report);
    // DFPrice divides the contract amount by the 12000 built: 3600000 / 12000 = 300, 1200000 /
    // 12000 = 100 and 480000 / 12000 = 40.
    EXPECT_EQ(SortedLines(*report, {"XMName", "GCLBCode", "Vender", "TotalPrice", "DFPrice", "KSPrice"}),
              (QStringList{QStringLiteral("滨江花园二期 01 华信建设有限公司 3600000 300 375"),
                           QStringLiteral("滨江花园二期 02 东方电子科技公司 1200000 100 125"),
                           QStringLiteral("滨江花园二期 03 华信建设有限公司 480000 40 50")}))
        << "the project's area prices: 12000 of 20000 built, 9000 of them counted";
    // The project's own record comes separately from the rows, for the head of the report.
    ASSERT_TRUE(report->State().mAdoRsHead);
    EXPECT_EQ(report->State().mAdoRsHead->Value(QStringLiteral("Name")).toString(), QStringLiteral("滨江花园二期"));
    // Still the single message of the refused run, so the second run asked nothing.
    EXPECT_EQ(session->Ui().Messages().size(), 1);
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// The sums shown are worked out for the month from days and a daily amount; the contract table
// itself must not change.
TEST_P(ContractAnalysesMainWindowTest, ContractAmountsOfAMonthForOneProject) {
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    Select(*report, 1, 4172);
    report->dtpStart(0)->setDateTime(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    report->dtpEnd(0)->setDateTime(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    ControlItem* project = report->CtrlItems()->GetItem(QStringLiteral("XMName"));
    ASSERT_NE(project, nullptr);
    project->SetText(QStringLiteral("滨江花园二期"));
    Find(*report);
    // Amount is the difference between the two dates, so 1 to 31 December is 30. HT2026701 earns
    // 10000 a day: 30 days give 300000 in CusVal1, and the 51 of CusVal2 give 510000. HT2026702
    // has 6000 a day, 26 * 6000 = 156000. HT2026703 starts one day after the month ends, hence -1
    // and -3000.
    EXPECT_EQ(SortedLines(*report, {"Code", "QJBeginDate", "QJEndDate", "Amount", "CusVal1", "CusVal2", "SumYSFMoney"}),
              (QStringList{QStringLiteral("HT2026701 2026-12-01 2026-12-31 30 300000 51 510000"),
                           QStringLiteral("HT2026702 2026-12-05 2026-12-31 26 156000 26 156000"),
                           QStringLiteral("HT2026703 2027-01-01 2026-12-31 -1 -3000 -1 -3000")}))
        << "a contract starting after the month counts negative days";
    // The report shows 510000 under the same field name, so this makes sure the calculated figure
    // was not written back to the contract.
    EXPECT_EQ(
        core::gDbAdo->OpenRs(QStringLiteral("Select SumYSFMoney From HTB Where Code='HT2026701'"))->Value(0).toDouble(),
        1000000)
        << "the received sum of the contract stays";
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// What the user types into the condition frame stays a value on both
// engines: a "#" in a project's name finds that project, and a text made to
// look like the end of a date cannot widen the query to every contract.
TEST_P(ContractAnalysesMainWindowTest, AHashTypedIntoAConditionIsPartOfTheValue) {
    const core::FixedClock clock(kNow);
    // Gives one contract a project name containing the sign; if the update failed, the first case
    // below would have nothing to find.
    ASSERT_TRUE(core::gDbAdo->ExecSql(QStringLiteral("Update HTB Set XMName='滨江#花园' Where Code='HT2026702'")));
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    Select(*report, 1, 4172);
    report->dtpStart(0)->setDateTime(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    report->dtpEnd(0)->setDateTime(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    ControlItem* project = report->CtrlItems()->GetItem(QStringLiteral("XMName"));
    ASSERT_NE(project, nullptr);
    // Both cases run in the same window one after the other, so the empty result of the second
    // also shows that the row found by the first is gone.
    const struct {
        QString typed;
        QStringList codes;
    } cases[] = {
        {QStringLiteral("滨江#花园"), {QStringLiteral("HT2026702")}},
        {QStringLiteral("#) or (1=1 or XMName=#"), {}},
    };
    for (const auto& c : cases) {
        project->SetText(c.typed);
        Find(*report);
        EXPECT_EQ(SortedLines(*report, {"Code"}), c.codes) << c.typed.toStdString();
    }
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// The cell of a key in every data row, by the row's text in another key
// (total rows, whose first cell is empty or a label, left out).
QMap<QString, double> ColumnByRow(const frmReport& report, const QString& rowKey, const QString& key) {
    // Rows sharing a key text are added together, so a contract with several receipts becomes one
    // entry with their sum.
    const platform::grid::GridControl& grid = report.grdPage();
    QMap<QString, double> values;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const QString name = grid.TextMatrix(row, grid.ColIndex(rowKey));
        // The filter looks at the row key, not the first column, so the key must be a field the
        // total row leaves empty or fills with its label.
        if (!name.trimmed().isEmpty() && !name.contains(QStringLiteral("计：")))
            values[name] += grid.TextMatrix(row, grid.ColIndex(key)).toDouble();
    }
    return values;
}

// The cell of a key in the total row.
double TotalOf(const frmReport& report, const QString& key) {
    // The label is searched for in every column, because which column carries it depends on the
    // layout. Without a total row the answer is -1, which no sum of positive amounts can equal.
    const platform::grid::GridControl& grid = report.grdPage();
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        for (int col = 0; col < grid.Cols(); ++col)
            if (grid.TextMatrix(row, col) == QStringLiteral("合计："))
                return grid.TextMatrix(row, grid.ColIndex(key)).toDouble();
    return -1;
}

// Each contract's column of HTB, or a sum of its receipts or instalments.
QMap<QString, double> ByContract(const QString& sql) {
    // Several rows of one contract are summed. In a left join a contract without receipts comes
    // with a NULL amount, which adds 0 but still creates its entry, so the keys match a report
    // with one row per contract.
    QMap<QString, double> values;
    const auto rs = core::gDbAdo->OpenRs(sql);
    // A query that failed gives an empty map, which then differs from any filled report column.
    for (; rs && !rs->Eof(); rs->MoveNext())
        values[rs->Value(0).toString()] += rs->Value(1).toDouble();
    return values;
}

// The amounts of a contract's rows (instalments or receipts) whose date lies
// in [from, to], by contract code.
QMap<QString, double> DatedByContract(const QString& sql, const QDate& from, const QDate& to) {
    QMap<QString, double> values;
    const auto rs = core::gDbAdo->OpenRs(sql);
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        // Creates the entry even when nothing falls in the range, so a contract without amounts in
        // that month is expected as 0 and not as missing.
        values[rs->Value(0).toString()] += 0;
        const QDate day = rs->Value(2).toDateTime().date();
        // Both ends belong to the range. A contract without instalments or receipts has no date
        // here, and an invalid date sorts before any valid one, so it adds nothing.
        if (day >= from && day <= to)
            values[rs->Value(0).toString()] += rs->Value(1).toDouble();
    }
    return values;
}

// The expected columns are worked out again from the contract, instalment and receipt tables and
// compared as whole maps, so a missing, extra or wrongly filled contract shows up.
TEST_P(ContractAnalysesMainWindowTest, ThePlanOfEachContractIsItsInstalmentsAndReceipts) {
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    Select(*report, 1, 4140);
    report->dtpStart(0)->setDateTime(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    report->dtpEnd(0)->setDateTime(QDateTime(QDate(2027, 3, 31), QTime(23, 59, 59)));
    Find(*report);

    // In this report NameX holds the contract code, which is why it can be matched with maps keyed
    // by Code.
    const QString key = QStringLiteral("NameX");
    const QMap<QString, double> amounts = ByContract(QStringLiteral("Select Code, TotalPrice From HTB"));
    // Fixes the number of contracts first; two empty maps would otherwise compare as equal.
    ASSERT_EQ(amounts.size(), 12);
    EXPECT_EQ(ColumnByRow(*report, key, QStringLiteral("TotalPrice")), amounts) << "one row per contract";
    EXPECT_EQ(ColumnByRow(*report, key, QStringLiteral("SumYSFMoney")),
              ByContract(QStringLiteral("Select H.Code, S.SSMoney From HTB H Left Join HT_SFB S On S.ObjID = H.ID")))
        << "received: the contract's receipts";
    const QString plan = QStringLiteral("Select H.Code, P.YSMoney, P.YSDate From HTB H Left Join HT_SFJH P On P.ObjID = H.ID");
    const QString receipts = QStringLiteral("Select H.Code, S.SSMoney, S.SSDate From HTB H Left Join HT_SFB S On S.ObjID = H.ID");
    const QDate start(2026, 12, 1);
    // Each month runs from its first day to the day before the next one starts: for k = 3 that is
    // 2027-02-01 to 2027-02-28.
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(ColumnByRow(*report, key, QStringLiteral("YSFM%1").arg(k)),
                  DatedByContract(plan, start.addMonths(k - 1), start.addMonths(k).addDays(-1)))
            << "month " << k << ": the instalments due in it";
    EXPECT_EQ(ColumnByRow(*report, key, QStringLiteral("SumYSFM")),
              DatedByContract(plan, start, QDate(2027, 3, 31)));
    // The second ten-day part covers the 11th to the 20th of the first month.
    EXPECT_EQ(ColumnByRow(*report, key, QStringLiteral("YSFD2")),
              DatedByContract(plan, QDate(2026, 12, 11), QDate(2026, 12, 20)));
    // Receipts count for the first month of the period only, although the period runs to March.
    EXPECT_EQ(ColumnByRow(*report, key, QStringLiteral("CurSFKMoney")),
              DatedByContract(receipts, start, QDate(2026, 12, 31)));

    // The open amount is 3500000 - 1000000 = 2500000, taken from the audited 3500000 and not from
    // the total of 3600000. The instalments add up to 1000000 + 1000000 + 0 + 1000000 = 3000000.
    EXPECT_EQ(SortedLines(*report, {"NameX", "TotalPrice", "AuthMoney", "SumYSFMoney", "SumWSFMoney", "YSFM1", "YSFM2",
                                    "YSFM3", "YSFM4", "SumYSFM", "CurSFKMoney", "SumGD2"})
                  .filter(QStringLiteral("HT2026701")),
              QStringList{QStringLiteral(
                  "HT2026701 3600000 3500000 1000000 2500000 1000000 1000000 0 1000000 3000000 1000000 0")})
        << "an audited contract's open amount is the audited amount less what was received";
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

TEST_P(ContractAnalysesMainWindowTest, ReceiptsNameTheirContractAndAddUpToItsReceivedAmount) {
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    Select(*report, 2, 222);
    const int panel = int(report->State().mlngSqlConType);
    report->dtpStart(panel)->setDateTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    report->dtpEnd(panel)->setDateTime(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    Find(*report);
    // The filter keeps receipts SF001 to SF005 and drops the SF37 ones, which are checked by
    // contract name further down.
    EXPECT_EQ(SortedLines(*report, {"BillCode", "Code", "Name", "SFKName", "SSMoney"}).filter(QStringLiteral("SF00")),
              (QStringList{QStringLiteral("SF001 HT2026001 办公楼装修工程合同 预付款 200000"),
                           QStringLiteral("SF002 HT2026002 数据机房设备供货合同 货款 630000"),
                           QStringLiteral("SF003 HT2026003 钢材年度采购合同 货款 340000"),
                           QStringLiteral("SF004 HT2026004 物业服务合同 上半年服务费 48000"),
                           QStringLiteral("SF005 HT2026006 软件维护服务合同 第一期维护费 50000")}))
        << "each receipt with the code and name of its contract";
    // Contracts that have received nothing have no row in a list of receipts, so they must be left
    // out of the expected map too.
    QMap<QString, double> received =
        ByContract(QStringLiteral("Select Code, SumYSFMoney From HTB Where SumYSFMoney <> 0"));
    EXPECT_EQ(ColumnByRow(*report, QStringLiteral("Code"), QStringLiteral("SSMoney")), received)
        << "a contract's receipts of the year add up to what it has received";
    // The total row is checked against the contract table, not against the rows of the grid, so a
    // receipt missing from both rows and total would still be noticed.
    double total = 0;
    for (const double value : received)
        total += value;
    EXPECT_EQ(TotalOf(*report, QStringLiteral("SSMoney")), total);

    ControlItem* name = report->CtrlItems()->GetItem(QStringLiteral("Name"));
    ASSERT_NE(name, nullptr) << "the contract name is a condition";
    // Part of the contract name is enough to find it. The two receipts of HT2026701, 300000 and
    // 700000, make up the 1000000 that contract has received.
    name->SetText(QStringLiteral("滨江"));
    Find(*report);
    EXPECT_EQ(SortedLines(*report, {"BillCode", "Code", "SSMoney"}),
              (QStringList{QStringLiteral("SF3701 HT2026701 300000"), QStringLiteral("SF3702 HT2026702 100000"),
                           QStringLiteral("SF3703 HT2026701 700000")}));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// Rows and total are both checked against the full contract table, without a date condition on the
// expected side.
TEST_P(ContractAnalysesMainWindowTest, TheRegisterListsEachContractWithItsAmount) {
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    Select(*report, 1, 101);
    const int panel = int(report->State().mlngSqlConType);
    // The period has to cover every contract in the table, since the comparison below expects all
    // of them; a contract added outside these two years would make it fail.
    report->dtpStart(panel)->setDateTime(QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    report->dtpEnd(panel)->setDateTime(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    Find(*report);
    const QMap<QString, double> amounts = ByContract(QStringLiteral("Select Code, TotalPrice From HTB"));
    EXPECT_EQ(ColumnByRow(*report, QStringLiteral("Code"), QStringLiteral("TotalPrice")), amounts);
    double total = 0;
    for (const double value : amounts)
        total += value;
    EXPECT_EQ(TotalOf(*report, QStringLiteral("TotalPrice")), total);
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

QV_ON_BOTH_ENGINES(Engines, ContractAnalysesMainWindowTest);

} // namespace contractanalysesmainwindowtest
