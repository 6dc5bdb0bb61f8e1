// A save that fails half-way is rolled back in the account set, and the
// bill in hand goes back to what it was: still new, its lines unnumbered, so
// that saving again stores it whole.
#include "BillsDbTest.h"
#include "bills/mdlMtl.h"
#include "bills/posting/GoodsBillCommands.h"
#include "core/StructureVersions.h"
#include "platform/grid/GridControl.h"
#include "startup/AccountSetParameters.h"

namespace failedsavetests {

using billstest::BuildGrid;
using platform::grid::GridControl;

namespace {

constexpr int kFailedSaveLines = 3;

class FailedSave : public billstest::BillsDbTest {
protected:
    void SetUp() override {
        // The base may skip or fail and still return here; the two lines after it set globals
        // only, so they need no open database.
        BillsDbTest::SetUp();
        core::gDBVer = 18;
        startup::gGoodsPriceCalcType = 1;
    }
    void TearDown() override {
        core::gDBVer = 0;
        startup::gGoodsPriceCalcType = 0;
        BillsDbTest::TearDown();
    }
};

BILLS_ENGINES(FailedSave);

// The same header and grid go through both saves. An ID or a saved mark left behind by the failed
// save would therefore show in the checks between them or spoil the second save.
TEST_P(FailedSave, TheBillInHandStaysNewAndTheNextSaveStoresItWhole) {
    for (int i = 1; i <= kFailedSaveLines; ++i)
        Exec(QStringLiteral("Insert Into Pub_CJB (Code, Name, CostPrice) Values ('FS%1', 'FS%1', 1)").arg(i));
    GridControl grid;
    BuildGrid(grid, {QStringLiteral("CLCode")}, kFailedSaveLines);
    clsOrder receipt;
    receipt.SetOrderType(31);
    receipt.Code = QStringLiteral("FAILED-001");
    receipt.CustomerCode = QStringLiteral("V001");
    receipt.Vender = QStringLiteral("宏达钢铁贸易公司");
    receipt.BillDate = QStringLiteral("2026-06-01");
    receipt.InCK = QStringLiteral("总仓");
    receipt.InOutType = 1;
    for (int n = 1; n <= kFailedSaveLines; ++n) {
        clsMtlPtr line = clsMtl::New();
        line->Code = line->name = QStringLiteral("FS%1").arg(n);
        // A line not yet stored carries -1; the checks after the failed save expect exactly this
        // value again.
        line->ID = -1;
        // Each line has its own quantity, so the stock rows at the end can be told apart.
        line->SetAmount(n);
        line->SetAgio(1);
        line->SetOriginPrice(10);
        line->SetCJPrice(10);
        grid.SetRowData(n, QVariant::fromValue(line));
        grid.SetTextMatrix(n, 1, line->Code);
    }
    // The sum of the lines at price 10: 10 * 1 + 10 * 2 + 10 * 3 = 60.
    receipt.TotalPrice = 60;

    // The stock table away: the save fails after the header and lines are written.
    Exec(QStringLiteral("Alter Table JXC_CKCJB Rename To JXC_CKCJB_Away"));
    EXPECT_FALSE(mdlJxc::SaveGoodsBill(receipt, grid));
    // The table has to be back before the second save, which is expected to succeed and to write
    // the stock.
    Exec(QStringLiteral("Alter Table JXC_CKCJB_Away Rename To JXC_CKCJB"));
    EXPECT_EQ(Column(QStringLiteral("Select Count(*) From JXC_IOCK Where Code = 'FAILED-001'")), QStringList{"0"});
    EXPECT_LE(receipt.ID, 0) << "the bill in hand is still new";
    // Restoring the header alone is not enough: the grid rows hold the line objects, so each of
    // them is checked through its row.
    for (int n = 1; n <= kFailedSaveLines; ++n) {
        EXPECT_EQ(mdlMtl::LineOfRow(grid, n)->ID, -1) << n;
        EXPECT_FALSE(mdlMtl::LineOfRow(grid, n)->IsSaved) << n;
    }

    ASSERT_TRUE(mdlJxc::SaveGoodsBill(receipt, grid)) << ErrorLogText().toStdString();
    EXPECT_GT(receipt.ID, 0);
    // Exactly one header, so the failed try left no second one beside it.
    EXPECT_EQ(Column(QStringLiteral("Select Count(*) From JXC_IOCK Where Code = 'FAILED-001'")), QStringList{"1"});
    EXPECT_EQ(Column(QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode = 'FAILED-001'")),
              QStringList{QString::number(kFailedSaveLines)});
    // Line n brought in n pieces, so FS1 to FS3 stand at 1, 2 and 3; the Order By makes the
    // comparison independent of the order in which the engine returns rows.
    EXPECT_EQ(Column(QStringLiteral("Select Amount From JXC_CKCJB Where CKName = '总仓' And CLCode Like 'FS%' "
                                    "Order By CLCode")),
              (QStringList{"1", "2", "3"}));
}

} // namespace

} // namespace failedsavetests
