// The .xlsx reader against sheets written by hand: every kind of cell a
// workbook holds, the layout kept beside the values, and the broken XML that
// must be refused as a damaged file.
#include "ExcelFixtures.h"
#include "HandWrittenXlsx.h"
#include "platform/excel/ExcelFiles.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cstring>

namespace xlsxcellreadingtests {

using namespace platform::excel;

namespace {

// A QByteArray rather than the char array, so that string literals can be joined to it with +. It
// has to stand above kPrefixed, which uses it while the globals of this file are being set up in
// order.
const QByteArray kMain = exceltest::kMain;
// Calls into another source file before main runs. That works because SharedStrings and SheetXml
// build on nothing but literals and a constexpr array; if they used a global that is filled at
// startup, its order against this one would not be fixed.
const QByteArray kSharedStrings = exceltest::SharedStrings();

using exceltest::SheetXml;
using exceltest::WriteBook;

// The sheet behind EveryKindOfCellReadsAsItsValue, whose table of expected values has to change
// with it. The s cells index the eight shared texts, so 99 in E2 points past them. Row 7 mixes
// cells with and without a reference, the row after it has no number, and row 9 is not written at
// all, which makes the reader work out positions instead of counting elements.
const QByteArray kCells = SheetXml(
    "<sheetPr/><dimension ref=\"A1:E10\"/>"
    "<cols><col min=\"2\" max=\"3\" width=\"18.5\" customWidth=\"1\"/><col min=\"5\" max=\"5\" width=\"4\" "
    "hidden=\"1\"/>"
    "</cols><sheetData>\n"
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c>"
    "<c r=\"D1\" t=\"s\"><v>3</v></c></row>\n"
    "<row r=\"2\" ht=\"30\" customHeight=\"1\"><c r=\"A2\" t=\"s\"><v>4</v></c><c r=\"B2\" t=\"s\"><v>5</v></c>"
    "<c r=\"C2\" t=\"s\"><v>6</v></c><c r=\"D2\" t=\"s\"><v>7</v></c><c r=\"E2\" t=\"s\"><v>99</v></c></row>\n"
    "<row r=\"3\"><c r=\"A3\"><v>42</v></c><c r=\"B3\" t=\"n\"><v>-1.5</v></c><c r=\"C3\"><v>1E3</v></c>"
    "<c r=\"D3\" s=\"3\"><v>1234.5</v></c><c r=\"E3\"><v>abc</v></c></row>\n"
    "<row r=\"4\"><c r=\"A4\" s=\"1\"><v>45000</v></c><c r=\"B4\" s=\"2\"><v>45000.75</v></c>"
    "<c r=\"C4\" t=\"d\"><v>2024-05-06T07:08:09</v></c></row>\n"
    "<row r=\"5\"><c r=\"A5\" t=\"b\"><v>1</v></c><c r=\"B5\" t=\"b\"><v>0</v></c>"
    "<c r=\"C5\" t=\"str\"><f>A1&amp;\"x\"</f><v>编码x</v></c><c r=\"D5\" t=\"e\"><v>#DIV/0!</v></c>"
    "<c r=\"E5\" t=\"inlineStr\"><is><t>内联</t></is></c></row>\n"
    "<row r=\"6\" hidden=\"1\"><c r=\"A6\" t=\"inlineStr\"><is><r><t>富</t></r><r><rPr/><t>文本</t></r></is></c>"
    "<c r=\"B6\"/><c r=\"C6\" s=\"1\"/><c r=\"D6\"><v></v></c></row>\n"
    "<row r=\"7\"><c><v>1</v></c><c><v>2</v></c><c r=\"D7\"><v>4</v></c><c><v>5</v></c></row>\n"
    "<row><c r=\"A8\" t=\"s\"><v>0</v></c></row>\n"
    "<row r=\"10\" spans=\"3:3\"><c r=\"C10\" s=\"0\" t=\"n\"><v> 3 </v></c></row>\n"
    "</sheetData><mergeCells count=\"2\"><mergeCell ref=\"A1:B1\"/><mergeCell ref=\"C9:E10\"/></mergeCells>"
    "<pageMargins left=\"0.5\" right=\"0.4\" top=\"1\" bottom=\"0.9\" header=\"0.3\" footer=\"0.2\"/>"
    "<pageSetup paperSize=\"9\" orientation=\"landscape\"/>"
    "<rowBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"5\" max=\"16383\" man=\"1\"/></rowBreaks>"
    "<colBreaks count=\"1\"><brk id=\"2\" max=\"1048575\" man=\"1\"/></colBreaks>");

// Element names with a prefix, a comment and processing instructions.
const QByteArray kPrefixed =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- written by hand -->\n<x:worksheet xmlns:x=\"" + kMain +
    "\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>2</x:v></x:c><x:c r=\"B1\"><x:v>7</x:v></x:c>"
    "</x:row></x:sheetData><?ignored here?></x:worksheet>\n";

// Always a QDateTime, at midnight when no time is given, because the reader's dates are compared
// by type as well as by value and a QDate would not match.
QDateTime At(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

} // namespace

// Each test reads its sheets whole and cut into pieces of one row (or
// shared text) each, which must read alike.
class XlsxCellReadingTest : public testing::TestWithParam<qint64> {
protected:
    // Goes through ReadXlsx with the piece size of the running parameter. It overwrites whatever
    // pieceBytes the caller set but keeps the other limits, so a test can pass its own maxRows and
    // still run both ways.
    static OpenResult Read(const QString& path, ReadLimits limits = {}) {
        limits.pieceBytes = GetParam();
        return ReadXlsx(path, limits);
    }
};

// A piece size of 1 byte is smaller than any row or shared text, which is what cuts the parts at
// each of them; the other value is the reader's own default. The names are given because gtest
// would otherwise only number the two runs.
INSTANTIATE_TEST_SUITE_P(WholeOrInPieces, XlsxCellReadingTest, testing::Values(ReadLimits().pieceBytes, 1),
                         [](const testing::TestParamInfo<qint64>& info) {
                             return std::string(info.param == 1 ? "InPieces" : "Whole");
                         });

TEST_P(XlsxCellReadingTest, EveryKindOfCellReadsAsItsValue) {
    QTemporaryDir dir;
    const QString path = dir.filePath("cells.xlsx");
    ASSERT_TRUE(WriteBook(path, {{"客户", kCells}, {"隐藏", kPrefixed}}));
    const OpenResult read = Read(path);
    ASSERT_TRUE(read.Ok()) << read.failure.text.toStdString();
    ASSERT_EQ(read.book->sheets.size(), 2u);
    const platform::excel::Sheet& s = read.book->sheets[0];

    struct Cell {
        const char* ref;
        QVariant value; // invalid: the cell is empty
    };
    // D2 and E2 expect a value that holds an empty text, while B6, C6 and D6 expect no value at
    // all. So an empty shared text, or an index past the table, still makes a text cell, but a
    // cell without content makes none, even when it has a date style as C6 does.
    const std::vector<Cell> cells = {
        // shared strings: runs joined, phonetic guides left out, entities,
        // character references and CDATA read, line ends made "\n"
        {"A1", QString("编码")},
        {"B1", QString("  含空格 ")},
        {"C1", QString("粗体")},
        {"D1", QString("漢字")},
        {"A2", QString("A&B <c> 中文 \"q'")},
        {"B2", QString("line1\r\nline2\nline3\nend")},
        {"C2", QString("<raw> & text")},
        {"D2", QString("")},
        {"E2", QString()}, // an index past the table
        // numbers, and texts that do not read as one
        {"A3", 42.0},
        {"B3", -1.5},
        {"C3", 1000.0},
        {"D3", 1234.5},
        {"E3", QString("abc")},
        // dates by the style's number format, and ISO dates
        {"A4", At(2023, 3, 15)},
        {"B4", At(2023, 3, 15, 18)},
        {"C4", At(2024, 5, 6, 7, 8, 9)},
        // truth values, formula results, errors, inline strings
        {"A5", true},
        {"B5", false},
        {"C5", QString("编码x")},
        {"D5", QString("#DIV/0!")},
        {"E5", QString("内联")},
        {"A6", QString("富文本")},
        {"B6", {}},
        {"C6", {}},
        {"D6", {}},
        // cells without a reference follow the one before
        {"A7", 1.0},
        {"B7", 2.0},
        {"C7", {}},
        {"D7", 4.0},
        {"E7", 5.0},
        // a row without a number follows the one before
        {"A8", QString("编码")},
        {"A9", {}},
        {"C10", 3.0},
    };
    for (const Cell& cell : cells) {
        int row = 0, col = 0;
        ASSERT_TRUE(ParseCellRef(cell.ref, row, col));
        const QVariant value = s.Value(row, col);
        // The type is compared on its own because QVariant can call values of different numeric
        // types equal: a truth value read as the number 1 could pass the next check.
        EXPECT_EQ(value.typeId(), cell.value.typeId()) << cell.ref;
        EXPECT_EQ(value, cell.value) << cell.ref << ": " << s.Text(row, col).toStdString();
    }
    // Row 9 is not in the part and row 10 holds a single cell, so the count comes from the last
    // used row and not from how many rows were read.
    EXPECT_EQ(s.RowCount(), 10);
    EXPECT_EQ(s.ColumnCount(), 5);

    // The part counts rows and columns from 1, the model from 0. The one col element with min 2
    // and max 3 therefore gives two entries, keys 1 and 2, and the hidden fifth column gives key
    // 4; likewise row 2 has its height under 1 and row 6 is hidden under 5.
    EXPECT_EQ(s.columnWidths, (std::map<int, double>{{1, 18.5}, {2, 18.5}, {4, 4}}));
    EXPECT_EQ(s.hiddenColumns, std::set<int>({4}));
    EXPECT_EQ(s.rowHeights, (std::map<int, double>{{1, 30}}));
    EXPECT_EQ(s.hiddenRows, std::set<int>({5}));
    // Each range is first row, first column, last row, last column, counted from 0 with both ends
    // included: C9:E10 becomes 8, 2, 9, 4.
    EXPECT_EQ(s.merges, (std::vector<CellRange>{{0, 0, 0, 1}, {8, 2, 9, 4}}));
    EXPECT_EQ(s.margins, (PageMargins{0.5, 0.4, 1, 0.9, 0.3, 0.2}));
    EXPECT_TRUE(s.landscape);
    // Unlike the row numbers above, a break's id is kept as it stands: 5 in the part is 5 here.
    EXPECT_EQ(s.rowBreaks, std::set<int>({5}));
    EXPECT_FALSE(s.hidden);

    // WorkbookXml hides the second sheet, so this one must read as hidden and the first must not,
    // although the first has a hidden row and column of its own. Its elements carry a prefix, so
    // they are only found by resolving the prefix to the namespace.
    const platform::excel::Sheet& prefixed = read.book->sheets[1];
    EXPECT_EQ(prefixed.name, "隐藏");
    EXPECT_TRUE(prefixed.hidden);
    EXPECT_EQ(prefixed.Value(0, 0), QVariant(QString("粗体")));
    EXPECT_EQ(prefixed.Value(0, 1), QVariant(7.0));
}

TEST_P(XlsxCellReadingTest, DatesFollowThe1904CalendarWhenTheWorkbookSaysSo) {
    QTemporaryDir dir;
    const QString path = dir.filePath("mac.xlsx");
    ASSERT_TRUE(WriteBook(path,
                          {{"s", SheetXml("<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c>"
                                          "<c r=\"B1\" s=\"2\"><v>366.5</v></c></row></sheetData>")}},
                          kSharedStrings, true));
    const OpenResult read = Read(path);
    ASSERT_TRUE(read.Ok()) << read.failure.text.toStdString();
    // Serial 0 is the first day of this calendar. 1904 was a leap year of 366 days, so 366.5 lands
    // on noon of 1 January 1905; the 1900 calendar would put it in 1900. The two cells use styles
    // 1 and 2, so both the built-in and the declared date format are covered.
    EXPECT_EQ(read.book->sheets[0].Value(0, 0), QVariant(At(1904, 1, 1)));
    EXPECT_EQ(read.book->sheets[0].Value(0, 1), QVariant(At(1905, 1, 1, 12)));
}

TEST_P(XlsxCellReadingTest, BrokenXmlInASheetOrTheSharedStringsIsADamagedFile) {
    // The row is left open here. Most cases that use it add its end tag themselves, and the first
    // one closes sheetData without it to get a mismatched end tag.
    const QByteArray row = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>";
    // A case that gives only two values gets the sound shared strings, so the fault it tests is
    // the one in its sheet. The last two cases do the reverse: a sound sheet with broken shared
    // strings.
    struct Broken {
        const char* what;
        QByteArray sheet;
        QByteArray sharedStrings = kSharedStrings;
    };
    // Each case has a fault that XML or its namespace rules forbid, or something the reader is
    // expected to refuse, such as a document type or an unknown encoding. The cut at 120 bytes
    // falls inside the cell: the root's start tag takes 77 bytes, and sheetData, row, c and the
    // value 0 bring it to 119, so the part ends on the opening bracket of the value's end tag.
    const std::vector<Broken> cases = {
        {"end tag of another element", SheetXml(row + "</sheetData>")},
        {"document cut short", SheetXml(row + "</row></sheetData>").left(120)},
        {"empty part", ""},
        {"no root element", "<?xml version=\"1.0\"?>\n"},
        {"text after the root", SheetXml(row + "</row></sheetData>") + "junk"},
        {"second root", SheetXml(row + "</row></sheetData>") + "<worksheet/>"},
        {"undeclared entity",
         SheetXml("<sheetData><row><c t=\"inlineStr\"><is><t>a&nbsp;b</t></is></c></row></sheetData>")},
        {"entity without its end", SheetXml("<sheetData><row><c t=\"str\"><v>a &amp b</v></c></row></sheetData>")},
        {"bytes that are no UTF-8", SheetXml("<sheetData><row><c t=\"str\"><v>a\xff\xfe</v></c></row></sheetData>")},
        {"control character", SheetXml("<sheetData><row><c t=\"str\"><v>a\x01</v></c></row></sheetData>")},
        {"reference to character zero", SheetXml("<sheetData><row><c t=\"str\"><v>a&#0;</v></c></row></sheetData>")},
        {"attribute given twice", SheetXml("<sheetData><row><c r=\"A1\" r=\"B1\"><v>1</v></c></row></sheetData>")},
        {"attribute without quotes", SheetXml("<sheetData><row><c r=A1><v>1</v></c></row></sheetData>")},
        {"element inside a value", SheetXml("<sheetData><row><c><v>1<b/></v></c></row></sheetData>")},
        {"unclosed comment", SheetXml("<sheetData/><!-- open")},
        {"\"]]>\" outside a CDATA section",
         SheetXml("<sheetData><row><c t=\"str\"><v>a]]>b</v></c></row></sheetData>")},
        {"prefix nothing declares", SheetXml("<sheetData><row><c><x:v>1</x:v></c></row></sheetData>")},
        {"prefix used past its element",
         SheetXml("<sheetData><row xmlns:y=\"u\"><c><y:v>1</y:v></c></row><row><c><y:v>2</y:v></c></row></sheetData>")},
        {"attribute prefix nothing declares", SheetXml("<sheetData><row><c x:r=\"A1\"><v>1</v></c></row></sheetData>")},
        {"prefix declared on a sibling",
         SheetXml("<sheetData><row><c xmlns:y=\"u\"/><c><y:v>1</y:v></c></row></sheetData>")},
        {"prefix declared empty", SheetXml("<sheetData xmlns:y=\"\"><row><c><y:v>1</y:v></c></row></sheetData>")},
        {"prefix undeclared by an inner element",
         SheetXml("<sheetData xmlns:y=\"u\"><row xmlns:y=\"\"><c><y:v>1</y:v></c></row></sheetData>")},
        {"the reserved prefix for declarations on an element", SheetXml("<sheetData><xmlns:row/></sheetData>")},
        {"the reserved prefix for declarations declared", SheetXml("<sheetData xmlns:xmlns=\"u\"/>")},
        {"the reserved prefix xml bound elsewhere", SheetXml("<sheetData xmlns:xml=\"u\"/>")},
        {"another prefix bound to the xml namespace",
         SheetXml("<sheetData xmlns:y=\"http://www.w3.org/XML/1998/namespace\"/>")},
        {"one attribute under two prefixes of one namespace",
         SheetXml("<sheetData xmlns:a=\"u\" xmlns:b=\"u\"><row a:r=\"1\" b:r=\"2\"/></sheetData>")},
        {"name with a character names cannot hold", SheetXml("<sheetData;/>")},
        {"attribute name with such a character", SheetXml("<sheetData><row r?=\"1\"/></sheetData>")},
        {"standalone neither yes nor no", "<?xml version=\"1.0\" standalone=\"es\"?>" + SheetXml("<sheetData/>")},
        {"encoding nothing reads", "<?xml version=\"1.0\" encoding=\"NOPE-9\"?>" + SheetXml("<sheetData/>")},
        {"document type declaration", "<?xml version=\"1.0\"?><!DOCTYPE worksheet>" + SheetXml("<sheetData/>")},
        {"broken shared strings", SheetXml(row + "</row></sheetData>"), "<sst><si><t>a</si></sst>"},
        {"shared string with a bad reference", SheetXml(row + "</row></sheetData>"),
         "<sst><si><t>&#xZZ;</t></si></sst>"},
    };
    for (const Broken& broken : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("broken.xlsx");
        // WriteBook does not look into the XML, so a broken part still makes a sound zip file and
        // the failure below comes from reading the part, not from opening the archive.
        ASSERT_TRUE(WriteBook(path, {{"s", broken.sheet}}, broken.sharedStrings)) << broken.what;
        const OpenResult read = Read(path);
        EXPECT_FALSE(read.Ok()) << broken.what;
        // Failing is not enough: the error has to be Damaged, and its text has to name the file,
        // so that a person can tell which one to replace.
        EXPECT_EQ(read.failure.number, ExcelError::Damaged) << broken.what << ": " << read.failure.text.toStdString();
        EXPECT_TRUE(read.failure.text.contains("broken.xlsx")) << broken.what;
    }
}

TEST_P(XlsxCellReadingTest, ALargeWorkbookReadsBackCellForCell) {
    // Long texts and many rows, so that tags and texts cross the reader's
    // buffers, and the first sheet large enough that its shared texts are
    // filled in by bands; every cell compared as a person reads it.
    QTemporaryDir dir;
    platform::excel::Workbook book;
    // 8 characters repeated 3000 times make 24,000, below the 32,767 that Excel allows in a cell.
    // Five of the eight are the characters XML can escape, so escapes turn up at many offsets of
    // the text.
    const QString longText = QString("长文本&<>\"'").repeated(3000);
    for (int n = 0; n < 2; ++n) {
        platform::excel::Sheet& sheet = book.AddSheet(QString("表%1").arg(n + 1));
        for (int r = 0; r < (n == 0 ? 16000 : 6000); ++r) {
            sheet.SetValue(r, 0, QString("编码-%1").arg(r));
            sheet.SetValue(r, 1, r * 1.25 - 1000);
            // Two rows out of three leave this column empty, so gaps have to survive the round
            // trip too.
            if (r % 3 == 0)
                sheet.SetValue(r, 2, r % 2 == 0);
            // Steps of one hour are mostly not exact as fractions of a day, so the serial number
            // has to come back to the same second. Every 24th row is midnight, where the text is
            // the date alone.
            sheet.SetValue(r, 3, At(2020, 1, 1).addSecs(qint64(r) * 3600));
            if (r % 997 == 0)
                sheet.SetValue(r, 4, longText + QString::number(r));
            // Only 50 different texts, repeated down the sheet, with spaces at both ends that must
            // be kept. The column moves with the sheet: the second one leaves column 5 empty and
            // ends at column 6, so the column counts differ.
            sheet.SetValue(r, 5 + n, QString(" 前后 空格 %1 ").arg(r % 50));
        }
    }
    const QString path = dir.filePath("large.xlsx");
    // The result of WriteXlsx tests as true when writing failed, hence ASSERT_FALSE.
    ASSERT_FALSE(WriteXlsx(book, path)) << "the workbook could not be written";
    // Pieces of a few rows here: a piece for each row would start a thread
    // for each of 22,000 rows.
    ReadLimits limits;
    // Calls ReadXlsx directly because the fixture's Read would put the 1-byte piece size back. The
    // run on whole sheets keeps its default.
    limits.pieceBytes = GetParam() == 1 ? 4096 : GetParam();
    const OpenResult read = ReadXlsx(path, limits);
    ASSERT_TRUE(read.Ok()) << read.failure.text.toStdString();
    ASSERT_EQ(read.book->sheets.size(), 2u);
    for (size_t n = 0; n < 2; ++n) {
        const platform::excel::Sheet& written = book.sheets[n];
        const platform::excel::Sheet& back = read.book->sheets[n];
        ASSERT_EQ(back.RowCount(), written.RowCount());
        ASSERT_EQ(back.ColumnCount(), written.ColumnCount());
        int differing = 0;
        // The order inside the condition matters: a cell is counted only when it differs, every
        // difference is counted, and just the first five are reported. The texts are cut to 40
        // characters because some hold more than 24,000.
        for (int r = 0; r < written.RowCount(); ++r)
            for (int c = 0; c < written.ColumnCount(); ++c)
                if (back.Text(r, c) != written.Text(r, c) && ++differing <= 5)
                    ADD_FAILURE() << "sheet " << n << " row " << r << " column " << c << ": "
                                  << back.Text(r, c).left(40).toStdString() << " instead of "
                                  << written.Text(r, c).left(40).toStdString();
        EXPECT_EQ(differing, 0);
    }
}

TEST_P(XlsxCellReadingTest, NumbersReadAsTheirTextReadsAsANumber) {
    // Plain forms are read in place, the rest as text: both must agree with
    // the text's own reading, down to the last bit.
    const QList<QByteArray> numbers = {
        "0",
        "-0",
        "7",
        "0123",
        "0.1",
        "-1234.5678",
        "1E3",
        "1e-5",
        "2.5E+10",
        "-3e-2",
        "123456789012345678901234567890",
        "0.30000000000000004",
        "2.2250738585072014e-308",
        "1.7976931348623157e308",
        "4.9e-324",
        "1e400",
        "1e-400",
        " 5",
        "5 ",
        "+5",
        "1.",
        ".5",
        "1e",
        "1e+",
        "--1",
        "1,5",
        "0x10",
        "inf",
        "nan",
        "1.5.2",
        "١٢",
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("numbers.xlsx");
    QByteArray rows;
    for (int i = 0; i < numbers.size(); ++i)
        rows += "<row r=\"" + QByteArray::number(i + 1) + "\"><c r=\"A" + QByteArray::number(i + 1) + "\"><v>" +
                numbers[i] + "</v></c></row>";
    ASSERT_TRUE(WriteBook(path, {{"s", SheetXml("<sheetData>" + rows + "</sheetData>")}}));
    const OpenResult read = Read(path);
    ASSERT_TRUE(read.Ok()) << read.failure.text.toStdString();
    for (int i = 0; i < numbers.size(); ++i) {
        const QString text = QString::fromUtf8(numbers[i]);
        bool ok = false;
        const double expected = text.toDouble(&ok);
        const QVariant value = read.book->sheets[0].Value(i, 0);
        if (!ok) {
            EXPECT_EQ(value, QVariant(text)) << numbers[i].constData();
            continue;
        }
        ASSERT_EQ(value.typeId(), QMetaType::Double) << numbers[i].constData();
        const double got = value.toDouble();
        // Compares the bytes because == treats 0 and -0 as equal, and the list has both; a lost
        // sign would go unseen.
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
            << numbers[i].constData() << ": " << got << " instead of " << expected;
    }
}

TEST_P(XlsxCellReadingTest, PartsInOtherEncodingsReadAsTheyDeclare) {
    // Kept as a QString so that the same sheet can be turned into several encodings. Only the
    // Latin-1 case is spelled out apart, since that encoding has no Chinese characters.
    const QString body =
        "<worksheet xmlns=\"" + QString::fromLatin1(kMain) +
        "\"><sheetData><row><c t=\"inlineStr\"><is><t>café 中文</t></is></c></row></sheetData></worksheet>";
    // Without a byte order mark only the bytes themselves show the order: the opening bracket of
    // the first tag is 3C 00 in little-endian and 00 3C in big-endian. The declaration cannot
    // help, as UTF-16 names no byte order.
    const auto utf16 = [](const QString& text, bool bom, bool bigEndian) {
        QStringEncoder encoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                               bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder(text));
    };
    const QString declared16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body;
    struct Encoded {
        const char* what;
        QByteArray sheet;
        QString text;
    };
    // In the Latin-1 case é is the single byte E9, which is not valid UTF-8 before the end tag
    // that follows, so the text can only come out right if the declared encoding is used.
    const std::vector<Encoded> cases = {
        {"UTF-16 with a byte order mark", utf16(declared16, true, false), "café 中文"},
        {"UTF-16 without one", utf16(declared16, false, false), "café 中文"},
        {"UTF-16 big-endian, no declaration", utf16(body, false, true), "café 中文"},
        {"Latin-1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><worksheet xmlns=\"" + kMain +
             "\"><sheetData><row><c t=\"str\"><v>caf\xe9</v></c></row></sheetData></worksheet>",
         "café"},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body.toUtf8(),
         "café 中文"},
    };
    for (const Encoded& encoded : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("encoded.xlsx");
        ASSERT_TRUE(WriteBook(path, {{"s", encoded.sheet}})) << encoded.what;
        const OpenResult read = Read(path);
        ASSERT_TRUE(read.Ok()) << encoded.what << ": " << read.failure.text.toStdString();
        EXPECT_EQ(read.book->sheets[0].Value(0, 0), QVariant(encoded.text)) << encoded.what;
    }
}

// The used range and the string count a workbook declares only make room:
// a range or a count that is wrong, huge or unreadable changes no cell.
TEST_P(XlsxCellReadingTest, DeclaredSizesThatLieChangeNoCell) {
    // The cells really used reach from A1 to C3, with row 2 not written, and the shared texts
    // number two. The cases below are measured against these sizes.
    const QByteArray rows = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>2</v></c></row>"
                            "<row r=\"3\"><c r=\"C3\" t=\"s\"><v>1</v></c></row></sheetData>";
    // The dimension goes in front of sheetData and the count into the sst start tag. A1 is smaller
    // than the cells used, XFD1048576 is the last cell a sheet can have, and row 9999999 lies
    // beyond it. 4000000000 does not fit a signed 32-bit number, and -5 and many are no counts at
    // all.
    const struct {
        const char* what;
        QByteArray dimension;
        QByteArray uniqueCount;
    } cases[] = {
        {"no declarations", "", ""},
        {"ranges and counts too small", "<dimension ref=\"A1\"/>", " uniqueCount=\"1\""},
        {"the largest range and a vast count", "<dimension ref=\"A1:XFD1048576\"/>", " uniqueCount=\"4000000000\""},
        {"a range past the last row", "<dimension ref=\"A1:B9999999\"/>", " uniqueCount=\"-5\""},
        {"unreadable ones", "<dimension ref=\"x:y:z\"/>", " uniqueCount=\"many\""},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("declared.xlsx");
        const QByteArray strings = "<sst xmlns=\"" + kMain + "\"" + c.uniqueCount + "><si><t>甲</t></si><si><t>乙</t></si></sst>";
        ASSERT_TRUE(WriteBook(path, {{"s", SheetXml(c.dimension + rows)}}, strings)) << c.what;
        const OpenResult read = Read(path);
        ASSERT_TRUE(read.Ok()) << c.what << ": " << read.failure.text.toStdString();
        const Sheet& sheet = read.book->sheets[0];
        // Three rows and three columns in every case, also when the part claims a million rows:
        // the counts follow the cells and not the declared range.
        EXPECT_EQ(sheet.RowCount(), 3) << c.what;
        EXPECT_EQ(sheet.ColumnCount(), 3) << c.what;
        EXPECT_EQ(sheet.Value(0, 0), QVariant(QStringLiteral("甲"))) << c.what;
        EXPECT_EQ(sheet.Value(0, 1), QVariant(2.0)) << c.what;
        EXPECT_EQ(sheet.Value(2, 2), QVariant(QStringLiteral("乙"))) << c.what;
        EXPECT_EQ(sheet.Text(2, 2), QStringLiteral("乙")) << c.what;
    }
}

TEST_P(XlsxCellReadingTest, ACellGivenTwiceKeepsItsLastValueWhateverItsKind) {
    // Shared texts are read beside the sheet and filled in after it; a cell
    // the sheet writes twice must still keep the value written last.
    const struct {
        const char* what;
        QByteArray cells;
        QVariant value;
    } cases[] = {
        {"a shared text, then a number", "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"A1\"><v>5</v></c>", QVariant(5.0)},
        {"a number, then a shared text", "<c r=\"A1\"><v>5</v></c><c r=\"A1\" t=\"s\"><v>0</v></c>",
         QVariant(QStringLiteral("编码"))},
        {"two shared texts", "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"A1\" t=\"s\"><v>2</v></c>",
         QVariant(QStringLiteral("粗体"))},
        {"a shared text, then an inline one",
         "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"A1\" t=\"inlineStr\"><is><t>内联</t></is></c>",
         QVariant(QStringLiteral("内联"))},
        {"a shared text past the table", "<c r=\"A1\"><v>5</v></c><c r=\"A1\" t=\"s\"><v>8</v></c>",
         QVariant(QString())},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("twice.xlsx");
        ASSERT_TRUE(WriteBook(path, {{"s", SheetXml("<sheetData><row r=\"1\">" + c.cells + "</row></sheetData>")}}))
            << c.what;
        const OpenResult read = Read(path);
        ASSERT_TRUE(read.Ok()) << c.what << ": " << read.failure.text.toStdString();
        // Two ways to go wrong are caught here: a shared text filled in late over a newer number
        // or inline text, and an older value left standing because the shared text came later.
        EXPECT_EQ(read.book->sheets[0].Value(0, 0), c.value) << c.what;
    }
}

TEST_P(XlsxCellReadingTest, BrokenSharedTextsAreReportedBeforeAFaultOfTheSheet) {
    // The shared texts come first in the order of reading, though they are
    // read beside the sheet: with both at fault, theirs is the failure told.
    const QByteArray sheet = SheetXml("<sheetData><row r=\"9\"><c r=\"A9\" t=\"s\"><v>0</v></c></row></sheetData>");
    // The sheet's only row is number 9, past the limit of 5, though it holds just one cell. The
    // limit therefore goes by row number and not by how many rows are present.
    ReadLimits fewRows;
    fewRows.maxRows = 5;
    // The second case is the control: with sound shared texts the same sheet fails as TooLarge,
    // which proves that the sheet is at fault in the first case too and that Damaged wins there by
    // order alone.
    const struct {
        const char* what;
        QByteArray sharedStrings;
        ExcelError failure;
    } cases[] = {
        {"broken shared texts, too many rows", "<sst><si><t>a</si></sst>", ExcelError::Damaged},
        {"sound shared texts, too many rows", kSharedStrings, ExcelError::TooLarge},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("both.xlsx");
        ASSERT_TRUE(WriteBook(path, {{"s", sheet}}, c.sharedStrings)) << c.what;
        const OpenResult read = Read(path, fewRows);
        EXPECT_FALSE(read.Ok()) << c.what;
        EXPECT_EQ(read.failure.number, c.failure) << c.what << ": " << read.failure.text.toStdString();
    }
}

} // namespace xlsxcellreadingtests
