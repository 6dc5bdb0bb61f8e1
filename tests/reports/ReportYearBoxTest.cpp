// The year box of the month, year and quarter panels as the user types into
// it: a stored analysis runs only on a year it holds; anything else (empty,
// letters, a year with its unit, 0) is refused with a message and nothing
// runs, instead of running for year 0.
#include "reports/ReportState.h"
#include "reports/frmReport.h"

#include "core/Clock.h"
#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "shell/frmMain.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace reportyearboxtests {

namespace {

// Runs the report window inside a main window backed by a database, on both engines. SetUp swaps
// the contract table for three known rows. Each round of a test then points analysis 101 at a
// panel, opens the window, fills in the period and year, fires one command and compares the
// recorded messages with what reached the grid or the log. Closing the window at the end of a
// round lets the next one start from a new selection. The fixed time falls in March 2026, the
// month and year of the newest contract.
const QDateTime kNow(QDate(2026, 3, 19), QTime(10, 30));

class ReportYearBoxTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        // If the base set-up did not start, there is nothing to seed, so the statements below are
        // skipped.
        if (!Started())
            return;
        // The tests compare whole lists of codes, so a leftover contract with a matching code and
        // date would break them.
        Exec(QStringLiteral("Delete From HTB"));
        // HT-01 and HT-02 share the first quarter of 2026 but not the month; HT-03 shares March
        // with HT-01 but not the year. A filter that drops the month or the year therefore shows
        // up as an extra code.
        const struct {
            int id;
            const char* code;
            QDate date;
        } contracts[] = {
            {801, "HT-01", QDate(2026, 3, 2)},
            {802, "HT-02", QDate(2026, 2, 18)},
            {803, "HT-03", QDate(2025, 3, 19)},
        };
        for (const auto& c : contracts)
            Exec(QStringLiteral("Insert Into HTB (ID, Code, Name, Vender, GCType, BillDate, TotalPrice, GroupID) "
                                "Values (?, ?, ?, '甲公司', '施工', ?, 100, 0)"),
                 {c.id, QString::fromUtf8(c.code), QString::fromUtf8(c.code), QDateTime(c.date, QTime(9, 0))});
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT skips its own close, so a window may still be open
        // here; after a normal run the pointer can be null.
        if (frmReport* report = mdlRpt::SharedReport())
            report->close();
        testsupport::MainWindowSession::Settle();
    }

    // ASSERT_TRUE returns only from this helper: a failed statement marks the test as failed, but
    // the caller carries on with its next line.
    static void Exec(const QString& sql, const QVariantList& params = {}) {
        ASSERT_TRUE(params.isEmpty() ? core::gDbAdo->ExecSql(sql) : core::gDbAdo->ExecSqlParams(sql, params))
            << sql.toStdString() << ": " << core::gDbAdo->ErrorText().toStdString();
    }

    // Collects the contract codes shown in the grid, skipping rows whose text lacks the HT-
    // prefix. Sorting makes the result independent of the grid's row order. A negative column
    // index stops the loop before its first pass and gives an empty list.
    static QStringList Codes(const frmReport& report) {
        const platform::grid::GridControl& grid = report.grdPage();
        const int col = grid.ColIndex(QStringLiteral("Code"));
        QStringList codes;
        for (int row = grid.FixedRows(); col >= 0 && row < grid.Rows(); ++row)
            if (const QString text = grid.TextMatrix(row, col); text.startsWith(QLatin1String("HT-")))
                codes << text;
        codes.sort();
        return codes;
    }
};

TEST_P(ReportYearBoxTest, AnAnalysisRunsOnlyOnAYearTheBoxHolds) {
    const core::FixedClock clock(kNow);
    const QString refused = QStringLiteral("年份必须是整数！");
    const struct {
        long panel;
        const char* dateCode;
        int period; // month (panel 1) or quarter (panel 6) chosen; 0 none
        const char* year;
        // Filled lists are in sorted order to match Codes. For example, panel 6 with quarter 1 of
        // 2026 expects HT-01 (2 March) and HT-02 (18 February), while panel 1 with month 3 and "
        // 2025 " expects HT-03, so blanks around a year are accepted.
        QStringList codes; // empty: refused
    } cases[] = {
        {1, "BillDate", 3, "2026", {"HT-01"}},
        {1, "BillDate", 3, " 2025 ", {"HT-03"}},
        {1, "BillDate", 3, "", {}},
        {1, "BillDate", 3, "abc", {}},
        {1, "BillDate", 3, "2026年", {}},
        {1, "BillDate", 3, "0", {}},
        {1, "BillDate", 0, "abc", {"HT-01", "HT-02", "HT-03"}}, // no month: the year is not read
        {5, "Year(BillDate)", 0, "2026", {"HT-01", "HT-02"}},
        {5, "Year(BillDate)", 0, "2026 Or 1=1", {}},
        {5, "Year(BillDate)", 0, "", {}},
        {6, "BillDate", 1, "2026", {"HT-01", "HT-02"}},
        {6, "BillDate", 1, "-2026", {}},
    };
    for (const auto& c : cases) {
        const std::string label = "panel " + std::to_string(c.panel) + " year '" + c.year + "'";
        // All cases reuse row 101, so it must be rewritten before the analysis is selected; the
        // check on mlngSqlConType below confirms that the new panel was picked up.
        ASSERT_TRUE(core::gDbSys->ExecSqlParams(
            QStringLiteral("Update AnlyList Set SqlConType=?, DateCode=? Where ID=101"),
            {qlonglong(c.panel), QString::fromLatin1(c.dateCode)}));
        session->Pick(shell::Command::Statistics);
        frmReport* report = testsupport::MainWindowSession::OpenWindowOf<frmReport>(QStringLiteral("frmReport"));
        ASSERT_NE(report, nullptr) << label;
        report->SelectAnalysis(101);
        ASSERT_EQ(report->State().mlngSqlConType, c.panel) << label;
        QComboBox* period = report->cmbPeriod(int(c.panel));
        // A panel may have no period box. Period 0 clears the selection through index -1 instead
        // of being looked up as item data.
        if (period)
            period->setCurrentIndex(c.period ? period->findData(c.period) : -1);
        report->txtYear(int(c.panel))->setText(QString::fromUtf8(c.year));
        // Clears messages left by opening and selecting, so that the list read below comes from
        // Find alone.
        session->Ui().Reset();
        report->tbrTop_ButtonClick(QStringLiteral("Find"));
        const QStringList messages = session->Ui().Messages();
        if (c.codes.isEmpty()) {
            // Comparing the whole list also fails if the refusal is shown twice or comes with
            // another message.
            EXPECT_EQ(messages, QStringList{refused}) << label;
        } else {
            EXPECT_TRUE(messages.isEmpty()) << label << ": " << messages.join('|').toStdString();
        }
        // Checked for refusals too: their expected list is empty, so no contract may appear in the
        // grid.
        EXPECT_EQ(Codes(*report), c.codes) << label;
        report->close();
        testsupport::MainWindowSession::Settle();
    }
}

// The two grid commands that recount a month's statistics write rows for
// the year the box holds; without one they ask and write nothing.
TEST_P(ReportYearBoxTest, TheStatisticsCommandsNeedAYear) {
    const core::FixedClock clock(kNow);
    ASSERT_TRUE(core::gDbSys->ExecSqlParams(QStringLiteral("Update AnlyList Set SqlConType=1, DateCode=? Where ID=101"),
                                            {QStringLiteral("BillDate")}));
    // Counts the log rows as a sign that a command wrote something; -1 means the count could not
    // be read.
    const auto logRows = [] {
        const auto rs = core::gDbAdo->OpenRs(QStringLiteral("Select Count(*) From Sys_Log"));
        return rs && !rs->Eof() ? rs->Value(0).toLongLong() : -1;
    };
    for (const char* year : {"", "abc", "0"}) {
        session->Pick(shell::Command::Statistics);
        frmReport* report = testsupport::MainWindowSession::OpenWindowOf<frmReport>(QStringLiteral("frmReport"));
        ASSERT_NE(report, nullptr);
        report->SelectAnalysis(101);
        QComboBox* period = report->cmbPeriod(1);
        ASSERT_NE(period, nullptr);
        // A valid month is chosen, so the year is the only input left to refuse.
        period->setCurrentIndex(period->findData(3));
        report->txtYear(1)->setText(QString::fromLatin1(year));
        // Counted after the window is open and the analysis selected, so rows logged by those
        // steps cannot be mistaken for the command's own.
        const long long before = logRows();
        session->Ui().Reset();
        report->CmdBars_Execute(Of(ReportCommand::ResetAbsentUserCounts));
        EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("年份必须是整数！")}) << year;
        EXPECT_EQ(logRows(), before) << year;
        report->close();
        testsupport::MainWindowSession::Settle();
    }
}

QV_ON_BOTH_ENGINES(Engines, ReportYearBoxTest);

} // namespace

} // namespace reportyearboxtests
