// Two workstations posting at once on the server: this test binary is run
// again twice as children that post purchase receipts of the same goods into
// the same warehouse against one order at the same time. Afterwards no
// receipt is lost, every number is taken once, each warehouse and goods has
// one stock row equal to its movements, and the order's executed quantities
// and the goods' cost equal a serial recount.
#include "BillsDbTest.h"
#include "bills/BillText.h"
#include "bills/posting/GoodsBillCommands.h"
#include "bills/posting/mdlJxc.h"
#include "core/StructureVersions.h"
#include "platform/grid/GridControl.h"
#include "startup/AccountSetParameters.h"

#include <QCoreApplication>
#include <QProcess>

namespace postingracetests {

using billstest::BuildGrid;
using platform::grid::GridControl;

namespace {

// Two children with 8 receipts of 4 lines each make 16 receipts and 64 lines. Each line has amount
// 1, so each goods ends with 16 in stock.
constexpr int kGoods = 4;
constexpr int kReceiptsPerChild = 8;
// The environment variable that carries the database name also switches the child test on: without
// it that test skips itself.
const char* const kRaceDb = "QV_POSTING_RACE_DB";

QString GoodsCode(int i) { return QStringLiteral("RG%1").arg(i); }

// Parent and children are separate processes with their own copies of these globals, so each side
// has to call this before posting.
void PostingGlobals()
{
    core::gDBVer = 18;
    startup::gGoodsPriceCalcType = 1;
    startup::gTHAutoCalcDD = 1;
}

// A bill of the type of every race goods, n each, priced by the child.
clsOrder RaceBill(long type, double amount, double price, GridControl& grid)
{
    clsOrder bill;
    bill.SetOrderType(type);
    bill.CustomerCode = QStringLiteral("V001");
    bill.Vender = QStringLiteral("宏达钢铁贸易公司");
    bill.BillDate = QStringLiteral("2026-06-01");
    bill.OrderCaption = QStringLiteral("采购入库单");
    bill.InCK = QStringLiteral("总仓");
    // A receipt brings stock in; the purchase order, type 1, moves none and gets 0.
    bill.InOutType = type == 31 ? 1 : 0;
    // The lines all have the same amount and price, so the total is simply one line times the
    // number of goods.
    bill.TotalPrice = kGoods * amount * price;
    BuildGrid(grid, {QStringLiteral("CLCode")}, kGoods);
    for (int i = 1; i <= kGoods; ++i) {
        clsMtlPtr line = clsMtl::New();
        line->Code = GoodsCode(i);
        line->name = line->Code;
        line->ID = -1;
        line->SetAmount(amount);
        line->SetAgio(1);
        line->SetOriginPrice(price);
        line->SetCJPrice(price);
        // Only receipts name a source. The order is what they refer to, so its own lines stay
        // without one.
        if (type == 31) {
            line->RelBillCode = QStringLiteral("RACE-PO");
            line->RelOrderType = 1;
        }
        grid.SetRowData(i, QVariant::fromValue(line));
        grid.SetTextMatrix(i, 1, line->Code);
    }
    return bill;
}

class PostingRaceTest : public billstest::BillsDbTest {};

} // namespace

// The child's part: run only when the parent names the database.
TEST(PostingRaceChild, PostsReceipts)
{
    // The child has no fixture: it opens its own connection to the database the parent's fixture
    // is using, with the server settings taken from the environment.
    const QString dbName = qEnvironmentVariable(kRaceDb);
    if (dbName.isEmpty())
        GTEST_SKIP() << "run by PostingRaceTest as a child";
    auto db = std::make_unique<platform::db::DbGate11>();
    db->DBType = 1;
    db->DataSource = qEnvironmentVariable("QV_PG_HOST") + QLatin1Char(',') + qEnvironmentVariable("QV_PG_PORT");
    db->UserID = qEnvironmentVariable("QV_PG_USER");
    db->DBName = dbName;
    ASSERT_TRUE(db->OpenDB()) << db->ErrorText().toStdString();
    // The global takes ownership of the gate, and it must be in place before SaveGoodsBill is
    // called.
    core::gDbAdo = std::move(db);
    PostingGlobals();
    // The number, 1 or 2, shifts the prices: child 1 posts at 15 to 22 and child 2 at 19 to 26, so
    // the final cost depends on receipts from both.
    const int child = qEnvironmentVariableIntValue("QV_POSTING_RACE_CHILD");
    for (int n = 1; n <= kReceiptsPerChild; ++n) {
        GridControl grid;
        // Both children draw the same numbers: the second to store one is numbered again.
        clsOrder receipt = RaceBill(31, 1, 10 + child * 4 + n, grid);
        // Padded to three digits, giving RACE-001 to RACE-008 in both children.
        receipt.Code = QStringLiteral("RACE-%1").arg(n, 3, 10, QLatin1Char('0'));
        // A receipt may end up under another number, so the parent finds them by this remark and
        // not by code.
        receipt.Remark = QStringLiteral("race");
        // A failed save does not stop the loop, but it fails the child's test, which the parent
        // sees as a non-zero exit code.
        EXPECT_TRUE(mdlJxc::SaveGoodsBill(receipt, grid)) << "receipt " << n << " of child " << child;
    }
    core::ResetConnections();
}

BILLS_ENGINES(PostingRaceTest);

TEST_P(PostingRaceTest, TwoProcessesPostingAtOnceLoseNothing)
{
    if (GetParam() != 1)
        GTEST_SKIP() << "concurrent workstations meet on the server";
    PostingGlobals();
    for (int i = 1; i <= kGoods; ++i)
        Exec(QStringLiteral("Insert Into Pub_CJB (Code, Name, CostPrice) Values ('%1', '%1', 1)").arg(GoodsCode(i)));
    // The order is stored before any child starts, because the receipts refer to it. Its 100 of
    // each goods is well above the 16 that will be received.
    GridControl orderGrid;
    clsOrder order = RaceBill(1, 100, 10, orderGrid);
    order.Code = QStringLiteral("RACE-PO");
    ASSERT_TRUE(mdlJxc::SaveGoodsBill(order, orderGrid)) << ErrorLogText().toStdString();

    std::vector<std::unique_ptr<QProcess>> children;
    for (int child = 1; child <= 2; ++child) {
        auto process = std::make_unique<QProcess>();
        // Starting from the parent's environment passes the QV_PG_ settings on; only the database
        // name and child number are added.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kRaceDb), serverDb->Name());
        env.insert(QStringLiteral("QV_POSTING_RACE_CHILD"), QString::number(child));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::MergedChannels);
        children.push_back(std::move(process));
    }
    // Both are started before either is waited for; waiting inside this loop would run them one
    // after the other and there would be no race. The filter keeps the child from running the
    // whole suite again.
    for (auto& process : children)
        process->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PostingRaceChild.*")});
    for (auto& process : children) {
        // A child gets up to three minutes. Its merged output is read only to explain a failing
        // exit code.
        ASSERT_TRUE(process->waitForFinished(180000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAll().toStdString();
    }

    // 16 codes prove that no receipt was lost, and a set of the same size proves that no number
    // was given out twice.
    const QStringList codes = Column("Select Code From JXC_IOCK Where OrderType = 31 And Remark = 'race' Order By Code");
    EXPECT_EQ(codes.size(), 2 * kReceiptsPerChild) << codes.join(' ').toStdString();
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), codes.size());
    // Lines are reached through their header's code, so a line stored under a number that was then
    // changed would be missing from the 64.
    EXPECT_EQ(Column("Select Count(*) From JXC_IOCKCJB L Inner Join JXC_IOCK H On H.Code = L.BillCode "
                     "Where H.OrderType = 31 And H.Remark = 'race'"),
              QStringList{QString::number(2 * kReceiptsPerChild * kGoods)});
    // Comparing with a one-element list checks two things at once: the value is 16, and there is
    // exactly one stock row and one order line per goods.
    for (int i = 1; i <= kGoods; ++i) {
        const QString goods = GoodsCode(i);
        EXPECT_EQ(Column(QStringLiteral("Select Amount From JXC_CKCJB Where CKName = '总仓' And CLCode = '%1'").arg(goods)),
                  QStringList{QString::number(2 * kReceiptsPerChild)})
            << goods.toStdString();
        EXPECT_EQ(Column(QStringLiteral("Select AmountExec From JXC_OrderCJB Where BillCode = 'RACE-PO' And CLCode = '%1'")
                             .arg(goods)),
                  QStringList{QString::number(2 * kReceiptsPerChild)});
    }
    // A serial recount changes nothing.
    const QString costs = Column("Select CostPrice From Pub_CJB Where Code Like 'RG%' Order By Code").join(' ');
    for (int i = 1; i <= kGoods; ++i)
        EXPECT_TRUE(mdlJxc::RecalcCostPrice(GoodsCode(i)));
    // Recounts the order's executed quantities from its type 31 receipts, with no particular
    // receipt handed in.
    EXPECT_TRUE(mdlJxc::UpdateRelOrderExec("RACE-PO", 31, 1, nullptr));
    // The costs are compared as text, so even a difference in the last stored digit would show.
    EXPECT_EQ(Column("Select CostPrice From Pub_CJB Where Code Like 'RG%' Order By Code").join(' '), costs);
    EXPECT_EQ(Column("Select Sum(AmountExec) From JXC_OrderCJB Where BillCode = 'RACE-PO'"),
              QStringList{QString::number(2 * kReceiptsPerChild * kGoods)});
    // This fixture has no TearDown of its own, so the globals are put back here.
    core::gDBVer = 0;
    startup::gGoodsPriceCalcType = 0;
    startup::gTHAutoCalcDD = 0;
}

} // namespace postingracetests
