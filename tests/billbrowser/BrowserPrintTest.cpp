// Template printing from the bill browser as the user reaches it: 应收管理
// opened from the real main window, bills searched and selected, the 套打
// button's menu chosen. One preview of the selected bills' lines needs a
// grouping template; a missing template or a selection without bills is
// refused. On both engines.
#include "billbrowser/dlgFindOrder.h"

#include "core/Clock.h"
#include "core/RunGlobals.h"
#include "core/Connections.h"
#include "core/MainWindowProgress.h"
#include "core/UserOptions.h"
#include "platform/grid/GridControl.h"
#include "platform/report/ReportControl.h"
#include "printing/frmPreview.h"
#include "support/SourceFolder.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace browserprinttests {

namespace {

constexpr long kReceivablesList = 1404;

using platform::grid::GridControl;
using platform::report::ReportControl;

class BrowserPrintTest : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        savedReportFolder = core::gDftPathRpt;
        core::gDftPathRpt = reports.path();
        ASSERT_TRUE(QDir(reports.path()).mkpath(QStringLiteral("进销存")));
        // The shipped issue template: header record and lines.
        ASSERT_TRUE(
            QFile::copy(testsupport::SourcePath(QStringLiteral("data/Report/进销存/销售出库单.tab")), TemplateFile()));
        platform::report::SetPrintToFile(out.filePath(QStringLiteral("job-%1.pdf")));
        core::SetProgressDisplay({[this](const QString& text) { progress << QStringLiteral("on:") + text; }, nullptr,
                                  [this] { progress << QStringLiteral("off"); }});
        Exec(QStringLiteral("Update Sys_Info Set Cont='示范商贸公司' Where Code='CorpName'"));
        const QString today = core::Today().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:00:00");
        // Three issues of one customer: 12 lines (two pages), 2 lines, 1 line.
        const struct {
            const char* code;
            int lines;
        } bills[] = {{"P1", 12}, {"P2", 2}, {"P3", 1}};
        for (const auto& bill : bills) {
            const QString code = QString::fromLatin1(bill.code);
            Exec(QStringLiteral("Insert Into JXC_IOCK (OrderType, Code, OrderCaption, CustomerCode, Customer, "
                                "TotalPrice, InOutType, FlagE, CheckFlag, BillMan, BillDate, Remark) Values (41, ?, "
                                "'销售出库单', 'C001', '华信建设有限公司', 100, -1, 0, 1, 'Admin', ?, ?)"),
                 {code, today, QStringLiteral("备注") + code});
            for (int i = 1; i <= bill.lines; ++i)
                Exec(QStringLiteral("Insert Into JXC_IOCKCJB (BillCode, OrderNo, CLCode, CLName, Unit, IOType, Amount, "
                                    "Price, SumP) Values (?, ?, ?, ?, '个', -1, 1, 5, 5)"),
                     {code, i, code + QStringLiteral("-%1").arg(i), QStringLiteral("货品") + code});
        }
    }
    void TearDown() override {
        if (!Started())
            return;
        platform::report::SetPrintToFile(QString());
        core::ResetProgressDisplay();
        core::gDftPathRpt = savedReportFolder;
        if (QWidget* preview = testsupport::MainWindowSession::OpenWindow(QStringLiteral("frmPreview")))
            preview->close();
        if (QWidget* browser = testsupport::MainWindowSession::OpenWindow(QStringLiteral("dlgFindOrder")))
            browser->close();
        testsupport::MainWindowSession::Settle();
    }

    static void Exec(const QString& sql, const QVariantList& params = {}) {
        ASSERT_TRUE(params.isEmpty() ? core::gDbAdo->ExecSql(sql) : core::gDbAdo->ExecSqlParams(sql, params))
            << sql.toStdString() << ": " << core::gDbAdo->ErrorText().toStdString();
    }
    QString TemplateFile() const { return reports.filePath(QStringLiteral("进销存/销售出库单.tab")); }
    // The shipped template turned into a grouping one: lines only, each
    // showing the bill it belongs to.
    void MakeGroupingTemplate() {
        ReportControl control;
        ASSERT_TRUE(control.OpenTabFile(TemplateFile()));
        control.SetCellUserValue(1, 1, 1, 1, 0);
        control.SetCellText(3, 1, QStringLiteral("单号"));
        control.SetCellText(4, 1, QStringLiteral("@BillCode"));
        ASSERT_TRUE(control.SaveFile(TemplateFile()));
    }

    // 应收管理 with today's issues listed.
    dlgFindOrder* OpenBrowser() {
        if (!session->Pick(kReceivablesList))
            return nullptr;
        auto* browser = testsupport::MainWindowSession::OpenWindowOf<dlgFindOrder>(QStringLiteral("dlgFindOrder"));
        if (browser)
            browser->tbrTop_ButtonClick(QStringLiteral("FindOrder"));
        return browser;
    }
    static int RowOf(const GridControl& grid, const QString& code) {
        return grid.FindRow(code, -1, grid.ColIndex(QStringLiteral("Code")), true);
    }
    // The user selects these bills in the list, with the control key after the first.
    static void SelectBills(GridControl& grid, const QStringList& codes) {
        for (int i = 0; i < codes.size(); ++i) {
            const int row = RowOf(grid, codes[i]);
            ASSERT_GT(row, 0) << codes[i].toStdString() << " is listed";
            if (i == 0)
                grid.Select(row, 1);
            else
                grid.SetIsSelected(row, true);
        }
    }
    // An entry of the 套打 button's menu, clicked.
    static void Choose(dlgFindOrder& browser, const char* key) {
        QAction* button = browser.ToolButton(QStringLiteral("PrintPreview"));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->menu(), nullptr);
        QToolButton* shown = nullptr;
        for (auto* tool : browser.findChildren<QToolButton*>())
            if (tool->defaultAction() == button)
                shown = tool;
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->popupMode(), QToolButton::MenuButtonPopup) << "the button shows the arrow of its menu";
        for (QAction* entry : button->menu()->actions())
            if (entry->objectName() == QLatin1String(key)) {
                entry->trigger();
                testsupport::MainWindowSession::Settle();
                return;
            }
        FAIL() << "no menu entry " << key;
    }
    // Pages of the PDF of print job n; -1 when that job was not printed.
    int PagesOfJob(int n) const {
        QFile file(out.filePath(QStringLiteral("job-%1.pdf").arg(n)));
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray bytes = file.readAll();
        return bytes.startsWith("%PDF")
                   ? int(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))))
                   : -1;
    }
    static frmPreview* Preview() {
        return testsupport::MainWindowSession::OpenWindowOf<frmPreview>(QStringLiteral("frmPreview"));
    }
    QString MissingMessage() const {
        return QStringLiteral("报表文件[") + QDir(core::gDftPathRpt).filePath(QStringLiteral("进销存/销售出库单.tab")) +
               QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！");
    }

    QTemporaryDir reports;
    QTemporaryDir out;
    QString savedReportFolder;
    QStringList progress;
};

TEST_P(BrowserPrintTest, OnePreviewOfTheSelectedBillsLinesNeedsAGroupingTemplate) {
    if (!Started())
        return;
    dlgFindOrder* browser = OpenBrowser();
    ASSERT_NE(browser, nullptr);
    // The shipped template binds one header: refused, nothing opened.
    progress.clear();
    ASSERT_NO_FATAL_FAILURE(Choose(*browser, "PrintAll"));
    EXPECT_EQ(session->Ui().Messages(),
              QStringList{QStringLiteral("系统检测到该报表为主从报表，套打只能打印分组报表形式报表！")});
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_EQ(progress, (QStringList{QStringLiteral("on:开始套打"), QStringLiteral("off")}));

    ASSERT_NO_FATAL_FAILURE(MakeGroupingTemplate());
    ASSERT_NO_FATAL_FAILURE(SelectBills(browser->grdPage(), {QStringLiteral("P3"), QStringLiteral("P2")}));
    ASSERT_NO_FATAL_FAILURE(Choose(*browser, "PrintSel"));
    frmPreview* preview = Preview();
    ASSERT_NE(preview, nullptr) << testsupport::MainWindowSession::OpenWindowNames().join(u',').toStdString();
    ReportControl& r = preview->ExcelRpt();
    ASSERT_TRUE(r.IsFilled());
    ASSERT_EQ(r.PageCount(), 1);
    const int top = r.Pages()[0].firstRow;
    // Lines by bill and line number, each with its bill; P1 stays out.
    const QStringList expected{QStringLiteral("P2|P2-1"), QStringLiteral("P2|P2-2"), QStringLiteral("P3|P3-1")};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(r.CellText(top + 3 + i, 1) + QLatin1Char('|') + r.CellText(top + 3 + i, 2), expected[i]) << i;
    EXPECT_EQ(r.CellText(top + 6, 1), QStringLiteral("本页小计")) << "three lines in all";
    EXPECT_EQ(r.CellText(top + 1, 2), QStringLiteral("P2")) << "the header takes the first line's bill";
    EXPECT_EQ(r.CellText(r.Pages()[0].lastRow, 1), QStringLiteral("示范商贸公司")) << "company parameters";
    EXPECT_EQ(session->Ui().Messages().size(), 1);
    EXPECT_EQ(PagesOfJob(1), -1) << "a preview prints nothing by itself";
}

// 打印所有 prints the list as last searched on the bill type's template: the
// listed bills as its lines, the date range, the user and the company as its
// parameters; without the template it says so and opens nothing.
TEST_P(BrowserPrintTest, TheListPrintsOnTheTemplateWithTheDateRangeAndTheCompany) {
    if (!Started())
        return;
    dlgFindOrder* browser = OpenBrowser();
    ASSERT_NE(browser, nullptr);
    {
        ReportControl control;
        ASSERT_TRUE(control.OpenTabFile(TemplateFile()));
        control.SetCellText(2, 2, QStringLiteral("@BeginDate"));
        control.SetCellText(2, 5, QStringLiteral("@EndDate"));
        control.SetCellText(4, 1, QStringLiteral("@Customer"));
        control.SetCellText(4, 2, QStringLiteral("@Code"));
        control.SetCellText(4, 3, QStringLiteral("@Remark"));
        ASSERT_TRUE(control.SaveFile(TemplateFile()));
    }
    ASSERT_NO_FATAL_FAILURE(Choose(*browser, "PrintList"));
    EXPECT_EQ(session->Ui().Messages(), QStringList());
    frmPreview* preview = Preview();
    ASSERT_NE(preview, nullptr);
    ReportControl& r = preview->ExcelRpt();
    ASSERT_TRUE(r.IsFilled());
    const int top = r.Pages()[0].firstRow;
    // One line a listed bill, as the list shows it.
    const GridControl& list = browser->grdPage();
    QStringList listed;
    for (int row = list.FixedRows(); row < list.Rows(); ++row)
        listed << list.TextMatrix(row, list.ColIndex(QStringLiteral("Code")));
    QStringList lines;
    // The page's line rows run to its subtotal, the unused ones empty.
    for (int row = top + 3; row <= r.Pages()[0].lastRow && r.CellText(row, 1) != QStringLiteral("本页小计"); ++row)
        if (!r.CellText(row, 2).isEmpty())
            lines << r.CellText(row, 2);
    EXPECT_EQ(lines, listed);
    const int p2 = top + 3 + int(lines.indexOf(QStringLiteral("P2")));
    EXPECT_EQ(r.CellText(p2, 1) + QLatin1Char('|') + r.CellText(p2, 3), QStringLiteral("华信建设有限公司|备注P2"));
    EXPECT_TRUE(r.CellText(top + 1, 2).startsWith(browser->dtpStart()->date().toString(QStringLiteral("yyyy-MM-dd"))))
        << r.CellText(top + 1, 2).toStdString();
    EXPECT_EQ(r.CellText(top + 1, 5), browser->dtpEnd()->date().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(r.CellText(r.Pages()[0].lastRow, 1), QStringLiteral("示范商贸公司"));
    EXPECT_EQ(r.CellText(r.Pages()[0].lastRow, 5), core::gUserName) << "the user who prints";
    preview->close();
    testsupport::MainWindowSession::Settle();

    ASSERT_TRUE(QFile::remove(TemplateFile()));
    ASSERT_NO_FATAL_FAILURE(Choose(*browser, "PrintList"));
    EXPECT_EQ(session->Ui().Messages(),
              QStringList{QStringLiteral("报表文件[") +
                          QDir(core::gDftPathRpt).filePath(QStringLiteral("进销存/销售出库单.tab")) +
                          QStringLiteral("]不存在，请选择相应的报表文件！")});
    EXPECT_EQ(Preview(), nullptr);
}

// A missing template stops a print before anything is opened or printed; the
// design command opens the designer anyway, where the template is made. A
// selection without bills is refused by both prints.
TEST_P(BrowserPrintTest, AMissingTemplateOrASelectionWithoutBillsIsRefused) {
    if (!Started())
        return;
    ASSERT_TRUE(session->Pick(kReceivablesList));
    auto* browser = testsupport::MainWindowSession::OpenWindowOf<dlgFindOrder>(QStringLiteral("dlgFindOrder"));
    ASSERT_NE(browser, nullptr);
    ASSERT_NO_FATAL_FAILURE(MakeGroupingTemplate());
    for (const char* key : {"PrintSel"}) {
        session->Ui().Reset();
        progress.clear();
        ASSERT_NO_FATAL_FAILURE(Choose(*browser, key)); // the list is still empty
        EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("请选中要打印的单据！")}) << key;
        EXPECT_EQ(progress, (QStringList{QStringLiteral("on:开始套打"), QStringLiteral("off")})) << key;
    }

    browser->tbrTop_ButtonClick(QStringLiteral("FindOrder"));
    ASSERT_NO_FATAL_FAILURE(SelectBills(browser->grdPage(), {QStringLiteral("P1")}));
    ASSERT_TRUE(QFile::remove(TemplateFile()));
    for (const char* key : {"PrintAll", "PrintSel"}) {
        session->Ui().Reset();
        ASSERT_NO_FATAL_FAILURE(Choose(*browser, key));
        EXPECT_EQ(session->Ui().Messages(), QStringList{MissingMessage()}) << key;
        EXPECT_EQ(Preview(), nullptr) << key;
    }
    EXPECT_EQ(PagesOfJob(1), -1);

    session->Ui().Reset();
    ASSERT_NO_FATAL_FAILURE(Choose(*browser, "PrintSet"));
    ASSERT_FALSE(session->Ui().Messages().isEmpty());
    EXPECT_EQ(session->Ui().Messages().front(), MissingMessage());
    frmPreview* designer = Preview();
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(designer->windowTitle(), QStringLiteral("报表设计"));
}

QV_ON_BOTH_ENGINES(Engines, BrowserPrintTest);

} // namespace

} // namespace browserprinttests
