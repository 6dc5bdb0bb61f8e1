// The guards that keep a bill from being changed under the bills that
// depend on it, and the stock recount after a removed bill: what they find,
// the text they give, and the progress display they leave behind.
#include "BillsDbTest.h"
#include "bills/clsMtl.h"
#include "bills/clsOrder.h"
#include "bills/posting/mdlJxc.h"
#include "core/MainWindowProgress.h"
#include "platform/grid/GridControl.h"
#include "startup/AccountSetParameters.h"

namespace stockguardstests {

using billstest::BuildGrid;
using platform::grid::GridControl;

namespace {

const QString kAdvice = QStringLiteral("\r请先删除引用该单据的单据号，然后再试着修改或者删除本单据！");
const QString kLaterBills =
    QStringLiteral("\r采用加权平均价计算方法，后面有相关的出入库单号，请先删除后面的出入库单号，才能修改本单的商品出入信息！");

class StockGuardsTest : public billstest::BillsDbTest {
protected:
    void SetUp() override
    {
        BillsDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* table : {"JXC_IOCK", "JXC_IOCKCJB", "JXC_CKCJB", "JXC_SFB", "JXC_SFDetail"})
            Exec(QStringLiteral("Delete From ") + QLatin1String(table));
        core::SetProgressDisplay({[this](const QString& text) { shown << text; },
                                  [this](int value) { progress << value; }, [this] { shown << "off"; }});
    }

    void TearDown() override
    {
        core::ResetProgressDisplay();
        startup::gGoodsPriceCalcType = 0;
        BillsDbTest::TearDown();
    }

    void StockBill(long id, const QString& code, const QString& caption)
    {
        Exec(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OrderCaption, InOutType) Values (%1, '%2', 31, "
                            "'%3', 1)")
                 .arg(id)
                 .arg(code, caption));
    }

    static clsOrder Order(long type, long id, const QString& code, long inOut)
    {
        clsOrder order;
        order.SetOrderType(type);
        order.ID = id;
        order.Code = code;
        order.InOutType = inOut;
        return order;
    }

    QStringList shown;
    QList<int> progress;
};

} // namespace

BILLS_ENGINES(StockGuardsTest);

TEST_P(StockGuardsTest, IsHasYYNamesTheFirstReferringBillAndHidesTheProgress)
{
    StockBill(1, "R1", "采购收货单"); // paid by a payment line
    StockBill(2, "R2", "采购收货单"); // returned by a stock bill
    StockBill(3, "R3", "采购收货单"); // named by nobody
    StockBill(4, "T2", "采购退货单");
    Exec("Insert Into JXC_SFB (Code, OrderType, OrderCaption) Values ('FK1', 71, '付款单')");
    Exec("Insert Into JXC_SFDetail (BillCode, RelBillCode) Values ('FK1', 'R1')");
    Exec("Insert Into JXC_IOCKCJB (BillCode, CLCode, Amount, IOType, RelBillCode) Values ('T2', 'P1', 1, -1, 'R1')");
    Exec("Insert Into JXC_IOCKCJB (BillCode, CLCode, Amount, IOType, RelBillCode) Values ('T2', 'P1', 1, -1, 'R2')");

    const struct {
        long type;
        const char* code;
        bool referred;
        QString text;
    } cases[] = {
        {31, "R1", true, "付款单:FK1"},             // settlement first, no advice after it
        {33, "R1", true, "采购退货单:T2" + kAdvice}, // other types look at stock lines only
        {31, "R2", true, "采购退货单:T2" + kAdvice},
        {31, "R3", false, ""},
    };
    for (const auto& c : cases) {
        shown.clear();
        QString msg = "stale";
        EXPECT_EQ(mdlJxc::IsHasYY(Order(c.type, 0, c.code, 1), msg), c.referred) << c.code;
        EXPECT_EQ(msg, c.text) << c.code;
        EXPECT_EQ(shown, QStringList{"off"}) << c.code;
    }
}

TEST_P(StockGuardsTest, IsHasNextOrderFindsAnyLaterStockBillUnderAnAverageCost)
{
    StockBill(10, "R1", "采购收货单");
    StockBill(11, "X9", "其它出库单");
    const struct {
        long calcType;
        long type;
        long id;
        long inOut;
        bool later;
    } cases[] = {
        {1, 31, 10, 1, true},   // a later bill of any kind
        {2, 31, 10, 1, true},
        {1, 31, 11, 1, false},  // the newest bill
        {0, 31, 10, 1, false},  // fixed prices: no cost depends on the order
        {1, 41, 10, -1, false}, // stock-out bills set no cost
        {1, 1, 10, 1, false},   // an order moves no stock
    };
    for (const auto& c : cases) {
        startup::gGoodsPriceCalcType = c.calcType;
        shown.clear();
        QString msg = "stale";
        EXPECT_EQ(mdlJxc::IsHasNextOrder(Order(c.type, c.id, "R1", c.inOut), msg), c.later) << c.calcType << c.id;
        EXPECT_EQ(msg, c.later ? "其它出库单:X9" + kLaterBills : QString()) << c.calcType << c.id;
        EXPECT_EQ(shown, QStringList{"off"}) << c.calcType << c.id;
    }
}

// A removed receipt's goods are recounted row by row under a progress
// display; a row without a line fails the recount as a whole.
TEST_P(StockGuardsTest, TheStockRecountAfterARemovedBillGoesRowByRowWithProgress)
{
    Exec("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '总仓', 'P1', 50)");
    Exec("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (2, '总仓', 'P2', 70)");
    clsOrder receipt = Order(31, 5, "R5", 1);
    receipt.InCK = QStringLiteral("总仓");
    GridControl grid;
    BuildGrid(grid, {QStringLiteral("CLCode")}, 4);
    const auto line = [](const char* code) {
        clsMtlPtr mtl = clsMtl::New();
        mtl->Code = QString::fromLatin1(code);
        mtl->CurCkSumAmount = -1;
        return mtl;
    };
    const clsMtlPtr p1 = line("P1"), again = line("P1"), p2 = line("P2");
    grid.SetRowData(1, QVariant::fromValue(p1));
    grid.SetRowData(2, QVariant::fromValue(again));
    grid.SetRowData(4, QVariant::fromValue(p2)); // row 3 holds no line
    const auto stock = [&] { return Column("Select Amount From JXC_CKCJB Where CKName = '总仓' Order By CLCode"); };

    EXPECT_FALSE(mdlJxc::UpdateCKKCByOrder(receipt, grid));
    EXPECT_EQ(stock(), (QStringList{"50", "70"}));
    EXPECT_EQ(progress, QList<int>{});
    EXPECT_EQ(shown, (QStringList{"开始删除数据", "off"}));
    EXPECT_TRUE(ErrorLogText().contains("UpdateCKKCByOrder")) << ErrorLogText().toStdString();

    grid.SetRowData(3, QVariant::fromValue(line(""))); // a line without goods counts nothing
    shown.clear();
    EXPECT_TRUE(mdlJxc::UpdateCKKCByOrder(receipt, grid));
    EXPECT_EQ(stock(), (QStringList{"0", "0"}));
    EXPECT_EQ(p1->CurCkSumAmount, 0);
    EXPECT_EQ(again->CurCkSumAmount, 0) << "a goods item counted once gives its later rows the same stock";
    EXPECT_EQ(p2->CurCkSumAmount, 0);
    EXPECT_EQ(progress, (QList<int>{20, 40, 60, 80}));
    EXPECT_EQ(shown, (QStringList{"开始删除数据", "off"}));
}

} // namespace stockguardstests
