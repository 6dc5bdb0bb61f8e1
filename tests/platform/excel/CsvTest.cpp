/*
 * Checks CSV in both directions: a workbook is saved and reopened through a file, while the
 * encoding and quoting tests hand bytes straight to ParseCsv without touching the disk. Cells are
 * compared mostly as texts, since CSV carries no types.
 */
#include "ExcelFixtures.h"
#include "platform/excel/ExcelFiles.h"

#include <gtest/gtest.h>

#include <QStringEncoder>
#include <QTemporaryDir>

namespace csvtests {

using namespace platform::excel;

TEST(CsvTest, WhatIsWrittenReadsBackCellForCell) {
    QTemporaryDir dir;
    Workbook book;
    Sheet& sheet = book.AddSheet("s");
    // Each awkward cell tests a quoting or conversion rule: separators, quotes, both kinds of line
    // break, outer spaces, a leading apostrophe or equals sign, a null value and a date.
    const std::vector<std::vector<QVariant>> cells = {
        {"编码", "名称", "备注", "金额"},
        {"C,01", "他说\"好\"", "第一行\r\n第二行", 12.5},
        {" 前后空格 ", "", "only\nLF", -3.0},
        {"'0012", QVariant(), "=A1", QDate(2024, 1, 31)},
    };
    for (int r = 0; r < int(cells.size()); ++r)
        for (int c = 0; c < int(cells[size_t(r)].size()); ++c)
            sheet.SetValue(r, c, cells[size_t(r)][size_t(c)]);
    const QString path = dir.filePath("out.csv");
    ASSERT_FALSE(SaveWorkbook(book, path));
    // The raw bytes are checked too, because a mistake shared by writer and reader would cancel
    // out in the round trip.
    const QByteArray bytes = exceltest::ReadBytes(path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("\"C,01\",\"他说\"\"好\"\"\"").toUtf8()));

    const OpenResult back = OpenExcelFile(path);
    ASSERT_TRUE(back.Ok()) << back.failure.text.toStdString();
    const Sheet& read = back.book->sheets.at(0);
    // CSV has no place for the sheet name "s", so the name comes from out.csv.
    EXPECT_EQ(read.name, "out");
    ASSERT_EQ(read.RowCount(), sheet.RowCount());
    for (int r = 0; r < sheet.RowCount(); ++r)
        for (int c = 0; c < sheet.ColumnCount(); ++c)
            EXPECT_EQ(read.Text(r, c), sheet.Text(r, c)) << r << "," << c;
}

TEST(CsvTest, EncodingsAreReadByBomThenUtf8ThenGb18030) {
    const QString text = QStringLiteral("编码,名称\r\nC01,北京客户\r\n");
    QStringEncoder gb("GB18030");
    // Not every Qt build has to offer this codec by name, so its absence stops the test here.
    ASSERT_TRUE(gb.isValid());
    QStringEncoder le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"utf8 bom", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"utf8", text.toUtf8()},
        {"gb18030", gb.encode(text)},
        {"utf16le bom", le.encode(text)},
    };
    for (const auto& [what, bytes] : cases) {
        const OpenResult read = ParseCsv(bytes, "a.csv", "a");
        ASSERT_TRUE(read.Ok()) << what;
        EXPECT_EQ(read.book->sheets[0].Text(1, 1), "北京客户") << what;
        EXPECT_EQ(read.book->sheets[0].RowCount(), 2) << what;
    }
}

TEST(CsvTest, QuotedFieldsKeepLineBreaksAndEmptyTrailingCells) {
    const OpenResult read = ParseCsv("a,\"b\nc\",\n\"\",x\r\n", "t.csv", "t");
    ASSERT_TRUE(read.Ok());
    const Sheet& s = read.book->sheets[0];
    // The break inside the quotes does not end a row and the final CRLF does not start one, which
    // leaves two.
    EXPECT_EQ(s.RowCount(), 2);
    EXPECT_EQ(s.Text(0, 1), "b\nc");
    EXPECT_EQ(s.Text(0, 2), "");
    EXPECT_EQ(s.Value(1, 0), QVariant(QString())); // a quoted empty field is an empty text
    EXPECT_EQ(s.Text(1, 1), "x");
}

} // namespace csvtests
