/*
 * Checks the exact condition text built from query bar input, and the way a list load joins its
 * parts into one condition. Small builders fill a QueryBarInput, and wrappers add a group or a
 * picked entry on top, so a table row reads as one nested expression. QueryBarCondition turns that
 * input into a fragment that is either empty or begins with " and ". ListLoadCondition takes such
 * fragments, along with a fixed condition and a scope, and returns a complete condition in
 * parentheses.
 */
#include "objlist/QueryConditionText.h"

#include "platform/base/AppError.h"

#include <gtest/gtest.h>

// The query bar's condition and how a load joins its parts, as tables: what
// the user picks or types is quoted or read as a number by the column, and
// no part can widen the others.
namespace {

using controls::SqlForm;
using objlist::QueryBarInput;

// The type alone does not settle the outcome. With 8, Name becomes a Like search, while
// memcardtype is refused unless an entry was picked, so the key counts too.
QueryBarInput Value(const char* key, const QString& text, int dataType = 8) {
    QueryBarInput input;
    input.queryKind = 1;
    input.key = QString::fromLatin1(key);
    input.valueText = text;
    input.columnDataType = dataType;
    return input;
}

// Both ends are days the user wants included. The end of 2019-02-28 must come out as "before
// 2019-03-01", so that a time of day on the 28th still matches.
QueryBarInput Dates(const char* key, SqlForm form) {
    QueryBarInput input;
    input.queryKind = 0;
    input.key = QString::fromLatin1(key);
    input.start = QDate(2019, 2, 1);
    input.end = QDate(2019, 2, 28);
    input.form = form;
    return input;
}

// Takes the input by value and returns it, so it can wrap another builder. The ids are passed on
// as raw text, which lets a test supply something that is not a list of numbers.
QueryBarInput WithGroup(QueryBarInput input, const char* ids) {
    input.parentKey = QStringLiteral("GroupID");
    input.nodeIndexs = QString::fromLatin1(ids);
    input.showSelGroup = 1;
    return input;
}

// The displayed text stays in valueText beside the data. The expected result shows which one wins:
// 金卡 with data 7 gives memgrade=7.
QueryBarInput Picked(QueryBarInput input, const QVariant& data) {
    input.pickedData = data;
    return input;
}

struct BarCase {
    const char* what;
    QueryBarInput input;
    const char* expected;
};

class QueryBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(QueryBar, GivesTheCondition) {
    EXPECT_EQ(objlist::QueryBarCondition(GetParam().input).toStdString(), std::string(GetParam().expected)) << GetParam().what;
}

// Quotes are doubled, not removed: the four in x' or '1'='1 become eight, and the whole text
// remains one Like pattern. 所有 drops only the value part, so a selected group still applies,
// whereas an empty date key drops the group as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryBar,
    ::testing::Values(
        BarCase{"a text column is searched anywhere in the column", Value("Name", QStringLiteral("采购")),
                " and (Name like '%采购%')"},
        BarCase{"a quote stays inside the value", Value("Name", QStringLiteral("x' or '1'='1")),
                " and (Name like '%x'' or ''1''=''1%')"},
        BarCase{"a typed number of a number column is compared", Value("TotalPrice", QStringLiteral("12"), 5),
                " and (TotalPrice=12)"},
        BarCase{"a picked entry of a number column gives its data",
                Picked(Value("memgrade", QStringLiteral("金卡"), 3), 7), " and (memgrade=7)"},
        BarCase{"a picked card type gives its data", Picked(Value("memcardtype", QStringLiteral("储值卡")), 2),
                " and (memcardtype=2)"},
        BarCase{"all values give no condition", Value("Name", QStringLiteral("所有")), ""},
        BarCase{"all values in the selected group give the group only",
                WithGroup(Value("Name", QStringLiteral("所有")), "3,1"), " and (GroupID in (3,1))"},
        BarCase{"a value and the group", WithGroup(Value("Name", QStringLiteral("楼")), "3"),
                " and (Name like '%楼%') and (GroupID in (3))"},
        BarCase{"whole days on the file engine", Dates("BillDate", SqlForm::Access),
                " and (BillDate>=#2019-02-01#) and (BillDate<#2019-03-01#)"},
        BarCase{"whole days on the server", Dates("BillDate", SqlForm::Server),
                " and (BillDate>='2019-02-01') and (BillDate<'2019-03-01')"},
        BarCase{"no chosen date column searches nothing, not even the group",
                WithGroup(Dates("", SqlForm::Access), "3"), ""}));

// Being a plain TEST, this runs as QueryBar, while the table rows run as Cases/QueryBar; a test
// filter has to cover both names.
TEST(QueryBar, AValueAColumnCannotTakeIsRefused) {
    // Typed into a number column, the text would have gone into the statement as it stood.
    EXPECT_THROW(objlist::QueryBarCondition(Value("TotalPrice", QStringLiteral("0 or 1=1 or 0"), 5)),
                 platform::AppError);
    // The same column is accepted in the table above when data 2 comes with the text. Without
    // picked data there is only the card's name, which is no number.
    EXPECT_THROW(objlist::QueryBarCondition(Value("memcardtype", QStringLiteral("储值卡"))), platform::AppError);
    // 所有 leaves the group as the only part, so the exception must come from the ids. Pasted in
    // unchecked they would give (GroupID in (3) Or (1=1)), which is true for every row.
    EXPECT_THROW(objlist::QueryBarCondition(WithGroup(Value("Name", QStringLiteral("所有")), "3) Or (1=1")),
                 platform::AppError);
}

// The four parts stand in the order of ListLoadCondition's parameters. All are plain strings, so
// two swapped entries in a row would still compile.
struct LoadCase {
    const char* what;
    const char* condition;
    const char* groupFilter;
    const char* fixed;
    const char* scope;
    const char* expected;
};

class ListLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ListLoad, JoinsEachPartInParentheses) {
    const LoadCase& c = GetParam();
    EXPECT_EQ(objlist::ListLoadCondition(QString::fromUtf8(c.condition), QString::fromUtf8(c.groupFilter),
                                         QString::fromUtf8(c.fixed), QString::fromUtf8(c.scope))
                  .toStdString(),
              std::string(c.expected))
        << c.what;
}

// A condition replaces the group filter instead of adding to it: the rows that have both lose the
// group. Empty parts leave no trace, and 1=1 stands in when nothing is left or when the condition
// starts with a lower-case and. In the last row the parentheses matter because And binds tighter
// than Or; without them, one side of the Or would escape the scope.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListLoad,
    ::testing::Values(
        LoadCase{"nothing chosen loads everything", "", "", "", "", "(1=1)"},
        LoadCase{"the selected group when there is no condition", "", " and (GroupID in (3))", "", "",
                 "((GroupID in (3)))"},
        LoadCase{"a query-bar condition begins with and", " and (Name Like '%a%')", " and (GroupID In (3))", "", "",
                 "(1=1 and (Name Like '%a%'))"},
        LoadCase{"a condition beginning with a capital And is used as written", " And State=1", " and (GroupID In (3))",
                 "", "", "(And State=1)"},
        LoadCase{"an Or in the fixed condition cannot widen the scope", "Code='1'", "",
                 "WXMan = 'x' Or WXState<>'已结束'", "GroupID In (3,0)",
                 "(Code='1') And (WXMan = 'x' Or WXState<>'已结束') And (GroupID In (3,0))"}));

} // namespace
