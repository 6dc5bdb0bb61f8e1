/*
 * Prints a stored bill through the whole chain, from the database rows to the filled template, the
 * preview window, the printer and the exported workbook. Print gathers the data, packs it into
 * set-up calls and opens the window through the registry, while a replaced modal runner lets the
 * test look inside instead of waiting for a user. Other tests drive frmPreview directly, calling
 * Init and then Form_Load, or use mdlRpt with a control that is not shown. Questions and messages
 * go to the scripted user interface of the fixture, where they are answered and counted.
 */
#include "PrintFixture.h"

#include "printing/BillPrintData.h"
#include "printing/PreviewWindows.h"
#include "printing/frmPreview.h"
#include "printing/mdlRpt.h"

#include "controls/ModalShow.h"
#include "lists/BillTables.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportView.h"
#include "platform/ui/MsgBoxStyle.h"
#include "windows/WindowRegistry.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QTabBar>
#include <QToolBar>

namespace documentprinttests {

namespace {

using platform::report::ReportControl;

// A stored bill printed on its kind's shipped template, the way the bill
// editor prints: header recordset, line statement and parameters built by
// the bill print data, handed to the preview window through the registry.
class DocumentPrintTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function. Without
        // this check the statements below would run without a prepared database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The preview can be opened by its kind only after its opener is registered; TearDown
        // removes the openers again.
        printing::RegisterWindows();
        Exec("Update Sys_Info Set Cont='示范商贸公司' Where Code='CorpName'");
        // Twelve lines: two pages of ten, the second padded.
        for (int i = 3; i <= 12; ++i)
            Exec(QStringLiteral("Insert Into JXC_IOCKCJB (BillCode, OrderNo, CLCode, CLName, Unit, Amount, Price, SumP) "
                                "Values ('RK20260105001', %1, 'X%1', '附加货品%1', '个', 1, %1, %1)")
                     .arg(i));
        bill.SetOrderType(31);
        bill.Code = QStringLiteral("RK20260105001");
        bill.Vender = QStringLiteral("宏达钢铁贸易公司");
    }
    // The window openers are kept outside the fixture, so they are cleared here to keep one test
    // from reaching into the next.
    void TearDown() override {
        shell::ResetWindowOpeners();
        PrintTest::TearDown();
    }

    // Opens the preview of the bill as the editor asks for it; the modal
    // window is looked at (and closed) by inspect.
    bool Print(long mode, const std::vector<shell::SetUpCall>& extra, const std::function<void(frmPreview&)>& inspect) {
        QVariantMap parms;
        mdlJxc::BuildRptParm(parms, bill, 31, QStringLiteral("JXC_IOCKCJB"));
        const printing::BillPrintSource source;
        const auto main = mdlJxc::GetRptMainRs(source, bill, QStringLiteral("JXC_IOCK"), 31);
        const auto lines =
            printing::OpenBound(mdlJxc::GetRptDetailSql(source, bill, 31, QStringLiteral("JXC_IOCKCJB"), 0, 0, 0));
        // The calls are applied to the window as a list: Init with mode, template and data first,
        // the extra calls of the test next, the parameters last. The mode is cast because QVariant
        // has no constructor for long.
        std::vector<shell::SetUpCall> setUp{{QStringLiteral("Init"),
                                             {qlonglong(mode), Template(QStringLiteral("进销存"), QStringLiteral("采购入库单")),
                                              QVariant::fromValue(main), QVariant::fromValue(lines)}}};
        setUp.insert(setUp.end(), extra.begin(), extra.end());
        setUp.push_back({QStringLiteral("SetParms"), {parms, QString(), QVariant()}});
        // Cleared on each call, so that the flag speaks of this print and not of an earlier one.
        shown = false;
        // Stands in for the modal loop: the window is handed to inspect and nobody has to close it
        // by hand. If no dialog is run modally, the flag stays false, which is how direct printing
        // is recognised.
        controls::SetModalRunner([&](QDialog& dialog) {
            shown = true;
            if (auto* window = qobject_cast<frmPreview*>(&dialog))
                inspect(*window);
        });
        return shell::OpenWindow(shell::MakeWindowRequest(shell::WindowKind::PrintPreview, QStringLiteral("打印预览"),
                                                          setUp, shell::WindowShow::Modal, shell::WindowInstance::New));
    }

    // The bill that Print and PrintOrder work on. It holds just type, code and vendor; the lines
    // are read from the database.
    clsOrder bill;
    bool shown = false;
};

TEST_P(DocumentPrintTest, APreviewShowsHeaderLinesCompanyAndPageNumbers) {
    // The expectations sit in a callback. If it never ran, they would all be passed over silently,
    // hence the flag checked at the end.
    bool inspected = false;
    ASSERT_TRUE(Print(0, {}, [&](frmPreview& window) {
        inspected = true;
        ReportControl& r = window.ExcelRpt();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("报表预览"));
        EXPECT_FALSE(window.ToolBar()->isVisibleTo(&window));
        ASSERT_TRUE(r.IsFilled());
        ASSERT_EQ(r.PageCount(), 2);
        const auto pages = r.Pages();
        // Sixteen rows a page: three at the top (title, bill data, column headings), ten lines,
        // one subtotal and two at the foot.
        EXPECT_EQ(pages[0].lastRow - pages[0].firstRow + 1, 3 + 10 + 1 + 2);
        EXPECT_EQ(pages[1].lastRow - pages[1].firstRow + 1, 3 + 10 + 1 + 2) << "the last page is padded to ten lines";
        for (int p = 0; p < 2; ++p) {
            const int top = pages[size_t(p)].firstRow;
            const int foot = pages[size_t(p)].lastRow;
            EXPECT_EQ(r.CellText(top, 1), QStringLiteral("采购入库单"));
            EXPECT_EQ(r.CellText(top + 1, 2), QStringLiteral("RK20260105001"));
            // The cell lists two parameters; this bill has a vendor and no customer, so the first
            // one supplies the text.
            EXPECT_EQ(r.CellText(top + 1, 8), QStringLiteral("宏达钢铁贸易公司")) << "v_corpname|c_corpname";
            EXPECT_EQ(r.CellText(foot, 1), QStringLiteral("示范商贸公司"));
            EXPECT_EQ(r.CellText(foot, 6), QStringLiteral("第%1页 共2页").arg(p + 1));
        }
        EXPECT_EQ(r.CellText(pages[0].firstRow + 3, 3), QStringLiteral("A4复印纸"));
        EXPECT_EQ(r.CellText(pages[1].firstRow + 3, 3), QStringLiteral("附加货品11"));
        EXPECT_EQ(r.CellText(pages[1].firstRow + 5, 3), QString());
        // Page subtotal of the money column: lines 1 to 10, then 11 and 12.
        const double firstPage = Scalar("Select Sum(SumP) From JXC_IOCKCJB Where BillCode='RK20260105001' "
                                        "And OrderNo<=10").toDouble();
        EXPECT_DOUBLE_EQ(r.ActiveSheet().At(pages[0].lastRow - 2, 8).value.toDouble(), firstPage);
        // The added lines carry their number as their sum, so the second page gives 11 + 12 = 23.
        EXPECT_DOUBLE_EQ(r.ActiveSheet().At(pages[1].lastRow - 2, 8).value.toDouble(), 23);

        // The design tab shows the bare template; back in preview the data
        // is filled again, once.
        window.Tabs()->setCurrentIndex(1);
        window.tabRpt_Click(1);
        EXPECT_TRUE(r.DesignMode());
        EXPECT_EQ(window.windowTitle(), QStringLiteral("报表设计"));
        // The same place showed the code of the bill in the preview; here it holds the field name
        // that is replaced when the data is filled.
        EXPECT_EQ(r.CellText(2, 2), QStringLiteral("@Code"));
        r.SetSelection(3, 1, 3, 1);
        r.SetCellText(3, 1, QStringLiteral("序号"));
        // Queued before going back, because leaving the design with a changed template asks a
        // question. No discards the change.
        ui->AnswerMsgBox(platform::ui::vbNo);
        window.Tabs()->setCurrentIndex(0);
        window.tabRpt_Click(0);
        // Still two pages: a second filling on top of the first would give more.
        EXPECT_EQ(r.PageCount(), 2);
        EXPECT_EQ(r.CellText(r.Pages()[1].firstRow + 2, 1), QStringLiteral("行号")) << "the change was not kept";
    }));
    EXPECT_TRUE(inspected);
    EXPECT_EQ(ui->Shown().size(), 1u) << "the question about the changed template";
}

TEST_P(DocumentPrintTest, DirectPrintingPrintsWithoutShowingTheWindow) {
    // The inspecting function is empty because it must not be reached; the flag and the page count
    // tell the outcome.
    ASSERT_TRUE(Print(0, {{QStringLiteral("SetDirectToPrint"), {1}}}, [](frmPreview&) {}));
    EXPECT_FALSE(shown);
    EXPECT_EQ(PrintedPages(), 2);
}

TEST_P(DocumentPrintTest, ExportWritesTheWorkbookAndAFailureIsReported) {
    const QString workbook = out.filePath(QStringLiteral("采购入库单.xlsx"));
    // Answers the question whether to open the exported file, so that no program is started.
    ui->AnswerMsgBox(platform::ui::vbNo);
    ASSERT_TRUE(Print(0, {{QStringLiteral("SetExportExcel"), {1, workbook}}}, [](frmPreview& window) { window.close(); }));
    QFile file(workbook);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A workbook of this format is a zip archive, and those begin with the letters PK.
    EXPECT_TRUE(file.read(2) == "PK");
    ASSERT_EQ(ui->Shown().size(), 1u);
    EXPECT_EQ(ui->Shown()[0].text, QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"));

    // The folder does not exist, so the file cannot be written. Opening the window still succeeds,
    // and the failure shows only as a message.
    const QString unwritable = out.filePath(QStringLiteral("没有的目录/x.xlsx"));
    ASSERT_TRUE(Print(0, {{QStringLiteral("SetExportExcel"), {1, unwritable}}}, [](frmPreview& window) { window.close(); }));
    // The record goes on across both prints, so the failure is the second entry.
    ASSERT_EQ(ui->Shown().size(), 2u);
    EXPECT_TRUE(ui->Shown()[1].text.startsWith(QStringLiteral("导出Excel文件失败"))) << ui->Shown()[1].text.toStdString();
}

TEST_P(DocumentPrintTest, DesignOpensTheTemplateForEditingAndSavesIt) {
    // Works on a copy, because Save writes back to the file that was opened and would change the
    // shipped template.
    const QString copy = out.filePath(QStringLiteral("采购入库单.tab"));
    ASSERT_TRUE(QFile::copy(Template(QStringLiteral("进销存"), QStringLiteral("采购入库单")), copy));
    frmPreview window;
    // Mode 1 opens the design. No data is passed, since the bare template is edited.
    window.Init(1, copy, nullptr, nullptr, nullptr);
    window.Form_Load();
    ReportControl& r = window.ExcelRpt();
    EXPECT_TRUE(r.DesignMode());
    EXPECT_TRUE(window.ToolBar()->isVisibleTo(&window));
    EXPECT_TRUE(window.View()->ShowsDesign());
    EXPECT_TRUE(window.MainSubBox()->isChecked());
    // Bold acts on the selection, while SetCellText names its cell itself; both have to point at
    // row 6, column 2 for the checks at the end.
    r.SetSelection(6, 2, 6, 2);
    r.SetCellText(6, 2, QStringLiteral("@Remark 改"));
    window.tbToolBar_ButtonClick(QStringLiteral("Bold"));
    EXPECT_TRUE(r.Bold());
    window.tbToolBar_ButtonClick(QStringLiteral("Save"));
    EXPECT_EQ(ui->Shown().back().text, QStringLiteral("保存文件【") + copy + QStringLiteral("】成功！"));

    // The master/detail box: after loading every click warns first.
    window.MainSubBox()->setChecked(false);
    window.chkMainSub_Click();
    EXPECT_TRUE(ui->Shown().back().text.startsWith(QStringLiteral("对于一般的打印单个出库单")));
    // The state of the box is kept in the user value of the first cell, and clearing the box
    // leaves 0 there.
    EXPECT_EQ(r.CellUserValue(1, 1), 0);

    // A second control reads the file anew, so the text and the bold format are proven to be on
    // disk and not just in the first control.
    ReportControl reread;
    ASSERT_TRUE(reread.OpenTabFile(copy));
    EXPECT_EQ(reread.CellText(6, 2), QStringLiteral("@Remark 改"));
    EXPECT_TRUE(reread.Template().At(6, 2).format.bold);
}

TEST_P(DocumentPrintTest, AMissingTemplateIsReportedAndNothingIsBound) {
    frmPreview window;
    const QString missing = out.filePath(QStringLiteral("无此报表.tab"));
    window.Init(0, missing, nullptr, nullptr, nullptr);
    window.Form_Load();
    ASSERT_EQ(ui->Shown().size(), 1u);
    EXPECT_EQ(ui->Shown()[0].text, QStringLiteral("报表文件") + missing +
                                       QStringLiteral("不存在!\r请拷贝相应的文件拷贝到报表格式目录下"));
    // Loading goes through to its end although nothing is filled, so the window counts as loaded.
    EXPECT_FALSE(window.ExcelRpt().IsFilled());
    EXPECT_TRUE(window.Loaded());
}

// A chart printed instead of data: the picture alone in the sheet; picture
// cells of a template show the picture their filled text names.
TEST_P(DocumentPrintTest, PicturesPrintInTheirCells) {
    QImage chart(40, 30, QImage::Format_RGB32);
    chart.fill(Qt::red);
    frmPreview window;
    window.Init(0, Template(QStringLiteral("进销存"), QStringLiteral("采购入库单")), nullptr, nullptr, nullptr);
    // Given between Init and Form_Load, so that the load finds the picture and builds a sheet of
    // 25 rows and 2 columns around it.
    window.SetPrintPicture(chart, 400, 300);
    window.Form_Load();
    ReportControl& r = window.ExcelRpt();
    EXPECT_EQ(r.Rows(), 25);
    EXPECT_EQ(r.Cols(), 2);
    EXPECT_FALSE(r.ActiveSheet().At(2, 2).picture.isEmpty());
    // The cell holds a path and not the image itself, so the file behind it has to exist for the
    // sheet to print.
    EXPECT_TRUE(QFile::exists(r.ActiveSheet().At(2, 2).picture));

    const QString logo = out.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(chart.save(logo));
    ReportControl cells;
    cells.Template() = platform::report::Sheet(3, 2);
    cells.SetCellText(1, 1, logo);
    cells.SetCellText(2, 1, QString());
    // Marks both cells as picture cells. The second has no text and shows that an empty path gives
    // no picture.
    cells.SetCellUserValue(1, 1, 2, 1, 1005);
    cells.FillData();
    // Runs after FillData, because it takes the path from the filled text and not from the
    // template.
    mdlRpt::LoadImageCells(cells);
    EXPECT_EQ(cells.ActiveSheet().At(1, 1).picture, logo);
    EXPECT_EQ(cells.CellText(1, 1), QString()) << "the path gives way to the picture";
    EXPECT_TRUE(cells.ActiveSheet().At(2, 1).picture.isEmpty());
    ASSERT_TRUE(cells.PrintDirect());
    EXPECT_EQ(PrintedPages(), 1);
}

// The browser's batch print: one bill after the other on a hidden control.
TEST_P(DocumentPrintTest, PrintOrderPrintsAStoredBillOnAHiddenControl) {
    ReportControl control;
    ASSERT_TRUE(mdlRpt::PrintOrder(bill, control, Template(QStringLiteral("进销存"), QStringLiteral("采购入库单"))));
    EXPECT_EQ(PrintedPages(), 2);
    const auto pages = control.Pages();
    ASSERT_EQ(pages.size(), 2u);
    // The first line is the fourth row of the page, as in the preview.
    EXPECT_EQ(control.CellText(pages[0].firstRow + 3, 2), QStringLiteral("010001")) << "lines by OrderNo";
    EXPECT_EQ(control.CellText(pages[0].firstRow + 4, 2), QStringLiteral("010002"));
    EXPECT_EQ(control.CellText(pages[0].lastRow, 1), QStringLiteral("示范商贸公司"));

    // A copy, so that the bill itself stays printable for the check on the missing template.
    clsOrder unknown = bill;
    unknown.SetOrderType(20); // a kind without tables
    EXPECT_FALSE(mdlRpt::PrintOrder(unknown, control, Template(QStringLiteral("进销存"), QStringLiteral("采购入库单"))));
    // Here the bill is valid and the template is missing; this too ends in false and not in an
    // exception.
    EXPECT_FALSE(mdlRpt::PrintOrder(bill, control, out.filePath(QStringLiteral("无此报表.tab"))));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("PrintOrder")));
}

QV_LOOKUP_ON_BOTH_ENGINES(DocumentPrintTest);

} // namespace

} // namespace documentprinttests
