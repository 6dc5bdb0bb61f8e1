/*
 * Drives the clsExcel wrapper through real files in temporary folders: a test builds a workbook,
 * closes it with saving, opens the result in a second wrapper and compares what comes back. That
 * round trip matters because it shows what reached the file, not just what the first wrapper held
 * in memory. The wrapper counts sheets, rows and columns from 1, while the workbook behind Book()
 * counts from 0, so checks that go through Book() use indices one lower. Failures are expected as
 * return values such as false, 0, an empty QVariant or an empty string, not as exceptions.
 */
#include "exchange/excel/clsExcel.h"
#include "platform/excel/ExcelFiles.h"
#include "platform/ui/ActiveUi.h"
#include "platform/ui/ScriptedUi.h"
#include "support/XlsFixtureWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace clsexceltests {

namespace {

using platform::excel::CellStyle;
using platform::excel::HAlign;
using platform::excel::Shape;
using platform::excel::VAlign;

// Hidden files are listed too, so a stray temporary or lock file left in the folder would make the
// comparison fail. Sorting by name keeps the result independent of directory order.
QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

// Saves the wrapper's workbook and opens it again in a fresh one.
void SaveAndReopen(clsExcel& excel, clsExcel& again) {
    // gtest's fatal assertions need a function returning void, which is why the reopened book is
    // handed back through a reference. Closing comes first because it writes the file that the
    // next line opens.
    ASSERT_TRUE(excel.CloseExcel(true));
    ASSERT_TRUE(again.OpenExcelBook(excel.SavePath()));
}

// Row and column are shifted down by one for the workbook, so (1, 7, 3) looks at C7 as Style(6,
// 2). A cell without a style yields a default CellStyle, which lets callers compare fields without
// a null check; a sheet number out of range makes at() throw.
CellStyle StyleAt(const clsExcel& excel, int sheet, int row, int col) {
    const CellStyle* style = excel.Book()->sheets.at(size_t(sheet - 1)).Style(row - 1, col - 1);
    return style ? *style : CellStyle();
}

QVariant Block(std::initializer_list<QVariantList> rows) {
    QVariantList list;
    // Each row is wrapped in a QVariant before it is appended. Streaming the bare QVariantList
    // would join its cells onto the outer list, and {{"1-1", "1-2"}, {"2-1", "2-2"}} would become
    // four flat values instead of two rows.
    for (const QVariantList& row : rows)
        list << QVariant(row);
    return list;
}

// Columns are given as letters in either case or as numbers: AB is 26 + 2 = 28, and 30 is 26 + 4,
// read back later as AD. The book is created under an .xls name, yet the folder must end up
// holding a single .xlsx.
TEST(clsExcelTest, ACellPastZIsWrittenAndTheBookSavedAsXlsx) {
    QTemporaryDir dir;
    clsExcel excel;
    excel.NewExcelBook(dir.filePath("列导出.xls"));
    EXPECT_TRUE(excel.SetCell(1, 1, "A", "甲"));
    EXPECT_TRUE(excel.SetCell(1, 2, "AB", 12.5));
    EXPECT_TRUE(excel.SetCell(1, 3, 30, "第30列"));
    EXPECT_EQ(excel.GetCell(1, 2, "ab"), 12.5);
    EXPECT_TRUE(excel.SetCellColorEx(1, 1, 1, 3, "AD", -4142));
    // Heights go in as twips and are stored as points: 360 / 20 = 18, which is found below under
    // index 1, the second row.
    EXPECT_TRUE(excel.SetRowHeight(1, 1, 3, 360));
    // The corners are passed column first: column 1, row 5 to column 3, row 6, that is A5:C6,
    // stored as {4, 0, 5, 2} with the row first. The next merge, B6:D7, shares B6 and C6 with it
    // and is therefore refused.
    EXPECT_TRUE(excel.MergeCells(1, 1, 5, 3, 6));
    EXPECT_FALSE(excel.MergeCellsEx(1, "B", 6, "D", 7)) << "overlapping merge";
    EXPECT_TRUE(excel.SetCellName(1, 1, "A", 1, "B", "标题"));
    EXPECT_FALSE(excel.SetCell(2, 1, "A", "no such sheet"));
    EXPECT_FALSE(excel.SetCell(1, 0, "A", "row 0"));
    ASSERT_TRUE(excel.CloseExcel(true));
    EXPECT_EQ(Files(dir.path()), QStringList{"列导出.xlsx"});

    clsExcel again;
    // The path is spelled out instead of taken from SavePath(), so this also pins the name under
    // which the book was saved.
    ASSERT_TRUE(again.OpenExcelBook(dir.filePath("列导出.xlsx")));
    EXPECT_EQ(again.GetCell(1, 2, "AB"), 12.5);
    EXPECT_EQ(again.GetCell(1, 3, "AD"), "第30列");
    EXPECT_DOUBLE_EQ(again.Book()->sheets[0].rowHeights.at(1), 18);
    EXPECT_EQ(again.Book()->sheets[0].merges.at(0), (platform::excel::CellRange{4, 0, 5, 2}));
    EXPECT_EQ(again.Book()->names.at(0).name, "标题");
}

// CloseExcel(true) reports success in both cases although nothing is written: once because no cell
// changed, once because the book was opened with the third argument set. The folder listing shows
// that no .xlsx appeared beside the source, and the byte comparison shows that the source itself
// was not rewritten.
TEST(clsExcelTest, OnlyAChangedWorkbookOfOurOwnIsWritten) {
    QTemporaryDir dir;
    const QString xls = dir.filePath("源.xls");
    ASSERT_TRUE(testsupport::WriteXls(xls, {{"s", {{"a", 1.0}}}}));
    // The bytes are taken before any wrapper touches the file. The QFile lives only inside the
    // lambda, so its handle is closed again before the wrapper opens the same path.
    const QByteArray before = [&] {
        QFile f(xls);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    {
        clsExcel unchanged;
        ASSERT_TRUE(unchanged.OpenExcelBook(xls));
        EXPECT_TRUE(unchanged.CloseExcel(true));
    }
    {
        clsExcel source;
        ASSERT_TRUE(source.OpenExcelBook(xls, false, true));
        source.SetCell(1, 1, 1, "changed");
        EXPECT_TRUE(source.CloseExcel(true));
    }
    EXPECT_EQ(Files(dir.path()), QStringList{"源.xls"}) << "an import source and an unchanged book stay as they are";
    QFile f(xls);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(clsExcelTest, WhatOnlyARunningApplicationCouldDoFails) {
    platform::ui::ScriptedUi ui;
    // Puts the scripted UI in place for the rest of the test, so that the wrapper's messages are
    // collected in `ui` and can be counted. It is declared after `ui` and before `excel`, so it is
    // destroyed after the wrapper and before the object it refers to.
    const platform::ui::ScopedUiService scoped(ui);
    clsExcel excel;
    EXPECT_FALSE(excel.CloseExcel(true)) << "nothing was opened";
    EXPECT_FALSE(excel.RunMarco("Macro1"));
    EXPECT_FALSE(excel.SetVisible(true));
    EXPECT_FALSE(excel.Visible());
    EXPECT_FALSE(excel.OpenExcelBook("/nonexistent/坏.xlsx"));
    // Exactly one message, and it names the file that failed to open, so the refused calls before
    // it were silent. The index below relies on this count, hence the fatal assertion.
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(ui.Messages().at(0).contains("坏.xlsx"));
    excel.OpenExcel("/nonexistent/坏.xlsx");
    EXPECT_FALSE(excel.IsOpen());
    EXPECT_EQ(ui.Messages().size(), 1) << "binding to a file says nothing";
    // Without an open workbook the queries still answer: no sheets, and an empty name for sheet 1.
    EXPECT_EQ(excel.SheetCount(), 0);
    EXPECT_EQ(excel.SheetName(1), "");
}

// Values, keys and names written through the wrapper, saved, and looked up
// again in the reopened workbook.
TEST(clsExcelTest, KeysNamesAndCellsAreFoundAgainInTheSavedWorkbook) {
    QTemporaryDir dir;
    clsExcel excel;
    excel.NewExcelBook(dir.filePath("查找.xlsx"));
    ASSERT_TRUE(excel.AddSheet("明细"));
    ASSERT_TRUE(excel.AddSheet("汇总")); // sheet 1 now; 明细 2, Sheet1 3
    // A key is a defined name that stands for a column on one sheet, so "Qty" leads to C and
    // "Price" to column 4, D. Keys have to exist before the writes by key below, since an unknown
    // key writes nothing.
    excel.WriteToHead("Qty", 1, "C");
    excel.WriteToHeadByColumn("Price", 1, 4);
    excel.WriteToHead("A1", 1, "E"); // a cell address is no name
    excel.WriteToHead("Mine", 2, "B");
    // The arguments after the key are the row, an alignment code and the wrap flag. This puts 7.5
    // in C7, centred and wrapped; the write by column below puts 12 in D7 with code 1, which reads
    // back as left aligned.
    excel.WriteToCellByKey(7.5, 1, "Qty", 7, 4, true);
    excel.WriteToCellByKey("lost", 1, "NoSuchKey", 7, 4, true);
    excel.WriteToCellByKey("other sheet", 1, "Mine", 8, 1, false);
    excel.WriteToCellByColumn(12, 1, 4, 7, 1, false);
    // Fills A1:B10 with texts that spell their own position, such as "8-2" in B8. It stays left of
    // C and D, so the values already in row 7 survive, and it makes row 10 the last used row,
    // which gives a head its ten entries.
    for (long row = 1; row <= 10; ++row)
        for (long col = 1; col <= 2; ++col)
            excel.SetCell(1, row, qlonglong(col), QStringLiteral("%1-%2").arg(row).arg(col));
    excel.SetCell(1, 9, "D", 99);
    // Cell names are stored with the prefix NAME, which keeps them apart from column keys: this
    // one becomes NAMETotal on D9. The next line finds its column through the key "Price" and so
    // names D3.
    excel.WriteCellName("Total", 1, "D", 9);
    excel.WriteCellNameByKey("PriceNote", 1, "Price", 3);
    excel.SetCell(1, 5, 27, "AA5");
    // A break is kept as the number of rows or columns before it: row 10 gives 9 and column 3
    // gives 2. Row 1 is refused because no row lies above it.
    EXPECT_TRUE(excel.SetPageBreakByRow(1, 10));
    EXPECT_TRUE(excel.SetPageBreakByCol(1, 3));
    EXPECT_FALSE(excel.SetPageBreakByRow(1, 1));
    clsExcel book;
    SaveAndReopen(excel, book);

    // The reads are stored as callables and run in the loop below, so one table covers getters
    // with different signatures. Their results are turned into QVariant; the qlonglong casts are
    // there because QVariant has no constructor for a plain long. "A1" yields 1 because it was
    // refused as a key and is read as the address of a cell in column A, not as column E.
    struct Case {
        const char* what;
        std::function<QVariant()> read;
        QVariant expected;
    } const cases[] = {
        {"sheets", [&] { return QStringList{book.SheetName(1), book.SheetName(2), book.SheetName(3), book.SheetName(4)}; },
         QStringList{"汇总", "明细", "Sheet1", ""}},
        {"column of a key", [&] { return qlonglong(book.GetColumnByKey(1, "qty")); }, 3LL},
        {"column of a key by number", [&] { return qlonglong(book.GetColumnByKey(1, "Price")); }, 4LL},
        {"a key on another sheet", [&] { return qlonglong(book.GetColumnByKey(1, "Mine")); }, 0LL},
        {"a key not defined", [&] { return qlonglong(book.GetColumnByKey(1, "NoSuchKey")); }, 0LL},
        {"a refused key", [&] { return qlonglong(book.GetColumnByKey(1, "A1")); }, 1LL},
        {"cell by key", [&] { return book.GetCellByKey(1, "Qty", 7); }, 7.5},
        {"cell by a key not defined", [&] { return book.GetCellByKey(1, "NoSuchKey", 7); }, QVariant()},
        {"nothing written by a key not defined",
         [&] {
             // A write through an unknown key has no target cell to look at, so the whole used
             // area of the sheet is searched for the value.
             const auto& sheet = book.Book()->sheets[0];
             for (int r = 0; r < sheet.RowCount(); ++r)
                 for (int c = 0; c < sheet.ColumnCount(); ++c)
                     if (sheet.Value(r, c) == QVariant("lost"))
                         return true;
             return false;
         },
         false},
        {"nothing written by another sheet's key", [&] { return book.GetCell(1, 8, "B"); }, "8-2"},
        {"cell by letters", [&] { return book.GetCell(1, 7, "D"); }, 12.0},
        {"cell by number past Z", [&] { return book.GetCellByColumn(1, 5, 27); }, "AA5"},
        {"cell by letters past Z", [&] { return book.GetCell(1, 5, "AA"); }, "AA5"},
        {"block", [&] { return book.GetCellValue(1, 1, 1, 2, 2); }, Block({{"1-1", "1-2"}, {"2-1", "2-2"}})},
        {"block of one cell", [&] { return book.GetCellValue(1, 3, 2, 2, 3); }, "3-2"},
        {"block ending at 0", [&] { return book.GetCellValue(1, 1, 1, 0, 0); }, QVariant()},
        {"block of ten rows",
         [&] { return qlonglong(book.GetCellValue(1, 1, 1, 3, 10).toList().size()); }, 10LL},
        {"name of a cell", [&] { return book.GetCellName(1, "D", 9); }, "Total"},
        {"name of a cell by number", [&] { return book.GetCellNameByColumn(1, 4, 3); }, "PriceNote"},
        {"a cell without a name", [&] { return book.GetCellName(1, "D", 8); }, ""},
        {"cell by name", [&] { return book.GetCellByName(1, "Total"); }, 99.0},
        {"cell by the full name", [&] { return book.GetCellByName(1, "NAMETotal"); }, 99.0},
        {"cell by the full name in lower case", [&] { return book.GetCellByName(1, "nameTotal"); }, 99.0},
        {"cell by a name not defined", [&] { return book.GetCellByName(1, "Nothing"); }, QVariant()},
        {"a head by letters and by number agree",
         [&] { return book.GetHead(1, "C") == book.GetHeadByColumn(1, 3) && book.GetHead(1, "C").toList().size() == 10; },
         true},
        {"a head holds the column", [&] { return book.GetHead(1, "C").toList().at(6); }, QVariantList{7.5}},
        {"no cell is ever found", [&] { return book.FindCell("Total").has_value(); }, false},
        {"no such sheet", [&] { return book.GetCell(4, 1, "A"); }, QVariant()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.read(), c.expected) << c.what;

    // The set comparisons are exact, so they also show that the refused break at row 1 left
    // nothing behind. The same holds for the count of names, in which the refused "A1" does not
    // appear.
    const auto& first = book.Book()->sheets[0];
    EXPECT_EQ(first.rowBreaks, std::set<int>{9}) << "a break above row 10";
    EXPECT_EQ(first.colBreaks, std::set<int>{2}) << "a break left of column C";
    EXPECT_EQ(book.Book()->names.size(), 5u) << "Qty, Price, Mine, NAMETotal, NAMEPriceNote";
    EXPECT_EQ(StyleAt(book, 1, 7, 3).hAlign, HAlign::Center);
    EXPECT_TRUE(StyleAt(book, 1, 7, 3).wrap);
    EXPECT_EQ(StyleAt(book, 1, 7, 4).hAlign, HAlign::Left);
    EXPECT_EQ(book.GetCell(2, 8, "B"), QVariant()) << "a key resolves on its own sheet only";
}

// Alignment, colours, blocks, sizes and shapes written through the
// wrapper read back from the saved workbook.
TEST(clsExcelTest, FormatsSizesAndShapesSurviveTheSavedWorkbook) {
    QTemporaryDir dir;
    clsExcel excel;
    excel.NewExcelBook(dir.filePath("格式.xlsx"));
    // Codes 0, 2 and 7 all give right alignment and 4 gives centre. An empty code stands for the
    // call without one, which must come out left aligned and unwrapped.
    struct Alignment {
        long row;
        std::optional<long> code;
        bool wrap;
        HAlign expected;
    } const alignments[] = {
        {1, 0, false, HAlign::Right}, {2, 2, false, HAlign::Right}, {3, 7, true, HAlign::Right},
        {4, 4, false, HAlign::Center}, {5, std::nullopt, false, HAlign::Left},
    };
    for (const Alignment& a : alignments) {
        // Only column B receives a value, but the format covers B and C, so the later check on
        // column 3 shows that an empty cell keeps its style through the save.
        excel.SetCell(1, a.row, "B", qlonglong(a.row));
        if (a.code)
            EXPECT_TRUE(excel.SetCellState(1, a.row, "B", a.row, "C", *a.code, a.wrap));
        else
            EXPECT_TRUE(excel.SetCellStateEx(1, a.row, 2, a.row, 3));
    }
    EXPECT_TRUE(excel.SetCellText(1, 8, 1, 9, 3, "同"));
    // Colours are palette indices here and RGB values when read back: 3 becomes 0xFF0000 and 6
    // becomes 0xFFFF00. The order of the calls matters, since row 9 is filled first and then
    // changed in B9 and C9.
    EXPECT_TRUE(excel.SetCellColor(1, 8, "A", 8, "C", 3));
    EXPECT_TRUE(excel.SetCellColorEx(1, 9, 1, 9, 3, 6));
    EXPECT_TRUE(excel.SetCellColorEx(1, 9, 2, 9, 2)) << "no index: the fill goes";
    EXPECT_TRUE(excel.SetCellColor(1, 9, "C", 9, "C", 99)) << "not in the palette: the fill stays";
    EXPECT_TRUE(excel.MergeCellsEx(1, "E", 1, "F", 2));
    // Widths are in twips, so 1500 makes columns B to D 75 points wide, and 600 in the next call
    // but one makes rows 2 and 3 30 points high.
    excel.SetColumnWidthByColumn(1, 2, 4, 1500);
    EXPECT_TRUE(excel.SetRowHeight(1, 2, 3, 600));
    excel.WriteToHead("Wide", 1, "H");
    excel.SetColumnWidthByKey(1, "Wide", "Wide", 3000);
    excel.SetColumnWidthByKey(1, "Wide", "NoSuchKey", 150); // stops at the missing key
    // The return value is the shape's position in the stacking order, counted from 1, or 0 on
    // failure. The text box goes in at the back and returns 1, which moves the six earlier shapes
    // up by one; this is why the checks find it at index 0 and the first line at index 1.
    EXPECT_EQ(excel.AddLine(1, 10, 20, 110, 70), 1);
    EXPECT_EQ(excel.AddLightLine(1, 110, 70, 10, 20), 2);
    EXPECT_EQ(excel.AddRectangle(1, 50, 60, 20, 10), 3);
    EXPECT_EQ(excel.AddEllipse(1, 0, 0, 40, 30), 4);
    // The first four numbers are the bounding box, the last four the start and end points. From
    // (100, 130) to (200, 130) is 100 across and 0 down. The next arc runs from (150, 100) to
    // (180, 130), 30 in both directions, and that tie counts as the side case.
    EXPECT_EQ(excel.AddArc(1, 100, 100, 200, 160, 100, 130, 200, 130), 5); // across: over the top, flipped
    EXPECT_EQ(excel.AddArc(1, 100, 100, 200, 160, 150, 100, 180, 130), 6); // as far down as across: the side
    EXPECT_EQ(excel.AddText(1, 5, 6, "注ab\nc"), 1) << "behind the others";
    EXPECT_EQ(excel.AddLine(3, 0, 0, 1, 1), 0) << "no such sheet";
    clsExcel book;
    SaveAndReopen(excel, book);

    for (const Alignment& a : alignments) {
        // The vertical alignment is centred for each code, including the call without one.
        for (int col : {2, 3}) {
            const CellStyle style = StyleAt(book, 1, int(a.row), col);
            EXPECT_EQ(style.hAlign, a.expected) << a.row;
            EXPECT_EQ(style.vAlign, VAlign::Center) << a.row;
            EXPECT_EQ(style.wrap, a.wrap) << a.row;
        }
    }
    EXPECT_EQ(book.GetCellValue(1, 8, 1, 3, 9), Block({{"同", "同", "同"}, {"同", "同", "同"}}));
    // A fill of -1 means none, as in B9 after its fill was removed. The font colour must stay at
    // -1 throughout, because the colour calls touch the fill alone.
    struct Colour {
        int row, col;
        long fill;
    } const colours[] = {{8, 1, 0xFF0000}, {8, 3, 0xFF0000}, {9, 1, 0xFFFF00}, {9, 2, -1}, {9, 3, 0xFFFF00}};
    for (const Colour& c : colours) {
        EXPECT_EQ(StyleAt(book, 1, c.row, c.col).fillColor, c.fill) << c.row << "," << c.col;
        EXPECT_EQ(StyleAt(book, 1, c.row, c.col).fontColor, -1) << c.row << "," << c.col;
    }
    EXPECT_EQ(book.Book()->sheets[0].merges.at(0), (platform::excel::CellRange{0, 4, 1, 5}));

    // Sizes come back in twips. What was never set reports the default, 64 * 15 = 960 for a column
    // and 300 for a row, whereas an unknown key or sheet reports 0.
    struct Size {
        const char* what;
        double twips, expected;
    } const sizes[] = {
        {"column B", book.GetColumnWidthByColumn(1, 2), 1500},
        {"column D", book.GetColumnWidth(1, "D"), 1500},
        {"column E, never set", book.GetColumnWidth(1, "E"), 64 * 15},
        {"column H by key", book.GetColumnWidthByKey(1, "Wide"), 3000},
        {"a key not defined", book.GetColumnWidthByKey(1, "NoSuchKey"), 0},
        {"row 2", book.GetRowHeight(1, 2), 600},
        {"row 1, never set", book.GetRowHeight(1, 1), 300},
        {"no such sheet", book.GetRowHeight(2, 1), 0},
    };
    for (const Size& s : sizes)
        EXPECT_DOUBLE_EQ(s.twips, s.expected) << s.what;

    // Column A 48 points, B to D 75 each; row 1 15 points, rows 2 and 3 30.
    struct Edge {
        const char* what;
        // Edges are sums of the sizes before them, in points: C starts at 48 + 75 = 123, which is
        // also where B ends, and H starts at 48 + 225 + 144 = 417. Row 3 runs from 15 + 30 = 45 to
        // 75. An unknown key gives 0, but a missing sheet or row 0 gives no value at all, and the
        // two must not be confused.
        std::optional<double> points, expected;
    } const edges[] = {
        {"left of C", book.GetCellLeft(1, "C", 1), 123},
        {"left of C by number", book.GetCellLeftByColumn(1, 3, 1), 123},
        {"left of H by key", book.GetCellLeftByKey(1, "Wide", 1), 48 + 3 * 75 + 3 * 48},
        {"right of B", book.GetCellRight(1, "B", 4), 123},
        {"right of B by number", book.GetCellRightByColumn(1, 2, 4), 123},
        {"right of H by key", book.GetCellRightByKey(1, "Wide", 1), 48 + 3 * 75 + 3 * 48 + 150},
        {"top of row 3", book.GetCellTop(1, "A", 3), 45},
        {"top of row 3 by number", book.GetCellTopByColumn(1, 1, 3), 45},
        {"bottom of row 3", book.GetCellBottom(1, "A", 3), 75},
        {"bottom of row 3 by number", book.GetCellBottomByColumn(1, 1, 3), 75},
        {"bottom of row 3 by key", book.GetCellBottomByKey(1, "Wide", 3), 75},
        {"top by a key not defined", book.GetCellTopByKey(1, "NoSuchKey", 3), 0},
        {"left on no such sheet", book.GetCellLeft(2, "A", 1), std::nullopt},
        {"top of row 0", book.GetCellTopByColumn(1, 1, 0), std::nullopt},
    };
    for (const Edge& e : edges)
        EXPECT_EQ(e.points, e.expected) << e.what;

    const std::vector<Shape>& shapes = book.Book()->sheets[0].shapes;
    // Fatal, because the loop below indexes `drawn` by shape number and that table has seven
    // entries.
    ASSERT_EQ(shapes.size(), 7u);
    // Shapes are stored as a normalised box plus flips: the line from (110, 70) to (10, 20)
    // becomes left 10, top 20, 100 by 50, flipped both ways. An arc takes half its bounding box,
    // 100 / 2 by 60 / 2. The text box fits its text at size 9: one full-width character and two of
    // 0.55 make 9 + 9.9, plus 7.2 on either side, 33.3; two lines of 1.2 plus 3.6 above and below
    // make 28.8.
    struct Drawn {
        Shape::Kind kind;
        double left, top, width, height;
        bool flipH, flipV;
        double weight;
    } const drawn[] = {
        {Shape::Kind::TextBox, 5, 6, 9 + 2 * 7.2 + 2 * 9 * 0.55, 2 * 9 * 1.2 + 2 * 3.6, false, false, 0.75},
        {Shape::Kind::Line, 10, 20, 100, 50, false, false, 1.2},
        {Shape::Kind::Line, 10, 20, 100, 50, true, true, 0.75},
        {Shape::Kind::Rectangle, 20, 10, 30, 50, true, true, 1.2},
        {Shape::Kind::Ellipse, 0, 0, 40, 30, false, false, 1.2},
        {Shape::Kind::Arc, 149, 100, 50, 30, false, true, 1.2},
        {Shape::Kind::Arc, 149 - 50, 99, 50, 30, true, false, 1.2},
    };
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        const Drawn& d = drawn[i];
        EXPECT_EQ(s.kind, d.kind) << i;
        EXPECT_NEAR(s.left, d.left, 0.01) << i;
        EXPECT_NEAR(s.top, d.top, 0.01) << i;
        EXPECT_NEAR(s.width, d.width, 0.01) << i;
        EXPECT_NEAR(s.height, d.height, 0.01) << i;
        EXPECT_EQ(s.flipH, d.flipH) << i;
        EXPECT_EQ(s.flipV, d.flipV) << i;
        // The text box is left out because its outline is invisible, as checked further down, so
        // its line weight has no effect.
        if (s.kind != Shape::Kind::TextBox) {
            EXPECT_NEAR(s.lineWeight, d.weight, 0.01) << i;
        }
    }
    EXPECT_EQ(shapes[5].adjustments, (std::vector<double>{180, 0}));
    EXPECT_EQ(shapes[6].adjustments, (std::vector<double>{270, 270}));
    EXPECT_EQ(shapes[0].text, "注ab\nc");
    EXPECT_EQ(shapes[0].fontSize, 9);
    EXPECT_EQ(shapes[0].fontColor, 0x0000FF);
    EXPECT_NEAR(shapes[0].fillTransparency, 0.5, 0.01);
    EXPECT_FALSE(shapes[0].lineVisible);

    // Opened and saved again, the sheet keeps its widths and drawings. The
    // shapes are kept aside first: closing the book frees what `shapes` sees.
    const std::vector<Shape> drawnBefore = shapes;
    // The edit is needed to get a second save: an unchanged book is not written, and the reopened
    // wrapper would merely read the first file again.
    book.SetCell(1, 20, "A", "again");
    clsExcel twice;
    SaveAndReopen(book, twice);
    EXPECT_DOUBLE_EQ(twice.GetColumnWidth(1, "B"), 1500);
    EXPECT_DOUBLE_EQ(twice.GetColumnWidth(1, "H"), 3000);
    EXPECT_EQ(twice.Book()->sheets[0].shapes, drawnBefore);
}

// The workbook is built directly, without the wrapper, so hidden row index 2 is the wrapper's row
// 3. The top of row 4 is then 15 + 15 = 30, since row 3 adds nothing.
TEST(clsExcelTest, AHiddenRowIsToldOnItsOwnSheetOnly) {
    QTemporaryDir dir;
    platform::excel::Workbook made;
    made.AddSheet("s").hiddenRows.insert(2);
    made.sheets[0].SetValue(0, 0, 1.0);
    // WriteXlsx returns something that tests false on success, so ASSERT_FALSE here means that the
    // file was written.
    ASSERT_FALSE(platform::excel::WriteXlsx(made, dir.filePath("hidden.xlsx")));
    clsExcel book;
    ASSERT_TRUE(book.OpenExcelBook(dir.filePath("hidden.xlsx")));
    EXPECT_TRUE(book.IsRowHidden(1, 3));
    EXPECT_FALSE(book.IsRowHidden(1, 2));
    EXPECT_FALSE(book.IsRowHidden(2, 3)) << "no such sheet";
    EXPECT_EQ(book.GetCellTop(1, "A", 4), 30.0) << "a hidden row takes no room";
}

// Sheets added in front, copied in from another file under their own or
// the file's name, and deleted with the names on them.
TEST(clsExcelTest, SheetsAddedCopiedAndDeletedAreSaved) {
    QTemporaryDir dir;
    platform::excel::Workbook plan;
    for (const char* name : {"一月", "二月", "Sheet1"})
        plan.AddSheet(QString::fromUtf8(name)).SetValue(0, 0, QString::fromUtf8(name));
    // A value unlike the default, set on the first sheet so that it can be recognised on the
    // copies of that sheet.
    plan.sheets[0].margins.top = 2;
    ASSERT_FALSE(platform::excel::WriteXlsx(plan, dir.filePath("Plan.xlsx")));

    clsExcel excel;
    excel.NewExcelBook(dir.filePath("表.xlsx"));
    // New sheets go to the front, so after both calls the order is Sheet3, 首页, Sheet1. The second
    // call still succeeds: the colon is not allowed in a sheet name, but the sheet itself is
    // added.
    EXPECT_TRUE(excel.AddSheet("首页"));
    EXPECT_TRUE(excel.AddSheet("坏:名")); // refused: the sheet keeps the name it was given
    // Copies go to the end. The first call keeps the sheets' own names, with "Sheet1 (2)" where
    // the name is taken; the second names them after the file: Plan, Plan2, Plan3. That makes 3 +
    // 3 + 3 = 9 sheets, so sheet 9 below is Plan3.
    EXPECT_TRUE(excel.CopySheet(dir.filePath("Plan.xlsx")));
    EXPECT_TRUE(excel.CopySheet(dir.filePath("Plan.xlsx"), true));
    EXPECT_FALSE(excel.CopySheet(dir.filePath("none.xlsx"), true));
    // One key sits on the sheet about to be deleted and one on a sheet that stays, so the check on
    // the names can tell removal of that sheet's names from removal of all.
    excel.WriteToHead("OnPlan", 9, "A");
    excel.WriteToHead("OnFirst", 1, "A");
    EXPECT_TRUE(excel.DeleteSheet(9));
    EXPECT_FALSE(excel.DeleteSheet(20));
    clsExcel book;
    SaveAndReopen(excel, book);

    QStringList names;
    for (long i = 1; i <= book.SheetCount(); ++i)
        names << book.SheetName(i);
    EXPECT_EQ(names, (QStringList{"Sheet3", "首页", "Sheet1", "一月", "二月", "Sheet1 (2)", "Plan", "Plan2"}));
    EXPECT_EQ(book.GetCell(7, 1, "A"), "一月");
    EXPECT_EQ(book.GetCell(8, 1, "A"), "二月");
    ASSERT_EQ(book.Book()->names.size(), 1u) << "the deleted sheet's key went with it";
    EXPECT_EQ(book.Book()->names[0].name, "OnFirst");
    EXPECT_NEAR(book.Book()->sheets[6].margins.top, 2, 1e-9) << "a copy keeps its page set-up";
}

// Margins carried from sheet to sheet, wrapper to wrapper, report and file
// to wrapper, and from the wrapper into every sheet of the saved workbook.
TEST(clsExcelTest, PageMarginsAreCarriedIntoTheSavedSheets) {
    QTemporaryDir dir;
    // Six different values, so that two margins swapped on the way would show up in the
    // comparison.
    struct Report : clsExcel::PrintMarginSource {
        double GetPrintHeaderMargin() const override { return 1; }
        double GetPrintFooterMargin() const override { return 2; }
        double GetPrintTopMargin() const override { return 3; }
        double GetPrintBottomMargin() const override { return 4; }
        double GetPrintLeftMargin() const override { return 5; }
        double GetPrintRightMargin() const override { return 6; }
    } const report;
    const auto margins = [](const clsExcel& e) {
        return std::vector<double>{e.mHeaderMargin, e.mFooterMargin, e.mTopMargin,
                                   e.mBottomMargin, e.mLeftMargin,   e.mRightMargin};
    };

    clsExcel excel;
    excel.NewExcelBook(dir.filePath("页面.xlsx"));
    // Both sheets are added in front, which makes 三 sheet 1, 二 sheet 2 and leaves the original
    // Sheet1, whose margins are never set, as sheet 3.
    excel.AddSheet("二");
    excel.AddSheet("三");
    // The margin members are a buffer: reading fills them and this call copies them to one sheet.
    // It has to run before the report is read, while they are still 0.
    EXPECT_TRUE(excel.SetPageSetupMargin(1)) << "all six to 0 before any read";
    excel.ReadPageSetupMarinByExcelRpt(report);
    EXPECT_EQ(margins(excel), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    excel.mTopMargin = -1; // refused on its own
    EXPECT_TRUE(excel.SetPageSetupMargin(2));
    EXPECT_FALSE(excel.SetPageSetupMargin(4));
    clsExcel book;
    SaveAndReopen(excel, book);

    // The wrapper's margins are in points, hence the factor 72 on defaults given in inches. On
    // sheet 2 the refused -1 leaves the top at its default of 0.75 * 72 = 54, while the other five
    // take the report's values.
    struct Case {
        const char* what;
        std::function<bool(clsExcel&)> read;
        bool result;
        std::vector<double> expected;
    } const cases[] = {
        {"zeros", [](clsExcel& e) { return e.ReadPageSetupMarin(1); }, true, {0, 0, 0, 0, 0, 0}},
        {"the report's, top kept", [](clsExcel& e) { return e.ReadPageSetupMarin(2); }, true,
         {1, 2, 0.75 * 72, 4, 5, 6}},
        {"a new sheet's", [](clsExcel& e) { return e.ReadPageSetupMarin(3); }, true,
         {0.3 * 72, 0.3 * 72, 0.75 * 72, 0.75 * 72, 0.7 * 72, 0.7 * 72}},
        {"no such sheet", [](clsExcel& e) { return e.ReadPageSetupMarin(4); }, false, {9, 9, 9, 9, 9, 9}},
        {"the file's first sheet",
         [&](clsExcel& e) { return e.ReadPageSetupMarinByFileName(dir.filePath("页面.xlsx")); }, true,
         {0, 0, 0, 0, 0, 0}},
        {"a file that is not there",
         [&](clsExcel& e) { return e.ReadPageSetupMarinByFileName(dir.filePath("无.xlsx")); }, false,
         {9, 9, 9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        // Refilled with 9 before each read. A read that fails must leave all six at 9, and one
        // that succeeds must overwrite all six, so nothing carries over from the case before.
        book.mHeaderMargin = book.mFooterMargin = book.mTopMargin = 9;
        book.mBottomMargin = book.mLeftMargin = book.mRightMargin = 9;
        EXPECT_EQ(c.read(book), c.result) << c.what;
        const std::vector<double> got = margins(book);
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-4) << c.what << " " << i;
    }

    // Every sheet takes the margins of the second.
    ASSERT_TRUE(book.ReadPageSetupMarin(2));
    // This wrapper never opens a workbook: the margins are taken from the other wrapper's members,
    // so `book` has to hold those of sheet 2 by now.
    clsExcel copy;
    copy.ReadPageSetupMarinByExcel(book);
    EXPECT_EQ(margins(copy), margins(book));
    // Applies the six members to each sheet of the book, so sheets 1 and 3 lose their zeros and
    // defaults. The top is now a valid 54 and is accepted.
    book.SetPageSetupMarginEx();
    clsExcel last;
    SaveAndReopen(book, last);
    for (long sheet = 1; sheet <= 3; ++sheet) {
        ASSERT_TRUE(last.ReadPageSetupMarin(sheet));
        const std::vector<double> got = margins(last);
        const std::vector<double> expected{1, 2, 0.75 * 72, 4, 5, 6};
        // Compared with a tolerance because the xlsx format stores page margins in inches, and
        // converting from points and back can round.
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], expected[i], 1e-4) << sheet << " " << i;
    }
}

} // namespace

} // namespace clsexceltests
