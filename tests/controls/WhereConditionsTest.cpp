/*
 * Checks the SQL conditions that WhereConditions builds, first as exact strings and parameter
 * lists, then by running them against a table once per engine parameter. A case holds a callable
 * that adds conditions to the builder it is handed, so the same case can be replayed on fresh
 * builders and its results compared. TextOf and BoundOf do this for the string tests, ByText and
 * ByParams for the run tests, where the result is appended to a Select and the returned IDs are
 * compared. Expected texts that aren't empty start with " and ", because they continue a Where
 * clause that already holds a condition. The expected ID lists depend on the rows inserted in
 * SetUp, so the two must be changed together.
 */
#include "ControlsTestSupport.h"

#include "controls/WhereConditions.h"
#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace whereconditionstests {

namespace {

using controls::BoundConditions;
using controls::ColumnType;
using controls::Compare;
using controls::SqlForm;
using controls::WhereConditions;

using Build = std::function<void(WhereConditions&)>;

// Replays the case on a new builder for each call, so conditions from one form can't pile up in
// the next. A build callable must therefore give the same conditions each time it runs.
QString TextOf(const Build& build, SqlForm form) {
    WhereConditions where(form);
    build(where);
    return where.Text();
}

// Passes no form, as a case has a single expected bound text. The difference between the forms
// shows in the "a*b?c#[_]\" case: the Access text brackets * ? and #, while the bound value keeps
// them as they are and escapes only [ _ and \.
BoundConditions BoundOf(const Build& build) {
    WhereConditions where;
    build(where);
    return where.Bound();
}

// What each kind of condition writes in both forms, and bound.
TEST(WhereConditionsText, EachConditionInBothFormsAndBound) {
    // The 500 milliseconds are there to be dropped, not rounded: 08:30:15.500 is expected as
    // 08:30:15 in both texts and in the bound value. The case below captures this variable by
    // reference, so it has to outlive the loop that runs the cases.
    const QDateTime morning(QDate(2019, 1, 2), QTime(8, 30, 15, 500));
    struct Case {
        const char* what;
        Build build;
        QString access;
        QString server;
        QString boundSql;
        QVariantList params;
    } cases[] = {
        {"text with a quote",
         [](auto& w) { w.Add("Customer", Compare::Equal, ColumnType::Text, "O'Brien"); },
         " and (Customer='O''Brien')", " and (Customer='O''Brien')", " and (Customer=?)", {"O'Brien"}},
        {"an escaping attempt stays one value",
         [](auto& w) { w.Add("Customer", Compare::NotEqual, ColumnType::Text, "x' or '1'='1"); },
         " and (Customer<>'x'' or ''1''=''1')", " and (Customer<>'x'' or ''1''=''1')", " and (Customer<>?)",
         {"x' or '1'='1"}},
        {"a number column reads the leading number of a text",
         [](auto& w) { w.Add("Amount", Compare::GreaterOrEqual, ColumnType::Number, "12kg or 1=1"); },
         " and (Amount>=12)", " and (Amount>=12)", " and (Amount>=?)", {qlonglong(12)}},
        {"a text that is no number reads 0",
         [](auto& w) { w.Add("Amount", Compare::Less, ColumnType::Number, "abc"); },
         " and (Amount<0)", " and (Amount<0)", " and (Amount<?)", {qlonglong(0)}},
        {"fractions and large numbers in the invariant form",
         [](auto& w) {
             // A fraction is expected to stay a double when bound, whereas whole values are listed
             // as 64-bit integers as long as they fit.
             w.Add("Amount", Compare::Greater, ColumnType::Number, 12.5);
             // The exponent counts as part of the number read from a text: "1e15" becomes
             // 1000000000000000 when bound, and not 1.
             w.Add("Amount", Compare::LessOrEqual, ColumnType::Number, "1e15");
             // Too large for a 64-bit integer, so the bound value is expected as a double although
             // it is whole.
             w.Add("Amount", Compare::LessOrEqual, ColumnType::Number, 1e300);
         },
         " and (Amount>12.5) and (Amount<=1E+15) and (Amount<=1E+300)",
         " and (Amount>12.5) and (Amount<=1E+15) and (Amount<=1E+300)",
         " and (Amount>?) and (Amount<=?) and (Amount<=?)", {12.5, qlonglong(1000000000000000), 1e300}},
        {"large numbers that 15 digits would round are written in full",
         [](auto& w) {
             // This number has 16 digits. Rounded to 15 it would read 1.23456789012346E+15, which
             // is a different ID.
             w.Add("ID", Compare::Equal, ColumnType::Number, qlonglong(1234567890123456));
             // Doubles near 1e17 are 16 apart, so a detour through a double would lose the final 1
             // and the condition would name ID 100000000000000000.
             w.Add("ID", Compare::Equal, ColumnType::Number, qlonglong(100000000000000001));
             // Just below the 1E+15 of the previous case: a whole double with 15 digits is written
             // in full, without an exponent or a decimal point.
             w.Add("Amount", Compare::Less, ColumnType::Number, 999999999999999.0);
         },
         " and (ID=1234567890123456) and (ID=100000000000000001) and (Amount<999999999999999)",
         " and (ID=1234567890123456) and (ID=100000000000000001) and (Amount<999999999999999)",
         " and (ID=?) and (ID=?) and (Amount<?)",
         {qlonglong(1234567890123456), qlonglong(100000000000000001), qlonglong(999999999999999)}},
        {"a date, with its time only when it has one (whole seconds)",
         [&](auto& w) {
             // A date without a time is written as the bare day, yet bound as a QDateTime at
             // 00:00.
             w.Add("BillDate", Compare::GreaterOrEqual, ColumnType::Date, QDate(2019, 1, 2));
             w.Add("BillDate", Compare::Less, ColumnType::Date, morning);
         },
         " and (BillDate>=#2019-01-02#) and (BillDate<#2019-01-02 08:30:15#)",
         " and (BillDate>='2019-01-02') and (BillDate<'2019-01-02 08:30:15')", " and (BillDate>=?) and (BillDate<?)",
         {QDateTime(QDate(2019, 1, 2), QTime(0, 0)), QDateTime(QDate(2019, 1, 2), QTime(8, 30, 15))}},
        {"a date typed in the ISO form",
         [](auto& w) { w.Add("BillDate", Compare::Equal, ColumnType::Date, " 2019-02-03 10:00 "); },
         " and (BillDate=#2019-02-03 10:00:00#)", " and (BillDate='2019-02-03 10:00:00')", " and (BillDate=?)",
         {QDateTime(QDate(2019, 2, 3), QTime(10, 0))}},
        {"whole days: up to the start of the day after the last",
         [](auto& w) { w.AddDays("BillDate", QDate(2019, 2, 1), QDate(2019, 2, 28)); },
         " and (BillDate>=#2019-02-01#) and (BillDate<#2019-03-01#)",
         " and (BillDate>='2019-02-01') and (BillDate<'2019-03-01')", " and (BillDate>=?) and (BillDate<?)",
         {QDateTime(QDate(2019, 2, 1), QTime(0, 0)), QDateTime(QDate(2019, 3, 1), QTime(0, 0))}},
        {"contained text without characters of patterns",
         [](auto& w) { w.Add("Customer", Compare::Contains, ColumnType::Text, "华东'公司"); },
         " and (Customer like '%华东''公司%')", " and (Customer like '%华东''公司%')", " and (Customer like ?)",
         {"%华东'公司%"}},
        {"contained text matches its wildcard characters literally",
         [](auto& w) { w.Add("Customer", Compare::Contains, ColumnType::Text, "%' or 1=1 --"); },
         " and (Customer like '%\\%'' or 1=1 --%' escape '\\')", " and (Customer like '%\\%'' or 1=1 --%' escape '\\')",
         " and (Customer like ? escape '\\')", {"%\\%' or 1=1 --%"}},
        {"the file engine's own wildcards are bracketed",
         [](auto& w) { w.Add("Customer", Compare::Contains, ColumnType::Number, "a*b?c#[_]\\"); },
         " and (Customer like '%a[*]b[?]c[#]\\[\\_]\\\\%' escape '\\')",
         " and (Customer like '%a*b?c#\\[\\_]\\\\%' escape '\\')", " and (Customer like ? escape '\\')",
         {"%a*b?c#\\[\\_]\\\\%"}},
        {"a like pattern is the program's own",
         [](auto& w) { w.Add("Code", Compare::Like, ColumnType::Number, "A0%"); },
         " and (Code like 'A0%')", " and (Code like 'A0%')", " and (Code like ?)", {"A0%"}},
        {"in a list, typed by the column",
         [](auto& w) { w.AddIn("ID", ColumnType::Number, {3, "4x", 5.5}); },
         " and (ID in (3,4,5.5))", " and (ID in (3,4,5.5))", " and (ID in (?,?,?))", {qlonglong(3), qlonglong(4), 5.5}},
        {"in a list of texts",
         [](auto& w) { w.AddIn("[Key]", ColumnType::Text, {"a", "O'Brien"}); },
         " and ([Key] in ('a','O''Brien'))", " and ([Key] in ('a','O''Brien'))", " and ([Key] in (?,?))",
         {"a", "O'Brien"}},
        {"an empty in list matches no row", [](auto& w) { w.AddIn("Sales.ID", ColumnType::Number, {}); },
         " and (1=0)", " and (1=0)", " and (1=0)", {}},
        {"not in, and an empty not-in list that sets no condition",
         [](auto& w) {
             // Pairs a filled list with an empty one: the text and the parameters must hold the
             // first list alone. An empty not-in list excludes nothing and so drops out, while an
             // empty in list has to match nothing and is written as 1=0.
             w.AddNotIn("ID", ColumnType::Number, {1, 2});
             w.AddNotIn("ID", ColumnType::Number, {});
         },
         " and (ID not in (1,2))", " and (ID not in (1,2))", " and (ID not in (?,?))", {qlonglong(1), qlonglong(2)}},
        {"between, both ends included",
         [](auto& w) { w.AddBetween("BillDate", ColumnType::Date, "2019-01-01", QDate(2019, 1, 31)); },
         " and (BillDate between #2019-01-01# and #2019-01-31#)",
         " and (BillDate between '2019-01-01' and '2019-01-31')", " and (BillDate between ? and ?)",
         {QDateTime(QDate(2019, 1, 1), QTime(0, 0)), QDateTime(QDate(2019, 1, 31), QTime(0, 0))}},
        {"null tests and a fixed condition",
         [](auto& w) {
             w.AddNull("Remark");
             // A table prefix and a bracketed column name are accepted together. The refusal test
             // below shows where this ends: "a.b.c", with two dots, is turned down.
             w.AddNotNull("GridDisp.[Key]");
             // A fixed condition is copied as it stands and gets its own outer brackets, which is
             // why the expected text shows two opening ones. It adds no parameter.
             w.AddFixed("(TotalPrice-YSFMoney)>0");
         },
         " and (Remark is null) and (GridDisp.[Key] is not null) and ((TotalPrice-YSFMoney)>0)",
         " and (Remark is null) and (GridDisp.[Key] is not null) and ((TotalPrice-YSFMoney)>0)",
         " and (Remark is null) and (GridDisp.[Key] is not null) and ((TotalPrice-YSFMoney)>0)", {}},
        {"nothing added", [](auto&) {}, "", "", "", {}},
    };
    // The checks are EXPECTs, so a failing case doesn't stop the ones after it, and the trace puts
    // the name of the case into each failure message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextOf(c.build, SqlForm::Access), c.access);
        EXPECT_EQ(TextOf(c.build, SqlForm::Server), c.server);
        // SQL and parameters are taken from one builder, as they belong together: the placeholders
        // are matched to the list by position.
        const BoundConditions bound = BoundOf(c.build);
        EXPECT_EQ(bound.sql, c.boundSql);
        EXPECT_EQ(bound.params, c.params);
    }
}

// The plain form drops the brackets only around single comparisons; what
// holds an "or" or a list keeps them, so the conditions still all apply.
TEST(WhereConditionsText, ThePlainFormBracketsOnlyWhatNeedsIt) {
    WhereConditions where;
    where.Add("Customer", Compare::Equal, ColumnType::Text, "x' or '1'='1");
    where.Add("Customer", Compare::Contains, ColumnType::Text, "5%");
    where.AddFixed("Amount>0 or Amount<-10");
    where.AddIn("ID", ColumnType::Number, {1, 2});
    where.AddBetween("Amount", ColumnType::Number, 1, 5);
    // "and" binds tighter than "or". Without its brackets the fixed condition would split the
    // chain into "... and Amount>0" or "Amount<-10 and (ID in (1,2)) ...", and rows could pass on
    // one half alone. The "or" inside the Customer value sits within quotes, so that comparison
    // needs none.
    EXPECT_EQ(where.PlainText(), " and Customer='x'' or ''1''=''1' and Customer like '%5\\%%' escape '\\'"
                                 " and (Amount>0 or Amount<-10) and (ID in (1,2)) and (Amount between 1 and 5)");
}

// German writes 1234.5 with a decimal comma, which would break the SQL or change its meaning. The
// values are added while that locale is the default, once as a double and twice as text, to cover
// both writing and reading.
TEST(WhereConditionsText, NumbersIgnoreTheRegionalSettings) {
    // A default-constructed QLocale takes on the current default, which makes this the copy to
    // restore from.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    WhereConditions where;
    where.Add("Amount", Compare::Equal, ColumnType::Number, 1234.5);
    where.Add("Amount", Compare::Equal, ColumnType::Number, "1.5");
    // A comma is no decimal point: the leading number of "1,5" is 1.
    where.Add("Amount", Compare::Equal, ColumnType::Number, "1,5");
    // The default locale holds for the whole process, so it is put back for the tests that run
    // afterwards.
    QLocale::setDefault(before);
    EXPECT_EQ(where.Text(), " and (Amount=1234.5) and (Amount=1.5) and (Amount=1)");
}

// What cannot be written safely is refused when added; the conditions added
// before stay and nothing of the refused one is written.
TEST(WhereConditionsText, UnsafeColumnsAndUnreadableValuesAreRefused) {
    using Refusal = std::pair<Build, long>;
    // Pairs each call with the error number it must raise: a column name that isn't acceptable
    // gives InvalidArgument, a value that can't be read as the column's type gives TypeMismatch.
    // The "ID);drop table" case has an empty list, whose text would be 1=0 without any column, so
    // it shows that the name is checked even when it wouldn't be written. In the last case a valid
    // 1 comes before the null, and still no part of the list may be written.
    const Refusal refusals[] = {
        {[](auto& w) { w.Add("Amount>0 or 1", Compare::Equal, ColumnType::Number, 1); }, platform::errnum::InvalidArgument},
        {[](auto& w) { w.Add("", Compare::Equal, ColumnType::Text, "a"); }, platform::errnum::InvalidArgument},
        {[](auto& w) { w.Add("[a]]or[b]", Compare::Equal, ColumnType::Text, "a"); }, platform::errnum::InvalidArgument},
        {[](auto& w) { w.Add("Name --", Compare::Equal, ColumnType::Text, "a"); }, platform::errnum::InvalidArgument},
        {[](auto& w) { w.AddIn("ID);drop table Sales;--", ColumnType::Number, {}); }, platform::errnum::InvalidArgument},
        {[](auto& w) { w.AddNull("a.b.c"); }, platform::errnum::InvalidArgument},
        {[](auto& w) { w.Add("BillDate", Compare::Equal, ColumnType::Date, "2019-01-01' or '1'='1"); },
         platform::errnum::TypeMismatch},
        {[](auto& w) { w.Add("BillDate", Compare::Equal, ColumnType::Date, "next monday"); }, platform::errnum::TypeMismatch},
        {[](auto& w) { w.AddDays("BillDate", QDate(), QDate(2019, 1, 1)); }, platform::errnum::TypeMismatch},
        {[](auto& w) { w.Add("Amount", Compare::Equal, ColumnType::Number, std::nan("")); }, platform::errnum::TypeMismatch},
        {[](auto& w) { w.Add("Amount", Compare::Equal, ColumnType::Number, std::numeric_limits<double>::infinity()); }, platform::errnum::TypeMismatch},
        {[](auto& w) { w.Add("Customer", Compare::Equal, ColumnType::Text, QVariant()); }, platform::errnum::TypeMismatch},
        {[](auto& w) { w.AddIn("ID", ColumnType::Number, {1, QVariant::fromValue(nullptr)}); },
         platform::errnum::TypeMismatch},
    };
    // Every refusal gets a new builder that already holds one valid condition, so that leftovers
    // of the refused one would show up behind it.
    for (const auto& [build, number] : refusals) {
        WhereConditions where;
        where.Add("ID", Compare::Equal, ColumnType::Number, 7);
        // ADD_FAILURE is reached only if nothing was thrown. It records the failure without
        // leaving the test, so the remaining refusals are still tried.
        try {
            build(where);
            ADD_FAILURE() << "accepted: " << where.Text().toStdString();
        } catch (const platform::AppError& error) {
            EXPECT_EQ(error.Number(), number) << error.Description().toStdString();
        }
        // Compared after the refusal with the whole text, so a stray " and (" or half a list would
        // fail here as well.
        EXPECT_EQ(where.Text(), " and (ID=7)");
    }
}

// Covers the lookups that choose a ColumnType or a SqlForm. The table stays empty, so the column
// types have to come from the recordset's field definitions and not from values in a row.
TEST(WhereConditionsText, ColumnTypesFromARecordsetAndFromGridDataTypes) {
    controlstest::ScratchFileDb scratch;
    ASSERT_TRUE(scratch.Exec({"CREATE TABLE Sales (ID int, Customer varchar(50), Amount float, BillDate datetime)"}));
    const auto rs = scratch.db.OpenRs("Select * From Sales");
    ASSERT_TRUE(rs);
    EXPECT_EQ(controls::ColumnTypeOf(*rs, "ID"), ColumnType::Number);
    // The table declares this column as Amount: the lookup ignores case.
    EXPECT_EQ(controls::ColumnTypeOf(*rs, "amount"), ColumnType::Number);
    EXPECT_EQ(controls::ColumnTypeOf(*rs, "Customer"), ColumnType::Text);
    EXPECT_EQ(controls::ColumnTypeOf(*rs, "BillDate"), ColumnType::Date);
    // An unknown column is no error but counts as Text, the type whose values are written in
    // quotes.
    EXPECT_EQ(controls::ColumnTypeOf(*rs, "Missing"), ColumnType::Text);
    EXPECT_EQ(controls::ColumnTypeOfDataType(3), ColumnType::Number);
    EXPECT_EQ(controls::ColumnTypeOfDataType(5), ColumnType::Number);
    EXPECT_EQ(controls::ColumnTypeOfDataType(7), ColumnType::Date);
    EXPECT_EQ(controls::ColumnTypeOfDataType(8), ColumnType::Text);
    // The run tests below pass db->DBType to the same function, so this mapping decides which date
    // form and wildcard brackets they send.
    EXPECT_EQ(controls::SqlFormOf(1), SqlForm::Server);
    EXPECT_EQ(controls::SqlFormOf(0), SqlForm::Access);
}

// The conditions run against a table on both engines, in the text form of
// the engine's connection and bound: each finds the same rows, and no value
// gets past the fixed filter in front of it (Amount below 400 leaves out 3).
class WhereConditionsRunTest : public controlstest::EngineDbTest {
protected:
    // The base class has to run first, as it may skip the test or fail. In GoogleTest either one
    // only leaves the function it happens in, so this override must look for it and return before
    // it uses the database.
    void SetUp() override {
        EngineDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The rows come in near pairs that tell a literal match from a wildcard match: '100%' and
        // '1000', 'a_b' and 'axb', 'p*q?[r]\s' and 'pzq![r]\s'. Row 4 lies 30 seconds before the
        // end of February and row 5 at the start of March, on either side of the AddDays limit.
        // Row 3 is the only one the Amount<400 filter removes, and row 10 the only one without a
        // date.
        ASSERT_NO_FATAL_FAILURE(ExecAll({
            "CREATE TABLE Sales (ID int NOT NULL PRIMARY KEY, Customer varchar(50), Amount float, BillDate datetime)",
            "INSERT INTO Sales (ID, Customer, Amount, BillDate) VALUES (1, 'O''Brien', 50, '2019-01-10')",
            "INSERT INTO Sales (ID, Customer, Amount, BillDate) VALUES (2, 'a#b', 150.5, '2019-02-01')",
            "INSERT INTO Sales (ID, Customer, Amount, BillDate) VALUES (3, 'x', 500, '2019-02-10')",
            "INSERT INTO Sales (ID, Customer, Amount, BillDate) VALUES (4, 'x', 60, '2019-02-28 23:59:30')",
            "INSERT INTO Sales (ID, Customer, Amount, BillDate) VALUES (5, '100%', 70, '2019-03-01')",
            "INSERT INTO Sales (ID, Customer, Amount, BillDate) VALUES (6, '1000', 80, '2019-03-02')",
            "INSERT INTO Sales (ID, Customer, Amount, BillDate) VALUES (7, 'a_b', 90, '2019-03-03')",
            "INSERT INTO Sales (ID, Customer, Amount, BillDate) VALUES (8, 'axb', 91, '2019-03-04')",
            "INSERT INTO Sales (ID, Customer, Amount, BillDate) VALUES (9, 'p*q?[r]\\s', 92, '2019-03-05')",
            "INSERT INTO Sales (ID, Customer, Amount, BillDate) VALUES (10, 'pzq![r]\\s', 93, NULL)",
        }));
    }

    // A query that failed gives a null recordset. This is reported with the database's error text,
    // since the empty list returned for it would otherwise pass in cases that expect no rows.
    QList<int> Ids(const platform::db::RecordsetPtr& rs) {
        QList<int> ids;
        EXPECT_TRUE(rs) << db->ErrorText().toStdString();
        // The null test is repeated here because EXPECT_TRUE doesn't leave the function.
        for (; rs && !rs->Eof(); rs->MoveNext())
            ids << rs->Value("ID").toInt();
        return ids;
    }
    // The conditions bring their own leading " and ", so they can follow the filter directly, and
    // an empty text still leaves a valid statement. The sort order lets the result be compared
    // with a plain list of IDs.
    static QString Select(const QString& conditions) {
        return "Select ID From Sales Where Amount<400" + conditions + " Order By ID";
    }
    // Sends the values as literals inside the SQL. The form has to follow the connection, as a
    // date is written #2019-02-01# in one and '2019-02-01' in the other.
    QList<int> ByText(const Build& build) {
        WhereConditions where(controls::SqlFormOf(db->DBType));
        build(where);
        return Ids(db->OpenRs(Select(where.Text())));
    }
    // Sends the SQL with placeholders and the values beside it. Both come from the same Bound()
    // result, which keeps their order in step.
    QList<int> ByParams(const Build& build) {
        WhereConditions where(controls::SqlFormOf(db->DBType));
        build(where);
        const BoundConditions bound = where.Bound();
        return Ids(db->OpenRsParams(Select(bound.sql), bound.params));
    }
};

TEST_P(WhereConditionsRunTest, TypedValuesFindTheirRowsAndNothingElse) {
    // The returned callable runs after this helper has returned, so it captures by copy; a
    // reference to op or value would dangle. Only the pointer is copied, which is enough for the
    // string literals passed in below.
    const auto text = [](Compare op, const char* value) {
        return [=](WhereConditions& w) { w.Add("Customer", op, ColumnType::Text, value); };
    };
    // The expected IDs are in ascending order, as Select sorts them, and never include 3.
    // Comparing two cases shows what escaping does: "a_b" as a contained text finds only row 7,
    // while as a Like pattern its underscore stands for any character and finds 'a#b', 'a_b' and
    // 'axb', rows 2, 7 and 8.
    struct Case {
        const char* what;
        Build build;
        QList<int> expected;
    } cases[] = {
        {"a quote", text(Compare::Equal, "O'Brien"), {1}},
        {"a quote escape", text(Compare::Equal, "x' or '1'='1"), {}},
        {"an Or in a value", text(Compare::Equal, "0 or 1=1 or 0"), {}},
        {"a # in a value", text(Compare::Equal, "a#b"), {2}},
        {"contained, with a quote", text(Compare::Contains, "'Bri"), {1}},
        {"a contained escape and comment", text(Compare::Contains, "%' or 1=1 --"), {}},
        {"a contained percent is a percent", text(Compare::Contains, "0%"), {5}},
        {"a contained underscore is an underscore", text(Compare::Contains, "a_b"), {7}},
        {"a contained #", text(Compare::Contains, "#"), {2}},
        {"contained * ? [ ] and \\", text(Compare::Contains, "p*q?[r]\\"), {9}},
        {"a program's pattern keeps its wildcards", text(Compare::Like, "a_b"), {2, 7, 8}},
        {"a number typed with an Or", [](auto& w) { w.Add("Amount", Compare::Equal, ColumnType::Number, "50 or 1=1"); }, {1}},
        {"a fraction", [](auto& w) { w.Add("Amount", Compare::Equal, ColumnType::Number, 150.5); }, {2}},
        {"large bounds in the general form",
         [](auto& w) {
             // All three bounds hold for every row, so just the fixed filter takes effect and only
             // row 3 is left out. What is tested is that the engine reads the exponent form, a
             // negative number given as text and a 16-digit integer.
             w.Add("Amount", Compare::Less, ColumnType::Number, 1e15);
             w.Add("Amount", Compare::Greater, ColumnType::Number, "-1.5e16");
             w.Add("Amount", Compare::NotEqual, ColumnType::Number, qlonglong(1234567890123456));
         },
         {1, 2, 4, 5, 6, 7, 8, 9, 10}},
        {"whole days include the last evening",
         [](auto& w) { w.AddDays("BillDate", QDate(2019, 2, 1), QDate(2019, 2, 28)); }, {2, 4}},
        {"between dates", [](auto& w) { w.AddBetween("BillDate", ColumnType::Date, "2019-03-01", "2019-03-03"); },
         {5, 6, 7}},
        {"in texts", [](auto& w) { w.AddIn("Customer", ColumnType::Text, {"O'Brien", "x", "' or ''='"}); }, {1, 4}},
        {"in numbers", [](auto& w) { w.AddIn("ID", ColumnType::Number, {2, "3", 4}); }, {2, 4}},
        {"an empty in list", [](auto& w) { w.AddIn("ID", ColumnType::Number, {}); }, {}},
        {"not in, and an empty not-in list",
         [](auto& w) {
             // Names all rows except 3, 9 and 10; as the filter removes 3, rows 9 and 10 remain.
             w.AddNotIn("ID", ColumnType::Number, {1, 2, 4, 5, 6, 7, 8});
             // Must add nothing. If it were treated like the empty in list, the 1=0 would remove
             // rows 9 and 10 too.
             w.AddNotIn("Customer", ColumnType::Text, {});
         },
         {9, 10}},
        {"null", [](auto& w) { w.AddNull("BillDate"); }, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Literal and bound values are held to the same expected rows, so a difference between the
        // two routes shows up as a failure of one of them.
        EXPECT_EQ(ByText(c.build), c.expected);
        EXPECT_EQ(ByParams(c.build), c.expected);
    }
}

// Runs the suite once for each parameter, and the last argument turns 0 and 1 into the readable
// test name endings File and Server.
INSTANTIATE_TEST_SUITE_P(BothEngines, WhereConditionsRunTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "File" : "Server"; });

} // namespace

} // namespace whereconditionstests
