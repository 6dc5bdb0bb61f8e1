// Files the import must refuse: each gives one Chinese message that names
// the file and the problem, and nothing is written beside it.
#include "ExcelFixtures.h"
#include "platform/excel/ExcelFiles.h"
#include "support/XlsFixtureWriter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

namespace badinputtests {

using namespace platform::excel;

namespace {

// Builds the intact workbook that several .xlsx cases start from, then deletes it from disk and
// hands back only its bytes. WriteXlsx returns something that tests true on failure, so an empty
// array means the fixture could not be written, and the caller has to check for that.
QByteArray GoodXlsx(const QString& folder) {
    Workbook book;
    Sheet& sheet = book.AddSheet("s");
    // 200 rows of 5 give 1000 different texts, enough bulk for an archive entry to pass the
    // 4096-byte limit of the over-size case; a much smaller sheet could slip under it.
    for (int r = 0; r < 200; ++r)
        for (int c = 0; c < 5; ++c)
            sheet.SetValue(r, c, QStringLiteral("值%1-%2").arg(r).arg(c));
    const QString path = folder + "/good.xlsx";
    if (WriteXlsx(book, path))
        return {};
    QByteArray bytes = exceltest::ReadBytes(path);
    QFile::remove(path);
    return bytes;
}

QByteArray GoodXls() {
    return testsupport::XlsBytes({{"s", {{"编码", "名称"}, {"C01", 1.0}}}});
}

// The length is passed because the data holds zero bytes: an array made from the bare literal
// would end at the first of them, after 8 bytes instead of 29.
const QByteArray kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 29);

// One row of the test's table. make returns false when the fixture itself cannot be built, and
// limits keeps the reader's defaults unless a case sets it.
struct BadFile {
    const char* what;
    QString fileName;
    std::function<bool(const QString& path, const QString& folder)> make;
    ExcelError expected;
    ReadLimits limits = {};
};

} // namespace

TEST(BadInputTest, EachBadFileGivesOneClearMessageAndWritesNothing) {
    QTemporaryDir dir;
    const QByteArray xlsx = GoodXlsx(dir.path());
    ASSERT_FALSE(xlsx.isEmpty());
    ReadLimits tiny;
    tiny.maxEntryBytes = 4096;
    // Some lambdas capture xlsx by reference and run only in the loop below, so it has to stay
    // alive and unchanged until then.
    const std::vector<BadFile> cases = {
        {"truncated xlsx", "cut.xlsx",
         [&](const QString& p, const QString&) { return exceltest::WriteBytes(p, xlsx.left(xlsx.size() / 2)); },
         ExcelError::Damaged},
        {"xlsx cut to its first bytes", "stub.xlsx",
         [&](const QString& p, const QString&) { return exceltest::WriteBytes(p, xlsx.left(3)); }, ExcelError::Damaged},
        {"truncated xls", "cut.xls",
         [&](const QString& p, const QString&) { return exceltest::WriteBytes(p, GoodXls().left(700)); },
         ExcelError::Damaged},
        {"docx renamed xlsx", "letter.xlsx",
         [](const QString& p, const QString&) {
             // A sound archive whose main part lies under word/: neither the extension nor the zip
             // container may be enough to take it for a workbook.
             return exceltest::WriteZip(
                 p, {{"[Content_Types].xml", "<Types/>"},
                     {"_rels/.rels",
                      "<Relationships><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                      "officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
                      "</Relationships>"},
                     {"word/document.xml", "<document/>"}});
         },
         ExcelError::UnknownFormat},
        {"png renamed xlsx", "photo.xlsx", [](const QString& p, const QString&) { return exceltest::WriteBytes(p, kPng); },
         ExcelError::UnknownFormat},
        {"png renamed xls", "photo.xls", [](const QString& p, const QString&) { return exceltest::WriteBytes(p, kPng); },
         ExcelError::UnknownFormat},
        {"encrypted workbook", "secret.xlsx",
         [](const QString& p, const QString&) {
             // The stream holds only filler, so the file has to be recognised as encrypted by its
             // container and stream name, despite the .xlsx extension.
             return exceltest::WriteBytes(p, testsupport::CompoundFile("EncryptedPackage", QByteArray(5000, 'x')));
         },
         ExcelError::Encrypted},
        {"password-protected xls", "secret.xls",
         [](const QString& p, const QString&) {
             return testsupport::WriteXls(p, {{"s", {{"a"}}}}, {true});
         },
         ExcelError::Encrypted},
        {"missing sheet part", "nosheet.xlsx",
         [&](const QString& p, const QString&) {
             // The rest of the workbook stays as written, hence MissingPart and not Damaged. Were
             // the entry name not in the archive, RemoveZipEntry would return false and the
             // assertion on make would stop the test.
             return exceltest::WriteBytes(p, xlsx) && exceltest::RemoveZipEntry(p, "xl/worksheets/sheet1.xml");
         },
         ExcelError::MissingPart},
        {"over-size archive entry", "big.xlsx",
         [&](const QString& p, const QString&) { return exceltest::WriteBytes(p, xlsx); }, ExcelError::TooLarge, tiny},
        {"text file renamed mdb", "notes.mdb",
         [](const QString& p, const QString&) { return exceltest::WriteBytes(p, "这不是数据库\r\n"); },
         ExcelError::UnknownFormat},
        {"utf-16 csv without bom", "wide.csv",
         [](const QString& p, const QString&) {
             const QString text = "编码,名称\r\nC01,客户\r\n";
             // utf16() gives the code units without a byte order mark, two bytes each: the 15
             // units here make 30 bytes. The array copies them before text goes out of scope.
             return exceltest::WriteBytes(
                 p, QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
         },
         ExcelError::BadEncoding},
        {"csv with invalid bytes", "bad.csv",
         [](const QString& p, const QString&) { return exceltest::WriteBytes(p, "a,b\r\nc\xff\xff,d\r\n"); },
         ExcelError::BadEncoding},
        {"csv with unterminated quote", "open.csv",
         [](const QString& p, const QString&) { return exceltest::WriteBytes(p, "a,\"b\r\nc,d\r\n"); },
         ExcelError::BadQuoting},
    };
    for (const BadFile& bad : cases) {
        QTemporaryDir folder;
        const QString path = folder.filePath(bad.fileName);
        ASSERT_TRUE(bad.make(path, folder.path())) << bad.what;
        // Both snapshots are taken after make and before the open, so a later difference can only
        // come from the reader.
        const QStringList before = exceltest::FolderListing(folder.path());
        const QByteArray bytes = exceltest::ReadBytes(path);

        const OpenResult result = OpenExcelFile(path, bad.limits);

        EXPECT_FALSE(result.Ok()) << bad.what;
        EXPECT_EQ(int(result.failure.number), int(bad.expected)) << bad.what << ": " << result.failure.text.toStdString();
        EXPECT_TRUE(result.failure.text.contains(bad.fileName)) << bad.what;
        EXPECT_TRUE(result.failure.text.startsWith("无法打开文件")) << bad.what;
        // The listing shows a file left beside the input; the byte comparison after it shows a
        // change made to the input itself, which a list of names would miss.
        EXPECT_EQ(exceltest::FolderListing(folder.path()), before) << bad.what;
        EXPECT_EQ(exceltest::ReadBytes(path), bytes) << bad.what;
    }
}

TEST(BadInputTest, AMissingFileIsNamed) {
    const OpenResult result = OpenExcelFile("/nonexistent/客户.xlsx");
    EXPECT_EQ(result.failure.number, ExcelError::NotFound);
    EXPECT_TRUE(result.failure.text.contains("客户.xlsx"));
}

TEST(BadInputTest, ASheetBeyondTheCellLimitFails) {
    QTemporaryDir dir;
    Workbook book;
    Sheet& sheet = book.AddSheet("s");
    for (int r = 0; r < 50; ++r)
        sheet.SetValue(r, 0, double(r));
    ASSERT_FALSE(WriteXlsx(book, dir.filePath("rows.xlsx")));
    ReadLimits limits;
    limits.maxCells = 20;
    EXPECT_EQ(OpenExcelFile(dir.filePath("rows.xlsx"), limits).failure.number, ExcelError::TooLarge);
    // Back to the defaults first: with maxCells still 20, the 50 cells would fail again and hide
    // whether the limit of 10 rows works by itself.
    limits = {};
    limits.maxRows = 10;
    EXPECT_EQ(OpenExcelFile(dir.filePath("rows.xlsx"), limits).failure.number, ExcelError::TooLarge);
}

} // namespace badinputtests
