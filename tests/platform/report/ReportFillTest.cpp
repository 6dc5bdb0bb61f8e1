/*
 * Checks what Fill and ReportControl make of a small bill template: two header rows, one detail
 * row repeated per record, a page subtotal and a page-number footer. Some tests call Fill directly
 * with record tables, where a null pointer stands for no recordset; others go through a control
 * whose template is edited first and filled afterwards. The filled sheet is read back by one-based
 * row and column, and the pages of the FillResult tell which rows belong to which page. The format
 * test needs no sheet and passes values straight to FormatValue.
 */
#include "ReportTestSheets.h"

#include "platform/report/ReportControl.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace reportfilltests {

using reporttest::BillTemplate;
using reporttest::Header;
using reporttest::Lines;
using namespace platform::report;

namespace {

// One fill of the bill. A perPage of 0 puts all lines on a single page. The expected rows are
// pages * 4 + lines, the 4 being two header and two footer rows: 13 lines on 2 pages give 21.
struct PagingCase {
    const char* name;
    int lines;
    int perPage;
    int pages;
    int rows;
};

class ReportPagingTest : public ::testing::TestWithParam<PagingCase> {};

// Every page: the two header rows with the bill's code, its share of the
// lines, the page subtotal (by field and by the band's cells) and the footer
// with the page numbers and the total of every line.
TEST_P(ReportPagingTest, PagesRepeatHeaderAndFooterAndCarryTheirSubtotals) {
    const PagingCase& c = GetParam();
    const RecordTable main = Header();
    const RecordTable lines = Lines(c.lines);
    const FillResult r = Fill(BillTemplate(c.perPage), &main, &lines);
    // The loop below indexes the pages, so a wrong count has to end the test here.
    ASSERT_EQ(int(r.pages.size()), c.pages);
    EXPECT_EQ(r.sheet.Rows(), c.rows);
    EXPECT_EQ(r.sheet.FixedHeaderRows(), 2);
    const int perPage = c.perPage > 0 ? c.perPage : std::max(c.lines, 1);
    // The quantities run 1, 2, 3 and so on, so their sum has a closed form: 13 lines give 13 * 14
    // / 2 = 91.
    const double total = c.lines * (c.lines + 1) / 2.0;
    // Runs on across the pages, so a line lost or doubled at a page break shows up as a wrong name
    // or quantity.
    int line = 1;
    for (int p = 0; p < c.pages; ++p) {
        const PageRange page = r.pages[size_t(p)];
        EXPECT_EQ(r.sheet.At(page.firstRow, 1).text, QStringLiteral("单号"));
        EXPECT_EQ(r.sheet.At(page.firstRow, 2).text, QStringLiteral("RK202401")) << "main fields on every page";
        EXPECT_EQ(r.sheet.At(page.firstRow + 1, 2).text, QStringLiteral("数量"));
        double pageSum = 0;
        // The last page takes what is left: 13 lines at 10 a page leave min(10, 13 - 10) = 3 for
        // the second page, with a subtotal of 11 + 12 + 13 = 36. Without lines the result is 0 and
        // the subtotal row follows the header directly.
        const int onPage = std::min(perPage, c.lines - p * perPage);
        for (int i = 0; i < onPage; ++i, ++line) {
            const int row = page.firstRow + 2 + i;
            EXPECT_EQ(r.sheet.At(row, 1).text, QStringLiteral("货品%1").arg(line));
            EXPECT_EQ(r.sheet.At(row, 2).text, QString::number(line) + QStringLiteral(".00"));
            EXPECT_EQ(r.sheet.At(row, 3).text, QString::number(p + 1));
            pageSum += line;
        }
        // Counted up from the page's end, so the place of the subtotal does not depend on how many
        // lines the page holds.
        const int sub = page.lastRow - 1;
        EXPECT_EQ(r.sheet.At(sub, 1).text, QStringLiteral("本页小计"));
        EXPECT_DOUBLE_EQ(r.sheet.At(sub, 2).value.toDouble(), pageSum);
        EXPECT_DOUBLE_EQ(r.sheet.At(sub, 3).value.toDouble(), pageSum) << "Sum(col, band row, 0) stays on its page";
        EXPECT_EQ(r.sheet.At(page.lastRow, 1).text, QStringLiteral("第%1页 共%2页").arg(p + 1).arg(c.pages));
        EXPECT_DOUBLE_EQ(r.sheet.At(page.lastRow, 2).value.toDouble(), total);
        EXPECT_EQ(r.sheet.At(page.lastRow, 3).userString, QStringLiteral("l_name")) << "user values travel with copies";
        EXPECT_EQ(r.sheet.At(page.lastRow, 3).userValue, 7);
    }
    EXPECT_EQ(line, c.lines + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportPagingTest,
    ::testing::Values(PagingCase{"NoLines", 0, 10, 1, 4}, PagingCase{"PaddedTwenty", 20, 10, 2, 28},
                      PagingCase{"ThirteenOnTwoPages", 13, 10, 2, 21}, PagingCase{"AllOnOnePage", 5, 0, 1, 9},
                      PagingCase{"OnePerPage", 3, 1, 3, 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportFillTest, WithNothingBoundTheTemplateIsCopiedWithItsFormulasWorkedOut) {
    const Sheet t = BillTemplate(10);
    const FillResult r = Fill(t, nullptr, nullptr);
    // Even with no records there is one page, which the page formula in the last row needs for its
    // numbers.
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.sheet.Rows(), t.Rows());
    EXPECT_EQ(r.sheet.At(1, 2).text, QStringLiteral("@Code")) << "data fields stay as designed";
    EXPECT_EQ(r.sheet.At(3, 1).text, QStringLiteral("@Name"));
    EXPECT_EQ(r.sheet.At(5, 1).text, QStringLiteral("第1页 共1页"));
}

TEST(ReportFillTest, ASingleRecordsetGivesItsFirstRecordToFieldsOutsideTheBand) {
    Sheet t = BillTemplate(0);
    // Puts a field of the detail lines into the header. No main table is bound in this test, so
    // its value has to come from the first line record.
    t.Edit(1, 2)->text = QStringLiteral("@Name");
    const RecordTable lines = Lines(3);
    const FillResult r = Fill(t, nullptr, &lines);
    EXPECT_EQ(r.sheet.At(1, 2).text, QStringLiteral("货品1"));
    // The three records take rows 3 to 5, so row 5, the footer in the template, now holds the last
    // line.
    EXPECT_EQ(r.sheet.At(5, 1).text, QStringLiteral("货品3")) << "the band is repeated per record";
}

// Rows and merges the caller adds to the template before the fill (bands of
// sub-reports, grid copies) are in the report; the template stays as it was.
TEST(ReportFillTest, TemplateEditsBeforeTheFillSurviveIt) {
    ReportControl control;
    control.Template() = BillTemplate(0);
    control.Template().SetCols(4);
    control.SetCellText(2, 4, QStringLiteral("备注"));
    // Adds two rows with the cells of row 2 below it. They land under the two header rows, so the
    // header does not grow yet.
    control.InsertCopiedRows(2, 2, 2, 2);
    // The arguments are first row, last row, first column, last column: this joins columns 3 and 4
    // of row 1.
    control.MergeCells(1, 1, 3, 4);
    // Pushes everything down by one row. The merge moves to row 2, the copied texts to rows 4 and
    // 5, and the header grows from 2 to 3 rows; the total is 5 + 2 + 1 = 8.
    control.InsertCellRange(1, 1, 1, 3, true);
    control.SetCellText(1, 1, QStringLiteral("标题"));
    EXPECT_EQ(control.Rows(), 8);
    EXPECT_EQ(control.FixedHeaderRows(), 3) << "the header grows with rows inserted into it";

    control.FillData(); // nothing bound
    EXPECT_TRUE(control.IsFilled());
    EXPECT_EQ(control.CellText(1, 1), QStringLiteral("标题"));
    EXPECT_EQ(control.CellText(4, 4), QStringLiteral("备注")) << "the copied row keeps its text";
    EXPECT_EQ(control.CellText(5, 4), QStringLiteral("备注"));
    ASSERT_NE(control.ActiveSheet().MergeAt(2, 4), nullptr);
    EXPECT_EQ(control.ActiveSheet().MergeAt(2, 4)->col1, 3);

    // From the fill on, cell writes go to the filled sheet. The template must keep the old title,
    // which design mode then shows again.
    control.SetCellText(1, 1, QStringLiteral("改"));
    EXPECT_EQ(control.Template().At(1, 1).text, QStringLiteral("标题")) << "after the fill cells are the report's";
    control.SetDesignMode(true);
    EXPECT_EQ(control.CellText(1, 1), QStringLiteral("标题"));
}

TEST(ReportFillTest, FixedHeaderRowsAreRefusedAcrossAMerge) {
    ReportControl control;
    // Joins rows 2 and 3. A header of 2 rows would end inside the merge and is refused, leaving
    // the old count of 0; headers of 3 rows or 1 row end at its edges and are accepted.
    control.MergeCells(2, 3, 1, 2);
    EXPECT_FALSE(control.SetFixedHeaderRows(2));
    EXPECT_EQ(control.FixedHeaderRows(), 0);
    EXPECT_TRUE(control.SetFixedHeaderRows(3));
    EXPECT_TRUE(control.SetFixedHeaderRows(1));
    EXPECT_FALSE(control.SetFixedHeaderRows(control.Rows() + 1));
}

TEST(ReportFillTest, ValuesShowInTheirCellsFormat) {
    struct Case {
        QVariant value;
        int kind;
        int decimals;
        QString dateFormat;
        QString text;
    };
    // The edge cases: -0.004 rounds to zero and must lose its minus sign, 0.125 as a percentage is
    // multiplied by 100, text that is no number passes through unchanged, and an invalid QVariant
    // gives empty text. A date without a format of its own is written as year-month-day.
    const Case cases[] = {
        {1234.5, NumberThousands, 2, {}, QStringLiteral("1,234.50")},
        {-1234567.891, NumberThousands, 1, {}, QStringLiteral("-1,234,567.9")},
        {999.0, NumberThousands, 0, {}, QStringLiteral("999")},
        {-0.004, NumberFixed, 2, {}, QStringLiteral("0.00")},
        {0.05, NumberFixed, 3, {}, QStringLiteral("0.050")},
        {1e15, NumberFixed, 1, {}, QStringLiteral("1000000000000000.0")},
        {0.125, NumberPercent, 1, {}, QStringLiteral("12.5%")},
        {3.14159, NumberFixed, 3, {}, QStringLiteral("3.142")},
        {QStringLiteral("2.5"), NumberFixed, 1, {}, QStringLiteral("2.5")},
        {12.0, NumberText, 0, {}, QStringLiteral("12")},
        {QStringLiteral("abc"), NumberFixed, 2, {}, QStringLiteral("abc")},
        {QVariant(), NumberFixed, 2, {}, QString()},
        {QDateTime(QDate(2024, 3, 9), QTime(0, 0)), 0, 0, {}, QStringLiteral("2024-03-09")},
        {QDateTime(QDate(2024, 3, 9), QTime(8, 5)), 0, 0, QStringLiteral("yyyy年M月d日"), QStringLiteral("2024年3月9日")},
        // No number format: 15 significant digits, whole numbers as the
        // general format writes them.
        {42, NumberNone, 0, {}, QStringLiteral("42")},
        {-7.0, NumberNone, 0, {}, QStringLiteral("-7")},
        {-0.0, NumberNone, 0, {}, QStringLiteral("0")},
        {999999999999999.0, NumberNone, 0, {}, QStringLiteral("999999999999999")},
        {1e15, NumberNone, 0, {}, QStringLiteral("1e+15")},
        {2.5, NumberNone, 0, {}, QStringLiteral("2.5")},
        {0.1 + 0.2, NumberNone, 0, {}, QStringLiteral("0.3")},
    };
    for (const Case& c : cases) {
        CellFormat f;
        f.numberKind = c.kind;
        f.decimals = c.decimals;
        f.dateFormat = c.dateFormat;
        EXPECT_EQ(FormatValue(c.value, f), c.text) << c.value.toString().toStdString();
    }
}

} // namespace

} // namespace reportfilltests
