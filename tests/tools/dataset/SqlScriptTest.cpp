/*
 * Pins how SplitSqlScript cuts a script into statements and which starting line it reports for
 * each.
 */
#include "dataset/SqlScript.h"

#include <gtest/gtest.h>

namespace dataset::sqlscripttests {
namespace {

TEST(SqlScript, SplitsAtLinesEndingInSemicolonAndKeepsStartLines) {
    // The semicolons inside 'x;y' and 'a;b' are not at the end of a line and must not split
    // anything.
    const QString script = QStringLiteral(
        "-- header comment\n"
        "CREATE TABLE A (\n"
        "    ID int,   -- a trailing note stays part of the text\n"
        "    Memo varchar(10) DEFAULT 'x;y'\n"
        ");\n"
        "\n"
        "   -- indented comment\n"
        "INSERT INTO A VALUES (1, 'a;b');  \n"
        "CREATE VIEW V AS SELECT * FROM A");
    const std::vector<SqlStatement> statements = SplitSqlScript(script);
    ASSERT_EQ(statements.size(), 3u);
    EXPECT_EQ(statements[0].line, 2);
    EXPECT_TRUE(statements[0].text.startsWith(QLatin1String("CREATE TABLE A (")));
    EXPECT_TRUE(statements[0].text.contains(QLatin1String("DEFAULT 'x;y'")));
    EXPECT_TRUE(statements[0].text.endsWith(QLatin1Char(')')));
    EXPECT_EQ(statements[1].line, 8);
    // Both the semicolon and the spaces after it are gone.
    EXPECT_EQ(statements[1].text, QStringLiteral("INSERT INTO A VALUES (1, 'a;b')"));
    EXPECT_EQ(statements[2].line, 9); // the last statement may omit its ";"
    EXPECT_EQ(statements[2].text, QStringLiteral("CREATE VIEW V AS SELECT * FROM A"));
}

} // namespace
} // namespace dataset::sqlscripttests
