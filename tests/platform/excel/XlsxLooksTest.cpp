// The looks of cells and the drawings of a sheet as another program saves
// them: read when asked for, left out of a plain read, and a broken drawing
// costs the sheet only its shapes.
#include "ExcelFixtures.h"
#include "platform/excel/ExcelFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace xlsxlookstests {

using namespace platform::excel;

namespace {

// The styles and the sheet below are joined from these two while the program starts, and constants
// of one source file are set up from top to bottom, so both must stay above the strings that use
// them.
const QByteArray kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Ids follow the order of the list, starting at rId1. Callers depend on that order, since the
// workbook and the sheet name rId1 outright: with the styles listed before the worksheet, the
// workbook's only sheet would point at styles.xml. A type is given by its last word, and nothing
// is escaped, so targets must hold no quotes or ampersands.
QByteArray Rels(const std::vector<std::pair<QByteArray, QByteArray>>& targets) {
    QByteArray xml = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    int id = 0;
    for (const auto& [type, target] : targets)
        xml += "<Relationship Id=\"rId" + QByteArray::number(++id) + "\" Type=\"" + kRel + "/" + type +
               "\" Target=\"" + target + "\"/>";
    return xml + "</Relationships>";
}

// Fonts: 0 plain, 1 bold and red, 2 bold switched off; fills: 0 none,
// 1 gray125, 2 solid yellow. Formats 1 to 4 combine them with alignments.
const QByteArray kStyles =
    "<styleSheet xmlns=\"" + kMain +
    "\"><fonts count=\"3\"><font><sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/></font>"
    "<font><b/><sz val=\"11\"/><color rgb=\"FFFF0000\"/></font><font><b val=\"0\"/><i val=\"false\"/></font></fonts>"
    "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/>"
    "</fill><fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/><bgColor indexed=\"64\"/>"
    "</patternFill></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\"/></cellStyleXfs>"
    "<cellXfs count=\"5\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\" applyFont=\"1\" applyFill=\"1\"/>"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" applyAlignment=\"1\"><alignment horizontal=\"center\" "
    "vertical=\"center\" wrapText=\"1\"/></xf>"
    "<xf numFmtId=\"14\" fontId=\"2\" fillId=\"0\"><alignment horizontal=\"right\"/></xf>"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"1\"><alignment horizontal=\"distributed\" vertical=\"top\"/></xf>"
    "</cellXfs><dxfs count=\"1\"><dxf><font><b/><color rgb=\"FF00FF00\"/></font></dxf></dxfs></styleSheet>";

// Every cell of the single row names a different entry of cellXfs in its s attribute. C1 holds the
// day number 45000 under the built-in date format 14, D1 has a look but no value, and E1 names the
// plain entry 0.
const QByteArray kSheet =
    "<worksheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
    "\"><sheetData><row r=\"1\"><c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>红</t></is></c><c r=\"B1\" s=\"2\">"
    "<v>2</v></c><c r=\"C1\" s=\"3\"><v>45000</v></c><c r=\"D1\" s=\"4\"/><c r=\"E1\" s=\"0\"><v>5</v></c></row>"
    "</sheetData><drawing r:id=\"rId1\"/></worksheet>";

// Anchored to cells as a desktop suite saves them; the places come from the
// shapes' own frames. A picture and a star are not kept.
const QByteArray kDrawing =
    "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
    "<xdr:twoCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row>"
    "<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>3</xdr:col><xdr:colOff>0</xdr:colOff>"
    "<xdr:row>4</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>"
    "<xdr:cxnSp macro=\"\"><xdr:nvCxnSpPr><xdr:cNvPr id=\"2\" name=\"Line 1\"/><xdr:cNvCxnSpPr/></xdr:nvCxnSpPr>"
    "<xdr:spPr><a:xfrm flipV=\"1\"><a:off x=\"609600\" y=\"190500\"/><a:ext cx=\"1219200\" cy=\"571500\"/></a:xfrm>"
    "<a:prstGeom prst=\"line\"><a:avLst/></a:prstGeom><a:ln w=\"19050\"/></xdr:spPr>"
    "<xdr:style><a:lnRef idx=\"1\"><a:schemeClr val=\"accent1\"/></a:lnRef></xdr:style></xdr:cxnSp>"
    "<xdr:clientData/></xdr:twoCellAnchor>"
    "<xdr:oneCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>6</xdr:row>"
    "<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx=\"1\" cy=\"1\"/><xdr:sp macro=\"\" textlink=\"\">"
    "<xdr:nvSpPr><xdr:cNvPr id=\"3\" name=\"TextBox 2\"/><xdr:cNvSpPr txBox=\"1\"/></xdr:nvSpPr><xdr:spPr>"
    "<a:xfrm><a:off x=\"0\" y=\"1143000\"/><a:ext cx=\"914400\" cy=\"254000\"/></a:xfrm>"
    "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val=\"FFFFFF\"><a:alpha "
    "val=\"25000\"/></a:srgbClr></a:solidFill><a:ln><a:noFill/></a:ln></xdr:spPr><xdr:txBody><a:bodyPr/>"
    "<a:p><a:r><a:rPr sz=\"1000\"><a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill></a:rPr><a:t>第一</a:t>"
    "</a:r><a:r><a:t>行</a:t></a:r></a:p><a:p><a:r><a:t>第二行</a:t></a:r></a:p></xdr:txBody></xdr:sp>"
    "<xdr:clientData/></xdr:oneCellAnchor>"
    "<xdr:absoluteAnchor><xdr:pos x=\"0\" y=\"0\"/><xdr:ext cx=\"1\" cy=\"1\"/><xdr:sp><xdr:nvSpPr>"
    "<xdr:cNvPr id=\"4\" name=\"Star\"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
    "<a:ext cx=\"12700\" cy=\"12700\"/></a:xfrm><a:prstGeom prst=\"star5\"><a:avLst/></a:prstGeom></xdr:spPr>"
    "</xdr:sp><xdr:clientData/></xdr:absoluteAnchor>"
    "<xdr:absoluteAnchor><xdr:pos x=\"0\" y=\"0\"/><xdr:ext cx=\"1\" cy=\"1\"/><xdr:pic><xdr:nvPicPr>"
    "<xdr:cNvPr id=\"5\" name=\"Picture\"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill/><xdr:spPr><a:xfrm>"
    "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"12700\" cy=\"12700\"/></a:xfrm><a:prstGeom prst=\"rect\"/></xdr:spPr>"
    "</xdr:pic><xdr:clientData/></xdr:absoluteAnchor>"
    "<xdr:twoCellAnchor><xdr:from/><xdr:to/><xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"6\" name=\"Arc\"/><xdr:cNvSpPr/>"
    "</xdr:nvSpPr><xdr:spPr><a:xfrm flipH=\"1\"><a:off x=\"254000\" y=\"127000\"/><a:ext cx=\"635000\" "
    "cy=\"381000\"/></a:xfrm><a:prstGeom prst=\"arc\"><a:avLst><a:gd name=\"adj1\" fmla=\"val 10800000\"/>"
    "<a:gd name=\"adj2\" fmla=\"val 0\"/></a:avLst></a:prstGeom><a:noFill/></xdr:spPr></xdr:sp><xdr:clientData/>"
    "</xdr:twoCellAnchor></xdr:wsDr>";

// Only the drawing varies, so a sound and a damaged book differ in nothing else. The parts hang
// together by their relationships: the root leads to the workbook, that to the sheet and styles,
// and the sheet to its drawing. Targets are relative to the folder of the part that owns them, so
// "../drawings/drawing1.xml" seen from xl/worksheets means xl/drawings/drawing1.xml.
bool WriteBook(const QString& path, const QByteArray& drawing) {
    return exceltest::WriteZip(
        path, {{"_rels/.rels", Rels({{"officeDocument", "xl/workbook.xml"}})},
               {"xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                                       "\"><sheets><sheet name=\"甲\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
               {"xl/_rels/workbook.xml.rels", Rels({{"worksheet", "worksheets/sheet1.xml"}, {"styles", "styles.xml"}})},
               {"xl/styles.xml", kStyles},
               {"xl/worksheets/sheet1.xml", kSheet},
               {"xl/worksheets/_rels/sheet1.xml.rels", Rels({{"drawing", "../drawings/drawing1.xml"}})},
               {"xl/drawings/drawing1.xml", drawing}});
}

// A cell without a look gives a null pointer, turned here into a default style, so plain and
// styled cells can be compared in the same way.
CellStyle StyleOf(const Sheet& sheet, int row, int col) {
    const CellStyle* style = sheet.Style(row, col);
    return style ? *style : CellStyle();
}

TEST(XlsxLooksTest, CellLooksAndShapesAreReadOnlyWhenAskedFor) {
    QTemporaryDir dir;
    const QString path = dir.filePath("looks.xlsx");
    ASSERT_TRUE(WriteBook(path, kDrawing));

    const OpenResult plain = OpenExcelFile(path);
    ASSERT_TRUE(plain.Ok()) << plain.failure.text.toStdString();
    EXPECT_TRUE(plain.book->sheets[0].Styles().empty());
    EXPECT_TRUE(plain.book->sheets[0].shapes.empty());
    // C1 is day 45000, counted from the end of 1899. Turning it into a date takes the number
    // format from the styles part, so that part matters even when no looks are kept.
    EXPECT_EQ(plain.book->sheets[0].Text(0, 2), "2023-03-15") << "date formats count either way";

    ReadLimits limits;
    limits.looks = true;
    const OpenResult read = OpenExcelFile(path, limits);
    ASSERT_TRUE(read.Ok()) << read.failure.text.toStdString();
    const Sheet& sheet = read.book->sheets[0];

    // Colours are kept as 0xRRGGBB without the file's leading alpha byte: FFFF0000 becomes
    // 0xFF0000 and FFFFFF00 becomes 0xFFFF00.
    CellStyle red;
    red.bold = true;
    red.fontColor = 0xFF0000;
    red.fillColor = 0xFFFF00;
    CellStyle centred;
    centred.hAlign = HAlign::Center;
    centred.vAlign = VAlign::Center;
    centred.wrap = true;
    // Font 2 has its bold element set to 0, so the presence of the element alone must not make the
    // cell bold. The alignment counts although this format has no applyAlignment attribute.
    CellStyle right;
    right.hAlign = HAlign::Right;
    // Format 4 also names the gray125 fill and a "distributed" alignment. Neither leaves a trace:
    // the fill colour and the horizontal alignment stay at their defaults.
    CellStyle top;
    top.vAlign = VAlign::Top;
    // The last case guards the choice of table: entry 0 of cellStyleXfs is bold, red and yellow,
    // while entry 0 of cellXfs is plain, and a cell's s attribute counts in cellXfs.
    struct Case {
        int col;
        CellStyle expected;
    } const cases[] = {{0, red}, {1, centred}, {2, right}, {3, top}, {4, CellStyle()}};
    for (const Case& c : cases)
        EXPECT_EQ(StyleOf(sheet, 0, c.col), c.expected) << c.col;
    // The four are A1 to D1, so the empty D1 keeps its look while E1, which has a value, adds
    // none.
    EXPECT_EQ(sheet.Styles().size(), 4u) << "a plain cell keeps no look";
    ReadLimits inPieces = limits;
    inPieces.pieceBytes = 1;
    const OpenResult pieces = OpenExcelFile(path, inPieces);
    ASSERT_TRUE(pieces.Ok()) << pieces.failure.text.toStdString();
    EXPECT_EQ(pieces.book->sheets[0].Styles(), sheet.Styles()) << "rows read in pieces keep their looks";

    // The file has five anchors, and the kept shapes stay in file order: line, text box, arc. The
    // check is fatal because the code below indexes all three.
    ASSERT_EQ(sheet.shapes.size(), 3u) << "the star and the picture are left out";
    const Shape& line = sheet.shapes[0];
    EXPECT_EQ(line.kind, Shape::Kind::Line);
    // Drawing lengths are stored in units of 12700 to the point, so 609600 gives 48, 190500 gives
    // 15, 1219200 gives 96 and 571500 gives 45. The line width of 19050 becomes 1.5 in the same
    // way.
    EXPECT_EQ(std::tuple(line.left, line.top, line.width, line.height), std::tuple(48.0, 15.0, 96.0, 45.0));
    EXPECT_TRUE(line.flipV);
    EXPECT_FALSE(line.flipH);
    EXPECT_DOUBLE_EQ(line.lineWeight, 1.5);
    const Shape& box = sheet.shapes[1];
    EXPECT_EQ(box.kind, Shape::Kind::TextBox);
    // Runs of one paragraph are joined without a gap and paragraphs by a line break, so three runs
    // in two paragraphs make two lines.
    EXPECT_EQ(box.text, "第一行\n第二行");
    // The anchor around the box gives a size of 1 by 1, so 72 by 20 can come only from the shape's
    // own frame.
    EXPECT_EQ(std::tuple(box.left, box.top, box.width, box.height), std::tuple(0.0, 90.0, 72.0, 20.0));
    // Sizes are stored in hundredths of a point, so 1000 means 10. Only the first run carries a
    // size and a colour, and the later runs without them must not reset either.
    EXPECT_DOUBLE_EQ(box.fontSize, 10);
    EXPECT_EQ(box.fontColor, 0x0000FF);
    EXPECT_EQ(box.fillColor, 0xFFFFFF);
    // Alpha is opacity in thousandths of a percent: 25000 is 25 percent opaque, hence 0.75
    // transparent.
    EXPECT_DOUBLE_EQ(box.fillTransparency, 0.75);
    // This noFill sits inside the outline element, so it hides the outline only, and the white
    // fill checked above has to survive it.
    EXPECT_FALSE(box.lineVisible);
    const Shape& arc = sheet.shapes[2];
    EXPECT_EQ(arc.kind, Shape::Kind::Arc);
    EXPECT_TRUE(arc.flipH);
    // Angles are stored in 60000ths of a degree, so 10800000 becomes 180.
    EXPECT_EQ(arc.adjustments, (std::vector<double>{180, 0}));
    // Here noFill belongs to the shape itself, and -1 stands for no fill, which keeps it apart
    // from black, 0x000000.
    EXPECT_EQ(arc.fillColor, -1);

    // A drawing cut short: the sheet and its looks are read all the same.
    ASSERT_TRUE(WriteBook(path, kDrawing.left(kDrawing.size() / 2)));
    // The first half of the drawing still holds the line shape complete. The empty list expected
    // below therefore means that shapes read before the break are dropped as well.
    const OpenResult broken = OpenExcelFile(path, limits);
    ASSERT_TRUE(broken.Ok()) << broken.failure.text.toStdString();
    EXPECT_TRUE(broken.book->sheets[0].shapes.empty());
    EXPECT_EQ(StyleOf(broken.book->sheets[0], 0, 0), red);
}

} // namespace

} // namespace xlsxlookstests
