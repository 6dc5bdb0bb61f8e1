/*
 * Builds small .xlsx packages from strings, so that tests can hand the reader XML written exactly
 * as they need it. WriteBook fills two lists in step: the zip entries and the workbook's
 * relationship targets. Rels numbers the targets by position and WorkbookXml refers to its sheets
 * by those same numbers, so the sheets have to come first among the targets. Names, targets and
 * cell XML are pasted in unescaped, so callers pass them already in the form the XML should hold.
 */
#include "HandWrittenXlsx.h"

#include "ExcelFixtures.h"

namespace exceltest {

namespace {

QByteArray Rels(const std::vector<std::pair<QByteArray, QByteArray>>& targets) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    int id = 0;
    for (const auto& [type, target] : targets)
        xml += "<Relationship Id=\"rId" + QByteArray::number(++id) +
               "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + type +
               "\" Target=\"" + target + "\"/>";
    return xml + "</Relationships>";
}

// A cell's s attribute counts the cellXfs entries from 0: 1 is the built-in date format 14, 2 the
// format 164 declared here, 3 the number format 4. A reader that counted the cellStyleXfs entry as
// well would move the styles by one and take style 3 for a date.
const QByteArray kStyles = "<styleSheet xmlns=\"" + QByteArray(kMain) +
                           "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy/m/d\"/></numFmts>"
                           "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs><cellXfs count=\"4\">"
                           "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"4\"/>"
                           "</cellXfs></styleSheet>";

// The workbook part naming the sheets; the second is hidden.
QByteArray WorkbookXml(const QList<QByteArray>& names, bool date1904) {
    QByteArray xml = "<workbook xmlns=\"" + QByteArray(kMain) +
                     "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                     "<workbookPr date1904=\"" +
                     QByteArray(date1904 ? "1" : "0") + "\"/><sheets>";
    for (int i = 0; i < names.size(); ++i)
        xml += "<sheet name=\"" + names[i] + "\" sheetId=\"" + QByteArray::number(i + 1) + "\"" +
               (i == 1 ? " state=\"hidden\"" : "") + " r:id=\"rId" + QByteArray::number(i + 1) + "\"/>";
    return xml + "</sheets></workbook>";
}

} // namespace

// The order is the index that cells use, from 0 for 编码 to 7 for the empty text. Text 5 mixes line
// ends given as character references, which XML keeps as they are, with raw ones, which it turns
// into single line feeds.
QByteArray SharedStrings() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<sst xmlns=\"" + QByteArray(kMain) +
           "\" count=\"8\" uniqueCount=\"8\">"
           "<si><t>编码</t></si>"
           "<si><t xml:space=\"preserve\">  含空格 </t></si>"
           "<si><r><rPr><b/></rPr><t>粗</t></r><r><t>体</t></r></si>"
           "<si><t>漢字</t><rPh sb=\"0\" eb=\"2\"><t>かんじ</t></rPh><phoneticPr fontId=\"1\"/></si>"
           "<si><t>A&amp;B &lt;c&gt; &#x4E2D;&#25991; &quot;q&apos;</t></si>"
           "<si><t>line1&#13;&#10;line2\r\nline3\rend</t></si>"
           "<si><t><![CDATA[<raw> & text]]></t></si>"
           "<si><t/></si>"
           "</sst>";
}

bool WriteBook(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& sheets,
               const QByteArray& sharedStrings, bool date1904) {
    std::vector<std::pair<QByteArray, QByteArray>> targets;
    std::vector<std::pair<QString, QByteArray>> entries;
    QList<QByteArray> names;
    for (size_t i = 0; i < sheets.size(); ++i) {
        const QByteArray part = "worksheets/sheet" + QByteArray::number(qulonglong(i + 1)) + ".xml";
        targets.push_back({"worksheet", part});
        entries.push_back({QString::fromLatin1("xl/" + part), sheets[i].second});
        names << sheets[i].first;
    }
    // Added after the sheets: with two sheets these become rId3 and rId4, while rId1 and rId2 stay
    // the ids WorkbookXml gives the sheets.
    targets.push_back({"sharedStrings", "sharedStrings.xml"});
    targets.push_back({"styles", "styles.xml"});
    entries.push_back({"xl/sharedStrings.xml", sharedStrings});
    entries.push_back({"xl/styles.xml", kStyles});
    entries.push_back({"xl/workbook.xml", WorkbookXml(names, date1904)});
    entries.push_back({"xl/_rels/workbook.xml.rels", Rels(targets)});
    entries.push_back({"_rels/.rels", Rels({{"officeDocument", "xl/workbook.xml"}})});
    return exceltest::WriteZip(path, entries);
}

QByteArray SheetXml(const QByteArray& body) {
    return "<worksheet xmlns=\"" + QByteArray(kMain) + "\">" + body + "</worksheet>";
}

} // namespace exceltest
