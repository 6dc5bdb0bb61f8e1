// Bill headers, settlement lines and goods lines to and from table rows.
#include "BillsDbTest.h"
#include "bills/BillText.h"
#include "bills/clsFee.h"
#include "bills/clsMtl.h"
#include "bills/clsOrder.h"
#include "bills/clsVoucherPart.h"
#include "platform/base/Variant.h"
#include "platform/db/Recordset.h"

#include <QDate>

namespace billrowstests {

using billstest::BillsDbTest;

namespace {

// Gives the row tests one query helper on top of the shared database fixture. The tests below
// follow one pattern: fill an object, let Serial(false, row) write it into a new row, save that
// row, then let Serial(true, row) read it into a fresh object and compare.
class BillRowsTest : public BillsDbTest {
protected:
    // Uses EXPECT rather than ASSERT because a function that returns a value cannot hold a fatal
    // assertion. A failed query is therefore reported with its SQL and error text, but the null
    // recordset still reaches the caller, so a test that goes on to dereference it should assert
    // on it first.
    platform::db::RecordsetPtr Rs(const QString& sql)
    {
        auto rs = core::gDbAdo->OpenRs(sql);
        EXPECT_TRUE(rs) << sql.toStdString() << ": " << core::gDbAdo->ErrorText().toStdString();
        return rs;
    }
};

// Pairs a header table with an order type to store in it. The type also selects the extra state
// checked after loading: 4701 to 4704 expect HasSCD, and 5101 expects HasCW and a voucher.
struct HeaderTable {
    const char* table;
    long orderType;
};

const HeaderTable kHeaderTables[] = {{"JXC_Order", 2},  {"JXC_IOCK", 31},  {"JXC_SFB", 61},
                                     {"JXC_SQD", 101},  {"SC_JHD", 4701}, {"SC_JGD", 4702},
                                     {"SC_FYD", 4703},  {"SC_YSD", 4704}, {"CW_Cert", 5101}};

// The front desk's bills load through the same header object.
const char* const kFrontDeskHeaderTables[] = {"Hotel_BKKD", "Hotel_SFB", "Hotel_YJGL", "Hotel_Order", "Hotel_YDGL"};

} // namespace

BILLS_ENGINES(BillRowsTest);

// Loading replays the discount against the totals in column order: the
// discount must come before both totals, or a bill whose net total exceeds
// its gross total reloads lower.
TEST_P(BillRowsTest, EveryHeaderTableHoldsTheDiscountBeforeItsTotalsAndTheTypeFirst)
{
    for (const HeaderTable& t : kHeaderTables) {
        // The impossible condition returns no rows but still delivers the column list, which is
        // all FieldIndex needs. The table may be empty.
        const auto rs = Rs(QStringLiteral("Select * From %1 Where 1 = 0").arg(t.table));
        ASSERT_TRUE(rs);
        const int discount = rs->FieldIndex("YHMoney");
        // This has to be fatal: a negative index would be smaller than any real one, and the two
        // order checks below would then pass for a table without the discount column.
        ASSERT_GE(discount, 0) << t.table;
        EXPECT_LT(discount, rs->FieldIndex("TotalSumHK")) << t.table;
        EXPECT_LT(discount, rs->FieldIndex("TotalPrice")) << t.table;
        EXPECT_LT(rs->FieldIndex("OrderType"), rs->FieldIndex("Code")) << t.table << ": the kind is known first";
    }
    for (const char* table : kFrontDeskHeaderTables) {
        const auto rs = Rs(QStringLiteral("Select * From %1 Where 1 = 0").arg(table));
        ASSERT_TRUE(rs);
        const int discount = rs->FieldIndex("YHMoney");
        ASSERT_GE(discount, 0) << table;
        EXPECT_LT(discount, rs->FieldIndex("TotalSumHK")) << table;
        EXPECT_LT(discount, rs->FieldIndex("TotalPrice")) << table;
    }
}

TEST_P(BillRowsTest, EveryHeaderTableRoundTripsAHeader)
{
    // Incremented before use, so the nine tables get the IDs 51 to 59.
    int id = 50;
    for (const HeaderTable& t : kHeaderTables) {
        clsOrder order;
        order.SetOrderType(t.orderType);
        order.ObjID = 7;
        order.Code = QStringLiteral("DJ-%1").arg(t.orderType);
        order.Customer = QStringLiteral("华信建设有限公司");
        // The discount is never set here. The two totals alone must bring back a YHMoney of 10
        // after loading, the gap between 100 and 110, positive even though the net total is the
        // larger.
        order.TotalSumHK = 100;
        order.TotalPrice = 110; // more than the gross total
        order.YUSFK = 5.5;
        order.FlagE = 1;
        order.JHQX = 30;
        order.SKType = 2;
        order.TKTypeT = QStringLiteral("退还货款");
        order.Agio = 0.9;
        order.Cess = 13;
        order.JSTypeEx = QStringLiteral("现款结算");
        order.DHDate = QStringLiteral("2026-03-04");
        order.Custom10 = QStringLiteral("十");
        // The voucher is asked for after the order type is set, and the null test lets the same
        // loop body serve the types without one. After loading, only type 5101 is expected to have
        // it.
        if (clsVoucherPart* voucher = order.Voucher()) {
            voucher->CertOrderNo = 3;
            voucher->CertNo = QStringLiteral("记-3");
        }
        const auto rs = Rs(QStringLiteral("Select * From %1 Where 1 = 0").arg(t.table));
        ASSERT_TRUE(rs);
        rs->AddNew();
        // The ID is put on the row, not on the order. The later check that loaded.ID equals it
        // also shows that storing a header leaves the row's ID alone, unlike goods and settlement
        // lines, which write their own.
        rs->SetValue("ID", ++id);
        // Must run between AddNew and Update: it only fills the pending row, and Update saves it.
        // A false result would mean that some column refused its value.
        EXPECT_TRUE(order.Serial(false, rs.get())) << t.table;
        rs->Update();
        // Storing changes the object as well as the row. The comparison of the two bill dates
        // further down relies on this, since the test itself never sets BillDate.
        EXPECT_FALSE(order.BillDate.isEmpty()) << "an empty bill date becomes now and stays";

        // Finding the row by type and code already proves that both columns were written. The code
        // is built from the type, for example DJ-31, so it is distinct for each table.
        const auto saved = core::gDbAdo->OpenRsParams(
            QStringLiteral("Select * From %1 Where OrderType = ? And Code = ?").arg(t.table),
            {static_cast<int>(t.orderType), order.Code});
        ASSERT_TRUE(saved && !saved->Eof()) << t.table;
        EXPECT_TRUE(platform::IsNull(saved->Value("AuthDate"))) << "an empty audit date writes nothing";
        clsOrder loaded;
        EXPECT_TRUE(loaded.Serial(true, saved.get())) << t.table;
        EXPECT_EQ(loaded.ID, id) << t.table;
        EXPECT_EQ(loaded.OrderType(), t.orderType) << t.table;
        // The stored order had 7 here, so 0 is the value of a fresh object, untouched by the load.
        EXPECT_EQ(loaded.ObjID, 0) << "ObjID is stored, not loaded";
        EXPECT_TRUE(loaded.JSTypeEx.isEmpty()) << "JSTypeEx is stored, not loaded";
        EXPECT_TRUE(loaded.DHDate.isEmpty()) << "DHDate is stored, not loaded";
        EXPECT_EQ(loaded.Code, order.Code);
        EXPECT_EQ(loaded.Customer, order.Customer);
        EXPECT_DOUBLE_EQ(loaded.TotalSumHK, 100) << t.table;
        EXPECT_DOUBLE_EQ(loaded.TotalPrice, 110) << t.table;
        EXPECT_DOUBLE_EQ(loaded.YHMoney(), 10) << t.table;
        EXPECT_DOUBLE_EQ(loaded.YUSFK, 5.5);
        EXPECT_EQ(loaded.FlagE, 1);
        EXPECT_EQ(loaded.JHQX, 30);
        EXPECT_EQ(loaded.SKType, 2);
        EXPECT_EQ(loaded.TKTypeT, order.TKTypeT);
        EXPECT_DOUBLE_EQ(loaded.Agio, 0.9);
        EXPECT_DOUBLE_EQ(loaded.Cess, 13);
        EXPECT_EQ(loaded.Custom10, QStringLiteral("十"));
        // Both sides are parsed so that moments are compared, not the text the database happens to
        // return for them.
        EXPECT_EQ(bills::ParseDateText(loaded.BillDate), bills::ParseDateText(order.BillDate)) << t.table;
        // These flags follow from the loaded order type alone: 4703 gives HasSCD without HasCW,
        // 5101 the reverse, and 31 neither.
        EXPECT_EQ(loaded.HasSCD, t.orderType >= 4701 && t.orderType <= 4704);
        EXPECT_EQ(loaded.HasCW, t.orderType == 5101);
        // Fatal, because the block below dereferences the voucher.
        ASSERT_EQ(loaded.Voucher() != nullptr, t.orderType == 5101) << t.table;
        if (t.orderType == 5101) {
            EXPECT_EQ(loaded.Voucher()->CertOrderNo, 3) << "the number within the month";
            EXPECT_EQ(loaded.Voucher()->CertNo, QStringLiteral("记-3"));
        }
    }
}

TEST_P(BillRowsTest, HeaderColumnsAreHandledInTheirOrder)
{
    clsOrder late;
    // A literal row without a table lets the test choose the column order freely. The totals load
    // as 90 and 100, then the discount of 5 arrives last and the net total becomes 95. The
    // temporary recordset lives until the end of the statement, so the raw pointer stays valid
    // during the load.
    ASSERT_TRUE(late.Serial(true, Rs("Select 90 As TotalPrice, 100 As TotalSumHK, 5 As YHMoney").get()));
    EXPECT_DOUBLE_EQ(late.TotalPrice, 95) << "a discount after the totals rewrites the net total";
    EXPECT_DOUBLE_EQ(late.TotalSumHK, 100);

    clsOrder agio;
    // Two pairs of columns feed one field each: Agio is first 0.8 and then 0.7, Remark first 'a'
    // and then 'b'. Both spellings of the remark column are accepted.
    agio.Serial(true, Rs("Select 0.8 As YHAgio, 0.7 As Agio, 'a' As Remark, 'b' As Reamrk").get());
    EXPECT_DOUBLE_EQ(agio.Agio, 0.7) << "the later of two columns wins";
    EXPECT_EQ(agio.Remark, "b");

    // Strict columns keep the field on a null; the others read 0 or empty.
    clsOrder reused;
    // Each field starts with a non-empty value so that a kept field can be told from one reset to
    // 0 or empty.
    reused.FlowID = 4;
    reused.JHQX = 5;
    reused.SKType = 2;
    reused.FKType = 3;
    reused.Agio = 0.9;
    reused.Cess = 17;
    reused.FlagE = 1;
    reused.TotalPrice = 9;
    reused.InOutType = -1;
    reused.Customer = "x";
    reused.Serial(true, Rs("Select Null As FlowID, Null As JHQX, Null As SKType, Null As FKType, Null As Agio, "
                           "Null As Cess, Null As FlagE, Null As TotalPrice, Null As InOutType, Null As Customer, "
                           "4703 As OrderType, Null As MemGrade")
                            .get());
    // The strict columns are FlowID, JHQX, SKType, FKType, Agio and Cess. Reusing an object for a
    // second row therefore carries their old values over wherever that row holds a null.
    EXPECT_EQ(reused.FlowID, 4);
    EXPECT_EQ(reused.JHQX, 5);
    EXPECT_EQ(reused.SKType, 2);
    EXPECT_EQ(reused.FKType, 3);
    EXPECT_DOUBLE_EQ(reused.Agio, 0.9);
    EXPECT_DOUBLE_EQ(reused.Cess, 17);
    EXPECT_EQ(reused.FlagE, 0);
    EXPECT_DOUBLE_EQ(reused.TotalPrice, 0);
    EXPECT_EQ(reused.InOutType, 0);
    EXPECT_TRUE(reused.Customer.isEmpty());
    // Comes from the literal 4703 in the row, which shows that the nulls before it did not stop
    // the load.
    EXPECT_TRUE(reused.HasSCD);
    EXPECT_TRUE(reused.MemGrade.isEmpty());
}

// A column that refuses its value is skipped and the others are written;
// the caller hears of it, so a save can refuse instead of losing the value.
TEST_P(BillRowsTest, AHeaderColumnThatRefusesItsValueFailsTheStore)
{
    clsOrder order;
    order.SetOrderType(31);
    order.Code = "RK-BAD";
    // Not a date, so the JHDate column refuses it.
    order.JHDate = "明天";
    order.Customer = "华信";
    const auto rs = Rs("Select * From JXC_IOCK Where 1 = 0");
    rs->AddNew();
    rs->SetValue("ID", 90);
    EXPECT_FALSE(order.Serial(false, rs.get()));
    // The row is saved in spite of the false result, to show that the customer was still written.
    // Serial does not cancel the pending row; whether to save it is the caller's decision.
    rs->Update();
    EXPECT_EQ(Column("Select Customer From JXC_IOCK Where Code = 'RK-BAD'"), QStringList{"华信"});
}

TEST_P(BillRowsTest, SettlementLinesRoundTripAndReadTheirDateAndType)
{
    clsFee fee;
    fee.ID = 3;
    fee.BillCode = "SK001";
    fee.RelBillCode = "CK001";
    fee.RelBillDate = "2026-02-03";
    fee.RelTotalPrice = 200;
    fee.RelOrderType = 41;
    fee.BCSFMoney = 120.5;
    fee.Memos = "备注";
    auto rs = Rs("Select * From JXC_SFDetail Where 1 = 0");
    rs->AddNew();
    // Settlement lines take the recordset by reference, so there is no null case here as there is
    // for goods lines. The line's own ID is written with the rest, and the load below finds the
    // row by it.
    fee.Serial(false, *rs);
    rs->Update();
    clsFee loaded;
    loaded.Serial(true, *Rs("Select * From JXC_SFDetail Where ID = 3"));
    EXPECT_EQ(loaded.BillCode, "SK001");
    EXPECT_EQ(loaded.RelOrderType, 41);
    EXPECT_DOUBLE_EQ(loaded.BCSFMoney, 120.5);
    EXPECT_DOUBLE_EQ(loaded.RelTotalPrice, 200);
    EXPECT_EQ(bills::ParseDateText(loaded.RelBillDate).date(), QDate(2026, 2, 3));
    EXPECT_EQ(loaded.Memos, "备注");

    clsFee odd;
    // A type with a fraction is rounded half to even: 31.5 becomes 32, and 32.5 below also becomes
    // 32. A null related bill date reads as today.
    odd.Serial(true, *Rs("Select 31.5 As RelOrderType, Null As RelBillDate, Null As BCSFMoney"));
    EXPECT_EQ(odd.RelOrderType, 32);
    EXPECT_EQ(bills::ParseDateText(odd.RelBillDate).date(), QDate::currentDate());
    clsFee even;
    even.Serial(true, *Rs("Select 32.5 As RelOrderType"));
    EXPECT_EQ(even.RelOrderType, 32);
}

// A line maps only the columns its row has: one never given an ID stores 0,
// and a row without remarks leaves the line's remark as it is.
TEST_P(BillRowsTest, SettlementLinesMapOnlyTheColumnsOfTheirRow)
{
    clsFee fee;
    fee.BillCode = "SK002";
    fee.BCSFMoney = 5;
    fee.Memos = "留着";
    // The narrow column list leaves out Memos, although the line has a remark to store.
    auto rs = Rs("Select ID, BillCode, BCSFMoney From JXC_SFDetail Where 1 = 0");
    rs->AddNew();
    fee.Serial(false, *rs);
    rs->Update();
    // The null condition shows that the remark was not written, and the result "0" is the ID of a
    // line that was never given one.
    EXPECT_EQ(Column("Select ID From JXC_SFDetail Where BillCode = 'SK002' And Memos Is Null"), QStringList{"0"});

    clsFee loaded;
    // Set before loading, so that a remark cleared by the load would be noticed.
    loaded.Memos = "留着";
    loaded.Serial(true, *Rs("Select ID, BillCode, BCSFMoney From JXC_SFDetail Where BillCode = 'SK002'"));
    EXPECT_EQ(loaded.BillCode, "SK002");
    EXPECT_DOUBLE_EQ(loaded.BCSFMoney, 5);
    EXPECT_EQ(loaded.Memos, "留着");
}

// One row format for every table of goods lines. The ratio is stored
// rounded, so it must come before the deal price, which loads last and exact.
TEST_P(BillRowsTest, EveryLineTableRoundTripsALine)
{
    const char* const tables[] = {"JXC_OrderCJB", "JXC_IOCKCJB",  "JXC_SQDetail", "SC_JGDetail",
                                  "SC_FYDetail",  "SC_YSDetail", "SC_BOM"};
    // Each table uses two IDs, one for the full line and one for the rounding case, so they run
    // from 101 to 114.
    int id = 100;
    for (const char* table : tables) {
        clsMtl line;
        line.ID = ++id;
        line.BillCode = "B1";
        line.Code = "010002";
        line.name = "中性笔";
        line.Unit = "支";
        // The second unit is worth 12 and the third 144 base units. Two of the second, three base
        // units and one of the third make 24 + 3 + 144 = 171, the amount expected after loading.
        line.SetFZUnit("盒=12=144");
        line.SetUAmount1(2);
        line.SetUBAmount(3);
        line.SetUAmount2(1);
        line.SetOriginPrice(2);
        // With a list price of 2 this makes the deal price 1.8. The tax rate of 13 then gives the
        // stored Price of 1.8 * 1.13 = 2.034.
        line.SetAgio(0.9);
        line.Cess = 13;
        line.SNLen = "12";
        line.PiHao = "20260101A";
        line.RelBillDate = "2026-01-02";
        line.ExpDate = "2027-01-01";
        line.Remark = "备注";
        const auto rs = Rs(QStringLiteral("Select * From %1 Where 1 = 0").arg(table));
        rs->AddNew();
        EXPECT_TRUE(line.Serial(false, rs.get())) << table;
        rs->Update();

        const auto saved = Rs(QStringLiteral("Select * From %1 Where ID = %2").arg(table).arg(id));
        ASSERT_TRUE(saved && !saved->Eof()) << table;
        clsMtl loaded;
        EXPECT_TRUE(loaded.Serial(true, saved.get())) << table;
        EXPECT_EQ(loaded.ID, id);
        EXPECT_EQ(loaded.Code, "010002") << table;
        EXPECT_EQ(loaded.name, "中性笔") << table;
        EXPECT_EQ(loaded.FZUnit(), "盒=12=144") << table;
        EXPECT_DOUBLE_EQ(loaded.Amount(), 12 * 2 + 3 + 144) << table;
        EXPECT_DOUBLE_EQ(loaded.OriginPrice(), 2) << table;
        EXPECT_NEAR(loaded.CJPrice(), 1.8, 1e-9) << table;
        EXPECT_NEAR(loaded.Agio(), 0.9, 1e-9) << table;
        EXPECT_EQ(loaded.SNLen, "12") << table;
        EXPECT_EQ(loaded.PiHao, "20260101A") << table;
        EXPECT_EQ(bills::ParseDateText(loaded.ExpDate).date(), QDate(2027, 1, 1)) << table;
        // The line never sets this date; an unset one is stored as 1 January 1901 instead of null.
        EXPECT_EQ(bills::ParseDateText(loaded.SJJHDate).date(), QDate(1901, 1, 1)) << table;
        EXPECT_EQ(loaded.Remark, "备注");
        EXPECT_NEAR(bills::ValueText(saved->Value("Price")).toDouble(), 1.8 * 1.13, 1e-6) << "price is stored, derived";
        // Together these two checks fix the order list price, ratio, deal price, on which the
        // exact reload below depends.
        EXPECT_LT(saved->FieldIndex("OriginPrice"), saved->FieldIndex("Agio")) << table;
        EXPECT_LT(saved->FieldIndex("Agio"), saved->FieldIndex("CJPrice")) << table;

        clsMtl third;
        third.ID = ++id;
        third.SetOriginPrice(3);
        // Multiplying back with the stored ratio would give 3 * 3.333333 = 9.999999. Only a deal
        // price that loads after the ratio restores the 10.
        third.SetCJPrice(10); // a ratio of 3.333... stored to six places
        const auto more = Rs(QStringLiteral("Select * From %1 Where 1 = 0").arg(table));
        more->AddNew();
        third.Serial(false, more.get());
        more->Update();
        clsMtl back;
        back.Serial(true, Rs(QStringLiteral("Select * From %1 Where ID = %2").arg(table).arg(id)).get());
        EXPECT_DOUBLE_EQ(back.CJPrice(), 10) << table << ": the deal price comes back exact";
    }
    // No column of any of the tables may have refused a value, including those of the second line,
    // whose store result is not checked above.
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(BillRowsTest, LineColumnsGoThroughTheirSettersInColumnOrder)
{
    clsMtl wiped;
    // The deal price is 50 at first. The null list price then reads as 0 and its setter
    // recalculates the deal price, and the ratio of 1 leaves it at 0.
    wiped.Serial(true, Rs("Select 50 As CJPrice, Null As OriginPrice, 1 As Agio").get());
    EXPECT_DOUBLE_EQ(wiped.CJPrice(), 0) << "a later list price column wipes the deal price";
    EXPECT_DOUBLE_EQ(wiped.OriginPrice(), 0);
    clsMtl kept;
    kept.Serial(true, Rs("Select Null As OriginPrice, 1 As Agio, 50 As CJPrice").get());
    EXPECT_DOUBLE_EQ(kept.CJPrice(), 50);
    // With no list price to work from, setting the deal price last fills the list price with the
    // same 50.
    EXPECT_DOUBLE_EQ(kept.OriginPrice(), 50);

    clsMtl free;
    // Goods lines differ from bill headers here: a header keeps its ratio on a null, while a line
    // takes 0, so 3 pieces at 10 come to nothing.
    free.Serial(true, Rs("Select 10 As OriginPrice, Null As Agio, 3 As Amount").get());
    EXPECT_DOUBLE_EQ(free.SumP(), 0) << "a null ratio reads 0";
    clsMtl plain;
    plain.Serial(true, Rs("Select 10 As OriginPrice, 3 As Amount").get());
    EXPECT_DOUBLE_EQ(plain.Agio(), 1) << "no ratio column keeps the new line's ratio";

    // CLCode wins over Code whichever comes first, so that pair does not follow the rule of the
    // later column. CLName stands after Name in both queries, so only that order is covered.
    for (const char* sql : {"Select 'A' As CLCode, 'B' As Code, 'n1' As Name, 'n2' As CLName",
                            "Select 'B' As Code, 'A' As CLCode, 'n1' As Name, 'n2' As CLName"}) {
        clsMtl coded;
        coded.Serial(true, Rs(sql).get());
        EXPECT_EQ(coded.Code, "A") << sql;
        EXPECT_EQ(coded.name, "n2") << sql;
    }
    clsMtl ordered;
    // Whole-number columns round half to even: 2.5 gives 2 and 3.5 gives 4.
    ordered.Serial(true, Rs("Select 2.5 As OrderNo, 3.5 As RowLevel, 8 As Price, 9 As SumP").get());
    EXPECT_EQ(ordered.OrderNo, 2);
    EXPECT_EQ(ordered.RowLevel, 4);
    EXPECT_DOUBLE_EQ(ordered.Price(), 0) << "derived columns are not loaded";
}

TEST_P(BillRowsTest, LineDatesAreStoredByTheirRules)
{
    clsMtl line;
    line.ID = 200;
    // Cleared explicitly so that the store meets empty texts, whatever a new line holds in these
    // fields.
    line.XQDate.clear();
    line.XFDate.clear();
    // Text that is not a date is replaced by today in this column and the store still succeeds.
    // AuthDate, in the next test, refuses such text instead.
    line.RelBillDate = "不是日期";
    line.SetOriginPrice(10);
    line.SetAgio(0);
    const auto rs = Rs("Select * From JXC_IOCKCJB Where 1 = 0");
    rs->AddNew();
    EXPECT_TRUE(line.Serial(false, rs.get()));
    rs->Update();
    EXPECT_FALSE(line.XFDate.isEmpty()) << "the consumption moment is set on the line";
    const auto saved = Rs("Select * From JXC_IOCKCJB Where ID = 200");
    ASSERT_TRUE(saved && !saved->Eof());
    // Empty audit and expiry dates stay null, while an empty XQDate becomes today and SJJHDate
    // gets its fixed 1901 date. Each date column has its own rule for a missing value.
    EXPECT_TRUE(platform::IsNull(saved->Value("AuthDate")));
    EXPECT_TRUE(platform::IsNull(saved->Value("ExpDate")));
    EXPECT_EQ(bills::ParseDateText(bills::ValueText(saved->Value("XQDate"))).date(), QDate::currentDate());
    EXPECT_EQ(bills::ParseDateText(bills::ValueText(saved->Value("RelBillDate"))).date(), QDate::currentDate());
    EXPECT_EQ(bills::ParseDateText(bills::ValueText(saved->Value("SJJHDate"))).date(), QDate(1901, 1, 1));
    EXPECT_DOUBLE_EQ(saved->Value("SumP").toDouble(), 0) << "ratio 0";
}

TEST_P(BillRowsTest, ALineColumnThatRefusesItsValueIsLoggedAndTheRestWritten)
{
    clsMtl line;
    line.ID = 201;
    line.AuthDate = "不是日期";
    line.Remark = "后面的列";
    // AuthDate stands between the other two columns, so a written Remark proves that the store
    // went on after the refusal.
    const auto rs = Rs("Select ID, AuthDate, Remark From JXC_IOCKCJB Where 1 = 0");
    rs->AddNew();
    EXPECT_FALSE(line.Serial(false, rs.get()));
    rs->Update();
    EXPECT_EQ(Column("Select Remark From JXC_IOCKCJB Where ID = 201"), QStringList{"后面的列"});
    // The log entry names the class and the column, which is how a refused value can be traced,
    // since the false result does not say which column it was.
    EXPECT_TRUE(ErrorLogText().contains("clsMtl.Serial(sFiled=AuthDate)")) << ErrorLogText().toStdString();
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("可能是数据库字段长度不够")));

    clsMtl none;
    // A missing recordset is answered with false rather than a crash.
    EXPECT_FALSE(none.Serial(true, nullptr));
}

} // namespace billrowstests
