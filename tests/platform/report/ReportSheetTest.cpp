/*
 * Tests the Sheet itself: row, column and cell changes, the merges that follow them, cells shared
 * with a source, and number formatting. A filled sheet makes its cells when they are first read,
 * so several tests compare a sheet read beforehand with one still shared, or copy a sheet between
 * reads. Sheets come from Fill, from direct edits, or from Adopt, which takes source cells, the
 * texts and values that refer to them, and row heights. Expected numbers are built from Qt's own
 * conversion.
 */
#include "ReportTestSheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

namespace reportsheettests {

using reporttest::BillTemplate;
using reporttest::Header;
using reporttest::Lines;
using namespace platform::report;

namespace {

// A filled sheet holds its rows as shared cells until they are read; every
// change must see the same cells as on a sheet whose rows were all read
// before it.
TEST(ReportSheetTest, AFilledSheetChangesAsOneWhoseCellsWereAllRead) {
    // One change, applied alike to a sheet read in full and to one still holding shared rows.
    struct Case {
        const char* name;
        std::function<void(Sheet&)> change;
    };
    const Case cases[] = {
        {"nothing", [](Sheet&) {}},
        {"insert rows", [](Sheet& s) { s.InsertRows(3, 2); }},
        {"delete rows", [](Sheet& s) { s.DeleteRows(2, 3); }},
        {"insert columns", [](Sheet& s) { s.InsertCols(2, 1); }},
        {"delete columns", [](Sheet& s) { s.DeleteCols(1, 1); }},
        {"copy rows", [](Sheet& s) { s.InsertCopiedRows(3, 4, 2); }},
        {"insert cells", [](Sheet& s) { s.InsertCells(2, 1, 2, 2); }},
        {"delete cells", [](Sheet& s) { s.DeleteCells(2, 2, 3, 2); }},
        {"fewer rows", [](Sheet& s) { s.SetRows(4); }},
        {"more rows", [](Sheet& s) { s.SetRows(30); }},
        {"more columns", [](Sheet& s) { s.SetCols(5); }},
        {"edit", [](Sheet& s) { s.Edit(7, 2)->text = QStringLiteral("改"); }},
    };
    const RecordTable main = Header();
    // Five lines at two a page make three pages of 6, 6 and 5 rows, 17 in all. Shrinking to 4 rows
    // therefore cuts into the first page, and growing to 30 adds blank rows.
    const RecordTable lines = Lines(5);
    for (const Case& c : cases)
        for (const int readFirst : {0, 3}) {
            // Both sheets are filled afresh for each case, so no change builds on an earlier one.
            Sheet read = Fill(BillTemplate(2), &main, &lines).sheet;
            for (int r = 1; r <= read.Rows(); ++r)
                for (int col = 1; col <= read.Cols(); ++col)
                    (void)read.At(r, col);
            Sheet shared = Fill(BillTemplate(2), &main, &lines).sheet;
            // Row 3 is the first detail line. Reading it leaves the sheet partly made, the mix in
            // which a change has to handle both kinds of rows; with 0 nothing is read before the
            // change.
            if (readFirst) {
                EXPECT_EQ(shared.At(readFirst, 1).text, QStringLiteral("货品1"));
            }
            c.change(read);
            c.change(shared);
            EXPECT_TRUE(shared == read) << c.name << ", row " << readFirst << " read first";
        }
}

// Cells moved within some columns: nothing is pushed off the sheet, and a
// merge moves with its cells only when it lies wholly in the moved block.
TEST(ReportSheetTest, MovingCellsKeepsContentAndOnlyTheMergesInsideTheMovedColumns) {
    const auto sheet = [] {
        Sheet s(5, 4);
        s.Edit(5, 2)->text = QStringLiteral("底");
        s.AddMerge({3, 2, 4, 2});   // inside column B
        s.AddMerge({3, 3, 3, 4});   // crosses into column D
        s.AddMerge({1, 2, 1, 3});   // above the moved cells
        return s;
    };
    // InsertCells and DeleteCells take the row, the first and last column, and a number of rows.
    // Inserting 2 rows at row 2 in columns 2 to 3 moves the bottom text from row 5 to 7, and the
    // sheet grows to hold it; deleting one row there lifts it to row 4 while the sheet keeps its 5
    // rows. In both cases the merge reaching into column 4 is dropped, as half of it would stay
    // behind. The last case deletes a row of the merge in column 2, which ends that merge, while
    // the one in columns 3 to 4 is untouched.
    const struct {
        const char* name;
        std::function<void(Sheet&)> change;
        int rows;
        int bottomRow; // where "底" ends up in column B
        std::vector<Merge> merges;
    } cases[] = {
        {"insert", [](Sheet& s) { s.InsertCells(2, 2, 3, 2); }, 7, 7, {{1, 2, 1, 3}, {5, 2, 6, 2}}},
        {"delete", [](Sheet& s) { s.DeleteCells(2, 2, 3, 1); }, 5, 4, {{1, 2, 1, 3}, {2, 2, 3, 2}}},
        {"delete into a merge", [](Sheet& s) { s.DeleteCells(3, 2, 2, 1); }, 5, 4, {{3, 3, 3, 4}, {1, 2, 1, 3}}},
    };
    for (const auto& c : cases) {
        Sheet s = sheet();
        c.change(s);
        EXPECT_EQ(s.Rows(), c.rows) << c.name;
        EXPECT_EQ(s.At(c.bottomRow, 2).text, QStringLiteral("底")) << c.name;
        std::vector<Merge> merges = s.Merges();
        std::vector<Merge> expected = c.merges;
        // The order in which a sheet lists its merges is not part of the check. Merges do not
        // overlap, so the top left corner is enough to sort them.
        const auto order = [](const Merge& a, const Merge& b) {
            return std::tie(a.row1, a.col1) < std::tie(b.row1, b.col1);
        };
        std::sort(merges.begin(), merges.end(), order);
        std::sort(expected.begin(), expected.end(), order);
        EXPECT_EQ(merges, expected) << c.name;
    }
}

TEST(ReportSheetTest, SharedCellsTakeTheirSourcesFormatAndKeepTheirOwnTextAndValue) {
    Cell source;
    source.text = QStringLiteral("@Qty");
    source.formula = QStringLiteral("Sum(@Qty)");
    source.format.numberKind = NumberFixed;
    source.format.bold = true;
    source.picture = QStringLiteral("/tmp/logo.png");
    source.userValue = 7;
    source.userString = QStringLiteral("l_qty");
    // Three cells are given for two columns, so they fill row 1 and the first cell of row 2. The
    // last number in each is the index of its source: 0 is the one source there is, 5 is out of
    // range, and the third names none.
    Sheet s(0, 2);
    s.Adopt({source}, {{QStringLiteral("3.00"), 3.0, 0}, {QStringLiteral("外"), {}, 5}, {QStringLiteral("空"), {}}},
            {30, 24});
    ASSERT_EQ(s.Rows(), 2);
    const Cell& made = s.At(1, 1);
    // The source's text is the field name; the shared cell must show its own text while the
    // formula, format, picture and user values come from the source.
    EXPECT_EQ(made.text, QStringLiteral("3.00"));
    EXPECT_EQ(made.value, QVariant(3.0));
    EXPECT_EQ(made.formula, source.formula);
    EXPECT_EQ(made.format, source.format);
    EXPECT_EQ(made.picture, source.picture);
    EXPECT_EQ(made.userValue, 7);
    EXPECT_EQ(made.userString, source.userString);
    EXPECT_EQ(s.RowHeight(1), 30);
    // Covers an index out of range, no index, and the cell at row 2, column 2 that was not given
    // at all. Each must be readable as a blank cell, with its own text if it has one.
    for (const auto& [row, col, text] : {std::tuple{1, 2, "外"}, std::tuple{2, 1, "空"}, std::tuple{2, 2, ""}}) {
        const Cell& blank = s.At(row, col);
        EXPECT_EQ(blank.text, QString::fromUtf8(text)) << row << "," << col;
        EXPECT_EQ(blank.format, CellFormat()) << "no source or none given: a blank cell's format";
        EXPECT_TRUE(blank.formula.isEmpty());
        EXPECT_EQ(blank.userValue, 0);
    }
}

// Cells handed out stay where they are while other rows are made, and a copy
// of a sheet partly read is a sheet of its own.
TEST(ReportSheetTest, ReadingRowsMovesNoCellAlreadyReadAndCopiesStandApart) {
    const RecordTable main = Header();
    const RecordTable lines = Lines(40);
    Sheet s = Fill(BillTemplate(10), &main, &lines).sheet;
    // Reading row 3 makes its cells, and the pointer must stay valid while the other rows are made
    // below.
    const Cell* first = &s.At(3, 1);
    // Copied at this moment, the sheet has row 3 made and row 4 not yet read here. The edits
    // further down touch one row of each kind, and neither may show through in the original.
    Sheet copy = s;
    // Goes from the last row up, so rows are made in another order than they are stored.
    for (int r = s.Rows(); r >= 1; --r)
        (void)s.At(r, 2);
    EXPECT_EQ(&s.At(3, 1), first);
    EXPECT_EQ(first->text, QStringLiteral("货品1"));

    copy.Edit(3, 1)->text = QStringLiteral("改");
    copy.Edit(4, 1)->text = QStringLiteral("改");
    EXPECT_EQ(s.At(3, 1).text, QStringLiteral("货品1"));
    EXPECT_EQ(s.At(4, 1).text, QStringLiteral("货品2"));
    EXPECT_FALSE(copy == s);
}

// The fixed and thousands formats write their digits themselves; they agree
// with the general conversion wherever a value has no rounding to do.
TEST(ReportSheetTest, FixedNumbersMatchTheGeneralConversion) {
    // Groups the digits of plain number text for the expected thousands format.
    auto withCommas = [](QString text) {
        const int point = text.indexOf(QLatin1Char('.'));
        const int start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
        // Starts three digits left of the point, or of the end when there is none, and works
        // leftwards so that earlier inserts do not shift later positions. 1234567.5 gets commas at
        // 4 and 1. Stopping at start avoids a comma right after the minus sign: -123456 becomes
        // -123,456.
        for (int at = (point < 0 ? text.size() : point) - 3; at > start; at -= 3)
            text.insert(at, QLatin1Char(','));
        return text;
    };
    for (double magnitude = 1; magnitude < 1e12; magnitude *= 10)
        for (const double whole : {0.0, 1.0, 7.0, 999.0, 1000.0, 123456.0})
            for (const double sign : {1.0, -1.0})
                for (const double fraction : {0.0, 0.375}) { // exact in binary, three decimals
                    // 0.375 needs three decimals to be written exactly; fewer would bring in
                    // rounding, where the two conversions need not agree.
                    for (int decimals = fraction > 0 ? 3 : 0; decimals <= 6; ++decimals) {
                        const double v = sign * (std::floor(whole * magnitude) + fraction);
                        // Below 1e12 the whole part takes at most 40 bits of a double's 53, so the
                        // fraction is held exactly as well. Larger products, such as 123456 * 1e7,
                        // are left out.
                        if (std::fabs(v) >= 1e12)
                            continue;
                        CellFormat f;
                        f.decimals = decimals;
                        f.numberKind = NumberFixed;
                        const QString fixed = QString::number(v, 'f', decimals);
                        EXPECT_EQ(FormatValue(v, f), fixed) << v << " with " << decimals;
                        f.numberKind = NumberThousands;
                        EXPECT_EQ(FormatValue(v, f), withCommas(fixed)) << v << " with " << decimals;
                    }
                }
}

} // namespace

} // namespace reportsheettests
