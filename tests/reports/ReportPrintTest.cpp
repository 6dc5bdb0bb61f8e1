// Printing analyses from the report window opened in the real main window,
// on both engines: the print dictionary and header row of the period, the
// user and the company; a print through the group's default template and
// through an analysis' own template; the template opened for design; the
// pie of a chart analysis straight to the printer.
#include "reports/ReportState.h"
#include "reports/frmReport.h"

#include "core/Clock.h"
#include "core/Connections.h"
#include "core/RunGlobals.h"
#include "core/UserOptions.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/report/ReportControl.h"
#include "platform/sys/CodePage.h"
#include "platform/ui/MsgBoxStyle.h"
#include "printing/frmPreview.h"
#include "shell/frmMain.h"
#include "support/SourceFolder.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Two and a half weeks into March, so the current month runs from 1 to 19 March and takes in the
// contract of the 19th.
const QDateTime kPrintNow(QDate(2026, 3, 19), QTime(10, 30));

// Adds three contracts, company data and the report templates to the main window session of the
// base. If that session did not start, set-up and tear-down stop early and each test has to return
// by itself, as session cannot be used.
class ReportPrintTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        // Kept because two of the tests point the folder elsewhere to provoke a missing template;
        // TearDown puts it back.
        savedReportFolder = core::gDftPathRpt;
        core::gDftPathRpt = testsupport::SourcePath(QStringLiteral("data/Report"));
        pdf = out.filePath(QStringLiteral("chart.pdf"));
        // The contracts of the account set go first, so that the counts and totals in the tests
        // come from the three rows below alone.
        Exec(QStringLiteral("Delete From HTB"));
        Exec(QStringLiteral("Update Sys_Info Set Cont='示范建设公司' Where Code='CorpName'"));
        // The code is respelled as CorpTEL to show that the print key is lower case however the
        // code is written.
        Exec(QStringLiteral("Update Sys_Info Set Code='CorpTEL', Cont='0571-1234' Where Code='CorpTel'"));
        // By type this gives 施工 with 2 contracts and 100 + 250 = 350, and 设计 with 1 and 40;
        // together 390. The day is a day of March 2026.
        const struct {
            int id;
            const char* code;
            const char* type;
            int day;
            int price;
        } contracts[] = {{801, "HT-01", "施工", 2, 100}, {802, "HT-02", "施工", 18, 250}, {803, "HT-03", "设计", 19, 40}};
        // The code is stored as the name as well, hence "HT-01|HT-01" in the printed rows.
        for (const auto& c : contracts)
            Exec(QStringLiteral("Insert Into HTB (ID, Code, Name, Vender, GCType, BillDate, TotalPrice, GroupID) "
                                "Values (?, ?, ?, '甲公司', ?, ?, ?, 0)"),
                 {c.id, QString::fromUtf8(c.code), QString::fromUtf8(c.code), QString::fromUtf8(c.type),
                  QDateTime(QDate(2026, 3, c.day), QTime(9, 0)), c.price});
    }
    // Also runs after a failed ASSERT, when the test's own close() was skipped, so windows still
    // open are closed here. The print target and the report folder are global and would otherwise
    // carry over to the next test.
    void TearDown() override {
        if (!Started())
            return;
        platform::report::SetPrintToFile(QString());
        core::gDftPathRpt = savedReportFolder;
        for (QWidget* preview : {testsupport::MainWindowSession::OpenWindow(QStringLiteral("frmPreview"))})
            if (preview)
                preview->close();
        if (frmReport* report = mdlRpt::SharedReport())
            report->close();
        testsupport::MainWindowSession::Settle();
    }

    // Statements with parameters go through ExecSqlParams, the rest through ExecSql. A failure
    // ends Exec only, not the calling test.
    static void Exec(const QString& sql, const QVariantList& params = {}) {
        ASSERT_TRUE(params.isEmpty() ? core::gDbAdo->ExecSql(sql) : core::gDbAdo->ExecSqlParams(sql, params))
            << sql.toStdString() << ": " << core::gDbAdo->ErrorText().toStdString();
    }

    // Returns the report window with the analysis already run for the current month, or null if no
    // window opened. The "MonthCur" entry takes the month from the clock, so a FixedClock must be
    // in place before the call.
    frmReport* OpenAnalysis(long id) {
        session->Pick(shell::Command::Statistics);
        frmReport* report = testsupport::MainWindowSession::OpenWindowOf<frmReport>(QStringLiteral("frmReport"));
        if (report) {
            report->SelectAnalysis(id);
            report->tbrTop_ButtonMenuClick(QStringLiteral("MonthCur"));
        }
        return report;
    }

    // Gives null when no preview is open; the tests use that both to fail early and to prove that
    // nothing was shown.
    static frmPreview* OpenPreview() {
        testsupport::MainWindowSession::Settle();
        return testsupport::MainWindowSession::OpenWindowOf<frmPreview>(QStringLiteral("frmPreview"));
    }

    // The texts of the filled report, row by row, cells joined by "|".
    static QStringList ReportRows(frmPreview& preview) {
        platform::report::ReportControl& r = preview.ExcelRpt();
        QStringList rows;
        // Report rows and columns count from 1 but the list from 0, so rows.value(1) is the
        // report's second row.
        for (int row = 1; row <= r.Rows(); ++row) {
            QStringList cells;
            for (int col = 1; col <= r.Cols(); ++col)
                cells << r.CellText(row, col);
            rows << cells.join(u'|');
        }
        return rows;
    }

    // Counts the page objects in the PDF. The [^s] keeps the "/Pages" tree node out of the count,
    // and Latin-1 turns each byte into one character, so binary parts do no harm. Gives -1 when
    // there is no file, which differs from a file without pages.
    int PrintedPages() const {
        QFile file(pdf);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        return int(QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    }

    QString savedReportFolder;
    // Holds the printed PDF and also serves as a report folder that has no templates.
    QTemporaryDir out;
    QString pdf;
};

// The name does more than label failures: if it contains "totals", the grid gets data rows and the
// header row is expected to carry their sums.
struct DictionaryCase {
    const char* name;
    long gridType;
    long panel;
    const char* begin; // "begindate"
    const char* end;   // "enddate"
};

// The dictionary: the analysis' own values first, then the period, the user
// and the company keys; the header row: period, user and the totals 5112
// takes from the grid's last row. 4141 brings its own header row.
TEST_P(ReportPrintTest, ThePrintDictionaryAndHeaderRowFollowThePanelAndTheGridType) {
    if (!Started())
        return;
    // Must live as long as the test, and start before OpenAnalysis picks the current month.
    const core::FixedClock clock(kPrintNow);
    frmReport* report = OpenAnalysis(101);
    ASSERT_NE(report, nullptr);
    // The panel number is also the index of the input fields that are read: 0 the date pickers, 5
    // the year, 1 year and month. A year or month is widened to whole days up to 23:59:59;
    // February 2025 ends on the 28th.
    const DictionaryCase cases[] = {
        {"date panel", 4401, 0, "2026-03-01 08:00:00", "2026-03-18 17:30:00"},
        {"year panel", 4401, 5, "2025-01-01 00:00:00", "2025-12-31 23:59:59"},
        {"month panel", 4401, 1, "2025-02-01 00:00:00", "2025-02-28 23:59:59"},
        {"5112 with totals", 5112, 0, "2026-03-01 08:00:00", "2026-03-18 17:30:00"},
        {"5112 without rows", 5112, 0, "2026-03-01 08:00:00", "2026-03-18 17:30:00"},
        {"4141", 4141, 0, "2026-03-01 08:00:00", "2026-03-18 17:30:00"},
    };
    // The cases share one window, so each pass sets the state again. All panels are filled every
    // time, and mlngSqlConType alone decides which one counts.
    for (const DictionaryCase& k : cases) {
        reports::ReportState& s = report->State();
        s.mlngGridType = k.gridType;
        s.mlngSqlConType = k.panel;
        report->dtpStart(0)->setDateTime(QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
        report->dtpEnd(0)->setDateTime(QDateTime(QDate(2026, 3, 18), QTime(17, 30)));
        report->txtYear(5)->setText(QStringLiteral("2025"));
        report->txtYear(1)->setText(QStringLiteral("2025"));
        // findData gives -1 when no entry carries the value 2, so February is added once and found
        // again in later passes.
        if (report->cmbPeriod(1)->findData(2) < 0)
            report->cmbPeriod(1)->addItem(QStringLiteral("二月"), 2);
        report->cmbPeriod(1)->setCurrentIndex(report->cmbPeriod(1)->findData(2));
        // A fresh pair of values per pass: billman is to be replaced by the user, qty is to
        // survive. The user also wins over the BillMan field of the header row in the 4141 case.
        s.mDicResult = {{QStringLiteral("billman"), QStringLiteral("分析给的人")}, {QStringLiteral("qty"), QStringLiteral("7")}};
        platform::grid::GridControl& grid = report->grdPage();
        const auto head4141 = platform::db::MakeDetachedRecordset(
            {QStringLiteral("XMName"), QStringLiteral("BillMan")}, {{QStringLiteral("项目甲"), QStringLiteral("某人")}});
        if (k.gridType == 5112) {
            // The old column count is the index of the first new column, so the two go behind the
            // existing ones.
            const int amount = grid.Cols();
            grid.SetCols(amount + 2);
            grid.SetColKey(amount, QStringLiteral("SumAmount"));
            grid.SetColKey(amount + 1, QStringLiteral("SumP"));
            const bool rows = QString::fromUtf8(k.name).contains(QStringLiteral("totals"));
            // Without totals only the fixed rows remain, so there is no last data row to read.
            grid.SetRows(grid.FixedRows() + (rows ? 2 : 0));
            if (rows) {
                // Only the last of the two rows is filled, since that is where the totals are
                // read. The thousands separator in "1,234.50" must not cut the number: 1234.5 is
                // expected.
                grid.SetTextMatrix(grid.Rows() - 1, amount, QStringLiteral("12.5"));
                grid.SetTextMatrix(grid.Rows() - 1, amount + 1, QStringLiteral("1,234.50"));
            }
        }
        // Has to be set before BuildPrintData, which keeps this row instead of making one. The
        // case stands last, so the row cannot reach another case.
        if (k.gridType == 4141)
            s.mAdoRsHead = head4141;
        report->BuildPrintData();

        const QVariantMap& dic = s.mDicPrint;
        EXPECT_EQ(dic.value(QStringLiteral("begindate")).toString(), QString::fromLatin1(k.begin)) << k.name;
        EXPECT_EQ(dic.value(QStringLiteral("enddate")).toString(), QString::fromLatin1(k.end)) << k.name;
        EXPECT_EQ(dic.value(QStringLiteral("billman")).toString(), core::gUserName) << k.name << ": the user replaces it";
        EXPECT_EQ(dic.value(QStringLiteral("qty")).toString(), QStringLiteral("7")) << k.name;
        EXPECT_EQ(dic.value(QStringLiteral("l_corpname")).toString(), QStringLiteral("示范建设公司"))
            << k.name;
        EXPECT_EQ(dic.value(QStringLiteral("l_corptel")).toString(), QStringLiteral("0571-1234")) << k.name << ": lower case";
        ASSERT_TRUE(s.mAdoRsHead) << k.name;
        platform::db::Recordset& head = *s.mAdoRsHead;
        if (k.gridType == 4141) {
            // Compares the pointers: the very same recordset must still be there, not an equal
            // copy.
            EXPECT_EQ(s.mAdoRsHead, head4141) << "its own header row, unchanged";
            // The fields of the header row go into the dictionary too, under lower-case keys.
            EXPECT_EQ(dic.value(QStringLiteral("xmname")).toString(), QStringLiteral("项目甲"));
            // The checks that follow describe the header row BuildPrintData makes, which 4141 does
            // not have.
            continue;
        }
        // This key comes from the header row of 4141 alone.
        EXPECT_FALSE(dic.contains(QStringLiteral("xmname"))) << k.name;
        ASSERT_EQ(head.RecordCount(), 1) << k.name;
        EXPECT_EQ(head.Value(QStringLiteral("BeginDate")).toDateTime(),
                  QDateTime::fromString(QString::fromLatin1(k.begin), QStringLiteral("yyyy-MM-dd HH:mm:ss")))
            << k.name;
        EXPECT_EQ(head.Value(QStringLiteral("EndDate")).toDateTime(),
                  QDateTime::fromString(QString::fromLatin1(k.end), QStringLiteral("yyyy-MM-dd HH:mm:ss")))
            << k.name;
        EXPECT_EQ(head.Value(QStringLiteral("BillMan")).toString(), core::gUserName) << k.name;
        if (QString::fromUtf8(k.name).contains(QStringLiteral("totals"))) {
            EXPECT_DOUBLE_EQ(head.Value(QStringLiteral("TotalAmount")).toDouble(), 12.5);
            EXPECT_DOUBLE_EQ(head.Value(QStringLiteral("TotalPrice")).toDouble(), 1234.5);
        } else {
            EXPECT_EQ(head.Value(QStringLiteral("TotalPrice")).toDouble(), 0) << k.name << ": nothing to take";
        }
        EXPECT_EQ(core::gDbAdo->OpenRs(QStringLiteral("Select * From Anly_SqlContent"))->RecordCount(), 0)
            << "the header row stays in memory";
    }
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// A second company code equal but for its case: which row a template cell
// would show cannot be told, so 打印 stops with a line in the error log and
// shows nothing.
TEST_P(ReportPrintTest, ACompanyCodeWrittenTwiceStopsThePrint) {
    if (!Started())
        return;
    const core::FixedClock clock(kPrintNow);
    frmReport* report = OpenAnalysis(102);
    ASSERT_NE(report, nullptr);
    // Account sets made before codes were kept unique can hold such a pair.
    Exec(QStringLiteral("Drop Index UX_Sys_Info_Code"));
    // CorpName and CORPNAME both lead to the key l_corpname, with different company names behind
    // it.
    Exec(QStringLiteral("Insert Into Sys_Info (Code, Name, Cont) Values ('CORPNAME', '公司名称', '另一家公司')"));
    const QString logPath = session->Folder().Path() + QStringLiteral("/Log/ErrorOper.log");
    // Counts how often the procedure's name occurs in the log; a log file that cannot be opened
    // counts as 0.
    const auto logged = [&logPath] {
        QFile log(logPath);
        return log.open(QIODevice::ReadOnly)
                   ? platform::sys::DecodeText(log.readAll()).count(QStringLiteral("ProcPrintPreview"))
                   : 0;
    };
    // The log may hold earlier entries, so the test looks at the increase and not at the total.
    const qsizetype before = logged();
    // Clears the messages so far, so that the empty list below speaks for this click alone.
    session->Ui().Reset();
    report->tbrTop_ButtonClick(QStringLiteral("PrintPreview"));
    EXPECT_EQ(OpenPreview(), nullptr);
    EXPECT_EQ(logged(), before + 1);
    EXPECT_EQ(session->Ui().Messages(), QStringList());

    // Once the code is put right the print goes on.
    Exec(QStringLiteral("Delete From Sys_Info Where Code='CORPNAME' And Cont='另一家公司'"));
    report->tbrTop_ButtonClick(QStringLiteral("PrintPreview"));
    frmPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    // With the second row deleted, the key holds the first company again.
    EXPECT_EQ(report->State().mDicPrint.value(QStringLiteral("l_corpname")).toString(), QStringLiteral("示范建设公司"));
    preview->close();
    testsupport::MainWindowSession::Settle();
}

// 打印 previews the result through the template of the analysis' group
// folder: 默认报表 when the analysis names none, else its own.
TEST_P(ReportPrintTest, AnAnalysisPrintsThroughItsGroupsTemplate) {
    if (!Started())
        return;
    const core::FixedClock clock(kPrintNow);
    frmReport* report = OpenAnalysis(102);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->cmbFile()->currentText(), QStringLiteral("默认报表"));
    report->tbrTop_ButtonClick(QStringLiteral("PrintPreview"));
    frmPreview* preview = OpenPreview();
    ASSERT_NE(preview, nullptr) << testsupport::MainWindowSession::OpenWindowNames().join(u',').toStdString();
    // The path is made of the report folder, the analysis' group and the template name.
    EXPECT_EQ(preview->RptFile(), core::gDftPathRpt + QStringLiteral("/合同报表/默认报表.tab"));
    EXPECT_EQ(report->State().mstrRptGroup, QStringLiteral("合同报表"));
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("报表预览"));
    ASSERT_TRUE(preview->ExcelRpt().IsFilled());
    // value() gives an empty text for a missing row, so a short report fails the checks below
    // instead of breaking the test.
    const QStringList rows = ReportRows(*preview);
    const QString text = rows.join(u'\n');
    EXPECT_TRUE(rows.value(1).startsWith(QStringLiteral("合同类型统计"))) << text.toStdString();
    // The start at midnight prints as a bare date, while the end keeps its time of 23:59:59.
    EXPECT_TRUE(rows.value(2).startsWith(QStringLiteral("期间：2026-03-01 至 2026-03-19 23:59:59    制表人：") +
                                         core::gUserName))
        << text.toStdString();
    EXPECT_TRUE(rows.value(3).startsWith(QStringLiteral("示范建设公司"))) << text.toStdString();
    // Type, number of contracts and sum: 100 + 250.
    EXPECT_TRUE(text.contains(QStringLiteral("施工|2|350"))) << "the result grid's rows" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("设计|1|40"))) << text.toStdString();
    EXPECT_TRUE(rows.last().startsWith(QStringLiteral("第1页  共1页"))) << text.toStdString();
    preview->close();
    testsupport::MainWindowSession::Settle();

    // An analysis with a template of its own: the band of its records,
    // their total and the page numbers.
    report->SelectAnalysis(101);
    report->tbrTop_ButtonMenuClick(QStringLiteral("MonthCur"));
    EXPECT_EQ(report->cmbFile()->currentText(), QStringLiteral("合同登记明细"));
    report->tbrTop_ButtonClick(QStringLiteral("PrintPreview"));
    preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->RptFile(), core::gDftPathRpt + QStringLiteral("/合同报表/合同登记明细.tab"));
    const QString own = ReportRows(*preview).join(u'\n');
    // The total is 100 + 250 + 40.
    for (const char* line : {"HT-01|HT-01|2026-03-02", "HT-02|HT-02|2026-03-18", "HT-03|HT-03|2026-03-19",
                             "|390.00", "第1页  共1页"})
        EXPECT_TRUE(own.contains(QString::fromUtf8(line))) << line << "\n" << own.toStdString();
    preview->close();
    testsupport::MainWindowSession::Settle();

    // Another analysis chosen and not run yet: its template prints no rows of
    // the last run, and no field names either.
    report->SelectAnalysis(102);
    report->tbrTop_ButtonMenuClick(QStringLiteral("MonthCur"));
    // Chosen without "MonthCur", so the window last ran 102 while the template is that of 101.
    report->SelectAnalysis(101);
    report->tbrTop_ButtonClick(QStringLiteral("PrintPreview"));
    preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    const QString unrun = ReportRows(*preview).join(u'\n');
    // 施工 is a row label in the result of 102, so finding it would mean that old rows were printed.
    EXPECT_FALSE(unrun.contains(QStringLiteral("施工"))) << unrun.toStdString();
    // Field names in a template begin with @, as in @Code; one left over would show a cell that
    // was not filled.
    EXPECT_FALSE(unrun.contains(QLatin1Char('@'))) << unrun.toStdString();
    EXPECT_TRUE(unrun.contains(QStringLiteral("合计||||||0.00"))) << unrun.toStdString();
    preview->close();
    testsupport::MainWindowSession::Settle();

    // 报表设置 opens the same template in design.
    report->tbrTop_ButtonMenuClick(QStringLiteral("RptDesign"));
    preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("报表设计"));
    EXPECT_TRUE(preview->ExcelRpt().DesignMode());
    // In design the cell still holds its field name, not a contract's code.
    EXPECT_EQ(preview->ExcelRpt().CellText(4, 1), QStringLiteral("@Code")) << "the bare template";
    preview->close();
    testsupport::MainWindowSession::Settle();

    // A group folder without the template: the user is told, nothing opens.
    core::gDftPathRpt = out.path();
    // The answer is queued before the click, because the message box comes up during it.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    report->tbrTop_ButtonClick(QStringLiteral("PrintPreview"));
    EXPECT_EQ(OpenPreview(), nullptr);
    // The message names the template of 101, which is still the chosen analysis.
    EXPECT_EQ(session->Ui().Messages().last(), QStringLiteral("报表文件[") + out.path() +
                                                   QStringLiteral("/合同报表/合同登记明细.tab]不存在，请选择相应的报表文件！"));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// With the chart page current the pie goes straight to the printer.
TEST_P(ReportPrintTest, ThePieOfAChartAnalysisPrintsWithoutThePreview) {
    if (!Started())
        return;
    const core::FixedClock clock(kPrintNow);
    frmReport* report = OpenAnalysis(102);
    ASSERT_NE(report, nullptr);
    // One row per contract type: 施工 and 设计.
    ASSERT_EQ(report->msChartRpt().Rows().size(), 2u);
    // Page 1 is the chart. The same button that opens the preview elsewhere now prints directly.
    report->tabRpt()->setCurrentIndex(1);
    // Sends the printout to a PDF, whose pages can be counted.
    platform::report::SetPrintToFile(pdf);
    report->tbrTop_ButtonClick(QStringLiteral("PrintPreview"));
    EXPECT_EQ(OpenPreview(), nullptr) << "no preview window";
    EXPECT_EQ(PrintedPages(), 1);

    // The chart needs its group's template too.
    QFile::remove(pdf);
    core::gDftPathRpt = out.path();
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    report->tbrTop_ButtonClick(QStringLiteral("PrintPreview"));
    // 102 has no template of its own, so the default one is named as missing, although the pie is
    // not drawn through it in a preview.
    EXPECT_EQ(session->Ui().Messages().last(), QStringLiteral("报表文件[") + out.path() +
                                                   QStringLiteral("/合同报表/默认报表.tab]不存在，请选择相应的报表文件！"));
    // The first PDF was removed before this click, so -1 shows that no new file was written.
    EXPECT_EQ(PrintedPages(), -1) << "nothing printed";
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

QV_ON_BOTH_ENGINES(Engines, ReportPrintTest);

} // namespace
