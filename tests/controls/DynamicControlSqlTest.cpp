/*
 * Checks how the filled controls of a panel become SQL conditions, first by comparing the text and
 * then by running it. A control names its column by its field code or, for range inputs, by its
 * Tag, and the recordset passed along tells which columns are numeric. Each condition starts with
 * " and", so the result can be appended to a Where clause that already holds one. The second
 * fixture does so on both engines, once as plain text and once with bound parameters, and expects
 * the same rows from both.
 */
#include "ControlsTestSupport.h"

#include "controls/DynamicControlSql.h"
#include "platform/db/Recordset.h"
#include "support/PgTestDatabase.h"

#include <gtest/gtest.h>

namespace dynamiccontrolsqltests {

namespace {

namespace kind = controls::ctlkind;
using controlstest::PanelWindow;

// A panel beside a recordset whose Amount and CustomerID columns are numeric
// and Customer a text.
class ConditionTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Exec({"CREATE TABLE Sales (ID int, Customer varchar(50), CustomerID int, Amount float)"}));
        // The table stays empty; only the column types of the recordset are used.
        rs = scratch.db.OpenRs("Select * From Sales");
        ASSERT_TRUE(rs);
    }
    ControlItem* Add(long kindCode, const QString& code, const QString& tag = QString()) {
        panel.items.AddCtrl(kindCode, code, "", 0, 0, 100, 100);
        ControlItem* item = panel.items.GetItem(code);
        // Without a tag the property is left as AddCtrl set it, so the control has only its code
        // to name a column.
        if (!tag.isEmpty())
            item->mCtrl->setProperty("Tag", tag);
        return item;
    }
    QString Where(long lLike = 0) { return mdlControl::GetDynamicControlSql(&panel.items, rs.get(), lLike); }

    // Declared before rs, so the recordset is destroyed first and the database it reads from
    // outlives it.
    controlstest::ScratchFileDb scratch;
    platform::db::RecordsetPtr rs;
    PanelWindow panel{QString()};
};

TEST_F(ConditionTextTest, NumberBoundsTakeTheLeadingNumberOfFilledBoxesOnly) {
    // Any text at all makes a bound, and only its leading number counts: "100kg" gives 100, while
    // "abc" has none and gives 0. "0 or 1=1 or 0" also ends at its first 0, so the rest never
    // reaches the statement. An empty box gives no bound.
    struct Case {
        QString start;
        QString end;
        QString expected;
    } cases[] = {
        {"", "", ""},
        {"", "12.50", " and Amount<=12.5"},
        {"abc", "", " and Amount>=0"},
        {"100kg", "1e15", " and Amount>=100 and Amount<=1E+15"},
        {"0 or 1=1 or 0", "", " and Amount>=0"},
        // Up to 15 significant digits, as the bound is written.
        {"0.12345678901234567", "12345678901234567", " and Amount>=0.123456789012346 and Amount<=1.23456789012346E+16"},
    };
    // The code's suffix picks the operator, >= for "start" and <= for "end"; the Tag names the
    // column.
    ControlItem* start = Add(kind::TextBox, "Amountstart", "Amount");
    ControlItem* end = Add(kind::TextBox, "Amountend", "Amount");
    // The same two boxes serve all cases, so each round sets both, and an empty text must take the
    // previous bound away.
    for (const Case& c : cases) {
        start->SetText(c.start);
        end->SetText(c.end);
        EXPECT_EQ(Where(), c.expected) << c.start.toStdString() << " / " << c.end.toStdString();
    }
}

TEST_F(ConditionTextTest, OnlyExactStartAndEndSuffixesMakeBounds) {
    // The Tag is a valid numeric column, so the capital letters of the suffix are all that keeps
    // this box from giving a bound.
    Add(kind::TextBox, "AmountEnd", "Amount")->SetText("5");
    Add(kind::TextBox, "AmountSTART", "Amount")->SetText("5");
    Add(kind::TextBox, "Remark")->SetText("任何");
    EXPECT_EQ(Where(), "");
    // A picker without the "end" suffix is always a lower bound.
    Add(kind::DatePicker, "BillDateEnd", "BillDate")->SetText("2019-01-02 08:30:00");
    // BillDate is no column of Sales, yet the condition is built: a date bound does not depend on
    // the recordset. Called without an engine, the date stands between # signs.
    EXPECT_EQ(Where(), " and BillDate>=#2019-01-02 08:30:00#");
}

TEST_F(ConditionTextTest, ListsOnNumericColumnsUseTheChosenItemData) {
    ControlItem* customer = Add(kind::ComboBox, "CustomerID");
    customer->cmbBox->addItem("甲", 12);
    customer->cmbBox->addItem("乙", 15);
    // Adding the first entry to an empty combo box selects it, so the choice has to be cleared to
    // start with nothing chosen.
    customer->cmbBox->setCurrentIndex(-1);
    customer->SetText("乙");
    EXPECT_EQ(Where(), ""); // typed, not chosen
    // Index 1 carries the item data 15, and that number is compared, not the text shown.
    customer->cmbBox->setCurrentIndex(1);
    EXPECT_EQ(Where(), " and CustomerID=15");
    // This text stands for all entries and lifts the condition, although an entry was chosen just
    // before.
    customer->SetText("所有");
    EXPECT_EQ(Where(), "");
}

TEST_F(ConditionTextTest, TextValuesAreQuotedAndLikeIsOnlyForLikeOne) {
    ControlItem* customer = Add(kind::ComboBox, "Customer");
    customer->SetText("O'Brien");
    // The quote is doubled in each form. Only 1 turns the comparison into a like with % on both
    // sides; 2 behaves as 0 does.
    EXPECT_EQ(Where(0), " and Customer='O''Brien'");
    EXPECT_EQ(Where(2), " and Customer='O''Brien'");
    EXPECT_EQ(Where(1), " and Customer like '%O''Brien%'");
    // Without a recordset no column is numeric.
    EXPECT_EQ(mdlControl::GetDynamicControlSql(&panel.items, nullptr, 0), " and Customer='O''Brien'");
}

TEST_F(ConditionTextTest, CheckBoxesGiveTheirStateOnTextColumnsOnly) {
    Add(kind::CheckBox, "Customer")->SetText("1");
    // Amount is numeric, so this ticked box adds nothing, and neither does the button below.
    Add(kind::CheckBox, "Amount")->SetText("1");
    Add(kind::CommandButton, "ID");
    EXPECT_EQ(Where(), " and Customer='1'");
    // An unticked box still filters, for '0', instead of dropping its condition.
    panel.items.GetItem("Customer")->SetText("0");
    EXPECT_EQ(Where(), " and Customer='0'");
}

TEST_F(ConditionTextTest, PeriodListsAndEmptyPanelsGiveNothing) {
    EXPECT_EQ(Where(), "");
    // A missing panel is accepted and gives an empty text, as an empty panel does.
    EXPECT_EQ(mdlControl::GetDynamicControlSql(nullptr, nullptr, 0), "");
    // A column name as Tag marks this list as a choice of period, which gives no condition of its
    // own here.
    Add(kind::ComboBox, "BillDate", "BillDate")->SetText("本月");
    EXPECT_EQ(Where(), "");
    // A value list filled from a drop-down list carries that list's number as
    // its tag: it is no period and gives its condition.
    Add(kind::ComboBox, "Customer", "74")->SetText("华信");
    EXPECT_EQ(Where(), " and Customer='华信'");
}

TEST_F(ConditionTextTest, AnInputWithoutAPlainColumnAddsNothing) {
    // A range input whose Tag names no column, or names more than a column,
    // is left out instead of breaking the statement.
    Add(kind::DatePicker, "BillDatestart")->SetText("2019-01-02");
    Add(kind::TextBox, "Amountstart", "Amount or 1=1")->SetText("5");
    Add(kind::TextBox, "Amountend", "Amount")->SetText("9");
    // Inputs are left out one at a time: the lower bound goes, the upper one on the same panel
    // stays.
    EXPECT_EQ(Where(), " and Amount<=9");
}

// The conditions run against a table on both engines: typed values stay
// values, in the text form and in the bound form.
class ConditionSafetyTest : public controlstest::EngineDbTest {
protected:
    void SetUp() override {
        EngineDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Rows 3 and 4 are there to be kept out: 3 fails Amount<400 and 4 lies outside the dates
        // of 2019. Either ID in a result means that a typed text has loosened the filter.
        ASSERT_NO_FATAL_FAILURE(ExecAll({
            "CREATE TABLE Sales (ID int NOT NULL PRIMARY KEY, Customer varchar(50), Amount float, BillDate datetime)",
            "INSERT INTO Sales (ID, Customer, Amount, BillDate) VALUES (1, 'O''Brien', 50, '2019-01-10')",
            "INSERT INTO Sales (ID, Customer, Amount, BillDate) VALUES (2, 'a#b', 150, '2019-02-01')",
            "INSERT INTO Sales (ID, Customer, Amount, BillDate) VALUES (3, 'x', 500, '2019-02-10')",
            "INSERT INTO Sales (ID, Customer, Amount, BillDate) VALUES (4, 'x', 60, '2020-05-01')",
        }));
        // The impossible condition returns no rows but still the column types of this engine.
        types = db->OpenRs("Select * From Sales Where 1=0");
        ASSERT_TRUE(types);
        panel.items.AddCtrl(kind::DatePicker, "BillDatestart", "", 0, 0, 100, 100);
        panel.items.AddCtrl(kind::DatePicker, "BillDateend", "", 0, 0, 100, 100);
        panel.items.AddCtrl(kind::ComboBox, "Customer", "", 0, 0, 100, 100);
        panel.items.AddCtrl(kind::TextBox, "Amountstart", "", 0, 0, 100, 100);
        // Both pickers point at one column; their codes differ only in the suffix that makes them
        // lower and upper bound.
        for (const char* field : {"BillDatestart", "BillDateend"}) {
            panel.items.GetItem(field)->SetTag("BillDate");
        }
        panel.items.GetItem("Amountstart")->SetTag("Amount");
        panel.items.GetItem("BillDatestart")->SetText("2019-01-01");
        panel.items.GetItem("BillDateend")->SetText("2019-12-31");
    }

    // The IDs the fixed filter (Amount below 400) and the panel let through.
    QList<int> Ids(platform::db::RecordsetPtr rs) {
        QList<int> ids;
        // A refused statement also gives an empty list, which some cases expect, so the failure
        // has to be recorded here.
        EXPECT_TRUE(rs) << db->ErrorText().toStdString();
        for (; rs && !rs->Eof(); rs->MoveNext())
            ids << rs->Value("ID").toInt();
        return ids;
    }
    QList<int> ByText(long lLike) {
        // The conditions follow the fixed filter without brackets, so an "or" that got through as
        // SQL would bring in further rows. The engine is passed because the text form writes its
        // literals for it.
        const QString sql = "Select ID From Sales Where Amount<400" +
                            mdlControl::GetDynamicControlSql(&panel.items, types.get(), lLike, GetParam()) +
                            " Order By ID";
        return Ids(db->OpenRs(sql));
    }
    QList<int> ByParams(long lLike) {
        // The statement and its values come from one call and are used together, so that each
        // placeholder meets its own value.
        const auto bound = mdlControl::GetDynamicControlParams(&panel.items, types.get(), lLike);
        return Ids(db->OpenRsParams("Select ID From Sales Where Amount<400" + bound.sql + " Order By ID", bound.params));
    }

    // Belongs to the base fixture's db, which outlives it because derived members are destroyed
    // first.
    platform::db::RecordsetPtr types;
    PanelWindow panel{QString()};
};

TEST_P(ConditionSafetyTest, TypedTextCannotEscapeTheFixedFilter) {
    // With nothing typed, the dates and the fixed filter leave 1 and 2. "x' or '1'='1" is compared
    // as a whole name and matches none, while "0 or 1=1 or 0" as an amount shrinks to >=0 and
    // keeps both. A bound of 100 leaves only row 2 with its 150.
    struct Case {
        QString customer;
        QString amountStart;
        long lLike;
        QList<int> expected;
    } cases[] = {
        {"", "", 0, {1, 2}},
        {"O'Brien", "", 0, {1}},
        {"Brien", "", 1, {1}},
        {"a#b", "", 0, {2}},
        {"x' or '1'='1", "", 0, {}},
        {"0 or 1=1 or 0", "", 0, {}},
        {"%' or 1=1 --", "", 1, {}},
        {"", "0 or 1=1 or 0", 0, {1, 2}},
        {"", "100", 0, {2}},
    };
    // The panel is kept from case to case; setting both fields each round stops an earlier text
    // from filtering a later case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customer.toStdString() + " / " + c.amountStart.toStdString());
        panel.items.GetItem("Customer")->SetText(c.customer);
        panel.items.GetItem("Amountstart")->SetText(c.amountStart);
        EXPECT_EQ(ByText(c.lLike), c.expected);
        EXPECT_EQ(ByParams(c.lLike), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(BothEngines, ConditionSafetyTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "File" : "Server"; });

} // namespace

} // namespace dynamiccontrolsqltests
