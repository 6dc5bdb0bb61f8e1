// The moving-average cost a goods item ends with after a run of stock bills,
// saved one after another on both engines: the stock and cost it had before
// its first receipt count, and recounting again changes nothing.
#include "BillsDbTest.h"
#include "bills/BillText.h"
#include "bills/posting/GoodsBillCommands.h"
#include "bills/posting/mdlJxc.h"
#include "core/StructureVersions.h"
#include "platform/grid/GridControl.h"
#include "startup/AccountSetParameters.h"

#include <vector>

namespace movingaveragecosttests {

using platform::grid::GridControl;

namespace {

// One stock bill of one line of the goods: 31 purchase receipt, 33 purchase
// return, 35 stock taken in without a purchase, 41 sale out.
struct Movement {
    long type;
    double amount;
    double price;
};

// A run of movements saved in list order, with the CostPrice the goods must show once the last one
// is stored.
struct CostCase {
    const char* name;
    std::vector<Movement> movements;
    double cost;
};

class MovingAverageCostTest : public billstest::BillsDbTest {
protected:
    void SetUp() override
    {
        BillsDbTest::SetUp();
        // A skip or fatal failure inside the base SetUp only ends that function, so it has to be
        // asked about here before any SQL runs.
        if (IsSkipped() || HasFatalFailure())
            return;
        // These are process-wide globals, which is why TearDown puts both back to 0 for the tests
        // that follow.
        core::gDBVer = 18;
        startup::gGoodsPriceCalcType = 1;
        Exec("Delete From Pub_CJB");
        // The catalogue cost, left alone until a purchase moves it.
        Exec("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice) Values (1, 'P1', '钢板', '张', 3)");
        Exec("Delete From JXC_IOCK");
        Exec("Delete From JXC_IOCKCJB");
        Exec("Delete From JXC_CKCJB");
    }

    void TearDown() override
    {
        core::gDBVer = 0;
        startup::gGoodsPriceCalcType = 0;
        BillsDbTest::TearDown();
    }

    // Builds a one-line bill from the movement and saves it through the same command as the other
    // posting tests. The number only makes the code unique within a case: B1, B2 and so on.
    bool Save(const Movement& m, int number)
    {
        clsOrder order;
        order.SetOrderType(m.type);
        order.Code = QStringLiteral("B%1").arg(number);
        order.CustomerCode = QStringLiteral("V001");
        order.BillDate = QStringLiteral("2026-02-01");
        order.OrderCaption = QStringLiteral("单据");
        // Types 33 and 41 take goods out: the direction is -1 and the warehouse goes in OutCK.
        // Types 31 and 35 bring goods in, with 1 and InCK.
        const bool out = m.type == 33 || m.type == 41;
        order.InOutType = out ? -1 : 1;
        (out ? order.OutCK : order.InCK) = QStringLiteral("总仓");
        GridControl grid;
        billstest::BuildGrid(grid, {QStringLiteral("CLCode"), QStringLiteral("Amount")}, 1);
        clsMtlPtr line = clsMtl::New();
        line->Code = line->name = QStringLiteral("P1");
        line->ID = -1;
        line->SetAmount(m.amount);
        line->SetAgio(1);
        line->SetOriginPrice(m.price);
        line->SetCJPrice(m.price);
        line->CostPrice = m.price;
        // The line object travels as row data, while columns 1 and 2 repeat its code and amount as
        // text.
        grid.SetRowData(grid.FixedRows(), QVariant::fromValue(line));
        grid.SetTextMatrix(grid.FixedRows(), 1, line->Code);
        grid.SetTextMatrix(grid.FixedRows(), 2, bills::NumText(m.amount));
        order.TotalPrice = order.TotalSumHK = m.amount * m.price;
        return mdlJxc::SaveGoodsBill(order, grid);
    }

    double Cost() { return Column("Select CostPrice From Pub_CJB Where Code = 'P1'").value(0).toDouble(); }
};

BILLS_ENGINES(MovingAverageCostTest);

TEST_P(MovingAverageCostTest, StartsFromTheStockAndCostBeforeTheFirstCostingBill)
{
    // The rule behind the figures, on the second case: 100 at 5 less 20 sold leaves 80 at 5, worth
    // 400; the purchase adds 10 x 8, so the cost is 480 / 90. In the seventh case the first
    // purchase sets 8, the intake of 10 at 100 raises the stock to 20 but keeps the cost at 8, and
    // the last purchase gives (20 x 8 + 10 x 11) / 30 = 9.
    const CostCase cases[] = {
        {"100 taken in at 5, then 10 bought at 8", {{35, 100, 5}, {31, 10, 8}}, 580.0 / 110},
        {"20 of them sold before the purchase", {{35, 100, 5}, {41, 20, 9}, {31, 10, 8}}, 480.0 / 90},
        {"two intakes average before the purchase", {{35, 100, 5}, {35, 100, 7}, {31, 10, 8}}, 1280.0 / 210},
        {"10 returned at 8 out of 100 at 5", {{35, 100, 5}, {33, 10, 8}}, 420.0 / 90},
        {"stock taken in at no cost takes the purchase's", {{35, 100, 0}, {31, 10, 8}}, 8},
        {"a purchase that only fills a shortfall", {{41, 10, 9}, {31, 10, 8}}, 8},
        {"an intake after the first purchase only moves the stock", {{31, 10, 8}, {35, 10, 100}, {31, 10, 11}}, 9},
        {"no purchase leaves the catalogue cost", {{35, 100, 5}, {41, 10, 9}}, 3},
    };
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Bill codes start again at B1 in each case, and earlier movements would count towards the
        // cost, so bills, lines and stock all go first.
        Exec("Delete From JXC_IOCK");
        Exec("Delete From JXC_IOCKCJB");
        Exec("Delete From JXC_CKCJB");
        // Back to the catalogue cost: the last case expects to find this 3 untouched.
        Exec("Update Pub_CJB Set CostPrice = 3");
        int number = 0;
        for (const Movement& m : c.movements)
            ASSERT_TRUE(Save(m, ++number)) << ErrorLogText().toStdString();
        // Quotients such as 580 / 110 have no finite decimal form, hence the tolerance.
        EXPECT_NEAR(Cost(), c.cost, 1e-6);
        ASSERT_TRUE(mdlJxc::RecalcCostPrice(QStringLiteral("P1")));
        EXPECT_NEAR(Cost(), c.cost, 1e-6); // recounting again changes nothing
    }
}

} // namespace

} // namespace movingaveragecosttests
