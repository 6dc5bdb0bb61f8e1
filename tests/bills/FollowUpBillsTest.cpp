// Follow-up bills: the "Oper" menu by bill type, the bills made from a
// source (links, warehouses, audit state, refusals), the automatic material
// issue stored with its receipt, and the editor requested through the
// window registry.
#include "BillsDbTest.h"
#include "bills/BillText.h"
#include "bills/posting/FollowUpBills.h"
#include "bills/posting/GoodsBillCommands.h"
#include "bills/posting/mdlJxc.h"
#include "core/StructureVersions.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"

namespace followupbillstests {

using billstest::BuildGrid;
using platform::grid::GridControl;

namespace {

// Adds to the base fixture a configuration database, emptied bill, stock and goods tables, and one
// item, P1. Each test derives its bills from the header and grid that Receipt() builds.
class FollowUpBillsTest : public billstest::BillsDbTest {
protected:
    void SetUp() override
    {
        BillsDbTest::SetUp();
        // An assertion or skip in the base ends only the base's SetUp. Without this check the
        // statements below would run with no account set open.
        if (IsSkipped() || HasFatalFailure())
            return;
        core::gDBVer = 18;
        shell::ResetWindowOpeners();
        // The bill kinds (OrderList) live in the configuration database.
        auto sys = std::make_unique<platform::db::DbGate11>();
        // The configuration database is a file in the test folder for both parameters; only the
        // account set changes engine.
        sys->DataSource = folder.DataFile(QStringLiteral("qvcfg.sys"));
        ASSERT_TRUE(sys->OpenDB()) << sys->ErrorText().toStdString();
        core::gDbSys = std::move(sys);
        // The tests compare absolute counts and stock amounts, so rows from the template must not
        // be among them.
        Exec("Delete From JXC_IOCK");
        Exec("Delete From JXC_IOCKCJB");
        Exec("Delete From JXC_CKCJB");
        Exec("Delete From Pub_CJB");
        Exec("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice) Values (1, 'P1', '钢板', '张', 10)");
    }
    void TearDown() override
    {
        core::gDBVer = 0;
        startup::gAutoBuildLLD = 0;
        // A test may register an opener that captures its local variables by reference. It is
        // dropped here so that no later test calls it after those variables are gone.
        shell::ResetWindowOpeners();
        BillsDbTest::TearDown();
    }

    // A stored purchase receipt of P1 into 总仓, its grid filled.
    clsOrder Receipt(GridControl& grid, double amount)
    {
        // Nothing is written to the database here; a test that needs the receipt stored passes it
        // to SaveGoodsBill itself.
        clsOrder r;
        r.SetOrderType(31);
        r.Code = QStringLiteral("R1");
        r.OrderCaption = QStringLiteral("采购入库单");
        r.InCK = QStringLiteral("总仓");
        r.InOutType = 1;
        // Set to 1 so that a follow-up bill showing 0 proves the flag was not copied from its
        // source.
        r.CheckFlag = 1;
        r.BillDate = QStringLiteral("2026-03-01");
        BuildGrid(grid, {QStringLiteral("CLCode"), QStringLiteral("Amount")}, 2);
        clsMtlPtr line = clsMtl::New();
        line->Code = QStringLiteral("P1");
        line->name = QStringLiteral("钢板");
        line->ID = -1;
        line->SetAmount(amount);
        line->SetAgio(1);
        line->SetOriginPrice(10);
        line->SetCJPrice(10);
        // The row carries the line object, while the Amount cell repeats its quantity as text;
        // both are filled so that they agree.
        grid.SetRowData(1, QVariant::fromValue(line));
        grid.SetTextMatrix(1, 2, bills::NumText(amount));
        // This row has no line object and a quantity of 0. The tests expect one line from the
        // two-row grid, so it must be passed over.
        grid.SetTextMatrix(2, 2, "0"); // an empty row
        return r;
    }
};

} // namespace

BILLS_ENGINES(FollowUpBillsTest);

// Makes a type 33 bill from a type 31 receipt. The receipt came into 总仓 with direction 1, so the
// return has to show 总仓 as OutCK, an empty InCK and direction -1.
TEST_P(FollowUpBillsTest, AReturnIsUnauditedLinkedAndLeavesTheWarehouseItCameInto)
{
    GridControl grid;
    clsOrder receipt = Receipt(grid, 5);
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(receipt, grid));
    QString refusal;
    const auto ret = mdlJxc::MakeFollowUpBill(receipt, 33, grid, "2026-03-02", &refusal);
    ASSERT_TRUE(ret) << refusal.toStdString();
    EXPECT_EQ(ret->kind, mdlJxc::FollowUpKind::Return);
    const clsOrder& h = *ret->header;
    EXPECT_EQ(h.OrderType(), 33);
    EXPECT_EQ(h.ID, 0) << "the editor opens it unsaved";
    EXPECT_EQ(h.CheckFlag, 0);
    EXPECT_EQ(h.OldCode, "R1");
    EXPECT_EQ(h.OutCK, "总仓");
    EXPECT_EQ(h.InCK, "");
    EXPECT_EQ(h.InOutType, -1);
    EXPECT_EQ(h.OrderCaption, "采购退货单");
    EXPECT_TRUE(h.Code.startsWith("CT")) << h.Code.toStdString();
    // Fatal, because the checks below index the first line.
    ASSERT_EQ(ret->lines.size(), 1u);
    EXPECT_EQ(ret->lines[0]->RelBillCode, "R1");
    EXPECT_EQ(ret->lines[0]->RelOrderType, 31);
    EXPECT_EQ(ret->lines[0]->IOType, -1);
    EXPECT_EQ(ret->lines[0]->CKName, "总仓");
    EXPECT_LT(ret->lines[0]->ID, 0);
    // Making the bill only builds it in memory; no type 33 header may be in the table yet.
    EXPECT_EQ(Column("Select Count(*) From JXC_IOCK Where OrderType = 33"), QStringList{"0"});

    // The command opens it in the bill editor; with none registered it
    // opens nothing and tells the user nothing.
    EXPECT_FALSE(mdlJxc::BuildRelOrder(receipt, 33, grid, "2026-03-02"));
    EXPECT_TRUE(ui.Messages().isEmpty());

    // Types without a generator make nothing.
    EXPECT_FALSE(mdlJxc::MakeFollowUpBill(receipt, 42 + 100, grid, "2026-03-02"));
    clsOrder requisition;
    requisition.SetOrderType(101);
    EXPECT_FALSE(mdlJxc::MakeFollowUpBill(requisition, 31, grid, "2026-03-02"));
}

// A bill made from an order takes the direction of its own kind and the
// header's warehouse for its lines (an order has neither); a purchase order
// made from a production bill links its lines to that bill without a type.
TEST_P(FollowUpBillsTest, TheDirectionWarehouseAndLinkOfBillsMadeFromOrdersAndProduction)
{
    struct Case {
        long sourceType, targetType;
        const char* inCK;
        long inOutType, ioType;
        const char* lineCK; // nullptr: an order's lines carry no warehouse
        long relOrderType;
    };
    // For 2 -> 41, the source's OutCK 门市仓 must reach the line, the direction turns to -1 and the
    // link names type 2. For 6 -> 1, the link keeps the source's code but gives type 0, and ioType
    // is not compared because lineCK is null.
    const Case cases[] = {
        {1, 31, "总仓", 1, 1, "总仓", 1},
        {2, 41, "", -1, -1, "门市仓", 2},
        {6, 1, "", 1, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sourceType << " -> " << c.targetType);
        GridControl grid;
        clsOrder source = Receipt(grid, 5);
        source.SetOrderType(c.sourceType);
        source.Code = QStringLiteral("S%1").arg(c.sourceType);
        // With 0 in the source, an expected 1 or -1 can only come from the target kind.
        source.InOutType = 0;
        // Type 2 names its warehouse as OutCK, the other two as InCK; the unused side stays empty,
        // so a warehouse taken from the wrong side shows up.
        source.InCK = c.sourceType == 2 ? QString() : QStringLiteral("总仓");
        source.OutCK = c.sourceType == 2 ? QStringLiteral("门市仓") : QString();
        QString refusal;
        const auto made = mdlJxc::MakeFollowUpBill(source, c.targetType, grid, "2026-03-02", &refusal);
        ASSERT_TRUE(made) << refusal.toStdString();
        EXPECT_EQ(made->header->InCK, QString::fromUtf8(c.inCK));
        EXPECT_EQ(made->header->InOutType, c.inOutType);
        EXPECT_EQ(made->header->CheckFlag, 0);
        ASSERT_EQ(made->lines.size(), 1u);
        if (c.lineCK) {
            EXPECT_EQ(made->lines[0]->IOType, c.ioType);
            EXPECT_EQ(made->lines[0]->CKName, QString::fromUtf8(c.lineCK));
        }
        EXPECT_EQ(made->lines[0]->RelBillCode, source.Code);
        EXPECT_EQ(made->lines[0]->RelOrderType, c.relOrderType);
    }
}

// Two different refusals: one rests on a follow-up bill stored in the database, the other on a
// flag in the source header.
TEST_P(FollowUpBillsTest, ASecondFollowUpAndAnIssueFromAFinishedSourceAreRefused)
{
    GridControl grid;
    clsOrder receipt = Receipt(grid, 5);
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(receipt, grid));
    // The link is OldCode = 'R1' together with type 33. FlagE 0 makes it a live bill, and the
    // refusal has to name its code, CT1.
    Exec("Insert Into JXC_IOCK (OrderType, Code, OldCode, FlagE) Values (33, 'CT1', 'R1', 0)");
    QString refusal;
    EXPECT_FALSE(mdlJxc::MakeFollowUpBill(receipt, 33, grid, "2026-03-02", &refusal));
    EXPECT_TRUE(refusal.contains("CT1")) << refusal.toStdString();
    // A void follow-up does not count.
    Exec("Update JXC_IOCK Set FlagE = -1 Where Code = 'CT1'");
    EXPECT_TRUE(mdlJxc::MakeFollowUpBill(receipt, 33, grid, "2026-03-02"));

    clsOrder production;
    production.SetOrderType(6);
    production.Code = QStringLiteral("SC1");
    // This flag alone marks the source as used up; the grid still holds a line with quantity 5, so
    // the refusal does not come from a lack of goods.
    production.FlagF = 1;
    EXPECT_FALSE(mdlJxc::MakeFollowUpBill(production, 51, grid, "2026-03-02", &refusal));
    // The text still held the CT1 refusal from above, so an exact match also shows that the new
    // reason replaced it.
    EXPECT_EQ(refusal, "已经引用完毕，不能再生成领料出库单！");
}

// Saves two receipts of 5 with the option on. Only the second names a department, so only it gets
// a type 51 issue, stored by the same SaveGoodsBill call.
TEST_P(FollowUpBillsTest, TheAutomaticMaterialIssueIsStoredWithItsReceipt)
{
    startup::gAutoBuildLLD = 1;
    GridControl grid;
    // A receipt naming no department taking the goods issues nothing.
    clsOrder kept = Receipt(grid, 5);
    // A code of its own keeps this receipt apart from the second one, which uses R1.
    kept.Code = QStringLiteral("R0");
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(kept, grid)) << ErrorLogText().toStdString();
    EXPECT_EQ(Column("Select Code From JXC_IOCK Where OrderType = 51"), QStringList{});
    // Receipt() refills the grid with a new line whose ID is -1, so nothing the first save left on
    // its line reaches this one.
    clsOrder receipt = Receipt(grid, 5);
    receipt.InDepartMent = QStringLiteral("生产部");
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(receipt, grid)) << ErrorLogText().toStdString();
    // The issue takes the goods out of the warehouse the receipt put them into, and starts with
    // CheckFlag 0 although the receipt has 1.
    EXPECT_EQ(Column("Select OutCK From JXC_IOCK Where OrderType = 51 And OldCode = 'R1' And CheckFlag = 0"),
              QStringList{"总仓"});
    // The type stands in the header, so the lines are joined to it by bill code to pick those of
    // the issue; they point back to R1 as a type 31 bill.
    EXPECT_EQ(Column("Select L.IOType From JXC_IOCKCJB L Inner Join JXC_IOCK H On L.BillCode = H.Code "
                     "Where H.OrderType = 51 And L.RelBillCode = 'R1' And L.RelOrderType = 31"),
              QStringList{"-1"});
    // In and straight out again.
    EXPECT_EQ(Column("Select Amount From JXC_CKCJB Where CKName = '总仓' And CLCode = 'P1'"), QStringList{"5"})
        << "the first receipt's 5 stay, the second's went out again";
    // The receipt now has a follow-up: it can no longer be saved again.
    QString refusal;
    EXPECT_FALSE(mdlJxc::SaveGoodsBill(receipt, grid, &refusal));
    EXPECT_FALSE(refusal.isEmpty());
}

// Goods taken for use become a new, unsaved material issue in the editor:
// each row's quantity and average price, nothing stored before the user saves.
TEST_P(FollowUpBillsTest, GoodsTakenForUseOpenAsAnUnsavedMaterialIssue)
{
    // The issue is built from two goods, so the second must be in the master beside P1.
    Exec("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice) Values (2, 'P2', '角钢', '根', 3)");
    GridControl grid;
    BuildGrid(grid, {QStringLiteral("CLCode"), QStringLiteral("CLName"), QStringLiteral("SumAmount"),
                     QStringLiteral("AvgPrice")},
              2);
    // P1 costs 10 in the master but 10.5 here. The check on CostPrice further down therefore shows
    // that the grid's average price is used.
    const char* rows[2][4] = {{"P1", "钢板", "4", "10.5"}, {"P2", "角钢", "2.5", "3"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            grid.SetTextMatrix(r + 1, c + 1, QString::fromUtf8(rows[r][c]));

    std::vector<shell::WindowRequest> asked;
    // The opener stands in for the bill editor: it keeps a copy of the request and returns true,
    // which reports the window as opened.
    shell::RegisterWindowOpener(shell::WindowKind::BillEditor, [&](const shell::WindowRequest& request) {
        asked.push_back(request);
        return true;
    });
    ASSERT_TRUE(mdlJxc::BuildLLDByGrid(QString(), grid)) << ErrorLogText().toStdString();
    ASSERT_EQ(asked.size(), 1u);
    const shell::WindowRequest& request = asked[0];
    EXPECT_EQ(request.instance, shell::WindowInstance::New);
    EXPECT_EQ(request.show, shell::WindowShow::Modeless);

    QStringList calls;
    for (const shell::SetUpCall& call : request.setUp)
        calls << call.name;
    // The order matters as well as the names: the header goes in first and the lines last. It is
    // fatal because the checks below index these three calls.
    ASSERT_EQ(calls, (QStringList{"Init", "SetMsgID", "InsertLines"}));
    // The header travels as a shared pointer inside a QVariant; a wrong type in the argument would
    // give a null pointer here.
    const clsOrderPtr issue = request.setUp[0].args[0].value<clsOrderPtr>();
    ASSERT_TRUE(issue);
    EXPECT_EQ(issue->OrderType(), 51);
    EXPECT_EQ(issue->ID, 0);
    EXPECT_EQ(issue->InOutType, -1);
    EXPECT_EQ(issue->OrderCaption, "领料出库单");
    EXPECT_EQ(issue->Remark, "由货品领用产生");
    EXPECT_TRUE(issue->Code.startsWith("LL")) << issue->Code.toStdString();
    EXPECT_EQ(request.setUp[0].args[1].toLongLong(), 2451) << "the kind of the goods-use command";
    EXPECT_EQ(request.setUp[1].args[0].toLongLong(), 2451);

    const QVariantList lines = request.setUp[2].args[0].toList();
    ASSERT_EQ(lines.size(), 2);
    const struct {
        const char* code;
        double amount;
        double cost;
    } expected[] = {{"P1", 4, 10.5}, {"P2", 2.5, 3}};
    for (int i = 0; i < 2; ++i) {
        const clsMtlPtr line = lines[i].value<clsMtlPtr>();
        ASSERT_TRUE(line);
        EXPECT_EQ(line->Code, expected[i].code);
        EXPECT_DOUBLE_EQ(line->Amount(), expected[i].amount);
        EXPECT_DOUBLE_EQ(line->CostPrice, expected[i].cost);
        EXPECT_EQ(line->IOType, -1);
        // Unsaved lines count downwards, -1 for the first and -2 for the second, so they stay
        // distinct before they are stored.
        EXPECT_EQ(line->ID, -(i + 1)) << "unsaved lines";
    }
    EXPECT_EQ(Column("Select Count(*) From JXC_IOCK"), QStringList{"0"});
}

// Runs without a fixture or a database: the menu functions get an OperMenu object and a bill type,
// and the key and type lookups get plain values.
TEST(OperMenuTest, ItemsByBillTypeAndTheProcessingOrdersFinishedFlag)
{
    // The keys are compared in menu order. Type 42 has no items, and its menu must then be hidden.
    const std::pair<long, QStringList> menus[] = {
        {1, {"buildcgrkd"}},
        {2, {"buildxsckd"}},
        {6, {"buildcklld", "buildscddtocgdd"}},
        {31, {"buildcgthd"}},
        {41, {"buildxsthd"}},
        {53, {"SelYSD"}},
        {4701, {"FinishWork", "UnFinishWork"}},
        {4704, {"SelJGD", "CheckBom"}},
        {42, {}},
    };
    for (const auto& [type, keys] : menus) {
        mdlJxc::OperMenu menu;
        mdlJxc::InitOperMenu(menu, type);
        QStringList got;
        for (const auto& item : menu.items)
            got << item.key;
        EXPECT_EQ(got, keys) << type;
        EXPECT_EQ(menu.visible, !keys.isEmpty()) << type;
    }
    // With finished 0, FinishWork and BuildLLD are enabled and UnFinishWork is not; with 1 it is
    // the other way round.
    for (long finished : {0L, 1L}) {
        mdlJxc::OperMenu menu;
        mdlJxc::InitOperMenu(menu, 4702);
        mdlJxc::UpdateOperMenu(menu, 4702, finished);
        EXPECT_TRUE(menu.visible);
        for (const auto& item : menu.items) {
            if (item.key == "UnFinishWork") {
                EXPECT_EQ(item.enabled, finished == 1);
            } else if (item.key == "BuildLLD" || item.key == "FinishWork") {
                EXPECT_EQ(item.enabled, finished != 1);
            }
        }
    }
    mdlJxc::OperMenu menu;
    mdlJxc::InitOperMenu(menu, 31);
    // InitOperMenu alone shows the menu of type 31, as the table above checks; the update with
    // flag 0 hides it.
    mdlJxc::UpdateOperMenu(menu, 31, 0);
    EXPECT_FALSE(menu.visible);

    EXPECT_EQ(mdlJxc::TargetTypeOfOperKey("buildcgthd"), 33);
    EXPECT_EQ(mdlJxc::TargetTypeOfOperKey("buildxsddtoscdd"), 6);
    // A key that makes no bill gives 0, so 0 must not be taken for a bill type.
    EXPECT_EQ(mdlJxc::TargetTypeOfOperKey("SelJHD"), 0);
    EXPECT_EQ(mdlJxc::GetRelOrderType(1), 5);
    // The goods-use command 2451 and the material issue 51 share the relation type 7.
    EXPECT_EQ(mdlJxc::GetRelOrderType(2451), 7);
    EXPECT_EQ(mdlJxc::GetRelOrderType(51), 7);
    EXPECT_EQ(mdlJxc::GetRelOrderType(2), 0);
}

// Covers a complete row, an empty value, a missing row, an unreadable value and missing columns.
// The changes to OrderList build on each other, so the order of the blocks matters.
TEST_P(FollowUpBillsTest, ABillKindIsReadFromItsOrderListRow)
{
    mdlJxc::OrderInfo info;
    ASSERT_TRUE(mdlJxc::InitOrderInfo(31, info));
    EXPECT_EQ(info.caption, "采购入库单");
    EXPECT_EQ(info.childGridType, 1431);
    EXPECT_EQ(info.inOutType, 1);
    EXPECT_EQ(info.preCode, "RK");
    EXPECT_EQ(info.relGridType, 3101);
    mdlJxc::OrderInfo plan;
    ASSERT_TRUE(mdlJxc::InitOrderInfo(4701, plan));
    EXPECT_EQ(plan.relGridType, 0) << "an empty RelGridType reads 0";

    mdlJxc::OrderInfo untouched;
    // A preset value tells a result left alone from one that was cleared.
    untouched.caption = QStringLiteral("旧");
    EXPECT_FALSE(mdlJxc::InitOrderInfo(9999, untouched));
    EXPECT_EQ(untouched.caption, "旧");
    EXPECT_EQ(ErrorLogText(), "") << "a kind without a row is no failure";

    // A Null SoftID stops the read part-way. Caption and childGridType are filled before that
    // point, while inOutType keeps its preset 7.
    ASSERT_TRUE(core::gDbSys->ExecSql("Update OrderList Set SoftID = Null Where ID = 33"));
    mdlJxc::OrderInfo broken;
    broken.inOutType = 7;
    EXPECT_FALSE(mdlJxc::InitOrderInfo(33, broken));
    EXPECT_EQ(broken.childGridType, 1431) << "the values before the unreadable one are filled";
    EXPECT_EQ(broken.caption, "采购退货单");
    EXPECT_EQ(broken.inOutType, 7) << "the read ends at the unreadable value";
    EXPECT_TRUE(ErrorLogText().contains("InitOrderInfo"));

    // An older configuration database without some columns: those values stay
    // as they were and the kind is still read.
    ASSERT_TRUE(core::gDbSys->ExecSql("Alter Table OrderList Drop Column RptFileName"));
    ASSERT_TRUE(core::gDbSys->ExecSql("Alter Table OrderList Drop Column RelGridType"));
    // A missing column is passed over and the read goes on, unlike the Null above, which ended it.
    // Row 31 still has its SoftID, because the update touched row 33 only.
    mdlJxc::OrderInfo older;
    older.rptFileName = QStringLiteral("旧模板");
    older.relGridType = 7;
    ASSERT_TRUE(mdlJxc::InitOrderInfo(31, older)) << ErrorLogText().toStdString();
    EXPECT_EQ(older.caption, "采购入库单");
    EXPECT_EQ(older.preCode, "RK");
    EXPECT_EQ(older.inOutType, 1);
    EXPECT_EQ(older.rptFileName, "旧模板");
    EXPECT_EQ(older.relGridType, 7);
}

} // namespace followupbillstests
