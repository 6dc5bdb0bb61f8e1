// A stored bill saved again from an editor that read it earlier overwrites
// nothing another workstation changed meanwhile: its header, its lines, or
// its very existence. The save then writes nothing at all, and the bill in
// hand keeps what was typed.
#include "BillsDbTest.h"
#include "bills/mdlMtl.h"
#include "bills/posting/GoodsBillCommands.h"
#include "bills/posting/mdlJxc.h"
#include "core/StructureVersions.h"
#include "platform/grid/GridControl.h"
#include "startup/AccountSetParameters.h"

namespace storedbillconflicttests {

using billstest::BuildGrid;
using platform::grid::GridControl;

namespace {

// Each test stores a receipt through StoreReceipt, takes its print into a SaveBaseline, then saves
// through SaveAgain. SaveBill gets that baseline by pointer and reports in its found member how
// the stored bill compares with the print.
class StoredBillConflict : public billstest::BillsDbTest {
protected:
    void SetUp() override {
        BillsDbTest::SetUp();
        core::gDBVer = 18;
        startup::gGoodsPriceCalcType = 1;
        // The codes match the two lines StoreReceipt builds, so both lines name goods that exist.
        for (const char* goods : {"SC1", "SC2"})
            Exec(QStringLiteral("Insert Into Pub_CJB (Code, Name, CostPrice) Values ('%1', '%1', 1)").arg(QLatin1String(goods)));
    }
    // The version and the cost method are globals that outlive the fixture, so they go back to
    // zero for the tests that follow.
    void TearDown() override {
        core::gDBVer = 0;
        startup::gGoodsPriceCalcType = 0;
        BillsDbTest::TearDown();
    }

    // A stock-in bill of two lines (SC1 × 1, SC2 × 2), stored.
    void StoreReceipt(clsOrder& receipt, GridControl& grid, const QString& code) {
        BuildGrid(grid, {QStringLiteral("CLCode")}, 2);
        receipt.SetOrderType(31);
        receipt.Code = code;
        receipt.CustomerCode = QStringLiteral("V001");
        receipt.Vender = QStringLiteral("宏达钢铁贸易公司");
        receipt.BillDate = QStringLiteral("2026-06-01");
        receipt.InCK = QStringLiteral("总仓");
        receipt.InOutType = 1;
        receipt.Remark = QStringLiteral("读取时");
        // Grid rows count from 1, and n serves as row, goods number and quantity: row 2 holds SC2
        // with quantity 2.
        for (int n = 1; n <= 2; ++n) {
            clsMtlPtr line = clsMtl::New();
            line->Code = line->name = QStringLiteral("SC%1").arg(n);
            line->ID = -1;
            line->SetAmount(n);
            line->SetAgio(1);
            line->SetOriginPrice(10);
            line->SetCJPrice(10);
            grid.SetRowData(n, QVariant::fromValue(line));
            grid.SetTextMatrix(n, 1, line->Code);
        }
        receipt.TotalPrice = 50;
        ASSERT_TRUE(mdlJxc::SaveGoodsBill(receipt, grid)) << ErrorLogText().toStdString();
        // Reading the header back puts the stored values in hand, the state an editor starts from.
        ASSERT_TRUE(mdlJxc::GetOrderInfo(receipt, 31));
    }

    // The callback writes the lines as part of SaveBill, so a conflict has to keep it from leaving
    // any line behind. The baseline is passed by reference because the caller reads found after
    // the call.
    static bool SaveAgain(clsOrder& receipt, GridControl& grid, mdlJxc::SaveBaseline& baseline) {
        return mdlJxc::SaveBill(
            receipt, grid,
            [](clsOrder& order, GridControl& lines) {
                long newIDFlag = 0;
                return mdlJxc::SaveMtls(order, lines, order.InOutType, order.InCK, newIDFlag);
            },
            nullptr, &baseline);
    }
};

BILLS_ENGINES(StoredBillConflict);

TEST_P(StoredBillConflict, AChangeMadeElsewhereSinceTheReadIsNeverOverwritten) {
    struct Case {
        const char* name;
        const char* elsewhere; // %1: the bill's code
        mdlJxc::StoredBill found;
        const char* check;     // what must hold afterwards; %1: the bill's code
        const char* expected;
    };
    // Each case touches one thing only. The quantity and added-line cases leave the header row
    // alone, so a print covering just the header would miss them; the added line makes the
    // receipt's two lines three.
    const Case cases[] = {
        {"nothing changed", "", mdlJxc::StoredBill::AsRead, "Select Remark From JXC_IOCK Where Code = '%1'", "编辑后"},
        {"header field", "Update JXC_IOCK Set Custom1 = '别处' Where Code = '%1'", mdlJxc::StoredBill::Changed,
         "Select Remark || '/' || Custom1 From JXC_IOCK Where Code = '%1'", "读取时/别处"},
        {"line quantity", "Update JXC_IOCKCJB Set Amount = 7 Where BillCode = '%1' And CLCode = 'SC2'",
         mdlJxc::StoredBill::Changed, "Select Amount From JXC_IOCKCJB Where BillCode = '%1' And CLCode = 'SC2'", "7"},
        {"line added", "Insert Into JXC_IOCKCJB (BillCode, CLCode, Amount) Values ('%1', 'SC1', 5)",
         mdlJxc::StoredBill::Changed, "Select Count(*) From JXC_IOCKCJB Where BillCode = '%1'", "3"},
        {"bill deleted", "Delete From JXC_IOCK Where Code = '%1'", mdlJxc::StoredBill::Gone,
         "Select Count(*) From JXC_IOCK Where Code = '%1'", "0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database within the test, so each stores its bill under a code of
        // its own, CONFLICT-1 to CONFLICT-5.
        const QString code = QStringLiteral("CONFLICT-%1").arg(++n);
        clsOrder receipt;
        GridControl grid;
        StoreReceipt(receipt, grid, code);
        if (HasFatalFailure())
            return;
        // The print has to be taken before both the change elsewhere and the edits below; taken
        // later, it would already include the foreign change and no conflict would show.
        mdlJxc::SaveBaseline baseline{mdlJxc::StoredBillPrint(receipt)};
        ASSERT_FALSE(baseline.readPrint.isEmpty());

        if (*c.elsewhere)
            Exec(QString::fromUtf8(c.elsewhere).arg(code));
        receipt.Remark = QStringLiteral("编辑后");
        // SC1 goes from 1 to 4, a quantity no other step stores, so a stored 4 can only come from
        // this save.
        mdlMtl::LineOfRow(grid, 1)->SetAmount(4);

        const bool saved = SaveAgain(receipt, grid, baseline);
        EXPECT_EQ(saved, c.found == mdlJxc::StoredBill::AsRead) << ErrorLogText().toStdString();
        EXPECT_EQ(baseline.found, c.found);
        EXPECT_EQ(Column(QString::fromUtf8(c.check).arg(code)), QStringList{QString::fromUtf8(c.expected)});
        // The checks below are for refused saves; after a successful one the edited remark and
        // quantity belong in the tables.
        if (saved)
            continue;
        EXPECT_EQ(receipt.Remark, QStringLiteral("编辑后")) << "what was typed stays in hand";
        EXPECT_EQ(mdlMtl::LineOfRow(grid, 1)->Amount(), 4);
        // The line and header counts together show that neither half of the bill was written. In
        // the deleted case the header count also shows that the bill was not created anew.
        EXPECT_EQ(Column(QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode = '%1' And Amount = 4").arg(code)),
                  QStringList{"0"});
        EXPECT_EQ(Column(QStringLiteral("Select Count(*) From JXC_IOCK Where Code = '%1' And Remark = '编辑后'").arg(code)),
                  QStringList{"0"});
    }
}

TEST_P(StoredBillConflict, ThePrintTakenAfterTheEditorsOwnSaveLetsItSaveAgain) {
    clsOrder receipt;
    GridControl grid;
    StoreReceipt(receipt, grid, QStringLiteral("CONFLICT-OWN"));
    if (HasFatalFailure())
        return;
    // Saving changes the stored remark, so the print from before the first save no longer fits.
    // Each pass therefore takes a new one from the bill as GetOrderInfo last read it, and the
    // second save succeeds.
    for (const char* remark : {"第一次", "第二次"}) {
        mdlJxc::SaveBaseline baseline{mdlJxc::StoredBillPrint(receipt)};
        receipt.Remark = QString::fromUtf8(remark);
        ASSERT_TRUE(SaveAgain(receipt, grid, baseline)) << remark << ErrorLogText().toStdString();
        ASSERT_TRUE(mdlJxc::GetOrderInfo(receipt, 31));
    }
    EXPECT_EQ(Column(QStringLiteral("Select Remark From JXC_IOCK Where Code = 'CONFLICT-OWN'")), QStringList{"第二次"});
    EXPECT_TRUE(mdlJxc::StoredBillPrint(clsOrder{}).isEmpty()) << "an unsaved bill has no print";
}

} // namespace

} // namespace storedbillconflicttests
