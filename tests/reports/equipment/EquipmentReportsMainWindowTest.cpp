/*
 * Drives the report window from the main window's statistics command and reads the results back
 * from its grid and from the database. Each test opens the window, selects an analysis by its
 * number, fills the condition panel that analysis uses and runs Find. Two tests cover the stock
 * materials' balances and their subtotal and total rows. The third recomputes statistics months
 * through a menu command, so it first checks the stored month rows and then the listing. The
 * window is shared, so TearDown closes it after every test.
 */
#include "support/mainwindow/MainWindowOnEngines.h"

#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "reports/ReportState.h"
#include "reports/frmReport.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

// The equipment folder of the report window as the user runs it on the
// template account set: the stock materials' in/out analysis with its
// balances, and a statistics month recomputed and then listed by its
// year/month panel.
namespace equipmentanalysestests {

class EquipmentReports : public testsupport::MainWindowOnEngines {
protected:
    void TearDown() override {
        // A test that stopped before the window was opened has no report to close.
        if (frmReport* report = mdlRpt::SharedReport())
            report->close();
        testsupport::MainWindowSession::Settle();
    }
    // May hand back null, so callers assert on the result before using it.
    frmReport* OpenReports() {
        session->Pick(shell::Command::Statistics);
        return testsupport::MainWindowSession::OpenWindowOf<frmReport>(QStringLiteral("frmReport"));
    }
    // Each data row's cells of the given keys joined by blanks, numbers without trailing zeros; subtotal
    // and total rows left out.
    static std::string Lines(const frmReport& report, const QStringList& keys) {
        const platform::grid::GridControl& grid = report.grdPage();
        QStringList lines;
        // Starting at FixedRows keeps the heading rows out of the result.
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            bool totals = false;
            // Both marks, 小计： and 合计：, end in these two characters, so one search finds either, in
            // whichever column it stands. The colon is the full-width one.
            for (int col = 0; col < grid.Cols(); ++col)
                totals = totals || grid.TextMatrix(row, col).contains(QStringLiteral("计："));
            if (totals)
                continue;
            QStringList cells;
            for (const QString& key : keys) {
                const int col = grid.ColIndex(key);
                const QString text = grid.TextMatrix(row, col);
                // Only columns of data type 3 or 5 are rewritten as numbers, so "200.00" compares
                // as "200", while an empty cell stays empty instead of turning into 0.
                // QString::number keeps six significant digits, so longer figures would come out
                // rounded.
                const bool numeric = grid.ColDataType(col) == 3 || grid.ColDataType(col) == 5;
                cells << (numeric && !text.isEmpty() ? QString::number(text.toDouble()) : text);
            }
            lines << cells.join(QLatin1Char(' '));
        }
        return lines.join(QLatin1Char('|')).toStdString();
    }
};

TEST_P(EquipmentReports, StockMaterialsInAndOutWithTheirBalances) {
    ASSERT_TRUE(Started());
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    report->SelectAnalysis(6097);
    ASSERT_EQ(report->State().mlngAnlyID, 6097) << "the equipment folder holds the analysis";
    // The analysis decides which condition panel is in use; the number then indexes the date
    // boxes, so it must not be negative.
    const int panel = int(report->State().mlngSqlConType);
    ASSERT_GE(panel, 0);
    report->dtpStart(panel)->setDateTime(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    // The end carries the last second of 31 May, so the range takes in that whole day.
    report->dtpEnd(panel)->setDateTime(QDateTime(QDate(2026, 5, 31), QTime(23, 59, 59)));
    report->tbrTop_ButtonClick(QStringLiteral("Find"));
    // A message raised by Find is shown here in its own words, before the grid comparison fails
    // less clearly.
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
    // Balances run down line by line within a material. 200 helmets for 7000 are 35 each, so 60
    // issued leave 140 worth 4900; 500 of the rope for 6000 are 12 each, so 120 issued leave 380
    // worth 4560.
    EXPECT_EQ(Lines(*report, {"Name", "XHType", "ZCIOType", "Amount1", "Amount2", "Amount3", "SumP3"}),
              QStringLiteral("安全帽 标准型 入库 200 0 200 7000|安全帽 标准型 出库 0 60 140 4900|"
                             "钢丝绳 Φ16 入库 500 0 500 6000|钢丝绳 Φ16 出库 0 120 380 4560")
                  .toStdString())
        << "the line still awaiting approval is left out";
}

// The in/out list takes the subtotal and total boxes' ticks even while the
// analysis keeps them out of sight.
TEST_P(EquipmentReports, StockMaterialsTakeTheSubtotalAndTotalBoxesAsTicked) {
    ASSERT_TRUE(Started());
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    report->SelectAnalysis(6097);
    ASSERT_EQ(report->State().mlngAnlyID, 6097);
    const int panel = int(report->State().mlngSqlConType);
    ASSERT_GE(panel, 0);
    report->dtpStart(panel)->setDateTime(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    report->dtpEnd(panel)->setDateTime(QDateTime(QDate(2026, 5, 31), QTime(23, 59, 59)));
    // Counts rows, not cells: the break stops at a row's first match, so a mark repeated across
    // columns counts once.
    const auto sumRows = [report](const QString& mark) {
        const platform::grid::GridControl& grid = report->grdPage();
        int count = 0;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            for (int col = 0; col < grid.Cols(); ++col)
                if (grid.TextMatrix(row, col).contains(mark)) {
                    ++count;
                    break;
                }
        return count;
    };
    // Ticked comes first, so the second Find has to take away rows the first one showed.
    for (const bool ticked : {true, false}) {
        for (const char* name : {"chkShowXJ", "chkShowZJ"}) {
            report->Option(QString::fromLatin1(name))->setChecked(ticked);
            report->Option(QString::fromLatin1(name))->setVisible(false);
        }
        report->tbrTop_ButtonClick(QStringLiteral("Find"));
        EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
        // There is one grand total, but the number of subtotals depends on the groups, so for
        // those only their presence is checked.
        EXPECT_EQ(sumRows(QStringLiteral("合计：")), ticked ? 1 : 0) << "ticked " << ticked;
        EXPECT_EQ(sumRows(QStringLiteral("小计：")) > 0, ticked) << "ticked " << ticked;
    }
}

TEST_P(EquipmentReports, AStatisticsMonthIsRecomputedAndListedByItsMonth) {
    ASSERT_TRUE(Started());
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    report->SelectAnalysis(6065);
    ASSERT_EQ(report->State().mlngAnlyID, 6065);
    // The boxes below are addressed with the fixed index 1, which holds only while this analysis
    // uses that panel.
    ASSERT_EQ(report->State().mlngSqlConType, 1) << "the year and month panel";
    // The year box is typed freely: a year with a fraction or a trailing
    // word still opens that year's month, never one of year 0.
    const struct {
        // November is run twice, under two spellings of the year, so a rerun that added rows
        // instead of reusing them would show in the listing.
        const char* yearText;
        int month;
    } runs[] = {{"2026.4", 10}, {"2026年", 11}, {"2026", 11}};
    for (const auto& run : runs) {
        report->txtYear(1)->setText(QString::fromUtf8(run.yearText));
        // The month is looked up by the item's data, not by its position in the list.
        report->cmbPeriod(1)->setCurrentIndex(report->cmbPeriod(1)->findData(run.month));
        report->CmdBars_Execute(18); // 重新计算完好利用天数
    }
    const auto count = core::gDbAdo->OpenRs(QStringLiteral("Select Count(*) From EquipMent"));
    ASSERT_TRUE(count && !count->Eof());
    const int equipment = count->Value(0).toInt();
    // With no equipment at all, the row comparisons below would hold trivially.
    ASSERT_GT(equipment, 0);
    const auto october =
        core::gDbAdo->OpenRs(QStringLiteral("Select Count(*) From Equip_TJD Where TJYear=2026 And TJMonth=10"));
    ASSERT_TRUE(october && !october->Eof());
    EXPECT_EQ(october->Value(0).toInt(), equipment) << "October opened in 2026";
    const auto strays = core::gDbAdo->OpenRs(QStringLiteral("Select Count(*) From Equip_TJD Where TJYear<>2026"));
    ASSERT_TRUE(strays && !strays->Eof());
    EXPECT_EQ(strays->Value(0).toInt(), 0) << "no month rows of another year";

    // The panel still holds 2026 and November from the last run; October's rows exist too and must
    // not be listed.
    report->tbrTop_ButtonClick(QStringLiteral("Find"));
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
    // Builds the expected text by repeating "2026 11" once for each equipment.
    EXPECT_EQ(Lines(*report, {"TJYear", "TJMonth"}), QStringList(equipment, QStringLiteral("2026 11")).join('|').toStdString())
        << "only November's rows, one per equipment";
}

QV_ON_BOTH_ENGINES(Engines, EquipmentReports);

} // namespace equipmentanalysestests
