/*
 * Checks that a report template comes back equal after being written and read, as bytes, through a
 * file and through a buffer, and that refused input leaves the sheet as it was. ReadTemplate and
 * WriteTemplate are called directly first; ReportControl then does the same work with its modified
 * flag followed along. The last test opens a small CSV file as a template.
 */
#include "ReportTestSheets.h"

#include "platform/report/ReportControl.h"
#include "platform/report/ReportFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace reportfiletests {

using reporttest::BillTemplate;
using namespace platform::report;

namespace {

// A template using every stored property once.
Sheet RichTemplate() {
    Sheet s = BillTemplate(12);
    s.SetColWidth(2, 133);
    s.SetRowHeight(3, 41);
    s.AddMerge({1, 2, 1, 3});
    CellFormat& f = s.Edit(2, 1)->format;
    f.fontName = QStringLiteral("Noto Serif CJK SC");
    f.fontSize = 10.5;
    f.bold = f.italic = f.underline = f.wrap = true;
    f.hAlign = 3;
    f.vAlign = 1;
    f.foreColor = QColor(0x12, 0x34, 0x56);
    f.backColor = QColor(0xfe, 0xdc, 0xba);
    // The two edges differ in style and colour, and the other two are not set here, so lines that
    // changed places would show in the comparison.
    f.borders[EdgeLeft] = {2, Qt::red};
    f.borders[EdgeBottom] = {6, Qt::blue};
    f.slash = 1;
    f.financeType = 2;
    f.barcodeType = 20;
    f.dateFormat = QStringLiteral("yyyy-MM");
    s.Edit(2, 3)->picture = QStringLiteral("/tmp/logo.png");
    s.Edit(1, 1)->userValue = 1;
    s.Edit(2, 2)->userString = QStringLiteral("2,7010|15,7012");
    // The last four numbers all differ, so two of them swapped in writing or reading would be
    // noticed.
    s.page = {9, true, 5, 6, 7, 8};
    s.fontSize = 11.5;
    return s;
}

TEST(ReportFileTest, ATemplateReadsBackAsItWasWrittenThroughFileAndBuffer) {
    const Sheet original = RichTemplate();
    Sheet read;
    ASSERT_TRUE(ReadTemplate(WriteTemplate(original), read));
    EXPECT_TRUE(read == original);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("入库单.tab"));
    ReportControl control;
    control.Template() = original;
    // Raises the modified flag, which saving must then lower. It also makes the template differ
    // from the original, so the file is compared with the control's own sheet further down.
    control.SetCellText(4, 3, QStringLiteral("改动"));
    EXPECT_TRUE(control.IsModified());
    ASSERT_TRUE(control.SaveFile(path));
    EXPECT_FALSE(control.IsModified());

    ReportControl other;
    ASSERT_TRUE(other.OpenTabFile(path));
    EXPECT_EQ(other.FileName(), path);
    EXPECT_FALSE(other.IsModified());
    EXPECT_TRUE(other.Template() == control.Template());

    QByteArray buffer;
    other.SaveToBuffer(buffer);
    // Changed after the buffer was filled, so finding the old text again shows that loading
    // replaced the cell.
    other.SetCellText(1, 1, QStringLiteral("x"));
    ASSERT_TRUE(other.LoadFromBuffer(buffer));
    EXPECT_EQ(other.CellText(1, 1), QStringLiteral("单号"));
}

TEST(ReportFileTest, OtherDocumentsAndNewerVersionsAreRefusedAndChangeNothing) {
    Sheet sheet = BillTemplate(1);
    // Every refused read below gets the same sheet, and one comparison with this copy at the end
    // covers them all.
    const Sheet before = sheet;
    QString error;
    EXPECT_FALSE(ReadTemplate("not a template", sheet, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(ReadTemplate(R"({"format":"other","version":1})", sheet, &error));
    // Starts from a valid template and raises the version alone, so nothing else can be the reason
    // for the refusal.
    QJsonObject newer = QJsonDocument::fromJson(WriteTemplate(before)).object();
    newer.insert(QStringLiteral("version"), TemplateFormatVersion + 1);
    EXPECT_FALSE(ReadTemplate(QJsonDocument(newer).toJson(), sheet, &error));
    EXPECT_EQ(error, QStringLiteral("报表文件的版本高于本程序，请升级程序"));
    EXPECT_TRUE(sheet == before);

    ReportControl control;
    EXPECT_FALSE(control.OpenTabFile(QStringLiteral("/nonexistent/a.tab")));
    EXPECT_FALSE(control.OpenExcelFile(QStringLiteral("/nonexistent/a.xls")));
    EXPECT_TRUE(control.ErrorText().contains(QStringLiteral("a.xls"))) << "names the file it could not read";
}

// A workbook's sheet becomes the template: its texts in their cells.
TEST(ReportFile, AWorkbookSheetOpensAsTheTemplate) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("模板.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A UTF-8 byte order mark comes first and must not end up in cell (1, 1). The second line puts
    // 3 in row 2, column 2.
    file.write("\xEF\xBB\xBF品名,数量\r\n纸,3\r\n");
    // Closing writes out buffered data before the control opens the file.
    file.close();
    ReportControl control;
    ASSERT_TRUE(control.OpenExcelFile(path)) << control.ErrorText().toStdString();
    EXPECT_EQ(control.CellText(1, 1), QStringLiteral("品名"));
    EXPECT_EQ(control.CellText(2, 2), QStringLiteral("3"));
    // Unlike a template opened with OpenTabFile, an imported sheet counts as modified from the
    // start.
    EXPECT_TRUE(control.IsModified());
}

} // namespace

} // namespace reportfiletests
