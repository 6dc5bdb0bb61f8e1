// The report window as the user runs it from the real main window, on the
// stand-alone and the network account set: 统计报表 opens the tree, a stored
// analysis is picked and run for 本月至今, filtered, paged and charted, a row
// opens its bill, and the reminders open at start when asked for.
#include "reports/AnalysisDispatch.h"
#include "reports/ReportSql.h"
#include "reports/ReportState.h"
#include "reports/frmReport.h"
#include "reports/analyses/StockAnalyses.h"

#include "admin/dlgInput.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/ModalShow.h"
#include "core/Clock.h"
#include "core/Connections.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "objlist/dlgCustomer.h"
#include "platform/chart/PieChart.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/sys/CodePage.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/UserPermissions.h"
#include "security/clsPerm.h"
#include "shell/frmMain.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "windows/CommandIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Drives the report window through its toolbar, menus, tree and grid, then checks what the user
// would see and what reaches the two databases, the settings and the error log. The fixture fills
// the contract table, and most cases open the window with OpenReports, pick an analysis, run it
// and read the grid back through ColumnTexts. Answers to message boxes and file dialogs are queued
// in the session before the action that raises them. Cases that depend on today fix the clock at
// this moment first, because presets and default ranges are worked out from it.
const QDateTime kNow(QDate(2026, 3, 19), QTime(10, 30)); // a Thursday

// Four contracts are the base data: three in March 2026 up to the fixed day and one on 27
// February, so a run for the current month must show exactly three. Vender and GCType repeat in
// part, which gives the filter and the type statistics something to tell apart.
class ReportWindowTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        // Without a started main window there is no account set to fill, so nothing is sent to it.
        if (!Started())
            return;
        Exec(QStringLiteral("Delete From HTB"));
        const struct {
            int id;
            const char* code;
            const char* vender;
            const char* type;
            QDate date;
        } contracts[] = {
            {801, "HT-01", "甲公司", "施工", QDate(2026, 3, 2)},
            {802, "HT-02", "乙公司", "施工", QDate(2026, 3, 18)},
            {803, "HT-03", "甲建设", "设计", QDate(2026, 3, 19)},
            {804, "HT-04", "丙公司", "施工", QDate(2026, 2, 27)},
        };
        for (const auto& c : contracts)
            Exec(QStringLiteral("Insert Into HTB (ID, Code, Name, Vender, GCType, BillDate, TotalPrice, GroupID) "
                                "Values (?, ?, ?, ?, ?, ?, 100, 0)"),
                 {c.id, QString::fromUtf8(c.code), QString::fromUtf8(c.code), QString::fromUtf8(c.vender),
                  QString::fromUtf8(c.type), QDateTime(c.date, QTime(9, 0))});
    }
    // The modal runner and the shared report window outlive a test object. Both are cleared here
    // so that the next case opens a new window and does not run the dialog script of this one.
    void TearDown() override {
        controls::ResetModalRunner();
        if (frmReport* report = mdlRpt::SharedReport())
            report->close();
        testsupport::MainWindowSession::Settle();
    }

    // Being an ASSERT in a helper, a failure ends only this function; the calling test carries on
    // with the failure recorded.
    static void Exec(const QString& sql, const QVariantList& params = {}) {
        ASSERT_TRUE(params.isEmpty() ? core::gDbAdo->ExecSql(sql) : core::gDbAdo->ExecSqlParams(sql, params))
            << sql.toStdString() << ": " << core::gDbAdo->ErrorText().toStdString();
    }

    // Goes through the main window's command as a user would. The result is null when no report
    // window came up, so callers check it before use.
    frmReport* OpenReports() {
        session->Pick(shell::Command::Statistics);
        return testsupport::MainWindowSession::OpenWindowOf<frmReport>(QStringLiteral("frmReport"));
    }

    // The texts of a column in the data rows (total and subtotal rows left out).
    static QStringList ColumnTexts(const frmReport& report, const char* key) {
        const platform::grid::GridControl& grid = report.grdPage();
        const int col = grid.ColIndex(QString::fromLatin1(key));
        QStringList texts;
        // A column the grid does not have leaves the list empty, just as a result without rows
        // does.
        for (int row = grid.FixedRows(); col >= 0 && row < grid.Rows(); ++row)
            if (const QString text = grid.TextMatrix(row, col);
                !text.isEmpty() && text != QStringLiteral("合计：") && text != QStringLiteral("小计："))
                texts << text;
        return texts;
    }
};

TEST_P(ReportWindowTest, AStoredAnalysisRunsForThisMonthFilteredPagedAndCharted) {
    // Set before the window opens, because the opening already works out dates from the clock.
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr) << testsupport::MainWindowSession::OpenWindowNames().join(u',').toStdString();
    EXPECT_EQ(report->windowTitle(), QStringLiteral("报表统计"));
    ASSERT_TRUE(report->treeGroup().Nodes().Exists(QStringLiteral("101K"))) << "the tree opens its folders";

    report->SelectAnalysis(101);
    EXPECT_EQ(report->State().mlngAnlyID, 101);
    EXPECT_TRUE(report->frameSql(0)->isVisibleTo(report));
    EXPECT_EQ(report->cmbFile()->count(), 2) << "the analysis' default report files";
    // The preset fills the pickers and also runs the analysis, so no separate Find is needed.
    // HT-04 of 27 February falls out of the range.
    report->tbrTop_ButtonMenuClick(QStringLiteral("MonthCur"));
    EXPECT_EQ(report->dtpStart(0)->dateTime(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_EQ(report->dtpEnd(0)->dateTime(), QDateTime(QDate(2026, 3, 19), QTime(23, 59, 59)));
    EXPECT_EQ(ColumnTexts(*report, "Code"),
              (QStringList{QStringLiteral("HT-01"), QStringLiteral("HT-02"), QStringLiteral("HT-03")}));

    // A condition typed into the condition panel narrows the next run.
    ControlItem* vender = report->CtrlItems()->GetItem(QStringLiteral("Vender"));
    ASSERT_NE(vender, nullptr);
    // The text matches as a part of the name: 甲公司 and 甲建设 both contain it, 乙公司 does not.
    vender->SetText(QStringLiteral("甲"));
    report->tbrTop_ButtonClick(QStringLiteral("Find"));
    EXPECT_EQ(ColumnTexts(*report, "Code"), (QStringList{QStringLiteral("HT-01"), QStringLiteral("HT-03")}));
    // The leading quote would end the literal if it were not escaped, and # delimits dates in some
    // statements. No name contains this text, so an empty grid is the right answer.
    vender->SetText(QStringLiteral("'甲#"));
    report->tbrTop_ButtonClick(QStringLiteral("Find"));
    EXPECT_TRUE(ColumnTexts(*report, "Code").isEmpty()) << "typed quotes and # are text";

    // The chart of the type statistics.
    report->SelectAnalysis(102);
    report->tbrTop_ButtonMenuClick(QStringLiteral("MonthCur"));
    EXPECT_TRUE(report->tabRpt()->tabBar()->isVisibleTo(report));
    const auto& rows = report->msChartRpt().Rows();
    // One row for each contract type within March: 施工 with HT-01 and HT-02, 设计 with HT-03. It has
    // to hold before the rows are read.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(report->msChartRpt().ColumnLabel(), QStringLiteral("合同类型统计"));
    QStringList labels;
    for (const auto& row : rows)
        labels << row.label;
    labels.sort();
    // Rows are numbered in the result's order: "i. Name[SumCount]".
    EXPECT_TRUE(labels == (QStringList{QStringLiteral("1. 施工[2]"), QStringLiteral("2. 设计[1]")}) ||
                labels == (QStringList{QStringLiteral("1. 设计[1]"), QStringLiteral("2. 施工[2]")}))
        << labels.join(u',').toStdString();
    // The shares are 1 of 3 and 2 of 3 contracts. They are sorted before comparing because the
    // order of the types is not fixed.
    QStringList shares = report->msChartRpt().DataLabels();
    shares.sort();
    EXPECT_EQ(shares, (QStringList{QStringLiteral("33.33%"), QStringLiteral("66.67%")}));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// 25 bill lines at 10 a page give pages of 10, 10 and 5. Later steps add a second bill of 3 lines,
// so the counts further down build on 28 lines.
TEST_P(ReportWindowTest, APagedAnalysisTurnsPagesAndARowOpensItsBill) {
    const core::FixedClock clock(kNow);
    Exec(QStringLiteral("Delete From JXC_Order"));
    Exec(QStringLiteral("Delete From JXC_OrderCJB"));
    Exec(QStringLiteral("Insert Into JXC_Order (Code, OrderType, BillDate, Customer, CustomerCode) "
                        "Values ('XS-0001', 2, ?, '甲公司', 'C01')"),
         {QDateTime(QDate(2026, 3, 5), QTime(9, 0))});
    // The numbers are padded to three digits, P001 to P025, so that sorting by text keeps the
    // order of the lines.
    for (int line = 1; line <= 25; ++line)
        Exec(QStringLiteral("Insert Into JXC_OrderCJB (BillCode, OrderNo, CLCode, CLName, Amount, Price, SumP) "
                            "Values ('XS-0001', ?, ?, '中性笔', 2, 1.5, 3)"),
             {line, QStringLiteral("P%1").arg(line, 3, 10, QLatin1Char('0'))});
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);

    report->SelectAnalysis(5313);
    EXPECT_EQ(report->State().mlngPaging, 1);
    // The box is read by the next run, so it is filled before the preset starts one.
    report->txtPageSize()->setText(QStringLiteral("10"));
    report->tbrTop_ButtonMenuClick(QStringLiteral("MonthCur"));
    EXPECT_TRUE(report->PageBar()->isVisibleTo(report));
    EXPECT_EQ(report->lblPageInfo()->text(), QStringLiteral("当前页[1]共[3]页：共[25]条记录"));
    EXPECT_EQ(ColumnTexts(*report, "CLCode").size(), 10);
    report->tbrPage_ButtonClick(QStringLiteral("Last"));
    EXPECT_EQ(ColumnTexts(*report, "CLCode").size(), 5);
    // The answer is queued first, because the message appears while the click is still being
    // handled.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    report->tbrPage_ButtonClick(QStringLiteral("Next"));
    EXPECT_EQ(session->Ui().Messages().last(), QStringLiteral("已经是最末页了"));
    // A refused step leaves the current page where it was.
    EXPECT_EQ(report->State().mlngCurPage, 3);

    // With subtotals a later page numbers its rows on from the earlier pages,
    // the subtotal rows among them: a second bill starts a group on page 3.
    Exec(QStringLiteral("Insert Into JXC_Order (Code, OrderType, BillDate, Customer, CustomerCode) "
                        "Values ('XS-0002', 2, ?, '甲公司', 'C01')"),
         {QDateTime(QDate(2026, 3, 6), QTime(9, 0))});
    for (int line = 1; line <= 3; ++line)
        Exec(QStringLiteral("Insert Into JXC_OrderCJB (BillCode, OrderNo, CLCode, CLName, Amount, Price, SumP) "
                            "Values ('XS-0002', ?, ?, '铅笔', 1, 1, 1)"),
             {line, QStringLiteral("Q%1").arg(line, 3, 10, QLatin1Char('0'))});
    QCheckBox* subtotals = report->Option(QStringLiteral("chkShowXJ"));
    ASSERT_TRUE(subtotals->isVisibleTo(report));
    // The box is clicked only when it is off, so it ends up ticked whatever state the window
    // started with. A click, unlike setChecked, also emits the clicked signal.
    if (!subtotals->isChecked())
        subtotals->click();
    report->tbrTop_ButtonClick(QStringLiteral("Find"));
    report->tbrPage_ButtonClick(QStringLiteral("Last"));
    {
        const platform::grid::GridControl& grid = report->grdPage();
        QList<int> numbers;
        // Rows with an empty first column carry no number and are passed over.
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            if (const QString text = grid.TextMatrix(row, 0); !text.isEmpty())
                numbers << text.toInt();
        ASSERT_FALSE(numbers.isEmpty());
        // Two full pages of 10 lines come before, and no bill ended on them, so the count goes on
        // at 21.
        EXPECT_EQ(numbers.first(), 21);
        EXPECT_EQ(numbers.size(), 9) << "five lines, the first bill's subtotal and three lines";
        for (int i = 1; i < numbers.size(); ++i)
            EXPECT_EQ(numbers[i], numbers[i - 1] + 1) << "row numbers run on through the subtotals";
    }
    // Switched off again so that the following runs are without subtotals.
    subtotals->click();

    // A page size of 0 still pages, one row a page.
    report->txtPageSize()->setText(QStringLiteral("0"));
    report->tbrTop_ButtonClick(QStringLiteral("Find"));
    // The size 0 is raised to 1, so 28 lines make 28 pages.
    EXPECT_EQ(report->State().mlngPageCount, 28);
    // A page size that is not a number is refused; the last one stays.
    report->txtPageSize()->setText(QStringLiteral("12abc"));
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    report->tbrTop_ButtonClick(QStringLiteral("Find"));
    EXPECT_EQ(session->Ui().Messages().back(), QString::fromUtf8("每页记录数必须是数字！"));
    // The box is compared with the state, not with a fixed number, since the refused text must be
    // replaced by the size that is in force.
    EXPECT_EQ(report->txtPageSize()->text().toLong(), report->State().mlngPageSize) << "the page size run last";
    EXPECT_EQ(report->State().mlngPageCount, 28);

    // A row names its bill: the editor opens it to view.
    report->SelectAnalysis(202);
    report->tbrTop_ButtonMenuClick(QStringLiteral("MonthCur"));
    platform::grid::GridControl& grid = report->grdPage();
    // Guards the selection below: without a data row there would be no bill to open.
    ASSERT_GT(grid.Rows(), grid.FixedRows());
    grid.Select(grid.FixedRows(), 1);
    report->grdPage_DblClick();
    // Pending events are worked off first, so that the bill's window can be found by its name.
    testsupport::MainWindowSession::Settle();
    EXPECT_NE(testsupport::MainWindowSession::OpenWindow(QStringLiteral("dlgOrder")), nullptr)
        << testsupport::MainWindowSession::OpenWindowNames().join(u',').toStdString();
}

// 重新计算已经执行量 on the sales-order execution: every bill of the result
// gets its executed quantities again from the deliveries that name it (none
// here, so 0) and its finished flag from them.
TEST_P(ReportWindowTest, RecountingTheExecutedQuantitiesRewritesEveryBillOfTheResult) {
    // The bill starts as finished, with FlagF 1 and 5 of 5 executed, so the zeros checked at the
    // end can only come from the recount.
    Exec(QStringLiteral("Insert Into JXC_Order (Code, OrderType, BillDate, Customer, CustomerCode, FlagF) "
                        "Values ('SO-9', 2, ?, '甲公司', 'C01', 1)"),
         {QDateTime(QDate(2026, 3, 6), QTime(9, 0))});
    Exec(QStringLiteral("Insert Into JXC_OrderCJB (BillCode, OrderNo, CLCode, CLName, Amount, AmountExec, Price, SumP) "
                        "Values ('SO-9', 1, 'Q001', '铅笔', 5, 5, 1, 5)"));
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    report->SelectAnalysis(202);
    report->ReClacAmountExec(nullptr); // no result: nothing
    // The bill number is selected under the name BillCode, the name it has in the order lines,
    // although the order table calls it Code.
    const auto rows = core::gDbAdo->OpenRs(QStringLiteral("Select Code As BillCode From JXC_Order Where Code='SO-9'"));
    ASSERT_TRUE(rows && !rows->Eof());
    report->ReClacAmountExec(rows.get());
    const auto line = core::gDbAdo->OpenRs(QStringLiteral("Select AmountExec From JXC_OrderCJB Where BillCode='SO-9'"));
    ASSERT_TRUE(line && !line->Eof());
    // No delivery names SO-9, so the stored 5 must be replaced by 0 and not left as it was.
    EXPECT_EQ(line->Value(0).toDouble(), 0.0);
    const auto head = core::gDbAdo->OpenRs(QStringLiteral("Select FlagF From JXC_Order Where Code='SO-9'"));
    ASSERT_TRUE(head && !head->Eof());
    EXPECT_EQ(head->Value(0).toInt(), 0) << "five still to deliver";
}

// The grid menu's style commands write the analysis's grid layout into a
// style file and read it back (12, 11); the tree menu's do it for every grid
// type (13, 14).
TEST_P(ReportWindowTest, GridStylesAreExportedAndImportedByTheTwoMenus) {
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    report->SelectAnalysis(202);
    // The statements below name grid type 1452 directly, so the analysis has to be on that type
    // for the export to cover the same rows.
    ASSERT_EQ(report->State().mlngGridType, 1452);
    // Reads the caption afresh from the configuration database each time, so it shows what was
    // stored and not what the grid displays. A missing row gives an empty string.
    const auto caption = [] {
        const auto rs = core::gDbSys->OpenRs(
            QStringLiteral("Select Caption From GridDisp Where GridType=1452 And [Key]='BillCode'"));
        return rs && !rs->Eof() ? rs->Value(0).toString() : QString();
    };
    const QString stored = caption();
    // With an empty caption the comparisons after the imports could succeed without any row being
    // there.
    ASSERT_FALSE(stored.isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString one = dir.filePath(QStringLiteral("one.grd"));
    const QString all = dir.filePath(QStringLiteral("all.grd"));

    // The file name and the answer to the closing message are both queued before the command,
    // which asks for them while it runs.
    session->Ui().AnswerSaveFile(one);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    report->CmdBars_Execute(Of(ReportCommand::ExportGridStyle));
    EXPECT_EQ(session->Ui().Messages().back(), QStringLiteral("成功导出！"));
    // The caption is changed behind the window's back, so only the import can bring the old one
    // back.
    ASSERT_TRUE(core::gDbSys->ExecSql(
        QStringLiteral("Update GridDisp Set Caption='改过' Where GridType=1452 And [Key]='BillCode'")));
    session->Ui().AnswerOpenFile(one);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    report->CmdBars_Execute(Of(ReportCommand::ImportGridStyle));
    EXPECT_EQ(session->Ui().Messages().back(), QStringLiteral("成功导入"));
    EXPECT_EQ(caption(), stored);

    session->Ui().AnswerSaveFile(all);
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    report->CmdBars_Execute(Of(ReportCommand::ExportAllGridStyles));
    EXPECT_EQ(session->Ui().Messages().back(), QStringLiteral("成功导出！"));
    // Changed once more, because the first import has already restored the caption and would hide
    // a failure of the second.
    ASSERT_TRUE(core::gDbSys->ExecSql(
        QStringLiteral("Update GridDisp Set Caption='改过' Where GridType=1452 And [Key]='BillCode'")));
    // Unlike the import for a single analysis, this one has no message answer queued.
    session->Ui().AnswerOpenFile(all);
    report->CmdBars_Execute(Of(ReportCommand::ImportAllGridStyles));
    EXPECT_EQ(caption(), stored);
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// The width the user gives the tree pane is kept in the configuration
// database's pane table and comes back at the next opening.
TEST_P(ReportWindowTest, TheTreePaneKeepsItsWidthInThePaneTable) {
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    QSplitter* panes = report->State().elcMain;
    ASSERT_NE(panes, nullptr);
    const int total = panes->sizes().value(0) + panes->sizes().value(1);
    // Seven pixels off the middle, so that an even split cannot pass for the remembered width.
    // With a total of 1000 the panes are asked for 507 and 493.
    panes->setSizes({total / 2 + 7, total - (total / 2 + 7)});
    // Read back instead of reusing the requested number, because a splitter may adjust sizes to
    // the limits of its panes.
    const int width = panes->sizes().constFirst();
    report->close();
    // The stored row is read only after the closing has been worked off.
    testsupport::MainWindowSession::Settle();
    const auto rs = core::gDbSys->OpenRs(QStringLiteral("Select State, Width From RegPostion Where Name='frmReportelcMain'"));
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(rs->Value(0).toInt(), 1);
    // The table holds twips, 15 to a pixel: 507 pixels are stored as 7605.
    EXPECT_EQ(rs->Value(1).toInt(), width * 15) << "twips";

    report = OpenReports();
    ASSERT_NE(report, nullptr);
    // This is a newly opened window, so the width must have been read back from the table.
    EXPECT_EQ(report->State().elcMain->sizes().constFirst(), width);
}

// The stock statistics run with the window's options: the batch box that
// the analysis hides keeps its tick, yet the run is not by batch; a box the
// user ticks counts.
TEST_P(ReportWindowTest, TheStockStatisticsTakeTheWindowsOptionsNotAHiddenBoxesTick) {
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    // The registration of analysis 73 is shared by the whole program. Restoring it in a destructor
    // also covers the case that an ASSERT leaves the test early; otherwise later cases would run
    // the handler of this test.
    struct Restore {
        ~Restore() { mdlRpt::RegisterStockFinanceAnalyses(); }
    } restore;
    std::vector<QVariantMap> runs;
    // The handler calculates nothing and keeps a copy of the options of each run, so the test sees
    // exactly what the window hands to an analysis.
    reports::RegisterAnalysis(73, [&](reports::AnalysisArgs& a) { runs.push_back(a.options); }, reports::DateRange::Read);
    report->SelectAnalysis(73);
    ASSERT_EQ(report->State().mlngGridType, 73);
    QCheckBox* batch = report->Option(QStringLiteral("chkShowPiHao"));
    ASSERT_FALSE(batch->isVisibleTo(report));
    // Set by program, because a user cannot click a hidden box. The tick itself is allowed to
    // stay; only its effect on the run is tested.
    batch->setChecked(true);
    QCheckBox* colours = report->Option(QStringLiteral("chkShowSizeColor"));
    ASSERT_TRUE(colours->isVisibleTo(report));
    // Brings the visible box to a known unticked state, so the first run has it at 0 and the
    // second, after one click, at 1.
    if (colours->isChecked())
        colours->click();
    report->tbrTop_ButtonClick(QStringLiteral("Find"));
    colours->click();
    report->tbrTop_ButtonClick(QStringLiteral("Find"));
    // Each Find must have reached the handler once; the entries are read by index below.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].value(QStringLiteral("chkShowPiHao")).toInt(), 0);
    EXPECT_EQ(runs[0].value(QStringLiteral("chkShowSizeColor")).toInt(), 0);
    EXPECT_EQ(runs[1].value(QStringLiteral("chkShowPiHao")).toInt(), 0);
    EXPECT_EQ(runs[1].value(QStringLiteral("chkShowSizeColor")).toInt(), 1);

    // A run that fails is logged with its number and told; the statement
    // line belongs to runs that loaded nothing, not to this one.
    reports::RegisterAnalysis(73, [](reports::AnalysisArgs&) {
        throw platform::AppError(platform::errnum::InvalidArgument, QStringLiteral("统计失败"));
    }, reports::DateRange::Read);
    QFile log(session->Folder().Path() + QStringLiteral("/Log/ErrorOper.log"));
    // Reads the whole log on each call and counts a text in it. A log that cannot be opened counts
    // as 0, and closing it lets the next call open it again.
    const auto logged = [&log](const QString& what) {
        if (!log.open(QIODevice::ReadOnly))
            return qsizetype(0);
        const qsizetype count = platform::sys::DecodeText(log.readAll()).count(what);
        log.close();
        return count;
    };
    // The log may already hold entries of earlier runs, so only the difference counts: one more
    // failure and no more statements.
    const qsizetype statements = logged(QStringLiteral("SQL="));
    const qsizetype failures = logged(QStringLiteral("lAnlyType=73"));
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    report->tbrTop_ButtonClick(QStringLiteral("Find"));
    EXPECT_EQ(session->Ui().Messages().back(), QStringLiteral("统计失败"));
    EXPECT_EQ(logged(QStringLiteral("lAnlyType=73")), failures + 1);
    EXPECT_EQ(logged(QStringLiteral("SQL=")), statements);
}

TEST_P(ReportWindowTest, RemindersOpenAtStartWhenAskedFor) {
    // The settings must be stored before the tick, which is what reads them and opens the window.
    mdlReg::SaveRegSetting(QStringLiteral("ShowRemind4"), 1);
    mdlReg::SaveRegSetting(QStringLiteral("TipAnlyType"), 3801);
    core::gShowRemind = 1;
    // The reminders open from the main window's timer, so the test calls the tick itself instead
    // of waiting a minute.
    session->Window().UpdateTick(); // the first minute of the account set
    frmReport* report = testsupport::MainWindowSession::OpenWindowOf<frmReport>(QStringLiteral("frmReport"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->windowTitle(), QStringLiteral("提醒显示"));
    EXPECT_TRUE(report->Option(QStringLiteral("chkShowRemind"))->isVisibleTo(report));
    EXPECT_TRUE(report->Option(QStringLiteral("chkShowRemind"))->isChecked());
    EXPECT_TRUE(report->treeGroup().Nodes().Exists(QStringLiteral("38K")));
    // The tree holds the reminder folder 38 and its entry 3801, but not the ordinary folder 1.
    EXPECT_FALSE(report->treeGroup().Nodes().Exists(QStringLiteral("1K"))) << "only reminder rows";
    EXPECT_TRUE(report->treeGroup().Nodes().Exists(QStringLiteral("3801K")));
    EXPECT_EQ(report->State().mlngAnlyID, 3801) << "the reminder last viewed runs at once";
    EXPECT_NE(report->State().mAdoRs, nullptr);

    // Unticked at closing, the next start shows nothing.
    report->Option(QStringLiteral("chkShowRemind"))->setChecked(false);
    report->close();
    testsupport::MainWindowSession::Settle();
    mdlRpt::ShowRemind();
    EXPECT_EQ(mdlRpt::SharedReport(), nullptr);
}

// An analysis reading a date range runs from every panel with date pickers
// (a month panel and one whose start picker is hidden too: the analysis gets
// the pickers' values, not what they show); a row naming a panel without
// pickers is stopped by the window with a message before the analysis runs.
TEST_P(ReportWindowTest, AnAnalysisReadingDatesRunsFromPickersAndIsStoppedWithoutThem) {
    const core::FixedClock clock(kNow);
    const QString stopped = QStringLiteral("该报表需要起始日期和终止日期，但没有可选的日期，无法查询！");
    // All four contracts are expected, HT-04 of 27 February too: no preset is chosen, and the
    // default range starts on 17 February.
    const QStringList allContracts{QStringLiteral("HT-01"), QStringLiteral("HT-02"), QStringLiteral("HT-03"),
                                   QStringLiteral("HT-04")};
    // Panels 0, 2, 3 and 4 have date pickers; 1, 5 and 6 do not, and -1 stands for no panel at
    // all.
    const struct {
        long panel;
        bool runs;
    } cases[] = {{0, true}, {2, true}, {3, true}, {4, true}, {1, false}, {5, false}, {6, false}, {-1, false}};
    for (const auto& c : cases) {
        // The row is changed before the window opens and selects the analysis, so the panel is
        // already the new one when it is read.
        ASSERT_TRUE(core::gDbSys->ExecSqlParams(QStringLiteral("Update AnlyList Set SqlConType=? Where ID=4172"),
                                                {qlonglong(c.panel)}));
        frmReport* report = OpenReports();
        ASSERT_NE(report, nullptr);
        // Drops the messages of the earlier rounds, so that the list below belongs to this panel
        // alone.
        session->Ui().Reset();
        report->SelectAnalysis(4172);
        ASSERT_EQ(report->State().mlngSqlConType, c.panel);
        report->tbrTop_ButtonClick(QStringLiteral("Find"));
        const QStringList messages = session->Ui().Messages();
        if (c.runs) {
            EXPECT_TRUE(messages.isEmpty()) << "panel " << c.panel << ": " << messages.join('|').toStdString();
            QStringList codes = ColumnTexts(*report, "Code");
            // The order of the rows is not part of this test.
            codes.sort();
            EXPECT_EQ(codes, allContracts) << "panel " << c.panel;
        } else {
            // Exactly one message is expected, and the grid must stay empty because the analysis
            // never ran.
            EXPECT_EQ(messages, QStringList{stopped}) << "panel " << c.panel;
            EXPECT_TRUE(ColumnTexts(*report, "Code").isEmpty()) << "panel " << c.panel;
        }
        // Each round needs a newly opened window, so this one is closed and the closing worked off
        // first.
        report->close();
        testsupport::MainWindowSession::Settle();
    }
}

// The shipped analyses that read a date range all name a panel with date
// pickers (0, 2, 3 or 4), so none of them is stopped for want of dates.
TEST_P(ReportWindowTest, EveryShippedAnalysisReadingDatesNamesAPanelWithPickers) {
    const platform::db::RecordsetPtr rows = core::gDbSys->OpenRs(
        QStringLiteral("Select ID, GridType, SqlConType From AnlyList Where BuildType=1 Order By ID"));
    ASSERT_TRUE(rows);
    int dated = 0;
    for (; !rows->Eof(); rows->MoveNext()) {
        // Whether an analysis reads dates is kept with its registration under the grid type, while
        // the panel comes from the table. This test holds the two together.
        if (!reports::ReadsDateRange(rows->Value(1).toLongLong()))
            continue;
        ++dated;
        EXPECT_TRUE(QList<int>({0, 2, 3, 4}).contains(rows->Value(2).toInt()))
            << "analysis row " << rows->Value(0).toLongLong() << " on panel " << rows->Value(2).toInt();
    }
    // Without a lower limit the test would also pass if no analysis were registered as reading
    // dates and the loop checked nothing.
    EXPECT_GT(dated, 20) << "the stock, trade, contract, equipment and hotel analyses";
}

TEST_P(ReportWindowTest, PresetsAndPanelsFollowTheBusinessDayStart) {
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    // The default range reaches 30 days back from 19 March, which is 17 February, and ends with
    // the last second of today.
    EXPECT_EQ(report->dtpStart(0)->dateTime(), QDateTime(QDate(2026, 2, 17), QTime(0, 0)));
    EXPECT_EQ(report->dtpEnd(0)->dateTime(), QDateTime(QDate(2026, 3, 19), QTime(23, 59, 59)));
    EXPECT_EQ(report->txtPageSize()->text(), QStringLiteral("600"));
    EXPECT_TRUE(report->Option(QStringLiteral("chkSqlLike"))->isChecked());

    // 设置班次时间: 25:00 is refused, 08:00 taken.
    auto answer = [](const QString& text) {
        controls::SetModalRunner([text](QDialog& dialog) {
            auto& box = static_cast<dlgInput&>(dialog);
            EXPECT_EQ(box.windowTitle(), QStringLiteral("设置当班时间段"));
            box.txtEdit->setText(text);
            box.cmdOK_Click();
        });
    };
    answer(QStringLiteral("25:00"));
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    report->tbrTop_ButtonMenuClick(QStringLiteral("setbc"));
    EXPECT_EQ(session->Ui().Messages().last(), QStringLiteral("输入的不是有效的时间格式，请重新输入！"));
    // A refused time leaves the day start unchanged at midnight.
    EXPECT_EQ(report->State().mstrDayTimeStart, QStringLiteral("00:00:00"));
    answer(QStringLiteral("8:00"));
    report->tbrTop_ButtonMenuClick(QStringLiteral("setbc"));
    // The short form 8:00 is brought to hh:mm:ss before it is kept and stored.
    EXPECT_EQ(report->State().mstrDayTimeStart, QStringLiteral("08:00:00"));
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("DayTimeStart"), QString()).toString(), QStringLiteral("08:00:00"));

    report->SelectAnalysis(101); // panel 0
    // With a day start of 08:00 a business day ends at 07:59:59 on the next date, so DayCur runs
    // from the 19th at 08:00 into the 20th. The two week presets start on a Monday at midnight
    // instead: the fixed day is a Thursday, so this week began on the 16th. The current week ends
    // with the business day, the last one on Sunday at 23:59:59.
    const struct {
        const char* key;
        QDateTime start;
        QDateTime end;
    } presets[] = {
        {"DayCur", QDateTime(QDate(2026, 3, 19), QTime(8, 0)), QDateTime(QDate(2026, 3, 20), QTime(7, 59, 59))},
        {"thisweek", QDateTime(QDate(2026, 3, 16), QTime(0, 0)), QDateTime(QDate(2026, 3, 20), QTime(7, 59, 59))},
        {"lastweek", QDateTime(QDate(2026, 3, 9), QTime(0, 0)), QDateTime(QDate(2026, 3, 15), QTime(23, 59, 59))},
        {"MonthOne", QDateTime(QDate(2026, 2, 1), QTime(8, 0)), QDateTime(QDate(2026, 3, 1), QTime(7, 59, 59))},
        {"halfyearnext", QDateTime(QDate(2026, 7, 1), QTime(8, 0)), QDateTime(QDate(2027, 1, 1), QTime(7, 59, 59))},
        {"AllDate", QDateTime(QDate(2000, 1, 1), QTime(8, 0)), QDateTime(QDate(2026, 3, 20), QTime(7, 59, 59))},
    };
    for (const auto& preset : presets) {
        report->tbrTop_ButtonMenuClick(QString::fromLatin1(preset.key));
        EXPECT_EQ(report->dtpStart(0)->dateTime(), preset.start) << preset.key;
        EXPECT_EQ(report->dtpEnd(0)->dateTime(), preset.end) << preset.key;
    }

    // A panel without pickers keeps its year and month.
    report->SelectAnalysis(519);
    report->tbrTop_ButtonMenuClick(QStringLiteral("DayCur"));
    EXPECT_EQ(report->State().mlngSqlConType, 1);
    EXPECT_EQ(report->txtYear(1)->text(), QStringLiteral("2026"));

    // The next opening starts its panels at 08:00.
    report->close();
    testsupport::MainWindowSession::Settle();
    report = OpenReports();
    ASSERT_NE(report, nullptr);
    // The new window takes the stored day start, so the default range now ends on the 20th at
    // 07:59:59 and not at midnight.
    EXPECT_EQ(report->dtpEnd(0)->dateTime(), QDateTime(QDate(2026, 3, 20), QTime(7, 59, 59)));
    EXPECT_EQ(report->dtpStart(2)->dateTime(), QDateTime(QDate(2026, 3, 19), QTime(8, 0)));
    // No analysis is chosen in a newly opened window, although one was selected before it was
    // closed.
    EXPECT_EQ(report->State().mlngAnlyID, -1);
}

TEST_P(ReportWindowTest, TheTreeHidesReportsAndTheMenusFollowTheAnalysis) {
    // Row 2 is a top folder and 102 an analysis below another folder, which shows that the flag
    // works on one level and not on the other.
    ASSERT_TRUE(core::gDbSys->ExecSql(QStringLiteral("Update AnlyList Set IsHide=1 Where ID In (2, 102)")));
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->treeGroup().Nodes().Exists(QStringLiteral("2K"))) << "the top level ignores IsHide";
    EXPECT_FALSE(report->treeGroup().Nodes().Exists(QStringLiteral("102K")));
    EXPECT_TRUE(report->treeGroup().Nodes().Exists(QStringLiteral("101K")));

    // 显示所有报表 shows them ticked; chosen twice it is off again.
    report->CmdBars_Execute(Of(ReportCommand::ShowAllReports));
    // The node is fetched by its key on the next line, so its absence has to end the test here.
    ASSERT_TRUE(report->treeGroup().Nodes().Exists(QStringLiteral("102K")));
    EXPECT_TRUE(report->treeGroup().Nodes().Item(QStringLiteral("102K")).Checked());
    EXPECT_TRUE(report->CommandChecked(Of(ReportCommand::ShowAllReports)));

    // 隐藏报表 (7): a ticked report is hidden and leaves the tree, an unticked
    // one is shown again; with the check boxes off every report is shown.
    auto isHide = [](long id) {
        const auto rs = core::gDbSys->OpenRs(QStringLiteral("Select IsHide From AnlyList Where ID=%1").arg(id));
        return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
    };
    // The tree was filled before this change, so 101 is still in it. It is hidden in the table
    // only, to show that the unticked node writes 0 there.
    ASSERT_TRUE(core::gDbSys->ExecSql(QStringLiteral("Update AnlyList Set IsHide=1 Where ID=101")));
    report->treeGroup().Nodes().Item(QStringLiteral("101K")).SetChecked(false);
    report->CmdBars_Execute(Of(ReportCommand::HideChecked));
    EXPECT_FALSE(report->treeGroup().Nodes().Exists(QStringLiteral("102K")));
    EXPECT_TRUE(report->treeGroup().Nodes().Exists(QStringLiteral("101K")));
    EXPECT_EQ(isHide(102), 1);
    EXPECT_EQ(isHide(101), 0);
    // Chosen a second time, the command switches the check boxes off, which the next part needs.
    report->CmdBars_Execute(Of(ReportCommand::ShowAllReports));
    EXPECT_FALSE(report->CommandChecked(Of(ReportCommand::ShowAllReports)));
    ASSERT_TRUE(core::gDbSys->ExecSql(QStringLiteral("Update AnlyList Set IsHide=1 Where ID=101")));
    report->CmdBars_Execute(Of(ReportCommand::HideChecked));
    EXPECT_EQ(isHide(101), 0) << "nothing ticked without the check boxes";

    auto ids = [](const std::vector<frmReport::MenuItem>& items) {
        std::vector<long> list;
        for (const auto& item : items)
            list.push_back(item.id);
        return list;
    };
    report->SelectAnalysis(6041);
    // The order counts as well as the content, since the list is the menu from top to bottom.
    EXPECT_EQ(ids(report->PopupMenuItems(0)), (std::vector<long>{1, 15, 12, 11, 1155}));
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    report->CmdBars_Execute(Of(ReportCommand::RunRepairPlan));
    EXPECT_EQ(session->Ui().Messages().last(), QStringLiteral("请选定要执行的计划"));
    EXPECT_EQ(ids(report->PopupMenuItems(1)).front(), 1038) << "outside debug mode";
    // The windows of other parts: the column designer over the result grid
    // (1, and 1155 with the sort order), the export of the result (modal),
    // and the default report files (left open beside the report).
    const qsizetype messagesBefore = session->Ui().Messages().size();
    const struct {
        std::function<void()> command;
        const char* window;
    } outside[] = {
        {[&] { report->CmdBars_Execute(Of(ReportCommand::GridColumns)); }, "dlgGridSet"},
        {[&] { report->CmdBars_Execute(shell::Id(shell::Command::SortSettings)); }, "dlgGridSet"},
        {[&] { report->tbrTop_ButtonClick(QStringLiteral("Export")); }, "dlgExport"},
    };
    for (const auto& c : outside) {
        QString shown;
        // Has to be set before the command, which returns only once its modal dialog has closed.
        // Rejecting the dialog lets it return without any change.
        session->OnNextModal([&](QDialog& dialog) {
            shown = dialog.objectName();
            dialog.reject();
        });
        c.command();
        EXPECT_EQ(shown, QString::fromLatin1(c.window));
    }
    // The same window is reached from two places, a toolbar button and an entry of a button's
    // menu, so each key goes to its own handler.
    for (const QString& key : {QStringLiteral("Set"), QStringLiteral("dftrpt")}) {
        if (key == QLatin1String("Set"))
            report->tbrTop_ButtonClick(key);
        else
            report->tbrTop_ButtonMenuClick(key);
        testsupport::MainWindowSession::Settle();
        QWidget* defaults = testsupport::MainWindowSession::OpenWindow(QStringLiteral("dlgTypeSet"));
        ASSERT_NE(defaults, nullptr) << key.toStdString();
        // Closed before the next key is tried, so that the second lookup cannot find the window of
        // the first.
        defaults->close();
        testsupport::MainWindowSession::Settle();
    }
    EXPECT_EQ(session->Ui().Messages().size(), messagesBefore) << session->Ui().Messages().join('|').toStdString();
    // Changes the mode of the open window; the tree menu then starts with 1035 instead of 1038, as
    // read a moment ago.
    report->SetParm(1);
    EXPECT_EQ(ids(report->PopupMenuItems(1)).front(), 1035) << "an administrator in debug mode";
    {
        // Any user in debug mode gets the folder commands; the statement box
        // stays an administrator's.
        security::clsPerm perm;
        perm.UserID = security::gPermUserID;
        perm.MsgID = 1249;
        perm.PermString = QStringLiteral("XAAAAAAAAAAAAAA");
        // The permission table is shared by the whole program. The entry is inserted just for the
        // one menu call and removed before the check, so a failing check cannot leave it behind.
        security::gDicPerm.insert(perm.Key(), perm);
        const std::vector<long> tree = ids(report->PopupMenuItems(1));
        security::gDicPerm.remove(perm.Key());
        EXPECT_EQ(std::vector<long>(tree.begin(), tree.begin() + 3), (std::vector<long>{1035, 1036, 1037}));
    }

    // The statement box stores one SELECT and nothing else.
    report->SelectAnalysis(301);
    auto stored = [] {
        const auto rs = core::gDbSys->OpenRs(QStringLiteral("Select SqlQuery From AnlyList Where ID=301"));
        return rs && !rs->Eof() ? rs->Value(0).toString() : QString();
    };
    const QString before = stored();
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    report->txtSql()->setPlainText(QStringLiteral("Select ID From Pub_Customer; Delete From Pub_Customer"));
    // Calls the check that belongs to leaving the box, because setting the text by program does
    // not store it.
    report->txtSql_Validate();
    EXPECT_EQ(session->Ui().Messages().last(), QStringLiteral("只能保存一条查询语句（Select）！"));
    // The refused text must not have reached the table, not even its first SELECT.
    EXPECT_EQ(stored(), before);
    // The doubled quote belongs to the literal and must arrive in the table exactly as typed.
    report->txtSql()->setPlainText(QStringLiteral("Select ID, Code, Name From Pub_Customer Where Name<>'it''s'"));
    report->txtSql_Validate();
    EXPECT_EQ(stored(), QStringLiteral("Select ID, Code, Name From Pub_Customer Where Name<>'it''s'"));

    // The grid opens its editor on the key columns only.
    report->SelectAnalysis(101);
    bool cancel = false;
    // The handler answers through its last argument: true forbids the editor. TotalPrice is a
    // value column, Code a key column.
    report->grdPage_BeforeEdit(1, report->grdPage().ColIndex(QStringLiteral("TotalPrice")), cancel);
    EXPECT_TRUE(cancel);
    // Reset because the handler may leave the variable untouched when editing is allowed.
    cancel = false;
    report->grdPage_BeforeEdit(1, report->grdPage().ColIndex(QStringLiteral("Code")), cancel);
    EXPECT_FALSE(cancel);
}

TEST_P(ReportWindowTest, TheListWindowOpensTheReportsByItsCommandAndItsPrintKey) {
    // The cast gives null when the active window is of another kind, so the check below covers
    // both a missing window and a wrong one.
    auto* start = qobject_cast<objlist::dlgCustomer*>(session->Window().GetActiveDocEx(4, 0, 0));
    ASSERT_NE(start, nullptr);
    start->WinCmdMsg(shell::Id(shell::Command::Statistics));
    frmReport* report = testsupport::MainWindowSession::OpenWindowOf<frmReport>(QStringLiteral("frmReport"));
    ASSERT_NE(report, nullptr);
    // The first report window is closed, so the one found at the end must have been opened by the
    // print key.
    report->close();
    testsupport::MainWindowSession::Settle();
    // A record type without print templates: the print key leads to the
    // analyses (the contract list's own template prints the list instead).
    start->cmbFile()->clear();
    start->tbrTop_ButtonClick(QStringLiteral("printpreview"));
    EXPECT_NE(testsupport::MainWindowSession::OpenWindow(QStringLiteral("frmReport")), nullptr);
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// A run whose statement loads nothing leaves the statement in the error log,
// so that a support call can see what was asked of the account set.
TEST_P(ReportWindowTest, AnEmptyRunLogsItsStatement) {
    const core::FixedClock clock(kNow);
    frmReport* report = OpenReports();
    ASSERT_NE(report, nullptr);
    report->SelectAnalysis(101);
    QFile log(session->Folder().Path() + QStringLiteral("/Log/ErrorOper.log"));
    // Returns the decoded log, or an empty text while the file cannot be opened, so a log not yet
    // written counts no statements.
    const auto logText = [&log] {
        if (!log.open(QIODevice::ReadOnly))
            return QString();
        const QString text = platform::sys::DecodeText(log.readAll());
        log.close();
        return text;
    };
    // Taken before the first run, since the log may already hold statements; the checks below look
    // at the difference.
    const qsizetype before = logText().count(QStringLiteral("SQL="));

    report->tbrTop_ButtonMenuClick(QStringLiteral("MonthCur"));
    EXPECT_EQ(logText().count(QStringLiteral("SQL=")), before) << "a run that shows rows logs nothing";

    // Two days before 19 March. The contracts nearest to that day are of 2 and 18 March, so the
    // result is empty.
    report->tbrTop_ButtonMenuClick(QStringLiteral("DayPrePre")); // 17 March: no contract
    EXPECT_TRUE(ColumnTexts(*report, "Code").isEmpty());
    const QString text = logText();
    EXPECT_EQ(text.count(QStringLiteral("SQL=")), before + 1) << text.toStdString();
    // The window can build the statement again because panel and conditions are unchanged since
    // the run; the log must hold that same text.
    EXPECT_TRUE(text.contains(QStringLiteral("SQL=") + report->BuildRunSql())) << text.toStdString();
    EXPECT_EQ(session->Ui().ScriptProblems(), QString()) << "no message for an empty result";
}

// Runs each of the cases above once on the stand-alone and once on the network account set.
QV_ON_BOTH_ENGINES(Engines, ReportWindowTest);

} // namespace
