/*
 * Checks the rewriting of Access-style SQL text for the server, working on plain strings without a
 * database. The table-driven tests run pairs of input and expected output through one function and
 * print the input when a pair fails. Text inside quotes has to come through unchanged in both
 * rewrites.
 */
#include "core/SqlText.h"

#include <gtest/gtest.h>

namespace {

TEST(SqlText, QuotesInsideAValueAreDoubled) {
    // Only the inner quotes are doubled. No enclosing quotes are added, so the caller has to
    // supply them.
    EXPECT_EQ(core::SqlLiteralText("O'Brien"), "O''Brien");
    EXPECT_EQ(core::SqlLiteralText("''"), "''''");
    EXPECT_EQ(core::SqlLiteralText("华东一部"), "华东一部");
}

TEST(SqlText, OnlyDateLiteralsAreWrittenForTheServer) {
    struct Case {
        const char* access;
        const char* server;
    };
    // A pair of # marks changes only outside quotes and around a date or time, so #tmp and [No#]
    // stay. An unclosed quote runs to the end of the text and shields the date after it.
    const Case cases[] = {
        {"Select Sum(Amt) From T Where BillDate>=#2024-01-05#", "Select Sum(Amt) From T Where BillDate>='2024-01-05'"},
        {"d between #1/5/2024# and #2024-01-31 23:59:59#", "d between '1/5/2024' and '2024-01-31 23:59:59'"},
        {"t>#8:30 PM#", "t>'8:30 PM'"},
        {"Name='#1#' and BillDate<#2024-2-1#", "Name='#1#' and BillDate<'2024-2-1'"},
        {"Memo='it''s #2024-01-05#'", "Memo='it''s #2024-01-05#'"},
        {"select * into #tmp from T where Code like '%#%'", "select * into #tmp from T where Code like '%#%'"},
        {"select [No#] from T where a=\"#1/1/2024#\"", "select [No#] from T where a=\"#1/1/2024#\""},
        {"Code='A#B' and D=#2024.03.01#", "Code='A#B' and D='2024.03.01'"},
        {"unterminated 'text #2024-01-01#", "unterminated 'text #2024-01-01#"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::DateLiteralsForServer(QString::fromUtf8(c.access)), QString::fromUtf8(c.server)) << c.access;
}

TEST(SqlText, CurrentTimeFunctionsBecomeGetdateWhereTheyAreCalls) {
    struct Case {
        const char* access;
        const char* server;
    };
    // The match is by letter case and by whole name: date() changes, Now() does not, and neither
    // update() nor T.date() is taken for a call of date().
    const Case cases[] = {
        {"Alter Table T Add D datetime DEFAULT (date())", "Alter Table T Add D datetime DEFAULT (getdate())"},
        {"x=now() and y=time()", "x=getdate() and y=getdate()"},
        {"x=Now() and y=NOW()", "x=Now() and y=NOW()"},
        {"x=getdate() and y=update() and z=T.date()", "x=getdate() and y=update() and z=T.date()"},
        {"Memo DEFAULT ('date()')", "Memo DEFAULT ('date()')"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::TimeFunctionsForServer(QString::fromUtf8(c.access)), QString::fromUtf8(c.server)) << c.access;
}

} // namespace
