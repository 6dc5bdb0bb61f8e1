/*
 * Pins the TSV format in two layers: the escaping of a single cell, and the parsing of a whole
 * text into columns and rows with line numbers. Null and empty text are different cells
 * throughout, and a malformed text is refused with its file and line.
 */
#include "dataset/TsvFile.h"

#include <gtest/gtest.h>

namespace dataset::tsvfiletests {
namespace {

TEST(TsvCell, EscapingRoundTripsEveryAwkwardText) {
    // The text \N matters most here: unless its backslash is escaped, it would read back as Null.
    const TsvCell cells[] = {QString(),
                             QStringLiteral("合同管理"),
                             QStringLiteral("a\tb"),
                             QStringLiteral("line1\nline2\r\n"),
                             QStringLiteral("C:\\data\\qvcfg.sys"),
                             QStringLiteral("\\N"), // the text, not Null
                             QStringLiteral("\\t literally"),
                             std::nullopt};
    for (const TsvCell& cell : cells) {
        const QString field = EscapeTsvCell(cell);
        EXPECT_FALSE(field.contains(QLatin1Char('\t')) || field.contains(QLatin1Char('\n')) ||
                     field.contains(QLatin1Char('\r')));
        // Starts with a value that is in none of the cases, so an UnescapeTsvCell that returned
        // true without setting its result would be noticed, also for Null.
        TsvCell back = QStringLiteral("unset");
        ASSERT_TRUE(UnescapeTsvCell(field, &back)) << field.toStdString();
        EXPECT_EQ(back, cell) << field.toStdString();
    }
    EXPECT_EQ(EscapeTsvCell(std::nullopt), QStringLiteral("\\N"));
}

TEST(TsvFile, ReadsHeaderRowsNullsAndLineNumbers) {
    // A byte-order mark, CR LF line ends and blank lines are tolerated; line
    // numbers count every line of the file.
    const QString text = QStringLiteral("\uFEFFID\tName\tMemo\r\n1\tAdmin\t\\N\r\n\r\n2\t系统\\t管理\t\r\n");
    // The byte-order mark must not end up in the first column name, or ID would not match below.
    TsvTable table;
    QString error;
    ASSERT_TRUE(ParseTsv(text, QStringLiteral("Sys_Users.tsv"), &table, &error)) << error.toStdString();
    EXPECT_EQ(table.columns, QStringList({"ID", "Name", "Memo"}));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].line, 2);
    EXPECT_EQ(table.rows[0].cells[1], TsvCell(QStringLiteral("Admin")));
    EXPECT_EQ(table.rows[0].cells[2], std::nullopt);
    EXPECT_EQ(table.rows[1].line, 4);
    EXPECT_EQ(table.rows[1].cells[1], TsvCell(QStringLiteral("系统\t管理")));
    // Nothing follows the last tab of that line, which makes an empty text; Null has to be written
    // as \N.
    EXPECT_EQ(table.rows[1].cells[2], TsvCell(QString()));
}

TEST(TsvFile, ErrorsNameTheFileAndTheLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* where;
        const char* reason;
    };
    // ID and id count as duplicates, so column names are compared without regard to case. The bad
    // escape is reported with the name of its column, the wrong field counts with the number of
    // fields found.
    const Case cases[] = {
        {"too few fields", "ID\tName\n1\tA\n2\n", "t.tsv:3:", "1 个字段"},
        {"too many fields", "ID\tName\n1\tA\tB\n", "t.tsv:2:", "3 个字段"},
        {"unknown escape", "ID\tName\n1\tA\\x\n", "t.tsv:2:", "Name"},
        {"duplicate column", "ID\tName\tid\n", "t.tsv:1:", "重复"},
        {"empty column name", "ID\t\tName\n", "t.tsv:1:", "为空"},
    };
    for (const Case& c : cases) {
        TsvTable table;
        QString error;
        EXPECT_FALSE(ParseTsv(QString::fromUtf8(c.text), QStringLiteral("t.tsv"), &table, &error)) << c.name;
        // The position has to open the message, not just occur in it.
        EXPECT_TRUE(error.startsWith(QLatin1String(c.where))) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << c.name << ": " << error.toStdString();
    }
}

} // namespace
} // namespace dataset::tsvfiletests
