// The statement of an SQL analysis: the stored SELECT's clauses found at the
// top level, the conditions joined to its WHERE part, the sort replaced, and
// the periods of the seven parameter panels.
#include "reports/ReportSql.h"

#include <gtest/gtest.h>

using reports::MergeStatement;
using reports::PanelCondition;
using reports::PanelValues;

namespace {

// Compares the text that the report functions build with the exact text expected, without a
// database. MergeStatement is driven by a table of cases, and this function serves as its group
// restriction: it answers for HTB in any letter case and gives an empty string, meaning no
// restriction, for other tables. PanelCondition is fed from Panel(), which fills in one set of
// dates that a case then adjusts. The remaining tests call the anniversary, single-SELECT and
// group-table functions directly at the edges of their ranges.
QString Restricted(const QString& table) {
    return table.compare(QLatin1String("HTB"), Qt::CaseInsensitive) == 0 ? QStringLiteral("GroupID In (3,0)")
                                                                         : QString();
}

// One merge with its inputs and the exact result. Doubled spaces in the expected text count,
// because the comparison is character by character.
struct MergeCase {
    const char* name;
    const char* stored;
    // Comes in two forms: a bare period, which the merge joins with its own And, or text that
    // already starts with " and ". Without a stored WHERE the first form follows "Where" directly
    // and the second needs "Where 1=1" in front of it.
    const char* condition;
    bool restricted; // the user sees some groups only
    // A whole " Order By ..." clause that takes the place of the stored one; when empty, the
    // stored sort stays.
    const char* gridOrder;
    // With 1 the merge turns now() and date() into GetDate(); with 0 the stored functions are left
    // alone.
    long dbType;
    const char* expected;
};

TEST(ReportStatementTest, MergesConditionsIntoTheTopLevelOfTheStatement) {
    const MergeCase cases[] = {
        {"where and order, period, groups, no sort columns",
         "Select Code, Name From HTB Where IsSys=0 Order By Code", " BillDate>= #2026-01-01 00:00:00# ", true, "", 0,
         "Select Code, Name From HTB Where IsSys=0  And BillDate>= #2026-01-01 00:00:00#  And GroupID In (3,0) Order By "
         "Code"},
        {"no where, controls only", "Select * From HTB", " and (Vender like '%甲%')", false, "", 0,
         "Select * From HTB Where 1=1 and (Vender like '%甲%')"},
        {"no where, a period", "Select * From HTB", " BillDate>= #2026-01-01 00:00:00# ", false, "", 0,
         "Select * From HTB Where  BillDate>= #2026-01-01 00:00:00#"},
        {"sort columns replace the stored order, also without one", "Select * From HTB", "", false, " Order By Code Asc",
         0, "Select * From HTB Order By Code Asc"},
        {"a group by stays after the conditions", "Select GCType, Count(*) From HTB Group By GCType Order By GCType",
         " and (GCType='A')", false, "", 0,
         "Select GCType, Count(*) From HTB  Where 1=1 and (GCType='A') Group By GCType  Order By GCType"},
        {"keywords inside a sub-query and a literal are passed over",
         "Select A.Code, (Select Max(B.SSDate) From HT_SFB B Where B.ObjID=A.ID Order By 1) As Last From HTB A "
         "Where A.Name<>'where order by x' Order By A.Code",
         " and (A.Vender='甲')", false, "", 0,
         "Select A.Code, (Select Max(B.SSDate) From HT_SFB B Where B.ObjID=A.ID Order By 1) As Last From HTB A "
         "Where A.Name<>'where order by x'  and (A.Vender='甲') Order By A.Code"},
        {"the text keeps its letter case and literals", "SELECT Name FROM HTB WHERE Name='ABC From Where'", "", false,
         "", 0, "SELECT Name FROM HTB WHERE Name='ABC From Where'"},
        {"server: now() reads GetDate(), a literal 'now()' stays",
         "Select Name, now() As T From HT_SFB Where Remark<>'now()' And SSDate<=date()", " and (Name='x')", false, "",
         1, "Select Name, GetDate() As T From HT_SFB Where Remark<>'now()' And SSDate<=GetDate() and (Name='x')"},
        {"a table outside the group tables gets no restriction", "Select * From HT_SFB", "", true, "", 0,
         "Select * From HT_SFB"},
        {"only the restriction", "Select * From [HTB]", "", true, "", 0, "Select * From [HTB] Where 1=1 And GroupID In (3,0)"},
    };
    for (const MergeCase& c : cases) {
        // A default-constructed restriction stands for a user who sees all groups, so even a
        // statement on HTB gets no GroupID condition.
        const reports::GroupRestriction restriction =
            c.restricted ? reports::GroupRestriction(Restricted) : reports::GroupRestriction();
        EXPECT_EQ(MergeStatement(QString::fromUtf8(c.stored), QString::fromUtf8(c.condition), restriction,
                                 QString::fromUtf8(c.gridOrder), c.dbType)
                      .toStdString(),
                  c.expected)
            << c.name;
    }
}

// The range starts at 08:00 and ends at 07:59:59, so a case shows whether the time of day
// survives. The period is left unset here; month and quarter cases must set it themselves.
PanelValues Panel(long conType, const char* code) {
    PanelValues panel;
    panel.conType = conType;
    panel.dateCode = QString::fromLatin1(code);
    panel.start = QDateTime(QDate(2026, 2, 1), QTime(8, 0));
    panel.end = QDateTime(QDate(2026, 2, 10), QTime(7, 59, 59));
    panel.year = 2026;
    panel.today = QDate(2026, 2, 14);
    panel.tipDays = 30;
    return panel;
}

TEST(ReportStatementTest, PanelsMakeTheirPeriods) {
    struct Case {
        const char* name;
        PanelValues panel;
        const char* expected;
    };
    std::vector<Case> cases;
    cases.push_back({"range", Panel(0, "BillDate"),
                     " BillDate>= #2026-02-01 08:00:00# And BillDate<= #2026-02-10 07:59:59# "});
    // Panel 2 gives the same closed range as panel 0; the database type changes only the quoting,
    // from #...# to '...'.
    PanelValues server = Panel(2, "BillDate");
    server.dbType = 1;
    cases.push_back({"range on the server", server,
                     " BillDate>= '2026-02-01 08:00:00' And BillDate<= '2026-02-10 07:59:59' "});
    PanelValues tip = Panel(0, "BillDate");
    // The reminder days are added to the panel's end, not to today: 10 February plus 7 is the
    // 17th, while today's 14th would give the 21st.
    tip.isTip = 1;
    tip.tipDays = 7;
    cases.push_back({"a reminder's end moves by its days", tip,
                     " BillDate>= #2026-02-01 08:00:00# And BillDate<= #2026-02-17 07:59:59# "});
    // The 30 days of Panel() move 10 February to 12 March, since February 2026 has 28 days; the
    // start is not used.
    cases.push_back({"a due date has no lower bound", Panel(4, "EndDate"), " EndDate<= #2026-03-12 07:59:59# "});
    cases.push_back({"no date column, no period", Panel(0, ""), ""});
    // The upper bound is the first moment of the next month with a strict "<", so no row late on
    // the last day is lost.
    PanelValues month = Panel(1, "BillDate");
    month.period = 2;
    cases.push_back({"a month ends before the next month begins", month,
                     " BillDate>= #2026-02-01 00:00:00# And BillDate< #2026-03-01 00:00:00# "});
    PanelValues december = Panel(1, "BillDate");
    december.period = 12;
    cases.push_back({"December ends before the next year", december,
                     " BillDate>= #2026-12-01 00:00:00# And BillDate< #2027-01-01 00:00:00# "});
    // Both bounds are numbers of the form year * 100 + month: 2026 * 100 + 2 = 202602.
    cases.push_back({"months of a year-month number", Panel(3, "TJMonth"), "TJMonth >= 202602 And TJMonth<=202602  "});
    cases.push_back({"a year", Panel(5, "TJYear"), " TJYear= 2026   "});
    PanelValues quarter = Panel(6, "BillDate");
    quarter.period = 4;
    cases.push_back({"a quarter", quarter, " BillDate>= #2026-10-01 00:00:00# And BillDate< #2027-01-01 00:00:00# "});
    // Without a period the quarter comes from today, 14 February, which lies in January to March.
    cases.push_back({"no quarter chosen: today's", Panel(6, "BillDate"),
                     " BillDate>= #2026-01-01 00:00:00# And BillDate< #2026-04-01 00:00:00# "});
    // An unknown panel number gives a present but empty condition, so the analysis runs without a
    // period instead of being refused.
    cases.push_back({"no panel", Panel(-1, "BillDate"), ""});
    cases.push_back({"no such panel", Panel(7, "BillDate"), ""});
    for (const Case& c : cases) {
        const std::optional<QString> condition = PanelCondition(c.panel);
        // This must stop the test, because the next line dereferences the optional.
        ASSERT_TRUE(condition.has_value()) << c.name;
        EXPECT_EQ(*condition, QString::fromLatin1(c.expected)) << c.name;
    }
    // No value at all, unlike an empty string, tells the caller that the input is incomplete.
    EXPECT_FALSE(PanelCondition(Panel(1, "BillDate")).has_value()) << "a month panel without a month";
}

TEST(ReportStatementTest, AnniversariesLookAheadAcrossTheYear) {
    // 25 December plus 30 days is 24 January. The end 124 is smaller than the start 1225, so the
    // two halves are joined with Or; Between would match nothing.
    EXPECT_EQ(reports::AnniversaryCondition(QStringLiteral("birthday"), 30, QDate(2026, 12, 25)),
              QStringLiteral(" ((Month(birthday)*100+Day(birthday)) >= 1225 Or (Month(birthday)*100+Day(birthday)) <= 124) "));
    EXPECT_EQ(reports::AnniversaryCondition(QStringLiteral("birthday"), 10, QDate(2026, 5, 1)),
              QStringLiteral(" ((Month(birthday)*100+Day(birthday)) Between 501 And 511) "));
    // 28 February of a year without 29 February also stands for it.
    EXPECT_TRUE(reports::AnniversaryCondition(QStringLiteral("comday"), 5, QDate(2026, 2, 25))
                    .contains(QStringLiteral("Or (Month(comday)=2 And Day(comday)=29)")));
    // 2028 has a 29 February, so 229 falls inside the ordinary range of 225 to 301 and needs no
    // extra clause.
    EXPECT_FALSE(reports::AnniversaryCondition(QStringLiteral("comday"), 5, QDate(2028, 2, 25))
                     .contains(QStringLiteral("Day(comday)=29)")));
    // A look-ahead of more than a year takes in every day, so only rows without a date are left
    // out.
    EXPECT_EQ(reports::AnniversaryCondition(QStringLiteral("birthday"), 400, QDate(2026, 2, 25)),
              QStringLiteral(" (birthday Is Not Null) "));
}

TEST(ReportStatementTest, TheStatementBoxStoresOneSelectOnly) {
    EXPECT_TRUE(reports::IsSingleSelect(QStringLiteral("Select * From HTB")));
    // A semicolon inside a literal does not end the statement, and one at the very end is
    // accepted.
    EXPECT_TRUE(reports::IsSingleSelect(QStringLiteral(" select Name From HTB Where Name=';' ;")));
    EXPECT_FALSE(reports::IsSingleSelect(QStringLiteral("Select 1; Delete From HTB")));
    EXPECT_FALSE(reports::IsSingleSelect(QStringLiteral("Delete From HTB")));
    EXPECT_FALSE(reports::IsSingleSelect(QString()));
}

TEST(ReportStatementTest, GridTypesNameTheirGroupTables) {
    // The pairs probe both sides of a range's end: 2998 still has its group table, 2999 has none.
    // An empty name means that the grid type has no groups.
    const std::pair<long, const char*> cases[] = {{2001, "Pub_CusGroup"}, {2998, "Pub_CusGroup"}, {2999, ""},
                                                  {3001, "Mem_Group"},    {4401, "HT_Group"},     {5000, ""},
                                                  {6999, "Equip_Group"},  {7001, "RS_EmpGroup"},  {7999, ""}};
    for (const auto& [gridType, table] : cases)
        EXPECT_EQ(reports::GroupTableOfGridType(gridType), QString::fromLatin1(table)) << gridType;
}

} // namespace
