/*
 * Saves a workbook built in memory and opens the file again to compare cells, layout, page
 * settings and names with what was put in. A save into a missing folder has to report a failure
 * and leave the disk as it was. The last test opens a database file through the same entry point
 * as a workbook and finds its table as a sheet. Each test works in a temporary folder of its own,
 * so a folder listing shows exactly what a save left behind.
 */
#include "ExcelFixtures.h"
#include "platform/excel/ExcelFiles.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace xlsxroundtriptests {

using namespace platform::excel;

TEST(XlsxRoundTripTest, ValuesAndLayoutComeBackAsWritten) {
    QTemporaryDir dir;
    Workbook book;
    // This reference points into the book, and all writes through it are done before the second
    // sheet is added, so it is not used after the list of sheets grows.
    Sheet& first = book.AddSheet("客户列表");
    first.SetValue(0, 0, "编码");
    first.SetValue(0, 1, "名称");
    first.SetValue(0, 30, "第31列"); // past Z
    first.SetValue(1, 0, "C01");
    first.SetValue(1, 1, 1234.25);
    first.SetValue(2, 0, true);
    first.SetValue(2, 1, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    first.SetValue(3, 1, QDate(2023, 12, 31));
    first.columnWidths[1] = 20;
    first.rowHeights[0] = 30;
    // Rows and columns count from 0, so this hides the fourth row. Its date is still expected back
    // below.
    first.hiddenRows.insert(3);
    first.merges.push_back({4, 0, 5, 2});
    first.SetValue(4, 0, "合并");
    first.margins = {1.0, 0.5, 0.8, 0.6, 0.3, 0.3};
    first.rowBreaks.insert(3);
    CellStyle bold;
    bold.bold = true;
    bold.hAlign = HAlign::Center;
    first.SetStyle(0, 0, bold);
    book.AddSheet("Second").SetValue(0, 0, "x");
    book.names.push_back({"标题", "'客户列表'!$A$1:$B$1"});

    const QString path = dir.filePath("book.xlsx");
    // The returned failure tests as false when the save went well.
    ASSERT_FALSE(SaveWorkbook(book, path));
    EXPECT_EQ(exceltest::FolderListing(dir.path()), QStringList({"book.xlsx"})); // no scratch file left

    const OpenResult read = OpenExcelFile(path);
    ASSERT_TRUE(read.Ok()) << read.failure.text.toStdString();
    ASSERT_EQ(read.book->sheets.size(), 2u);
    const Sheet& s = read.book->sheets[0];
    EXPECT_EQ(s.name, "客户列表");
    EXPECT_EQ(s.Value(0, 0), QVariant("编码"));
    EXPECT_EQ(s.Value(0, 30), QVariant("第31列"));
    EXPECT_EQ(s.Value(1, 1).toDouble(), 1234.25);
    EXPECT_EQ(s.Value(2, 0), QVariant(true));
    EXPECT_EQ(s.Value(2, 1).toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(s.Text(3, 1), "2023-12-31");
    EXPECT_EQ(s.Value(4, 0), QVariant("合并"));
    // A width needs to come back only within 0.75, whereas the row height has to match.
    EXPECT_NEAR(s.columnWidths.at(1), 20, 0.75);
    EXPECT_DOUBLE_EQ(s.rowHeights.at(0), 30);
    EXPECT_EQ(s.hiddenRows, std::set<int>({3}));
    ASSERT_EQ(s.merges.size(), 1u);
    EXPECT_EQ(s.merges[0], (CellRange{4, 0, 5, 2}));
    EXPECT_DOUBLE_EQ(s.margins.left, 1.0);
    EXPECT_DOUBLE_EQ(s.margins.bottom, 0.6);
    EXPECT_EQ(s.rowBreaks, std::set<int>({3}));
    EXPECT_EQ(read.book->sheets[1].Text(0, 0), "x");
    ASSERT_EQ(read.book->names.size(), 1u);
    EXPECT_EQ(read.book->names[0].name, "标题");
    EXPECT_TRUE(read.book->names[0].reference.contains("$A$1:$B$1"));
}

TEST(XlsxRoundTripTest, AnUnwritableTargetFailsAndLeavesNothing) {
    QTemporaryDir dir;
    Workbook book;
    book.AddSheet("a").SetValue(0, 0, 1.0);
    // None of the folders in this path exist, and the empty listing below shows that the save does
    // not create them either.
    const ExcelFailure failure = SaveWorkbook(book, dir.filePath("no/such/folder/x.xlsx"));
    EXPECT_EQ(failure.number, ExcelError::WriteFailed);
    EXPECT_TRUE(failure.text.contains("x.xlsx"));
    EXPECT_TRUE(exceltest::FolderListing(dir.path()).isEmpty());
}

TEST(XlsxRoundTripTest, ADatabaseFileReadsEachTableAsASheet) {
    QTemporaryDir dir;
    const QString path = dir.filePath("exchange.mdb");
    {
        // The file is SQLite despite its .mdb name. The inner block ends the life of db and q
        // before the connection is removed, since Qt warns about a connection still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "excel_db_fixture");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE Customer (ID integer, Code varchar(20), Name varchar(50))"));
        ASSERT_TRUE(q.exec("INSERT INTO Customer VALUES (1, 'C01', '北京')"));
        db.close();
    }
    QSqlDatabase::removeDatabase("excel_db_fixture");
    const OpenResult read = OpenExcelFile(path);
    ASSERT_TRUE(read.Ok()) << read.failure.text.toStdString();
    const Sheet* sheet = read.book->SheetByName("Customer");
    ASSERT_TRUE(sheet);
    // Row 0 holds the column names, so the first record is in row 1.
    EXPECT_EQ(sheet->Text(0, 2), "Name");
    EXPECT_EQ(sheet->Text(1, 2), "北京");
}

} // namespace xlsxroundtriptests
