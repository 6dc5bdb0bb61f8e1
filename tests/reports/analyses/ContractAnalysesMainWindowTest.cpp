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
#include <gtest/gtest.h>

namespace contractanalysesmainwindowtest {

const QDateTime kNow(QDate(2026, 12, 14), QTime(10, 0));

class ContractAnalysesMainWindowTest : public analysestest::ReportWindowTest {
protected:
    static void Select(frmReport& report, long folder, long analysis) {
        ReportWindowTest::Select(report, {folder}, analysis);
    }
    // Each data row's cells of the given keys (dates as their day, numbers
    // plainly), sorted; the total row (labelled, or empty in its first cell) left out.
    static QStringList SortedLines(const frmReport& report, const QStringList& keys) {
        const platform::grid::GridControl& grid = report.grdPage();
        QStringList lines;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            QStringList cells;
            for (const QString& key : keys) {
                const int col = grid.ColIndex(key);
                const QString text = grid.TextMatrix(row, col);
                const int type = grid.ColDataType(col);
                cells << ((type == 3 || type == 5) && !text.isEmpty() ? QString::number(text.toDouble(), 'f', 0)
                          : type == 7                                 ? text.left(10)
                                                                      : text);
            }
            if (!cells.first().trimmed().isEmpty() && !cells.first().contains(QStringLiteral("计：")))
                lines << cells.join(QLatin1Char(' '));
        }
        lines.sort();
        return lines;
    }
    static QString Scalar(const QString& sql) {
        const auto rs = core::gDbAdo->OpenRs(sql);
        return rs && !rs->Eof() ? rs->Value(0).toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"))
                                : QStringLiteral("<none>");
    }
};

TEST_P(ContractAnalysesMainWindowTest, AfterSalesRemindersOfBothSchedules) {
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    Select(*report, 3703, 2073);
    Find(*report);
    EXPECT_EQ(SortedLines(*report, {"Code", "Customer", "DQDate"}),
              (QStringList{QStringLiteral("SH3701 华信建设有限公司 2026-09-10"),
                           QStringLiteral("SH3703 城南物业管理公司 2027-01-01")}))
        << "due within the node's 30 days, the overdue one included";
    EXPECT_EQ(Scalar(QStringLiteral("Select BYDate1 From Crm_SaleSvc Where Code='SH3701'")),
              QStringLiteral("2026-03-10"))
        << "a record never serviced counts from its installation";

    Select(*report, 3703, 2074);
    Find(*report);
    EXPECT_EQ(SortedLines(*report, {"Code", "DQDate"}),
              (QStringList{QStringLiteral("SH3701 2027-01-01"), QStringLiteral("SH3702 2026-10-20")}));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

TEST_P(ContractAnalysesMainWindowTest, ContractPlanByProjectAndVendorAcrossTheYearEnd) {
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    Select(*report, 1, 4144);
    const int panel = int(report->State().mlngSqlConType);
    ASSERT_EQ(panel, 0);
    report->dtpStart(panel)->setDateTime(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    report->dtpEnd(panel)->setDateTime(QDateTime(QDate(2027, 3, 31), QTime(23, 59, 59)));
    Find(*report);
    EXPECT_EQ(SortedLines(*report, {"XMName", "Vender", "YSFM1", "YSFM2", "YSFM3", "YSFM4", "YSFD1", "YSFD2", "YSFD3",
                                    "CurSFKMoney", "CurQDMoney"}),
              (QStringList{QStringLiteral("办公楼装修一期 华信建设有限公司 120000 0 0 0 0 0 120000 0 0"),
                           QStringLiteral("滨江花园二期 东方电子科技公司 150000 0 250000 0 0 150000 0 100000 1200000"),
                           QStringLiteral("滨江花园二期 华信建设有限公司 1000000 1080000 0 1300000 300000 700000 0 "
                                          "1000000 480000")}))
        << "contracts without a project stay out; December's ten-day parts, receipts and signings";

    const platform::grid::GridControl& grid = report->grdPage();
    EXPECT_EQ(grid.TextMatrix(1, grid.ColIndex(QStringLiteral("YSFM1"))), QStringLiteral("付款计划\r2026年12月"));
    EXPECT_EQ(grid.TextMatrix(1, grid.ColIndex(QStringLiteral("YSFM2"))), QStringLiteral("付款计划\r2027年1月"));
    EXPECT_FALSE(grid.ColHidden(grid.ColIndex(QStringLiteral("YSFM4"))));
    EXPECT_TRUE(grid.ColHidden(grid.ColIndex(QStringLiteral("YSFM5"))));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

TEST_P(ContractAnalysesMainWindowTest, PlanOfOneProjectNeedsTheProjectChosen) {
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    Select(*report, 1, 4141);
    report->dtpStart(0)->setDateTime(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    report->dtpEnd(0)->setDateTime(QDateTime(QDate(2027, 3, 31), QTime(23, 59, 59)));
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    Find(*report);
    EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("还未选定项目，请先选择项目!")});

    ControlItem* project = report->CtrlItems()->GetItem(QStringLiteral("XMName"));
    ASSERT_NE(project, nullptr) << "the plan of one project has its project condition";
    project->SetText(QStringLiteral("滨江花园二期"));
    Find(*report);
    EXPECT_EQ(SortedLines(*report, {"XMName", "GCLBCode", "Vender", "TotalPrice", "DFPrice", "KSPrice"}),
              (QStringList{QStringLiteral("滨江花园二期 01 华信建设有限公司 3600000 300 375"),
                           QStringLiteral("滨江花园二期 02 东方电子科技公司 1200000 100 125"),
                           QStringLiteral("滨江花园二期 03 华信建设有限公司 480000 40 50")}))
        << "the project's area prices: 12000 of 20000 built, 9000 of them counted";
    ASSERT_TRUE(report->State().mAdoRsHead);
    EXPECT_EQ(report->State().mAdoRsHead->Value(QStringLiteral("Name")).toString(), QStringLiteral("滨江花园二期"));
    EXPECT_EQ(session->Ui().Messages().size(), 1);
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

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
    EXPECT_EQ(SortedLines(*report, {"Code", "QJBeginDate", "QJEndDate", "Amount", "CusVal1", "CusVal2", "SumYSFMoney"}),
              (QStringList{QStringLiteral("HT2026701 2026-12-01 2026-12-31 30 300000 51 510000"),
                           QStringLiteral("HT2026702 2026-12-05 2026-12-31 26 156000 26 156000"),
                           QStringLiteral("HT2026703 2027-01-01 2026-12-31 -1 -3000 -1 -3000")}))
        << "a contract starting after the month counts negative days";
    EXPECT_EQ(
        core::gDbAdo->OpenRs(QStringLiteral("Select SumYSFMoney From HTB Where Code='HT2026701'"))->Value(0).toDouble(),
        1000000)
        << "the received sum of the contract stays";
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

QV_ON_BOTH_ENGINES(Engines, ContractAnalysesMainWindowTest);

} // namespace contractanalysesmainwindowtest
