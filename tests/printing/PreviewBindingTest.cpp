/*
 * Checks how report data gets into a template's cells, looking at the cells in memory and not at a
 * printout. The window tests share one order: Init with the recordsets, then the template set up
 * in ExcelRpt(), then the build call, and FillData where @ fields have to be replaced. Rows for
 * the bound recordsets and detail tables are first written to the test database, while the grid
 * test fills a grid control instead. The parameter and file list tests need no window and call
 * mdlRpt directly. Report rows and columns count from 1, grid ones from 0, which explains the
 * offsets in the expectations.
 */
#include "PrintFixture.h"

#include "printing/frmPreview.h"
#include "printing/mdlRpt.h"

#include "core/Connections.h"
#include "lists/QStringPrinting.h"
#include "platform/grid/GridControl.h"
#include "platform/report/ReportControl.h"

#include "support/ErrorLogWatch.h"

#include <QComboBox>

namespace previewbindingtests {

namespace {

using platform::report::ReportControl;

class PreviewBindingTest : public PrintTest {
protected:
    // A master/detail template: the line band in row 3 below two header rows.
    void LinesTemplate(ReportControl& c, double masterDetail, double minRows) {
        // The new sheet replaces the whole template, so it has to come before the cell texts and
        // user values below.
        c.Template() = platform::report::Sheet(4, 2);
        c.SetCellText(1, 1, QStringLiteral("@Code"));
        c.SetCellText(3, 1, QStringLiteral("@CLName"));
        c.SetCellText(3, 2, QStringLiteral("@Amount"));
        // The two settings travel in the user values of row 1: the master/detail switch in column
        // 1, the minimum number of lines a page in column 2.
        c.SetCellUserValue(1, 1, 1, 1, masterDetail);
        c.SetCellUserValue(1, 2, 1, 2, minRows);
        c.SetFixedHeaderRows(2);
        c.SetFooterRows(1);
    }
    void AddLines(const QString& bill, int count) {
        for (int i = 1; i <= count; ++i)
            Exec(QStringLiteral("Insert Into JXC_IOCKCJB (BillCode, OrderNo, CLCode, CLName, Amount) "
                                "Values ('%1', %2, 'G%2', '货品%2', %2)")
                     .arg(bill)
                     .arg(i));
    }
    // A failed query is reported with the database's error text, but the test goes on with a null
    // recordset.
    platform::db::RecordsetPtr Open(const QString& sql) {
        auto rs = Db().OpenRs(sql);
        EXPECT_TRUE(rs) << Db().ErrorText().toStdString();
        return rs;
    }
};

// Lines of a master/detail template fill whole pages of the template's
// minimum: the padding lines stay in memory, never in the table.
TEST_P(PreviewBindingTest, LinesArePaddedToWholePagesInMemoryOnly) {
    struct Case {
        int lines;
        int minRows;
        int printed;
    };
    // 13 lines at 10 a page are filled up to 20; 20 lines already make whole pages and get no
    // further one; a minimum of 0 turns the padding off; and a bill without lines stays without
    // lines instead of getting an empty page.
    const Case cases[] = {{13, 10, 20}, {20, 10, 20}, {13, 0, 13}, {0, 10, 0}};
    for (const Case& c : cases) {
        // Each case has its own bill code, such as PAD13-10, so the lines of one case are not
        // counted in another.
        const QString bill = QStringLiteral("PAD%1-%2").arg(c.lines).arg(c.minRows);
        Exec(QStringLiteral("Insert Into JXC_IOCK (OrderType, Code) Values (31, '%1')").arg(bill));
        AddLines(bill, c.lines);
        frmPreview window;
        window.Init(0, QString(), core::gDbAdo.get(),
                    Open(QStringLiteral("Select * From JXC_IOCK Where Code='%1'").arg(bill)),
                    Open(QStringLiteral("Select * From JXC_IOCKCJB Where BillCode='%1' Order By OrderNo").arg(bill)));
        LinesTemplate(window.ExcelRpt(), 1, c.minRows);
        ASSERT_TRUE(window.BuildRptData());
        window.ExcelRpt().FillData();
        const ReportControl& r = window.ExcelRpt();
        // The template has four rows, and its band row gives way to the printed lines: 4 - 1 + 20
        // = 23 rows for 13 lines. With no lines the band row itself is gone, leaving 3.
        EXPECT_EQ(r.Rows(), 3 + c.printed) << c.lines << " lines, " << c.minRows << " a page";
        EXPECT_EQ(r.CellText(1, 1), bill) << "the main record fills the header";
        // With no lines this would look at row 2, which is a header row.
        if (c.lines > 0) {
            EXPECT_EQ(r.CellText(3 + c.lines - 1, 1), QStringLiteral("货品%1").arg(c.lines));
        }
        if (c.printed > c.lines) {
            EXPECT_EQ(r.CellText(3 + c.lines, 1), QString()) << "padding lines are empty";
        }
        // The padding must not have been written back through the open recordset.
        EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode='%1'").arg(bill)).toInt(),
                  c.lines);
    }
}

TEST_P(PreviewBindingTest, WithoutAMainRecordTheLinesAloneAreBound) {
    AddLines(QStringLiteral("SOLO"), 3);
    frmPreview window;
    window.Init(0, QString(), core::gDbAdo.get(), nullptr,
                Open(QStringLiteral("Select * From JXC_IOCKCJB Where BillCode='SOLO' Order By OrderNo")));
    // The minimum of 10 is set on purpose: three lines still give 3 + 3 = 6 rows.
    LinesTemplate(window.ExcelRpt(), 1, 10);
    ASSERT_TRUE(window.BuildRptData());
    window.ExcelRpt().FillData();
    EXPECT_EQ(window.ExcelRpt().Rows(), 6) << "no padding without a main record";
    EXPECT_EQ(window.ExcelRpt().CellText(1, 1), QStringLiteral("@Code")) << "the lines have no Code";
}

// Bands of detail tables of the main record: filled from the last entry to
// the first, so the first band moves the second down; a field the table
// lacks is reported for every record; a record without detail rows leaves
// an empty row, never its field names, and a line in the error log.
TEST_P(PreviewBindingTest, SubReportBandsFillFromTheirDetailTables) {
    Exec("CREATE TABLE PrintBandA (ID int NOT NULL PRIMARY KEY, ObjID int, Name varchar(20), Qty int)");
    Exec("CREATE TABLE PrintBandB (ID int NOT NULL PRIMARY KEY, ObjID int, Name varchar(20))");
    Exec("CREATE TABLE PrintBandC (ID int NOT NULL PRIMARY KEY, ObjID int, Name varchar(20))");
    for (int i = 1; i <= 3; ++i)
        Exec(QStringLiteral("Insert Into PrintBandA (ID, ObjID, Name, Qty) Values (%1, 5, 'A%1', %1)").arg(i));
    for (int i = 1; i <= 4; ++i)
        Exec(QStringLiteral("Insert Into PrintBandB (ID, ObjID, Name) Values (%1, 5, 'B%1')").arg(i));
    // This row belongs to record 6 and must not appear in the report of record 5; it would add a
    // row and push everything below it down.
    Exec("Insert Into PrintBandA (ID, ObjID, Name, Qty) Values (9, 6, 'other', 9)");
    // The band list names its tables by the IDs entered here, so these must match the numbers in
    // the user string further down.
    ExecSys("Insert Into DBTblList (ID, Caption, tblName) Values (97010, '甲', 'PrintBandA')");
    ExecSys("Insert Into DBTblList (ID, Caption, tblName) Values (97012, '乙', 'PrintBandB')");
    ExecSys("Insert Into DBTblList (ID, Caption, tblName) Values (97014, '丙', 'PrintBandC')");
    // The ID 5 is the value the detail rows carry in ObjID.
    Exec("Insert Into JXC_IOCK (ID, OrderType, Code) Values (5, 31, 'SUB1')");

    frmPreview window;
    window.Init(0, QString(), core::gDbAdo.get(), Open(QStringLiteral("Select * From JXC_IOCK Where ID=5")), nullptr);
    ReportControl& c = window.ExcelRpt();
    c.Template() = platform::report::Sheet(25, 3);
    c.SetCellText(2, 1, QStringLiteral("Name"));
    c.SetCellText(2, 2, QStringLiteral("Qty"));
    // This cell has colour but no field name, so it shows whether the layout is copied to the
    // added rows apart from the data.
    c.SetCellColor(2, 3, 2, 3, Qt::red, 1);
    c.SetCellText(15, 1, QStringLiteral("Name"));
    c.SetCellText(15, 2, QStringLiteral("Missing"));
    c.SetCellText(22, 1, QStringLiteral("Name"));
    c.SetCellText(24, 1, QStringLiteral("末行"));
    // Each entry is a template row and a table ID, separated by a comma: row 2 takes PrintBandA,
    // row 15 PrintBandB and row 22 PrintBandC. The rows are those of the unfilled template, which
    // is why filling has to go from the bottom up.
    c.SetCellUserString(2, 2, 2, 2, QStringLiteral("2,97010|15,97012|22,97014"));
    const testsupport::ErrorLogWatch log;
    window.BuildSubRptList();

    // Three records add two rows to the first band and four add three to the second, while the
    // empty third band keeps its one row: 25 + 2 + 3 = 30.
    EXPECT_EQ(c.Rows(), 30);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(c.CellText(1 + i, 1), QStringLiteral("A%1").arg(i));
        EXPECT_EQ(c.CellText(1 + i, 2), QString::number(i));
        EXPECT_EQ(c.CellColor(1 + i, 3, 1), QColor(Qt::red)) << "the band row's layout is copied";
    }
    EXPECT_EQ(c.CellText(5, 1), QString());
    // The second band began in row 15 and was moved down by the two rows added above it, so its
    // records stand in rows 17 to 20.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(c.CellText(16 + i, 1), QStringLiteral("B%1").arg(i));
        EXPECT_EQ(c.CellText(16 + i, 2), QStringLiteral("Missing"));
    }
    // The third band moves by all five added rows, from 22 to 27, and the closing text from 24 to
    // 29.
    EXPECT_EQ(c.CellText(27, 1), QString()) << "the band of a record without rows is empty";
    EXPECT_EQ(c.CellText(29, 1), QStringLiteral("末行"));
    ASSERT_EQ(ui->Shown().size(), 4u) << "one per record of the band";
    for (const auto& shown : ui->Shown())
        EXPECT_EQ(shown.text, QStringLiteral("字段名[Missing]不存在，请在报表设计状态下仔细核对一下报表的字段名"));
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines()[0].contains(QStringLiteral("BuildSubRpt(97014)"))) << log.Lines()[0].toStdString();
}

// A grid's two header rows: a column whose two captions agree is one cell,
// three columns under one caption share one top cell; numbers keep the
// grid's format, texts are texts.
TEST_P(PreviewBindingTest, AGridIsCopiedWithItsMergedHeadersAndFormats) {
    platform::grid::GridControl grid;
    grid.SetCols(5);
    grid.SetRows(4);
    grid.SetFixedRows(2);
    grid.SetFixedCols(1);
    // Read together, the two rows give each case: column 1 has the same caption twice, columns 2
    // to 4 share the top one, and the last bottom caption repeats itself across a line break.
    const char* top[] = {"", "名称", "金额", "金额", "金额"};
    const char* bottom[] = {"", "名称", "数量", "单价", "合计\r合计"};
    for (int c = 0; c < 5; ++c) {
        grid.SetTextMatrix(0, c, QString::fromUtf8(top[c]));
        grid.SetTextMatrix(1, c, QString::fromUtf8(bottom[c]));
        grid.SetColWidth(c, 1500);
    }
    // Column 1 holds names but carries a number format, to show that the data type decides and the
    // cell stays text.
    grid.SetColDataType(1, 8);
    grid.SetColFormat(1, QStringLiteral("#,###.##"));
    grid.SetColDataType(4, 5);
    grid.SetColFormat(4, QStringLiteral("#,###.##"));
    grid.SetColDataType(2, 3);
    grid.SetColFormat(2, QStringLiteral("0.0"));
    for (int r = 2; r < 4; ++r) {
        grid.SetTextMatrix(r, 1, QStringLiteral("货品%1").arg(r));
        grid.SetTextMatrix(r, 2, QString::number(r));
        grid.SetTextMatrix(r, 3, QStringLiteral("1.5"));
        grid.SetTextMatrix(r, 4, QString::number(r * 1000.5));
    }
    frmPreview window;
    window.Init(0, QString(), core::gDbAdo.get(), nullptr, nullptr);
    window.SetParms({}, QStringLiteral("库存表"), &grid);
    ReportControl& c = window.ExcelRpt();
    // The template is narrower than the grid, so the copy has to widen it from two columns to
    // four.
    c.Template() = platform::report::Sheet(4, 2);
    c.SetCellUserString(1, 1, 1, 1, QStringLiteral("1000"));
    ASSERT_TRUE(window.BuildRptData());

    EXPECT_EQ(window.Parms().value("rpttitle").toString(), QStringLiteral("库存表"));
    // The fixed grid column is left out, so grid column n lands in report column n.
    EXPECT_EQ(c.Cols(), 4);
    // 1500 twips at 15 twips a pixel make 100 pixels.
    EXPECT_EQ(c.ActiveSheet().ColWidth(1), 100);
    // The header rows land in rows 3 and 4 and the data in rows 5 and 6, so grid row r becomes
    // report row r + 3.
    EXPECT_EQ(c.CellText(3, 1), QStringLiteral("名称"));
    EXPECT_EQ(c.CellText(4, 4), QStringLiteral("合计")) << "a caption shown twice is written once";
    const platform::report::Merge* name = c.ActiveSheet().MergeAt(3, 1);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, (platform::report::Merge{3, 1, 4, 1}));
    // Asked for at the middle cell, so the merge has to be found from any cell it covers, not just
    // from its first.
    const platform::report::Merge* money = c.ActiveSheet().MergeAt(3, 3);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(*money, (platform::report::Merge{3, 2, 3, 4}));
    EXPECT_EQ(c.CellText(6, 1), QStringLiteral("货品3"));
    EXPECT_EQ(c.ActiveSheet().At(6, 1).format.numberKind, 8);
    // The format 0.0 on a column of type 3 gives one decimal; #,###.## on the type 5 column below
    // gives two.
    EXPECT_EQ(c.ActiveSheet().At(6, 2).format.numberKind, 1);
    EXPECT_EQ(c.ActiveSheet().At(6, 2).format.decimals, 1);
    EXPECT_EQ(c.ActiveSheet().At(6, 4).format.numberKind, 5);
    EXPECT_EQ(c.ActiveSheet().At(6, 4).format.decimals, 2);
    // Two different captions around a line break are both kept; only a repeated one is dropped.
    EXPECT_EQ(frmPreview::MergeText(QStringLiteral("上\r下")), QStringLiteral("上\r下"));
}

TEST_P(PreviewBindingTest, ParameterCellsTakeTheirKeysValues) {
    struct Case {
        QString userString;
        QString designed;
        QString printed;
    };
    // A single key is trimmed and matched without regard to case, and when it is unknown the
    // designed text stays. Several keys joined by | are replaced by their values in a row, an
    // unknown one counting as empty, so two unknown keys clear the cell. Parts of such a list are
    // not trimmed: the blank before l_corptel makes it unknown. A band list with two entries is
    // treated as keys too and its text is cleared, while one with a single entry keeps its text.
    const Case cases[] = {
        {QStringLiteral(" V_CorpName "), QStringLiteral("x"), QStringLiteral("宏达")},
        {QStringLiteral("x_missing"), QStringLiteral("设计"), QStringLiteral("设计")},
        {QStringLiteral("a_none|b_none"), QStringLiteral("设计"), QString()},
        {QStringLiteral("v_corpname|l_corptel"), QString(), QStringLiteral("宏达022")},
        {QStringLiteral("v_corpname| l_corptel"), QString(), QStringLiteral("宏达")},
        {QStringLiteral("2,7010|15,7012"), QStringLiteral("列表"), QString()},
        {QStringLiteral("2,7010"), QStringLiteral("列表"), QStringLiteral("列表")},
    };
    ReportControl c;
    c.Template() = platform::report::Sheet(int(std::size(cases)), 1);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        c.SetCellText(i + 1, 1, cases[i].designed);
        c.SetCellUserString(i + 1, 1, i + 1, 1, cases[i].userString);
    }
    mdlRpt::CalcRptUserValue(c, 1, {{"v_corpname", QStringLiteral("宏达")}, {"l_corptel", QStringLiteral("022")}});
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(c.CellText(i + 1, 1), cases[i].printed) << cases[i].userString.toStdString();
        EXPECT_EQ(c.CellUserString(i + 1, 1), cases[i].userString) << "the key stays";
    }
}

// The list follows the chosen bill type: each type's files alone.
TEST_P(PreviewBindingTest, BillTypesOfferTheirOwnReportFiles) {
    // Adds a second file to type 31; the one expected before it is already in the test data.
    ExecSys("Insert Into OrderDftRpt (ObjID, FileName, OrderNo) Values (31, '采购入库单(横向)', 2)");
    QComboBox cmb;
    cmb.setObjectName(QStringLiteral("cmbFile"));
    mdlRpt::LoadOrderDftRpt(31, QStringLiteral("采购入库单(横向)"), &cmb);
    ASSERT_EQ(cmb.count(), 2);
    EXPECT_EQ(cmb.itemText(0), QStringLiteral("采购入库单"));
    EXPECT_EQ(cmb.currentText(), QStringLiteral("采购入库单(横向)"));
    mdlRpt::LoadOrderDftRpt(41, QStringLiteral("不在列表"), &cmb);
    // A count of one shows that the entries of type 31 were cleared, and that a wanted name
    // missing from the list is not added when the type has files of its own.
    ASSERT_EQ(cmb.count(), 1);
    EXPECT_EQ(cmb.itemText(0), QStringLiteral("销售出库单"));
    // A type without files offers the wanted name itself, so the box is not left empty.
    mdlRpt::LoadOrderDftRpt(9999, QStringLiteral("默认"), &cmb);
    ASSERT_EQ(cmb.count(), 1);
    EXPECT_EQ(cmb.currentText(), QStringLiteral("默认"));
}

QV_LOOKUP_ON_BOTH_ENGINES(PreviewBindingTest);

} // namespace

} // namespace previewbindingtests
