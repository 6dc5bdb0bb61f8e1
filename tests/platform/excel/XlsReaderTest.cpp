/*
 * Writes a small .xls file of two sheets with Chinese names and texts, opens it through
 * OpenExcelFile and checks the order of the sheets, their names, the table records and a cell's
 * text.
 */
#include "platform/excel/ExcelFiles.h"
#include "platform/excel/TableView.h"
#include "support/XlsFixtureWriter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace xlsreadertests {

using namespace platform::excel;

TEST(XlsReaderTest, ChineseHeadingsAndNumbersOfEverySheet) {
    QTemporaryDir dir;
    const QString path = dir.filePath("客户.xls");
    ASSERT_TRUE(testsupport::WriteXls(path, {{"客户", {{"编码", "名称", "余额"}, {"C01", "北京商贸", 12.5}}},
                                              {"第二页", {{"a"}, {QVariant(), 3.0}}}}));
    const OpenResult read = OpenExcelFile(path);
    ASSERT_TRUE(read.Ok()) << read.failure.text.toStdString();
    ASSERT_EQ(read.book->sheets.size(), 2u);
    const auto table = TableOf(read.book->sheets[0]);
    EXPECT_EQ(table.name, "客户$");
    EXPECT_EQ(table.fields, QStringList({"编码", "名称", "余额"}));
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0], QStringList({"C01", "北京商贸", "12.5"}));
    EXPECT_EQ(read.book->sheets[1].name, "第二页");
    // The cell before this one was written from an empty QVariant, so finding 3 in column 1 shows
    // that the gap kept its place.
    EXPECT_EQ(read.book->sheets[1].Text(1, 1), "3");
}

} // namespace xlsreadertests
