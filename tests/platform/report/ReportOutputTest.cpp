/*
 * Carries filled sheets to their outputs: PDF pages, slices of paper, an Excel workbook and
 * barcode images. The tests fill a bill template, or take a bare control, hand the sheet to the
 * printing or export code, and inspect the resulting file or image. Files are written into
 * temporary directories that vanish with the test. Two tests change state shared by the whole
 * process, the print-to-file path and the TMPDIR variable, and put it back at the end.
 */
#include "ReportTestSheets.h"

#include "platform/report/ReportBarcode.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportExcelExport.h"
#include "platform/report/ReportRender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace reportoutputtests {

using reporttest::BillTemplate;
using reporttest::Header;
using reporttest::Lines;
using namespace platform::report;

namespace {

// Counts the pages of a PDF by searching its raw bytes for page objects. A file that cannot be
// opened or lacks the PDF signature gives -1, so it cannot be mistaken for a document without
// pages.
int PdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("%PDF"))
        return -1;
    // Latin-1 maps every byte to one character, so binary streams do not disturb the search. The
    // [^s] skips the "/Type /Pages" nodes of the page tree, which would otherwise be counted as
    // pages.
    return int(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// The hidden control of batch printing: template, data, fill and paper,
// without any window.
TEST(ReportOutputTest, AFilledReportPrintsItsPagesToPdfWithoutAWindow) {
    QTemporaryDir dir;
    ReportControl control;
    control.Template() = BillTemplate(10);
    control.Template().Edit(2, 3)->text = QStringLiteral("ABC-123");
    control.Template().Edit(2, 3)->format.barcodeType = 20;
    control.Template().Edit(4, 3)->format.financeType = 2;
    control.Template().Edit(3, 1)->format.borders = {Border{1, Qt::black}, Border{2, Qt::black}, Border{5, Qt::red},
                                                     Border{6, Qt::blue}};
    const QString pdf = dir.filePath(QStringLiteral("bill.pdf"));
    SetPrintToFile(pdf);
    // The print path outlives the control, and a failed ASSERT returns from the test at once.
    // Clearing the path in a destructor keeps later tests from printing into this file on either
    // way out.
    struct Reset {
        ~Reset() { SetPrintToFile(QString()); }
    } reset;

    ASSERT_TRUE(control.PrintDirect()) << control.ErrorText().toStdString();
    EXPECT_EQ(PdfPages(pdf), 1) << "the bare template is one page";

    // Bound through real recordsets would be the same rows; the control's
    // fill of tables is what is printed.
    control.FillData();
    const RecordTable main = Header();
    const RecordTable lines = Lines(25);
    const FillResult filled = Fill(control.Template(), &main, &lines);
    // 25 lines at 10 a page fill pages of 10, 10 and 5.
    ASSERT_EQ(filled.pages.size(), 3u);
    const QString direct = dir.filePath(QStringLiteral("direct.pdf"));
    // This printer has its own output file, so the second PDF does not depend on the path set
    // above.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(direct);
    ASSERT_TRUE(PrintPages(printer, filled.sheet, filled.pages));
    EXPECT_EQ(PdfPages(direct), 3);
}

// A picture fetched from an address is kept in a temporary file while the
// report shows it; nothing is left in the temporary folder afterwards.
TEST(ReportOutputTest, PicturesFetchedFromAnAddressLeaveNoTemporaryFiles) {
    // The picture lives in one directory and the temporary files go to another, so that the source
    // picture is not counted among the leftovers.
    QTemporaryDir source;
    QTemporaryDir temp;
    ASSERT_TRUE(source.isValid() && temp.isValid());
    const QString picture = source.filePath(QStringLiteral("logo.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    const QString address = QUrl::fromLocalFile(picture).toString();
    const QByteArray savedTemp = qgetenv("TMPDIR");
    // Must be set before the control fetches the picture, or the temporary file would land outside
    // the watched directory.
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const auto leftOver = [&] { return QDir(temp.path()).entryList(QDir::Files | QDir::NoDotAndDotDot); };
    {
        // The inner scope ends the control's life before the directory is looked at again; its
        // destruction is what has to remove the file.
        ReportControl control;
        ASSERT_TRUE(control.LoadCellImageUrl(address, 2, 2));
        const QString shown = control.Template().At(2, 2).picture;
        EXPECT_TRUE(QFileInfo(shown).isFile()) << "shown while the control lives";
        EXPECT_EQ(QImage(shown).pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(leftOver().size(), 1);
    }
    EXPECT_TRUE(leftOver().isEmpty()) << leftOver().join(' ').toStdString();
    // A null array means the variable was not set before, which differs from set but empty, so it
    // is removed instead of being restored as an empty value.
    if (savedTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTemp);
}

TEST(ReportOutputTest, TallPagesContinueOnMorePaper) {
    const Sheet t = BillTemplate(0);
    const RecordTable lines = Lines(300);
    // Filled without a paper height, the 300 lines stay on one page of 304 rows. The cutting is
    // then left to PaperPages.
    const FillResult filled = Fill(t, nullptr, &lines);
    ASSERT_EQ(filled.pages.size(), 1u);
    const auto paper = PaperPages(filled.sheet, filled.pages, 1000, 1.0);
    ASSERT_GT(paper.size(), 1u);
    EXPECT_EQ(paper.front().firstRow, 1);
    EXPECT_EQ(paper.back().lastRow, filled.sheet.Rows());
    // With the first and last rows checked above, this shows that the slices cover the sheet
    // without a gap or an overlap.
    for (size_t i = 1; i < paper.size(); ++i)
        EXPECT_EQ(paper[i].firstRow, paper[i - 1].lastRow + 1);
}

TEST(ReportOutputTest, TheFilledSheetExportsToAWorkbookAndAFailureIsReported) {
    QTemporaryDir dir;
    const RecordTable main = Header();
    const RecordTable lines = Lines(4);
    const FillResult filled = Fill(BillTemplate(2), &main, &lines);
    const QString path = dir.filePath(QStringLiteral("单据.xlsx"));
    QString error;
    ASSERT_TRUE(ExportXlsx(filled.sheet, path, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An xlsx workbook is a zip archive, and those begin with the letters PK.
    EXPECT_TRUE(file.read(2) == "PK");

    ReportControl control;
    // The folder in this path does not exist, so the file cannot be created. The export must
    // return false and leave a message in the control.
    EXPECT_FALSE(control.ExportExcelFile(dir.filePath(QStringLiteral("missing/folder/x.xlsx"))));
    EXPECT_FALSE(control.ErrorText().isEmpty());
}

TEST(ReportOutputTest, BarcodesAreDrawnByTheirSymbology) {
    EXPECT_FALSE(BarcodeImage(20, QStringLiteral("RK-2024-001")).isNull()); // Code 128
    EXPECT_FALSE(BarcodeImage(58, QStringLiteral("入库单")).isNull());     // QR code
    // EAN-13 encodes digits alone, so this text must yield a null image rather than a wrong code.
    EXPECT_TRUE(BarcodeImage(13, QStringLiteral("not digits")).isNull()); // EAN-13
    EXPECT_TRUE(BarcodeImage(0, QStringLiteral("123")).isNull());
}

} // namespace

} // namespace reportoutputtests
