// Settlement lines and the settled money of the stock bills they pay, on
// both engines; the advance bill of an audited order.
#include "BillsDbTest.h"
#include "bills/BillText.h"
#include "bills/posting/mdlJxc.h"
#include "core/StructureVersions.h"
#include "core/UserOptions.h"
#include "platform/grid/GridControl.h"

namespace settlementlinestests {

using billstest::BuildGrid;
using platform::grid::GridControl;

namespace {

class SettlementLinesTest : public billstest::BillsDbTest {
protected:
    void SetUp() override
    {
        BillsDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        core::gDBVer = 18;
        Exec("Delete From JXC_SFB");
        Exec("Delete From JXC_SFDetail");
        Exec("Insert Into JXC_IOCK (OrderType, Code, TotalPrice, InOutType) Values (31, 'R1', 50, 1)");
        auto sys = std::make_unique<platform::db::DbGate11>();
        sys->DataSource = folder.DataFile(QStringLiteral("qvcfg.sys"));
        ASSERT_TRUE(sys->OpenDB());
        core::gDbSys = std::move(sys);
    }
    void TearDown() override
    {
        core::gDBVer = 0;
        BillsDbTest::TearDown();
    }

    // A stored payment bill paying R1 the amount, its line in the grid.
    clsOrder Payment(const QString& code, const QString& amount, GridControl& grid)
    {
        clsOrder pay;
        pay.SetOrderType(71);
        pay.Code = code;
        EXPECT_TRUE(mdlJxc::AddOrder(pay));
        BuildGrid(grid, {QStringLiteral("RelBillCode"), QStringLiteral("BCSFMoney"), QStringLiteral("RelBillDate"),
                         QStringLiteral("NoSuchColumn"), QStringLiteral("FeeType")},
                  1);
        auto fee = std::make_shared<clsFee>();
        fee->RelBillCode = QStringLiteral("R1");
        fee->RelOrderType = 31;
        fee->FeeType = QStringLiteral("货款");
        grid.SetRowData(1, QVariant::fromValue(fee));
        grid.SetTextMatrix(1, 1, "R1");
        grid.SetTextMatrix(1, 2, amount);
        grid.SetTextMatrix(1, 3, "2019-13-45");
        grid.SetTextMatrix(1, 4, "x");
        grid.SetTextMatrix(1, 5, "grid's own");
        return pay;
    }
    QString Settled() { return Column("Select YSFMoney From JXC_IOCK Where Code = 'R1'").value(0); }
};

} // namespace

BILLS_ENGINES(SettlementLinesTest);

TEST_P(SettlementLinesTest, PaymentsSetTheSettledMoneyOfTheBillTheyPayAndGiveItBackWhenRemoved)
{
    GridControl g1, g2;
    clsOrder p1 = Payment("FK1", "30元", g1);
    ASSERT_TRUE(mdlJxc::SaveFee("FK1", g1, 71, "JXC_SFDetail")) << ErrorLogText().toStdString();
    EXPECT_EQ(Settled(), "30");
    EXPECT_EQ(Column("Select FeeType From JXC_SFDetail Where BillCode = 'FK1'"), QStringList{"货款"});
    // A date cell that holds no date stores today, without a time of day.
    QString dated = Column("Select RelBillDate From JXC_SFDetail Where BillCode = 'FK1'").value(0);
    EXPECT_TRUE(dated.startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))) << dated.toStdString();
    dated = dated.mid(10).remove(QLatin1Char('T')).trimmed();
    EXPECT_TRUE(dated.isEmpty() || dated.startsWith(QStringLiteral("00:00:00"))) << dated.toStdString();
    clsOrder p2 = Payment("FK2", "20", g2);
    ASSERT_TRUE(mdlJxc::SaveFee("FK2", g2, 71, "JXC_SFDetail"));
    EXPECT_EQ(Settled(), "50");
    // Saved again: the lines are replaced, not added.
    ASSERT_TRUE(mdlJxc::SaveFee("FK2", g2, 71, "JXC_SFDetail"));
    EXPECT_EQ(Settled(), "50");
    EXPECT_EQ(Column("Select Count(*) From JXC_SFDetail Where BillCode = 'FK2'"), QStringList{"1"});

    ASSERT_TRUE(mdlJxc::VoidOrder(p2));
    ASSERT_TRUE(mdlJxc::UpdateRelOrderInfo(p2, g2));
    EXPECT_EQ(Settled(), "30");
    ASSERT_TRUE(mdlJxc::DelOrder(p1));
    ASSERT_TRUE(mdlJxc::UpdateRelOrderInfo(p1, g1));
    EXPECT_EQ(Settled(), "0");

    // A grid without lines leaves the bill without lines.
    g1.SetRows(g1.FixedRows());
    ASSERT_TRUE(mdlJxc::SaveFee("FK2", g1, 71, "JXC_SFDetail"));
    EXPECT_EQ(Column("Select Count(*) From JXC_SFDetail Where BillCode = 'FK2'"), QStringList{"0"});
    // A line table that is not a name is refused before any statement.
    EXPECT_FALSE(mdlJxc::SaveFee("FK2", g2, 71, "JXC_SFDetail; Delete From JXC_IOCK"));
    EXPECT_EQ(Column("Select Count(*) From JXC_IOCK Where Code = 'R1'"), QStringList{"1"});
}

// With the option on, a sales receipt's line remark goes onto the lines of
// the issue it pays; removing the receipt leaves those remarks as they are.
TEST_P(SettlementLinesTest, AReceiptsRemarkGoesOntoTheIssuesLinesAndStaysWhenItIsRemoved)
{
    const long savedOption = core::gAutoCalcCMtlAmount;
    struct Restore {
        long value;
        ~Restore() { core::gAutoCalcCMtlAmount = value; }
    } restore{savedOption};
    Exec("Insert Into JXC_IOCK (OrderType, Code, TotalPrice, InOutType) Values (41, 'X1', 80, -1)");
    Exec("Insert Into JXC_IOCKCJB (BillCode, CLCode, Amount, Remark, Memos) Values ('X1', 'P1', 2, '原备注', '原说明')");
    const auto remarks = [this] {
        return Column("Select Remark From JXC_IOCKCJB Where BillCode = 'X1'").join('|') + '|'
               + Column("Select Memos From JXC_IOCKCJB Where BillCode = 'X1'").join('|');
    };
    clsOrder receipt;
    receipt.SetOrderType(81);
    receipt.Code = QStringLiteral("SK1");
    ASSERT_TRUE(mdlJxc::AddOrder(receipt));
    GridControl grid;
    BuildGrid(grid, {QStringLiteral("RelBillCode"), QStringLiteral("BCSFMoney")}, 1);
    auto fee = std::make_shared<clsFee>();
    fee->RelBillCode = QStringLiteral("X1");
    fee->RelOrderType = 41;
    fee->Remark = QStringLiteral("已到账");
    grid.SetRowData(1, QVariant::fromValue(fee));
    grid.SetTextMatrix(1, 1, "X1");
    grid.SetTextMatrix(1, 2, "80");

    core::gAutoCalcCMtlAmount = 0;
    ASSERT_TRUE(mdlJxc::SaveFee("SK1", grid, 81, "JXC_SFDetail")) << ErrorLogText().toStdString();
    EXPECT_EQ(remarks(), "原备注|原说明") << "option off";
    core::gAutoCalcCMtlAmount = 1;
    ASSERT_TRUE(mdlJxc::SaveFee("SK1", grid, 81, "JXC_SFDetail"));
    EXPECT_EQ(remarks(), "已到账|已到账");
    EXPECT_EQ(Column("Select YSFMoney From JXC_IOCK Where Code = 'X1'").value(0), "80");

    ASSERT_TRUE(mdlJxc::DelOrder(receipt));
    ASSERT_TRUE(mdlJxc::UpdateRelOrderInfo(receipt, grid));
    EXPECT_EQ(Column("Select YSFMoney From JXC_IOCK Where Code = 'X1'").value(0), "0");
    EXPECT_EQ(remarks(), "已到账|已到账") << "a removed receipt keeps the remarks";
}

// An account set whose stock bills have no settled money yet: the user is
// told to upgrade and the payment's lines are not stored.
TEST_P(SettlementLinesTest, AStockTableWithoutSettledMoneyAsksForAnUpgrade)
{
    Exec("Alter Table JXC_IOCK Drop Column YSFMoney");
    GridControl grid;
    Payment("FK1", "30", grid);
    EXPECT_FALSE(mdlJxc::SaveFee("FK1", grid, 71, "JXC_SFDetail"));
    EXPECT_EQ(ui.Messages(), QStringList{"系统检测到您使用的是旧版本数据库，请重启软件后做升级数据库操作，或者联系软件开发商升级为最新数据库版本！"});
    EXPECT_EQ(Column("Select Count(*) From JXC_SFDetail Where BillCode = 'FK1'"), QStringList{"0"});
    // Bills that are not stock bills never touch the column.
    ui.Reset();
    EXPECT_TRUE(mdlJxc::UpdateRelOrderByFee("XS001", 81, 2, QString()));
    EXPECT_EQ(ui.Messages(), QStringList{});
}

TEST_P(SettlementLinesTest, TheAdvanceBillOfAnOrderIsReplacedAndNothingElse)
{
    clsOrder order;
    order.SetOrderType(2);
    order.Code = QStringLiteral("XS001");
    order.BillDate = QStringLiteral("2026-04-01");
    order.Customer = QStringLiteral("华信建设有限公司");
    order.YUSFK = 500;
    // A receipt the user made by hand that names the order stays.
    Exec("Insert Into JXC_SFB (OrderType, Code) Values (81, 'SK-HAND')");
    Exec("Insert Into JXC_SFDetail (BillCode, RelBillCode, BCSFMoney) Values ('SK-HAND', 'XS001', 10)");

    ASSERT_TRUE(mdlJxc::BuildYUSFKOrder(order, "2026-04-02")) << ErrorLogText().toStdString();
    ASSERT_TRUE(mdlJxc::BuildYUSFKOrder(order, "2026-04-02")) << "audited again";
    EXPECT_EQ(Column("Select OrderCaption From JXC_SFB Where RelBillCode = 'XS001'"), QStringList{"销售收款单"});
    EXPECT_EQ(Column("Select TotalPrice From JXC_SFB Where RelBillCode = 'XS001'"), QStringList{"500"});
    EXPECT_EQ(Column("Select SKType From JXC_SFB Where RelBillCode = 'XS001'"), QStringList{"1"});
    EXPECT_EQ(Column("Select Remark From JXC_SFB Where RelBillCode = 'XS001'"), QStringList{"销售订单[XS001]转预收款"});
    EXPECT_EQ(Column("Select BCSFMoney From JXC_SFDetail Where RelBillCode = 'XS001' Order By BCSFMoney"),
              (QStringList{"10", "500"}));

    order.SetOrderType(1);
    order.Code = QStringLiteral("CG001");
    ASSERT_TRUE(mdlJxc::BuildYUSFKOrder(order, "2026-04-02")) << ErrorLogText().toStdString();
    EXPECT_EQ(Column("Select FKType From JXC_SFB Where RelBillCode = 'CG001' And OrderType = 71"), QStringList{"1"});

    order.SetOrderType(3);
    EXPECT_FALSE(mdlJxc::BuildYUSFKOrder(order, "2026-04-02"));

    // A failure is the caller's to trap and log: the builder logs nothing and
    // leaves no advance bill behind.
    order.SetOrderType(2);
    order.Code = QStringLiteral("XS002");
    Exec("Alter Table JXC_SFDetail Rename To JXC_SFDetailGone");
    EXPECT_ANY_THROW(mdlJxc::BuildYUSFKOrder(order, "2026-04-02"));
    EXPECT_EQ(Column("Select Count(*) From JXC_SFB Where RelBillCode = 'XS002'"), QStringList{"0"});
    EXPECT_FALSE(ErrorLogText().contains("BuildYUSFKOrder")) << ErrorLogText().toStdString();
}

} // namespace settlementlinestests
