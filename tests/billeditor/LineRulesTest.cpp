// The goods-line rules of the bill editor as values: a typed cell against a
// fixture line, group discounts, scanned texts, anti-counterfeit pieces and
// batch numbering.
#include "billeditor/LineRules.h"
#include "core/UnitsCurrencies.h"
#include "core/UserOptions.h"
#include "platform/ui/ActiveUi.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"

#include <gtest/gtest.h>

#include <functional>

using billeditor::ApplyGoodsCellText;
using billeditor::GoodsCellContext;

namespace linerules {

// Calls the goods-line rules directly on line values, without opening an editor window. A typical
// case takes the fixture line, applies a typed text for one column with a context describing the
// bill, and compares the outcome's flags and cell text with the line afterwards. The rules read a
// shared unit table and a shared option, so the fixture sets these up and restores them around
// each test, and a scripted user interface answers their questions. The plain tests at the end
// cover group discounts, scanned texts, piece counts and batch numbers, which need none of that.
class LineRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The unit table is shared by the whole process, so units left by other tests are dropped
        // before these are added.
        core::ResetUnitCaches();
        // 打 converts to 12 个, while 千克 is its own base; this gives the tests one pair that
        // converts and one that does not.
        for (const auto& [name, base, factor] : std::initializer_list<std::tuple<const char*, const char*, double>>{
                 {"个", "个", 1}, {"打", "个", 12}, {"千克", "千克", 1}}) {
            core::clsUnit unit;
            unit.name = QString::fromUtf8(name);
            unit.BaseUnit = QString::fromUtf8(base);
            unit.dXS = factor;
            // The key comes from UnitKey, as a unit stored under its bare name might not be found
            // by a lookup that uses that function.
            core::gDicUnit.insert(core::UnitKey(unit.name), unit);
        }
        savedAutoCalc = core::gAutoCalcCMtlAmount;
    }
    void TearDown() override
    {
        core::ResetUnitCaches();
        core::gAutoCalcCMtlAmount = savedAutoCalc;
    }

    // Two dozen at 120 a dozen, no discount, no tax.
    static clsMtl Fixture()
    {
        clsMtl line;
        line.Code = QStringLiteral("020001");
        line.Unit = QStringLiteral("打");
        line.SetAmount(2);
        // The deal price follows the list price when there is no discount, so the fixture line
        // also starts with a deal price of 120.
        line.SetOriginPrice(120);
        return line;
    }

    platform::ui::ScriptedUi ui;
    // Declared after ui, so it is destroyed first and the scripted service is no longer active
    // when ui goes away.
    platform::ui::ScopedUiService scoped{ui};
    long savedAutoCalc = 0;
};

// One typed cell and its expected effect. The shown text and the stored value are separate
// expectations: "1,200" is shown as 1200, and a remark keeps its blanks in the cell while the line
// holds it trimmed.
struct CellCase {
    const char* what;
    const char* key;
    const char* typed;
    GoodsCellContext context;
    // Runs on the fresh fixture line before the typing, for cases that need a tax rate, a batch or
    // an expiry date first.
    std::function<void(clsMtl&)> prepare;
    const char* cellText;
    std::function<void(const clsMtl&)> check;
};

TEST_F(LineRulesTest, ATypedCellChangesTheLineByItsColumn)
{
    GoodsCellContext inbound;
    inbound.inOutType = 1;
    inbound.orderType = 31;
    GoodsCellContext outbound;
    outbound.inOutType = -1;
    outbound.orderType = 41;
    // A sales return brings goods in like a receipt does, so only the order type tells the two
    // apart; the cost price cases depend on that.
    GoodsCellContext salesReturn;
    salesReturn.inOutType = 1;
    salesReturn.orderType = 42;
    GoodsCellContext stockTaking;
    stockTaking.orderType = 56;
    // The book quantity is what a counted amount is compared with.
    stockTaking.bookQuantity = 10;
    const auto none = [](clsMtl&) {};
    // Sets up 2 boxes of 12 and no loose pieces, which agrees with the amount of 24.
    const auto auxiliary = [](clsMtl& line) {
        line.Unit = QStringLiteral("个");
        line.SetFZUnit(QStringLiteral("盒=12"));
        line.SetAmount(24);
        line.SetUAmount1(2);
        line.SetUBAmount(0);
    };
    const std::vector<CellCase> cases = {
        {"a dozen to pieces: 2 x 120 becomes 24 x 10", "Unit", "个", outbound, none, "个",
         [](const clsMtl& l) {
             // The factor 12 multiplies the quantity and divides the price, so the line's value
             // stays 240.
             EXPECT_EQ(l.Unit, "个");
             EXPECT_DOUBLE_EQ(l.Amount(), 24);
             EXPECT_DOUBLE_EQ(l.OriginPrice(), 10);
             EXPECT_DOUBLE_EQ(l.CJPrice(), 10);
         }},
        {"a quantity with thousands separators", "Amount", "1,200", outbound, none, "1200",
         [](const clsMtl& l) { EXPECT_DOUBLE_EQ(l.Amount(), 1200); }},
        {"a price in full-width digits", "CJPrice", "１２.５", outbound, none, "12.5",
         [](const clsMtl& l) { EXPECT_DOUBLE_EQ(l.CJPrice(), 12.5); }},
        {"an emptied price is 0", "CJPrice", " ", outbound, none, "0",
         [](const clsMtl& l) { EXPECT_DOUBLE_EQ(l.CJPrice(), 0); }},
        {"15 base units beside 2 boxes of 12 give 39", "UBAmount", "15", outbound, auxiliary, "15",
         [](const clsMtl& l) {
             // The amount is 2 x 12 + 15 = 39. Typing leaves the 15 as entered; splitting 39 again
             // gives 3 boxes and 3 pieces, done on a copy because the checked line is const.
             EXPECT_DOUBLE_EQ(l.Amount(), 39);
             clsMtl split = l;
             split.CalcFJAmount();
             EXPECT_DOUBLE_EQ(split.UAmount1(), 3) << "the row splits the quantity again";
             EXPECT_DOUBLE_EQ(split.UBAmount(), 3);
         }},
        {"a cost price on a receipt is the list price too", "CostPrice", "90", inbound, none, "90",
         [](const clsMtl& l) {
             // On this inbound bill of type 31 the list price moves from 120 to 90 with the cost;
             // the next two cases type the same text on types 41 and 42 and keep 120.
             EXPECT_DOUBLE_EQ(l.CostPrice, 90);
             EXPECT_DOUBLE_EQ(l.OriginPrice(), 90);
         }},
        {"a cost price on an issue is not", "CostPrice", "90", outbound, none, "90",
         [](const clsMtl& l) { EXPECT_DOUBLE_EQ(l.OriginPrice(), 120); }},
        {"nor on a sales return", "CostPrice", "90", salesReturn, none, "90",
         [](const clsMtl& l) { EXPECT_DOUBLE_EQ(l.OriginPrice(), 120); }},
        {"a deal price on a receipt becomes its cost", "CJPrice", "100", inbound, none, "100",
         [](const clsMtl& l) { EXPECT_DOUBLE_EQ(l.CostPrice, 100); }},
        {"a counted 8 against a book 10 is -2", "PDAmount", "8", stockTaking, none, "8",
         [](const clsMtl& l) {
             // The count itself is kept in PDAmount, while the amount holds the difference 8 - 10.
             EXPECT_DOUBLE_EQ(l.PDAmount, 8);
             EXPECT_DOUBLE_EQ(l.Amount(), -2);
         }},
        {"a tax-inclusive price gives the deal price", "Price", "113", outbound,
         [](clsMtl& l) { l.Cess = 13; }, "113", [](const clsMtl& l) { EXPECT_NEAR(l.CJPrice(), 100, 1e-9); }},
        {"a remark is trimmed", "Remark", "  加急 ", outbound, none, "  加急 ",
         [](const clsMtl& l) { EXPECT_EQ(l.Remark, "加急"); }},
        {"an unknown column stamps the bill code", "CKName", "总仓", [] {
             // The lambda is called on the spot to build a context used by this case alone.
             GoodsCellContext c;
             c.billCode = QStringLiteral("CK0001");
             return c;
         }(), none, "总仓", [](const clsMtl& l) { EXPECT_EQ(l.BillCode, "CK0001"); }},
        {"an expiry date in another form is kept as the day", "ExpDate", " 2027/7/1 ", outbound, none, "2027-07-01",
         [](const clsMtl& l) { EXPECT_EQ(l.ExpDate, "2027-07-01"); }},
        {"an emptied expiry date leaves the line without one", "ExpDate", " ", outbound,
         [](clsMtl& l) { l.ExpDate = QStringLiteral("2027-01-01"); }, "", [](const clsMtl& l) { EXPECT_EQ(l.ExpDate, ""); }},
        {"a batch telling its production day gives the expiry again", "PiHao", "20260315A", outbound,
         [](clsMtl& l) { l.ExpDate = QStringLiteral("2030-01-01"); }, "20260315A",
         [](const clsMtl& l) { EXPECT_EQ(l.ExpDate, ""); }},
        {"a batch without a day keeps the expiry", "PiHao", "LOT42", outbound,
         [](clsMtl& l) { l.ExpDate = QStringLiteral("2030-01-01"); }, "LOT42",
         [](const clsMtl& l) { EXPECT_EQ(l.ExpDate, "2030-01-01"); }},
        {"a new shelf life on a dated batch gives the expiry again", "UseDate", "24", outbound,
         [](clsMtl& l) {
             // The batch begins with a day, so the old expiry no longer fits the new shelf life.
             // It is emptied here rather than worked out by this rule.
             l.PiHao = QStringLiteral("20260315A");
             l.ExpDate = QStringLiteral("2027-03-15");
         },
         "24", [](const clsMtl& l) {
             EXPECT_EQ(l.UseDate, 24);
             EXPECT_EQ(l.ExpDate, "");
         }},
        {"a rate type stores the entry's data value", "RateType", "半价", [] {
             // Each entry pairs a value after "#" with its text after ";", so 半价 is stored as 2.
             GoodsCellContext c;
             c.comboList = QStringLiteral("#0;全价|#2;半价");
             return c;
         }(), none, "半价", [](const clsMtl& l) { EXPECT_EQ(l.RateType, 2); }},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own line, so no change carries over to the next one.
        clsMtl line = Fixture();
        c.prepare(line);
        // The typed text is decoded as UTF-8 because it holds Chinese and full-width characters;
        // the column keys are plain ASCII.
        const auto outcome = ApplyGoodsCellText(line, QString::fromLatin1(c.key), QString::fromUtf8(c.typed), c.context);
        EXPECT_FALSE(outcome.cancelled);
        EXPECT_EQ(outcome.cellText, QString::fromUtf8(c.cellText));
        c.check(line);
    }
    EXPECT_EQ(ui.ScriptProblems(), "");
}

TEST_F(LineRulesTest, ANumberCellRefusesTextThatIsNoNumberAndKeepsTheLine)
{
    // A number must be the whole text, so leading digits as in "12kg" are not enough. Separators
    // must group by thousands, which refuses "1,23" although "1,200" passes, and an exponent is
    // refused too.
    const std::pair<const char*, const char*> cases[] = {
        {"Amount", "12kg"}, {"Amount", "abc12"}, {"CJPrice", "abc"}, {"Price", "1,23"}, {"Agio", "9折"}, {"Cess", "1e3"},
    };
    for (const auto& [key, typed] : cases) {
        SCOPED_TRACE(std::string(key) + " " + typed);
        clsMtl line = Fixture();
        const auto outcome = ApplyGoodsCellText(line, QString::fromLatin1(key), QString::fromUtf8(typed), {});
        EXPECT_TRUE(outcome.cancelled);
        EXPECT_TRUE(outcome.notANumber);
        // All four values are checked whichever column was typed, since a price or discount change
        // can move the others.
        EXPECT_DOUBLE_EQ(line.Amount(), 2);
        EXPECT_DOUBLE_EQ(line.OriginPrice(), 120);
        EXPECT_DOUBLE_EQ(line.CJPrice(), 120);
        EXPECT_DOUBLE_EQ(line.Cess, 0);
    }
    clsMtl line = Fixture();
    EXPECT_FALSE(ApplyGoodsCellText(line, QStringLiteral("Remark"), QStringLiteral("abc"), {}).notANumber)
        << "a text column takes any text";
}

TEST_F(LineRulesTest, TheExpiryDateRefusesADayThatDoesNotExistAndKeepsTheLine)
{
    // Covers a day and a month that do not exist, plain words, and a good date with a letter after
    // it.
    for (const char* typed : {"2027-02-30", "2027-13-01", "明年六月", "20270630x"}) {
        SCOPED_TRACE(typed);
        clsMtl line = Fixture();
        line.ExpDate = QStringLiteral("2027-06-30");
        const auto outcome = ApplyGoodsCellText(line, QStringLiteral("ExpDate"), QString::fromUtf8(typed), {});
        EXPECT_TRUE(outcome.cancelled);
        // The two flags are kept apart so that a caller can tell a bad date from a bad number.
        EXPECT_TRUE(outcome.notADate);
        EXPECT_FALSE(outcome.notANumber);
        EXPECT_EQ(line.ExpDate, "2027-06-30");
    }
}

TEST_F(LineRulesTest, CardNumbersGiveTheQuantityWhenAsked)
{
    core::gAutoCalcCMtlAmount = 1;
    clsMtl line = Fixture();
    line.CusText1 = QStringLiteral("101");
    ApplyGoodsCellText(line, QStringLiteral("CusText2"), QStringLiteral("150"), {});
    // Both card numbers count: 101 to 150 is 150 - 101 + 1 = 50.
    EXPECT_DOUBLE_EQ(line.Amount(), 50);
    core::gAutoCalcCMtlAmount = 0;
    ApplyGoodsCellText(line, QStringLiteral("CusText2"), QStringLiteral("160"), {});
    // With the option off the new end number would have given 60, but the quantity stays as it
    // was.
    EXPECT_DOUBLE_EQ(line.Amount(), 50);
}

TEST_F(LineRulesTest, AUnitWithoutConversionAsksAndNoKeepsTheLine)
{
    clsMtl line = Fixture();
    ui.AnswerMsgBox(platform::ui::vbNo);
    // The base units differ, 个 against 千克, so there is no factor to convert with and the rule has
    // to ask.
    EXPECT_TRUE(ApplyGoodsCellText(line, QStringLiteral("Unit"), QStringLiteral("千克"), {}).cancelled);
    EXPECT_EQ(ui.Messages().back(),
              "不支持单位打 到 千克换算，确信要更改吗？\r\r 您可以到系统设置中设置单位换算规则！");
    EXPECT_EQ(line.Unit, "打");

    ui.AnswerMsgBox(platform::ui::vbYes);
    EXPECT_FALSE(ApplyGoodsCellText(line, QStringLiteral("Unit"), QStringLiteral("千克"), {}).cancelled);
    EXPECT_EQ(line.Unit, "千克") << "only the unit text changes";
    // Unlike the change from dozens to pieces, the numbers are left alone because nothing says how
    // to convert them.
    EXPECT_DOUBLE_EQ(line.Amount(), 2);
    EXPECT_DOUBLE_EQ(line.OriginPrice(), 120);
    EXPECT_EQ(ui.ScriptProblems(), "");
}

TEST_F(LineRulesTest, ADeliveryBeyondTheOrdersOpenQuantityIsAskedFor)
{
    GoodsCellContext delivery;
    delivery.orderType = 41;
    delivery.inOutType = -1;
    clsMtl line = Fixture();
    // The question needs a line that comes from an order; this sets the order's code and its open
    // quantity of 10.
    line.RelBillCode = QStringLiteral("XD0001");
    line.UnAmountExec = 10;
    EXPECT_FALSE(ApplyGoodsCellText(line, QStringLiteral("Amount"), QStringLiteral("10"), delivery).cancelled);
    EXPECT_TRUE(ui.Messages().isEmpty()) << "the open quantity itself passes silently";

    ui.AnswerMsgBox(platform::ui::vbNo);
    EXPECT_TRUE(ApplyGoodsCellText(line, QStringLiteral("Amount"), QStringLiteral("12"), delivery).cancelled);
    EXPECT_EQ(ui.Messages().back(), "您输入的出库数量[12]已超出该订单的未执行数量[10]您确认保存吗？");
    // The refused 12 leaves the 10 accepted just before, not the fixture's 2.
    EXPECT_DOUBLE_EQ(line.Amount(), 10);

    // The same line and quantity on order type 31 show that the kind of bill decides whether to
    // ask.
    GoodsCellContext receipt;
    receipt.orderType = 31;
    EXPECT_FALSE(ApplyGoodsCellText(line, QStringLiteral("Amount"), QStringLiteral("12"), receipt).cancelled);
    EXPECT_DOUBLE_EQ(line.Amount(), 12) << "other bill types are never asked";
    EXPECT_EQ(ui.ScriptProblems(), "");
}

TEST_F(LineRulesTest, AFailureOfTheLineRulesCancelsAndLeavesTheLineAsItWas)
{
    clsMtl line = Fixture();
    // A unit factor below one piece cannot split a quantity.
    line.SetFZUnit(QStringLiteral("箱=0.4"));
    // The failure comes up while the new quantity is being worked in, so the line must be back at
    // 2 and not left at 5.
    const auto outcome = ApplyGoodsCellText(line, QStringLiteral("Amount"), QStringLiteral("5"), {});
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_DOUBLE_EQ(line.Amount(), 2);
}

TEST_F(LineRulesTest, DerivedColumnsAndSavedLinesTakeNoTyping)
{
    clsMtl fresh;
    // These columns are locked even on a new, unsaved line.
    for (const char* key : {"CLName", "XHType", "SumP", "PerJS", "SumCess", "SumYH", "SumPEx", "SumJF", "FZUnit"})
        EXPECT_TRUE(billeditor::IsGoodsCellLocked(fresh, QString::fromLatin1(key))) << key;
    EXPECT_FALSE(billeditor::IsGoodsCellLocked(fresh, QStringLiteral("Amount")));

    clsMtl saved;
    saved.IsSaved = true;
    // After saving, these few columns stay open while others, such as the deal price, are locked.
    for (const char* key : {"RateType", "Remark", "Agio", "Amount"})
        EXPECT_FALSE(billeditor::IsGoodsCellLocked(saved, QString::fromLatin1(key))) << key;
    EXPECT_TRUE(billeditor::IsGoodsCellLocked(saved, QStringLiteral("CJPrice")));
    // The line type adds its own lock, so an amount open on other saved lines is closed here.
    saved.MtlType = 2;
    EXPECT_TRUE(billeditor::IsGoodsCellLocked(saved, QStringLiteral("Amount"))) << "a room's quantity is its stay";
}

TEST(LineGroupDiscounts, ExactGroupNamesDecideAndAnythingElseKeepsTheBillsDiscount)
{
    // Entries are name and discount joined by ":" and separated by ";".
    const QString list = QStringLiteral("办公用品:0.9;电脑耗材:0.8;");
    const struct {
        const char* group;
        QString list;
        double expected;
    } cases[] = {
        {"办公用品", list, 0.9},
        {"电脑耗材", list, 0.8},
        {"用品", list, 0.7},                                      // a part of a name is no name
        {"", list, 0.7},                                          // no group takes no entry
        {"办公用品", QStringLiteral("办公用品:0.9"), 0.9},        // the last entry without ";"
        {"办公用品", QStringLiteral("办公用品:;电脑耗材:0.8;"), 0.7}, // an entry without its number
        {"电脑耗材", QStringLiteral("办公用品0.9;电脑耗材:0.8;"), 0.8},
    };
    for (const auto& c : cases) {
        clsMtl line;
        line.GroupName = QString::fromUtf8(c.group);
        // The 0.7 is the bill's own discount and stays in force whenever no usable entry is found.
        // A malformed entry is passed over without hiding a good one after it, as the last case
        // shows.
        billeditor::UpdateMtlAgio(line, 0.7, c.list);
        EXPECT_DOUBLE_EQ(line.Agio(), c.expected) << c.group << " in " << c.list.toStdString();
    }
}

TEST(LineScannedText, BarcodesWithQuantitiesByTheChosenSeparator)
{
    bool bad = false;
    auto codes = billeditor::SplitScannedText(QStringLiteral("6901\t3\r\n6902"), QStringLiteral("Tab键"), &bad);
    // Each line is a barcode with an optional quantity after the separator; 6902 has none and
    // counts as 1.
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0].barCode, "6901");
    EXPECT_DOUBLE_EQ(codes[0].quantity, 3);
    EXPECT_EQ(codes[1].barCode, "6902");
    EXPECT_DOUBLE_EQ(codes[1].quantity, 1);
    EXPECT_FALSE(bad);

    // The separator is chosen by its display name, and quantities may be fractions.
    codes = billeditor::SplitScannedText(QStringLiteral("6901,2.5"), QStringLiteral("逗号"), &bad);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_DOUBLE_EQ(codes[0].quantity, 2.5);

    // Reading stops at the "x" of 6902, so 6903 is not returned although it is well formed; the
    // codes before the bad line are kept.
    codes = billeditor::SplitScannedText(QStringLiteral("6901,2\r\n6902,x\r\n6903"), QStringLiteral("逗号"), &bad);
    EXPECT_TRUE(bad) << "an unreadable quantity ends the list";
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].barCode, "6901");
}

TEST(LineAntiCodes, PiecesByLengthAndPrefix)
{
    // The direction matters only to the packing count: 80000001 gives 20 going out and 48 coming
    // in, while its standard count is 48 both ways. Among the longer codes, 330000000100 gives 12
    // and 330000000123 gives 1, though only their last two digits differ. A code that fits no
    // pattern gives 0 for both.
    const struct {
        const char* code;
        bool stockIn;
        int standard;
        int packing;
    } cases[] = {
        {"80000001", false, 48, 20}, {"80000001", true, 48, 48}, {"90000001", true, 48, 20},
        {"800000011", false, 96, 0}, {"1100000001", false, 12, 36}, {"2200000001", false, 12, 24},
        {"3300000001", false, 12, 12}, {"930000000100", false, 0, 5}, {"330000000100", false, 0, 12},
        {"330000000123", false, 0, 1}, {"12345", false, 0, 0},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        // The standard count takes no direction, so codes listed for both ways must give the same
        // value here.
        EXPECT_EQ(billeditor::AntiCodePieces(code), c.standard) << c.code;
        EXPECT_EQ(billeditor::AntiCodePiecesEx(code, c.stockIn), c.packing) << c.code << " in " << c.stockIn;
    }
}

TEST(LineBatchNumbers, NumberingGoesOnAfterTheHighestNumericOne)
{
    // The highest number counts, not the last in the list: 41 is found although 7 follows it.
    EXPECT_EQ(billeditor::PiHaoBase({QStringLiteral("00000041"), QStringLiteral("00000007")}), 41);
    EXPECT_EQ(billeditor::PiHaoBase({}), 0) << "no other bill's lines: numbering starts at 1";
    // A batch with letters is left out altogether; the 99 in it is not taken as a number.
    EXPECT_EQ(billeditor::PiHaoBase({QStringLiteral("ZX-99"), QStringLiteral("00000007")}), 7);
    // Numbers are padded with zeros to eight digits.
    EXPECT_EQ(billeditor::PiHaoText(42), "00000042");
}

} // namespace linerules
