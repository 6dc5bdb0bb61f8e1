// Reading a sheet cut into pieces gives the same cells, layout and failure
// as reading it whole, for the sheets most likely to fool the cutting: rows
// without numbers, markup holding the tags it cuts at, prefixes declared
// around the rows, limits passed in a later piece. The cell reading tests
// cover other encodings, reading them both whole and in pieces.
#include "HandWrittenXlsx.h"
#include "platform/excel/BodySplitDevice.h"
#include "platform/excel/ExcelFiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

namespace xlsxpiecestests {

using namespace platform::excel;
using exceltest::SheetXml;

namespace {

const QByteArray kMain = exceltest::kMain;

// Every cell's value and the layout the rows carry, side by side.
void ExpectSameSheet(const Sheet& whole, const Sheet& pieces, const char* what) {
    // A fatal check leaves only this function, so the caller goes on with its next case. Both
    // sizes have to agree before the loops, which take their bounds from the whole sheet alone.
    ASSERT_EQ(pieces.RowCount(), whole.RowCount()) << what;
    ASSERT_EQ(pieces.ColumnCount(), whole.ColumnCount()) << what;
    for (int r = 0; r < whole.RowCount(); ++r)
        for (int c = 0; c < whole.ColumnCount(); ++c)
            EXPECT_EQ(pieces.Value(r, c), whole.Value(r, c)) << what << ": row " << r << ", column " << c;
    EXPECT_EQ(pieces.rowHeights, whole.rowHeights) << what;
    EXPECT_EQ(pieces.hiddenRows, whole.hiddenRows) << what;
    EXPECT_EQ(pieces.merges, whole.merges) << what;
    EXPECT_EQ(pieces.columnWidths, whole.columnWidths) << what;
}

} // namespace

// The whole reading serves as the expected result, so a case states its input and never the cells
// it should give. Sheets that fail to read are cases too: then both readings have to fail with the
// same number.
TEST(XlsxPiecesTest, ASheetCutIntoPiecesReadsAsTheWholeSheet) {
    const QByteArray one = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    const QByteArray two = "<row r=\"2\"><c r=\"A2\"><v>2</v></c></row>";
    // A row taken out of this element keeps its meaning only together with these declarations. The
    // address of q holds an ampersand, a quote and a less-than sign once unescaped, so it has to
    // be escaped again before it can stand in a tag. One case binds a again, to the address of b:
    // a:x and b:x then name one attribute twice, an error that does not show with the root's
    // binding.
    const QByteArray prefixes = "<worksheet xmlns=\"" + kMain +
                                "\" xmlns:a=\"urn:one\" xmlns:b=\"urn:two\" xmlns:q=\"urn:x&amp;y&quot;z&lt;\">";
    // Rows without a number count on from the one before. Starting at 3, two more rows reach 5 and
    // pass the limit; starting at 2, they end at 4 and stay within it. A piece that began counting
    // afresh would miss the first.
    ReadLimits fourRows;
    fourRows.maxRows = 4;
    // Rows one and two hold a cell each and the third holds two, four in all. No single row passes
    // three, so the count must carry over from piece to piece.
    ReadLimits threeCells;
    threeCells.maxCells = 3;
    // The defaults let most cases give just a name and a sheet. Members are filled in order, so a
    // case with shared texts of its own has to write {} for the limits first.
    const struct {
        const char* what;
        QByteArray sheet;
        ReadLimits limits = {};
        QByteArray sharedStrings = exceltest::SharedStrings();
    } cases[] = {
        {"rows without numbers, before and after numbered ones",
         SheetXml("<sheetData><row><c><v>1</v></c></row><row ht=\"20\" customHeight=\"1\"><c><v>2</v></c></row>"
                  "<row r=\"5\"><c><v>5</v></c></row><row hidden=\"1\"><c><v>6</v><c r=\"D6\"/></c></row>"
                  "<row><c r=\"C7\"><v>7</v></c><c><v>8</v></c></row></sheetData>")},
        {"a cell between rows takes the row before it",
         SheetXml("<sheetData>" + one + "<c><v>9</v></c><row><c><v>3</v></c></row></sheetData>")},
        {"a cell before every row", SheetXml("<sheetData><c><v>9</v></c>" + one + "</sheetData>")},
        {"a comment holding a row's end",
         SheetXml("<sheetData>" + one + "<!-- </row><row r=\"7\"><c><v>7</v></c></row> -->" + two + "</sheetData>")},
        {"CDATA holding the rows' own end",
         SheetXml("<sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t><![CDATA[</row></sheetData>]]></t></is></c>"
                  "</row>" + two + "</sheetData>")},
        {"a processing instruction holding a row's end",
         SheetXml("<sheetData>" + one + "<?pi </row> ?>" + two + "</sheetData>")},
        {"the rows' element named in a comment before them",
         SheetXml("<!-- <sheetData><row r=\"9\"><c><v>99</v></c></row></sheetData> --><sheetData>" + two +
                  "</sheetData>")},
        {"the rows' element with spaces in its tags", SheetXml("<sheetData  >" + one + two + "</sheetData >")},
        {"an empty rows' element", SheetXml("<sheetData/><mergeCells><mergeCell ref=\"A1:B2\"/></mergeCells>")},
        {"layout and cells after the rows",
         SheetXml("<sheetData>" + one + two + "</sheetData><mergeCells><mergeCell ref=\"A1:B2\"/></mergeCells>"
                  "<c><v>4</v></c>")},
        {"the sheet's own elements among its rows",
         SheetXml("<sheetData>" + one + "<mergeCell ref=\"A1:B2\"/><col min=\"1\" max=\"1\" width=\"9\"/>" + two +
                  "</sheetData>")},
        {"prefixes declared around the rows",
         prefixes + "<sheetData><row r=\"1\" a:x=\"1\"><c r=\"A1\" q:y=\"2\"><a:v>1</a:v></c></row>" + two +
             "</sheetData></worksheet>"},
        {"a prefix declared again on the rows' element",
         prefixes + "<sheetData xmlns:a=\"urn:two\">" + one +
             "<row r=\"2\" a:x=\"1\" b:x=\"2\"/></sheetData></worksheet>"},
        {"a prefix undeclared", SheetXml("<sheetData>" + one + "<row r=\"2\"><c><z:v>1</z:v></c></row></sheetData>")},
        {"rows counted past the limit in a later piece",
         SheetXml("<sheetData><row r=\"3\"/><row/><row><c><v>1</v></c></row></sheetData>"), fourRows},
        {"rows counted within the limit",
         SheetXml("<sheetData><row r=\"2\"/><row/><row><c><v>1</v></c></row></sheetData>"), fourRows},
        {"a row numbered past the limit", SheetXml("<sheetData>" + one + "<row r=\"5\"/></sheetData>"), fourRows},
        {"a row numbered zero", SheetXml("<sheetData>" + one + "<row r=\"0\"/></sheetData>")},
        {"more cells than the limit over several pieces",
         SheetXml("<sheetData>" + one + two + "<row><c/><c/></row></sheetData>"), threeCells},
        {"rows never closed", SheetXml("<sheetData>" + one + two)},
        {"a broken row after sound ones", SheetXml("<sheetData>" + one + two + "<row><c></row></sheetData>")},
        {"shared texts with markup that holds their end tag",
         SheetXml("<sheetData><row r=\"1\"><c t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c><c t=\"s\"><v>2</v></c>"
                  "</row></sheetData>"),
         {}, "<sst xmlns=\"" + kMain + "\"><si><t>a</t></si><!-- </si> --><si><t><![CDATA[</si>]]></t></si>"
             "<?pi </si>?><si><r><t>b</t></r><rPh><t>c</t></rPh></si></sst>"},
        {"broken shared texts after sound ones", SheetXml("<sheetData>" + one + "</sheetData>"), {},
         "<sst><si><t>a</t></si><si><t>b</t></si><si><t>c</si></sst>"},
    };
    // In the shared text case the cells ask for texts 0, 1 and 2, while a comment, a CDATA section
    // and a processing instruction each hold a false end tag. Counting one of those as a text's
    // end would shift the numbers of the texts after it.
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("pieces.xlsx");
        ASSERT_TRUE(exceltest::WriteBook(path, {{"s", c.sheet}}, c.sharedStrings)) << c.what;
        const OpenResult whole = ReadXlsx(path, c.limits);
        ReadLimits inPieces = c.limits;
        // The piece size is the only difference between the two readings, and one byte is the
        // smallest that can be asked for, so even these short sheets are cut.
        inPieces.pieceBytes = 1;
        const OpenResult pieces = ReadXlsx(path, inPieces);
        // Both failure texts are printed because either reading may be the one that failed.
        ASSERT_EQ(pieces.Ok(), whole.Ok()) << c.what << ": " << pieces.failure.text.toStdString()
                                           << whole.failure.text.toStdString();
        // Only a successful reading has its sheets compared. For failures the number has to agree,
        // while the wording may differ.
        if (!whole.Ok())
            EXPECT_EQ(pieces.failure.number, whole.failure.number) << c.what;
        else
            ExpectSameSheet(whole.book->sheets[0], pieces.book->sheets[0], c.what);
    }
}

TEST(XlsxPiecesTest, TheBodyGoesOutInPiecesThatEndAfterAChild) {
    // The attribute holds a ">" inside its quotes, so the opening tag does not end at the first
    // such sign.
    const QByteArray head = "<a><list x=\"1>2\">";
    // The first two children are 8 bytes each, so the second brings the piece to 16 and closes it.
    // The next piece has 9 bytes after the line break and the third child. The empty <i/> raises
    // that to 13 but has no end tag, so the piece runs on to the end of the last child.
    const QByteArray body = "<i>1</i><i>2</i>\n<i>3</i><i/><i>44444</i>";
    const QByteArray tail = "</list><b/></a>";
    QByteArray bytes = head + body + tail;
    // The buffer reads straight from bytes without a copy, so bytes must outlive it and stay
    // unchanged.
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    QList<QByteArray> pieces;
    const auto take = [&](QByteArray piece) {
        pieces << piece;
        return true;
    };
    int ends = 0;
    BodySplitDevice split(source, "list", "i", 10, take, [&] { return ++ends > 0; });
    // Far more is asked for than the head holds, yet the read stops right after the opening tag.
    // That pause gives the caller its chance to call Divert() before any of the body has gone out.
    EXPECT_EQ(split.read(1000), head);
    EXPECT_EQ(split.HeadEnd(), head.size());
    split.Divert();
    // This read also drives the cutting: the pieces are handed to take on the way to the tail, so
    // the counts are checked only afterwards.
    EXPECT_EQ(split.readAll(), tail) << "the parser sees the element empty";
    EXPECT_FALSE(split.Stopped());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(pieces, (QList<QByteArray>{"<i>1</i><i>2</i>", "\n<i>3</i><i/><i>44444</i>"}))
        << "each piece ends after the child's end tag that brings it to ten bytes, the last at the body's end";

    // Not diverted: every byte goes through.
    source.seek(0);
    pieces.clear();
    // The source was rewound because the first device had read it to its end. With the list
    // cleared and Divert() never called, an empty list shows that take was not used.
    BodySplitDevice through(source, "list", "i", 10, take, [] { return true; });
    EXPECT_EQ(through.readAll(), bytes);
    EXPECT_TRUE(pieces.isEmpty());
}

} // namespace xlsxpiecestests
