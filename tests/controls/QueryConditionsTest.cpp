/*
 * Checks the two halves of a query panel: InitDynamicControlSql builds inputs from the condition
 * rows of a grid type, and GetDynamicControlSql turns what stands in them into where conditions.
 * AddCondition writes the rows to a scratch file, and the panel code reads them through the global
 * configuration connection, which SetUp opens on the same file. The ControlItems object links the
 * halves: the first call fills it and the second reads it. Conditions have to be added before the
 * panel is built.
 */
#include "ControlsTestSupport.h"

#include "controls/ControlGeometry.h"
#include "controls/DynamicControlSql.h"
#include "controls/QueryConditions.h"
#include "core/Connections.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

namespace queryconditionstests {

namespace {

using controlstest::PanelWindow;

// A configuration database holding the condition columns of grid type 50
// (mode 2) and of grid type 60 with its DBTblList sizes (mode 0).
class QueryConditionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Exec({
            "CREATE TABLE GridDisp (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, GridType int, [Key] varchar(50), "
            "Caption varchar(50), DataType varchar(10), SQLFlag int, OrderNo int)",
            "CREATE TABLE DBTblList (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, GridType int, lblWidth int, "
            "ColWidth int, RowHeight int, SpaceColWidth int, SpaceRowHeight int)",
            "INSERT INTO DBTblList (GridType, lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) "
            "VALUES (60, 1000, 1800, 330, 120, 90)",
        }));
        // A second connection to the scratch file becomes the global one, handed over only once it
        // is open; scratch.db stays in use for the inserts.
        auto db = std::make_unique<platform::db::DbGate11>();
        db->DataSource = scratch.db.DataSource;
        ASSERT_TRUE(db->OpenDB());
        core::gDbSys = std::move(db);
    }
    // Runs before the fixture's members are destroyed, so the global connection is taken down
    // while the scratch file still exists.
    void TearDown() override { core::ResetConnections(); }

    void AddCondition(int gridType, const QString& key, const QString& caption, const QString& dataType,
                      int sqlFlag = 1) {
        // orderNo rises with each call, whatever the grid type, so conditions are numbered in the
        // order a test adds them.
        ASSERT_TRUE(scratch.db.ExecSqlParams(
            "INSERT INTO GridDisp (GridType, [Key], Caption, DataType, SQLFlag, OrderNo) VALUES (?, ?, ?, ?, ?, ?)",
            {gridType, key, caption, dataType, sqlFlag, ++orderNo}));
    }

    QRect Place(const char* name) {
        QWidget* widget = panel.window.findChild<QWidget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget ? controls::TwipsGeometry(widget) : QRect();
    }
    QRect LabelPlace(const QString& caption, int nth = 0) {
        QList<QRect> places;
        for (QLabel* label : panel.window.findChildren<QLabel*>())
            if (label->text() == caption)
                places << controls::TwipsGeometry(label);
        std::sort(places.begin(), places.end(), [](QRect a, QRect b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
        return nth < places.size() ? places[nth] : QRect();
    }

    controlstest::ScratchFileDb scratch;
    PanelWindow panel{QString()};
    ControlItems items; // unbound: the procedure binds it
    // Declared after panel, so it is destroyed first and leaves its parent's child list; otherwise
    // the window would delete a child that was not allocated with new.
    QWidget frame{&panel.window};
    int orderNo = 0;
};

// In mode 2 the slots lie 3400 twips apart, three to a line, and lines are 400 apart. A range
// takes two slots, so BillDate fills the first two and Customer goes to the third, at 120 + 2 *
// 3400 = 6920. Hidden has SQLFlag 0 and takes no slot; Amount opens the second line.
TEST_F(QueryConditionsTest, TheReportPanelOfTheWorkedExample) {
    frame.setObjectName("");
    AddCondition(50, "BillDate", "日期", "7");
    AddCondition(50, "Customer", "客户", "8");
    AddCondition(50, "Hidden", "不查", "8", 0);
    AddCondition(50, "Amount", "金额", "5");
    AddCondition(50, "EmpMan", "经手人", "8");
    mdlControl::InitDynamicControlSql(&items, &panel.window, &frame, 50, 2);
    EXPECT_EQ(items.frameParent(), &frame);

    struct Expected {
        const char* name;
        QRect place;
    } expected[] = {
        {"lblBillDate", {120, 270, 1300, 300}},     {"BillDate", {1320, 220, 1200, 300}},
        {"BillDatestart", {2620, 220, 1500, 300}},  {"lblBillDateend", {4420, 220, 1300, 300}},
        {"BillDateend", {4720, 220, 1500, 300}},    {"lblCustomer", {6920, 270, 1300, 300}},
        {"Customer", {8120, 220, 2100, 300}},       {"lblAmount", {120, 670, 1300, 300}},
        {"Amountstart", {1320, 620, 2100, 300}},    {"lblAmountend", {3520, 620, 1300, 300}},
        {"Amountend", {4720, 620, 2100, 300}},      {"lblEmpMan", {6920, 670, 1300, 300}},
        {"EmpMan", {8120, 620, 2100, 300}},
    };
    for (const Expected& e : expected) {
        QWidget* widget = frame.findChild<QWidget*>(e.name);
        ASSERT_NE(widget, nullptr) << e.name;
        QRect place = controls::TwipsGeometry(widget);
        if (qobject_cast<QComboBox*>(widget))
            place.setHeight(e.place.height()); // a combo box keeps the platform's height
        EXPECT_EQ(place, e.place) << e.name;
    }
    EXPECT_EQ(frame.findChild<QWidget*>("Hidden"), nullptr);
    EXPECT_EQ(frame.findChild<QLabel*>("lblAmountend")->text(), "至");

    // Range inputs carry the bare key in their Tag; their field names end in
    // start and end.
    for (const char* field : {"BillDatestart", "BillDateend", "Amountstart", "Amountend"}) {
        ControlItem* item = items.GetItem(field);
        ASSERT_NE(item, nullptr) << field;
        EXPECT_EQ(item->Tag().toString(), QString(field).startsWith("Bill") ? "BillDate" : "Amount") << field;
    }
    // The period box goes by the bare key, and the untouched range beside it runs from 1900-01-01
    // to tomorrow.
    ControlItem* period = items.GetItem("BillDate");
    EXPECT_EQ(period->Text(), "所有");
    EXPECT_EQ(period->Tag().toString(), "BillDate");
    EXPECT_EQ(items.GetItem("BillDatestart")->dtp->date(), QDate(1900, 1, 1));
    EXPECT_EQ(items.GetItem("BillDateend")->dtp->date(), QDate::currentDate().addDays(1));
    ControlItem* customer = items.GetItem("Customer");
    EXPECT_EQ(customer->Text(), "");
    EXPECT_EQ(customer->cmbBox->itemText(0), "所有");
    EXPECT_EQ(items.GetItem("Amountstart")->DateType, 5);
    EXPECT_EQ(items.Rows, 0);
    EXPECT_EQ(items.RowHeight, 0);
}

// Customer and EmpMan fill two of the three slots. Amount would start in the third, but its end
// input needs one more slot, so the whole range moves to the next line at 220 + 400 = 620.
TEST_F(QueryConditionsTest, ARangeThatWouldStartInTheLastThirdOfAReportLineStartsANewLine) {
    AddCondition(50, "Customer", "客户", "8");
    AddCondition(50, "EmpMan", "经手人", "8");
    AddCondition(50, "Amount", "金额", "3");
    mdlControl::InitDynamicControlSql(&items, &panel.window, nullptr, 50, 2);
    EXPECT_EQ(Place("Customer").topLeft(), QPoint(1320, 220));
    EXPECT_EQ(Place("EmpMan").topLeft(), QPoint(4720, 220));
    EXPECT_EQ(Place("Amountstart").topLeft(), QPoint(1320, 620));
}

TEST_F(QueryConditionsTest, TheAdvancedQueryPanelTakesItsSizesFromDBTblList) {
    AddCondition(60, "Customer", "客户", "8");
    AddCondition(60, "BillDate", "日期", "7");
    AddCondition(60, "EmpMan", "经手人", "8");
    mdlControl::InitDynamicControlSql(&items, &panel.window, nullptr, 60, 0);
    // L 1000, C 1800, S 120, H 330, G 90: P = 2920, W = 1920.
    EXPECT_EQ(Place("lblCustomer"), QRect(120, 260, 1000, 330));
    EXPECT_EQ(Place("Customer").topLeft(), QPoint(1000, 210));
    EXPECT_EQ(Place("Customer").width(), 1920);
    EXPECT_EQ(Place("lblBillDate"), QRect(3040, 260, 1000, 330));
    // The second slot's inputs start at 1000 + 2920 = 3920, and the start date lies 1300 further
    // on, past the period box. The end date uses the third slot, at 3040 + 2920 + 880 = 6840,
    // where 880 is L - S. That fills the line, so EmpMan goes to the next one.
    EXPECT_EQ(Place("BillDatestart"), QRect(3920 + 1300, 210, 1320, 330));
    EXPECT_EQ(Place("BillDateend"), QRect(3040 + 2920 + 880, 210, 1320, 330));
    EXPECT_EQ(Place("EmpMan").topLeft(), QPoint(1000, 210 + 90 + 330));
    // Mode 0 takes the window's remark boxes, so none of them shows.
    for (QPlainTextEdit* box : panel.remarks)
        EXPECT_TRUE(box->isHidden());
}

// Grid 70 has a condition, but with SQLFlag 0; grid 80 has a usable one but no size row, which
// mode 0 needs. mForm stays null, so items is not even bound to the window. The last call only has
// to return when items is null.
TEST_F(QueryConditionsTest, NothingIsMadeWithoutConditionsOrWithoutADBTblListRow) {
    AddCondition(70, "Customer", "客户", "8", 0);
    AddCondition(80, "Customer", "客户", "8");
    mdlControl::InitDynamicControlSql(&items, &panel.window, nullptr, 70, 2);
    mdlControl::InitDynamicControlSql(&items, &panel.window, nullptr, 80, 0);
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(items.mForm, nullptr);
    mdlControl::InitDynamicControlSql(nullptr, &panel.window, nullptr, 80, 2);
}

TEST_F(QueryConditionsTest, TheWorkedExampleTurnsIntoWhereConditions) {
    AddCondition(50, "BillDate", "日期", "7");
    AddCondition(50, "Customer", "客户", "8");
    AddCondition(50, "Amount", "金额", "5");
    AddCondition(50, "EmpMan", "经手人", "8");
    mdlControl::InitDynamicControlSql(&items, &panel.window, nullptr, 50, 2);
    // The table holds no rows, so only its columns can matter. It has no BillDate column, yet the
    // BillDate conditions still appear.
    ASSERT_TRUE(scratch.Exec({"CREATE TABLE Sales (ID int, Customer varchar(50), CustomerID int, Amount float)"}));
    const auto rs = scratch.db.OpenRs("Select * From Sales");
    ASSERT_TRUE(rs);

    const QString tomorrow = QDate::currentDate().addDays(1).toString("yyyy-MM-dd");
    // Empty inputs add nothing, while the preset dates do. Each condition starts with "and", so
    // the result can be appended to an existing where clause.
    EXPECT_EQ(mdlControl::GetDynamicControlSql(&items, rs.get(), 0),
              " and BillDate>=#1900-01-01# and BillDate<=#" + tomorrow + "#");

    items.GetItem("BillDatestart")->SetText("2019-01-01");
    items.GetItem("BillDateend")->SetText("2019-02-20");
    items.GetItem("Customer")->SetText("华东公司");
    items.GetItem("Amountstart")->SetText("100");
    items.GetItem("EmpMan")->SetText("所有");
    // EmpMan set to 所有 and the empty end of the Amount range give no condition. The text names the
    // bare key, so BillDatestart and BillDateend both test BillDate.
    EXPECT_EQ(mdlControl::GetDynamicControlSql(&items, rs.get(), 0),
              " and BillDate>=#2019-01-01# and BillDate<=#2019-02-20# and Customer='华东公司' and Amount>=100");
    // A third argument of 1 turns the text comparison into a like with % on both sides; dates and
    // amounts stay as they were.
    EXPECT_EQ(mdlControl::GetDynamicControlSql(&items, rs.get(), 1),
              " and BillDate>=#2019-01-01# and BillDate<=#2019-02-20# and Customer like '%华东公司%' and Amount>=100");
    // With a fourth argument of 1 the dates stand in quotes instead of # marks.
    EXPECT_EQ(mdlControl::GetDynamicControlSql(&items, rs.get(), 0, 1),
              " and BillDate>='2019-01-01' and BillDate<='2019-02-20' and Customer='华东公司' and Amount>=100");
}

} // namespace

} // namespace queryconditionstests
