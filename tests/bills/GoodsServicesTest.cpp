// Goods look-ups, goods master rows, warehouse stock and the stock check,
// bills of materials and the price-list file, on both engines.
#include "BillsDbTest.h"
#include "bills/BillText.h"
#include "bills/GoodsLineWiring.h"
#include "bills/clsMtl.h"
#include "bills/mdlMtl.h"
#include "core/UserOptions.h"
#include "grid/GridCopyRows.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "startup/AccountSetParameters.h"

#include <QScopeGuard>
#include <QTemporaryDir>

namespace goodsservicestests {

using billstest::BuildGrid;
using billstest::Cell;
using platform::grid::GridControl;

namespace {

// Goods A100 (sale 10, prices 1 and 2: 9 and 8, cost 6) and B200, and the
// template's demonstration warehouses, stock and bills.
class GoodsServicesTest : public billstest::BillsDbTest {
protected:
    void SetUp() override
    {
        BillsDbTest::SetUp();
        // A skip or a fatal failure in the base SetUp ends only that function, so both are asked
        // for here. Without this return the statements below would run against a database that may
        // not be open.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The goods table is emptied first, so the keys 7 and 8 are the only ones in use. Later
        // tests rely on this: the next new goods row must get key 9.
        Exec("Delete From Pub_CJB");
        Exec("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, Price1, Price2, CostPrice, BarCode, AgioFlag) "
             "Values (7, 'A100', '螺母', '个', 10, 9, 8, 6, '690100', 0)");
        Exec("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice, CostPrice) Values (8, 'B200', '螺丝', '盒', 8, 5)");
    }

    // A sales issue line of goods and unit for the customer, on a bill of that date.
    void Sale(int id, const QString& bill, const QString& date, const QString& customer, const QString& code,
              const QString& unit, double price, double cj, int flagE = 1)
    {
        // The header row holds the customer, the date and the flag, and the line row holds the
        // goods, the unit and both prices. The bill code ties the two together, and the same id
        // serves as the key in both tables, so each call needs an id and a bill code of its own.
        Exec(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, Customer, BillDate, FlagE) "
                            "Values (%1, 41, '%2', '%3', '%4', %5)")
                 .arg(id).arg(bill, customer, date).arg(flagE));
        Exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, Unit, CKName, IOType, Amount, Price, CJPrice) "
                            "Values (%1, '%2', '%3', '%4', '总仓', -1, 1, %5, %6)")
                 .arg(id).arg(bill, code, unit).arg(price).arg(cj));
    }
};

} // namespace

BILLS_ENGINES(GoodsServicesTest);

TEST_P(GoodsServicesTest, CodesAreLookedUpAsValues)
{
    // The second code is the beginning of an existing one and must not match. The last two would
    // match if the text were pasted into the statement: one adds a condition that is true for
    // every row, the other cuts the statement off after A100.
    const std::pair<const char*, bool> cases[] = {
        {"A100", true}, {"A1", false}, {"", false}, {"x' Or '1'='1", false}, {"A100' --", false}};
    for (const auto& [code, exists] : cases) {
        // It starts as true, so the check below proves that a successful look-up clears the flag,
        // also when the goods is not found.
        bool failed = true;
        EXPECT_EQ(mdlMtl::IsExistMtl(QString::fromUtf8(code), &failed), exists) << code;
        EXPECT_FALSE(failed);
    }
    EXPECT_EQ(mdlMtl::GetMtlAgioFlag("A100"), 0);
    // An unknown goods gives the same 0 as A100, whose stored flag is 0, so the result alone does
    // not tell whether the goods exists.
    EXPECT_EQ(mdlMtl::GetMtlAgioFlag("Z9"), 0);
    EXPECT_EQ(mdlMtl::GetMtlFromDBByCode("690100", 1, QString(), "BarCode")->Code, "A100");

    bool failed = false;
    const clsMtlPtr byBadColumn = mdlMtl::GetMtlFromDBByCode("A100", 1, QString(), "Code = Code Or Code", &failed);
    EXPECT_TRUE(byBadColumn->Code.isEmpty());
    EXPECT_TRUE(failed) << "a name that is no column is refused, not spliced";
    // Dropping the connection makes the next look-up fail. It must return false, as for an unknown
    // code, and only the flag shows the difference.
    core::gDbAdo.reset();
    EXPECT_FALSE(mdlMtl::IsExistMtl("A100", &failed));
    EXPECT_TRUE(failed) << "a failure is told apart from not found";
}

TEST_P(GoodsServicesTest, ALineStartsFromThePriceOfItsBusiness)
{
    struct Case {
        long business;
        long option;
        double origin;
    };
    // Business 2 follows the option: 0 takes the sale price 10, 1 and 2 take prices 9 and 8.
    // Option 3 falls back to 10 here because no customer is passed, and the unlisted option 7 does
    // so too. Businesses 1 and 3 start at the cost of 6 although the option names another price.
    const Case cases[] = {{2, 0, 10}, {2, 1, 9}, {2, 2, 8}, {2, 3, 10}, {2, 7, 10}, {1, 1, 6}, {3, 2, 6}};
    for (const Case& c : cases) {
        core::gDftPriceType = c.option;
        const clsMtlPtr line = mdlMtl::GetMtlFromDBByCode("A100", c.business, QString(), "Code");
        EXPECT_DOUBLE_EQ(line->OriginPrice(), c.origin) << c.business << "/" << c.option;
        EXPECT_DOUBLE_EQ(line->CJPrice(), c.origin) << c.business << "/" << c.option;
        // The line does not take over the goods key 7. It gets -1, so it cannot be mistaken for a
        // stored row when it is saved.
        EXPECT_EQ(line->ID, -1);
        EXPECT_EQ(line->MoneyType, "人民币");
        EXPECT_EQ(line->name, "螺母");
    }
    const clsMtlPtr missing = mdlMtl::GetMtlFromDBByCode("Z9", 2, QString(), "Code");
    EXPECT_TRUE(missing->Code.isEmpty());
    EXPECT_EQ(missing->ID, 0) << "a goods not found is a new line as it is";
    EXPECT_TRUE(missing->MoneyType.isEmpty());
}

TEST_P(GoodsServicesTest, LinesCopiedByCodeKeepTheCostWhateverTheDefaultSalePrice)
{
    bills::InstallGoodsLineServices();
    // The guard puts the services back even when the ASSERT in the loop leaves the test early.
    // Otherwise the installed services would stay in place for the tests that follow.
    const auto reset = qScopeGuard([] { grid::ResetGoodsLineServices(); });
    for (const long option : {0L, 1L, 2L, 3L}) {
        core::gDftPriceType = option;
        const clsMtlPtr line = grid::GoodsLines().lineByCode("A100").value<clsMtlPtr>();
        ASSERT_TRUE(line) << option;
        // The origin price is the cost of 6 under each option, while the sale price stays at 10. A
        // copied line thus differs from one looked up for business 2, which would start at 10, 9
        // or 8.
        EXPECT_DOUBLE_EQ(line->OriginPrice(), 6) << option;
        EXPECT_DOUBLE_EQ(line->SalePrice, 10) << "the stored sale price is kept, option " << option;
        EXPECT_DOUBLE_EQ(line->Price1, 9) << option;
        EXPECT_EQ(line->ID, -1) << option;
    }
}

TEST_P(GoodsServicesTest, TheCustomersLatestSaleOfTheGoodsAndUnitPricesTheLine)
{
    // The list price is raised to 100 so that the stored deal price of 80 gives a plain ratio of
    // 0.8 further down.
    Exec("Update Pub_CJB Set SalePrice = 100 Where Code = 'A100'");
    Sale(101, "S1", "2026-02-01", "华信", "A100", "个", 90, 80);
    Sale(102, "S2", "2026-01-01", "华信", "A100", "个", 70, 60);
    Sale(103, "S3", "2026-03-01", "华信", "A100", "箱", 500, 450);         // another unit
    Sale(104, "S4", "2026-04-01", "华信", "A100", "个", 99, 99, -1);       // a void bill
    Sale(105, "S5", "2026-02-01", "东方", "A100", "个", 55, 50);
    core::gDftPriceType = 3;
    // S1 supplies the prices: S2 is older, S3 has another unit, S4 is void and S5 belongs to
    // another customer. First the deal price 80 over the list price 100 gives the ratio 0.8. Then
    // the list price becomes 90, and the deal price follows as 90 * 0.8 = 72, not the 80 of the
    // old sale. The other order would give 80 / 90 as the ratio.
    clsMtlPtr line = mdlMtl::GetMtlFromDBByCode("A100", 2, "华信", "Code");
    EXPECT_DOUBLE_EQ(line->SalePrice, 90);
    EXPECT_DOUBLE_EQ(line->OriginPrice(), 90);
    EXPECT_DOUBLE_EQ(line->Agio(), 0.8) << "the deal price re-derives the ratio before the list price moves";
    EXPECT_DOUBLE_EQ(line->CJPrice(), 72);

    clsMtl onTheBill;
    onTheBill.Code = "A100";
    onTheBill.Unit = "个";
    // With S1 left out, the next older sale that fits is S2, hence the 70 below. If the bill were
    // not excluded, saving a bill again would price its lines from themselves.
    onTheBill.BillCode = "S1"; // the line's own bill is not a latest price
    onTheBill.SetOriginPrice(100);
    mdlMtl::UpdateMtlByLastPrice("华信", onTheBill);
    EXPECT_DOUBLE_EQ(onTheBill.SalePrice, 70);

    EXPECT_DOUBLE_EQ(mdlMtl::GetMtlFromDBByCode("A100", 2, QString(), "Code")->OriginPrice(), 100)
        << "no customer, no search";
    // This customer has no sale of B200, so the search finds nothing and the line keeps the sale
    // price of 8 from the goods row.
    EXPECT_DOUBLE_EQ(mdlMtl::GetMtlFromDBByCode("B200", 2, "华信", "Code")->OriginPrice(), 8);
}

TEST_P(GoodsServicesTest, SerialBarcodesAndAntiCounterfeitCodes)
{
    // SN1 comes in once on RKSN and goes out once on CKSN, each time with an amount of 1. The two
    // sums below differ only in how they treat the direction.
    Exec("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, BarCode, IOType, Amount) "
         "Values (301, 'RKSN', 'A100', '螺母', 'SN1', 1, 1)");
    Exec("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, BarCode, IOType, Amount) Values (302, 'CKSN', 'A100', 'SN1', -1, 1)");
    // With direction 1 only the receipt is added up, which gives 1. The Ex form nets both
    // directions, 1 - 1 = 0.
    EXPECT_EQ(mdlMtl::GetSumAmountByBarCode("SN1", "JXC_IOCKCJB", 1), 1.0);
    EXPECT_EQ(mdlMtl::GetSumAmountByBarCodeEx("SN1", "JXC_IOCKCJB"), 0.0);
    // A barcode that never moved also gives 0, so 0 means nothing in stock and does not prove that
    // the barcode is known. Only the empty optional stands for a failed query.
    EXPECT_EQ(mdlMtl::GetSumAmountByBarCodeEx("SN9", "JXC_IOCKCJB"), 0.0);
    EXPECT_FALSE(mdlMtl::GetSumAmountByBarCodeEx("SN1", "NoSuchTable").has_value()) << "a failure is no 0";
    EXPECT_EQ(mdlMtl::GetMtlFromDBByBarCode("SN1", "JXC_IOCKCJB")->Code, "A100");
    EXPECT_EQ(mdlMtl::GetMtlFromDBByField("RKSN", "JXC_IOCKCJB", "BillCode")->name, "螺母");

    // F001 hangs on the receipt RKSN and F002 on the issue CKSN. Goods and barcode are the same in
    // both rows, so the different answers below can only come from the bill each code belongs to.
    Exec("Insert Into JXC_IOCKCJBAnti (ID, BillCode, CLCode, BarCode, AntiCode, Amount) Values (1, 'RKSN', 'A100', 'SN1', 'F001', 1)");
    Exec("Insert Into JXC_IOCKCJBAnti (ID, BillCode, CLCode, BarCode, AntiCode, Amount) Values (2, 'CKSN', 'A100', 'SN1', 'F002', 1)");
    // The old text shows whether the call wrote to its output argument: F001 must replace it with
    // SN1, and F002 must leave both the barcode and the line as they were.
    QString barcode = "old";
    clsMtlPtr line;
    EXPECT_EQ(mdlMtl::GetMtlCodeByAntiCode("F001", barcode, line), "A100");
    EXPECT_EQ(barcode, "SN1");
    ASSERT_TRUE(line) << "a line is made when none is given";
    EXPECT_EQ(line->name, "螺母");
    barcode = "old";
    clsMtlPtr untouched;
    EXPECT_EQ(mdlMtl::GetMtlCodeByAntiCode("F002", barcode, untouched), "") << "only codes that came in";
    EXPECT_EQ(barcode, "old");
    EXPECT_FALSE(untouched);
}

TEST_P(GoodsServicesTest, GoodsMasterRowsKeepTheirKeyAndOwner)
{
    clsMtl line;
    line.ID = -5; // a bill line's ID
    line.Code = "A100";
    line.name = "改名螺母";
    // The goods row is found by its code, not by the line's ID. If the ID were used, -5 would
    // either miss the row or overwrite the key 7 that other data may refer to.
    mdlMtl::AddEditMtl(line);
    EXPECT_EQ(Column("Select ID From Pub_CJB Where Code = 'A100'"), QStringList{"7"}) << "the goods row keeps its key";
    EXPECT_EQ(Column("Select Name From Pub_CJB Where Code = 'A100'"), QStringList{"改名螺母"});
    EXPECT_EQ(line.ID, -5);

    clsMtl fresh;
    fresh.Code = "N1";
    fresh.name = "新商品";
    mdlMtl::AddEditMtl(fresh);
    // The new key is the highest one in use plus one: 8 + 1 = 9. Here the line receives the key,
    // whereas the update above left the line's -5 alone.
    EXPECT_EQ(fresh.ID, 9);
    EXPECT_EQ(Column("Select Name From Pub_CJB Where ID = 9"), QStringList{"新商品"});

    // Two owners may carry the same code: each keeps its own row.
    clsMtl mine;
    mine.Code = "A100";
    // Code and owner together identify a row. The existing A100 belongs to no owner 1, so the save
    // below adds a row with key 10 instead of renaming row 7.
    mine.CustomerID = 1;
    mine.name = "一号的";
    mine.SalePrice = 12;
    ASSERT_TRUE(mdlMtl::AddEditRsMtl(mine, "Pub_CJB"));
    EXPECT_EQ(Column("Select Name From Pub_CJB Where Code = 'A100' Order By ID"), (QStringList{"改名螺母", "一号的"}));
    EXPECT_EQ(mine.ID, 10) << "a new row's key goes to the line";
    mine.name = "一号改";
    // The ID is spoiled on purpose, so the second save can find row 10 only by code and owner. The
    // stored key stays 10 and the line keeps its -3.
    mine.ID = -3;
    ASSERT_TRUE(mdlMtl::AddEditRsMtl(mine, "Pub_CJB"));
    EXPECT_EQ(Column("Select ID From Pub_CJB Where Code = 'A100' And CustomerID = 1"), QStringList{"10"});
    EXPECT_EQ(mine.ID, -3) << "an updated row keeps its own key";
    EXPECT_EQ(Column("Select Name From Pub_CJB Where Code = 'A100' And CustomerID = 1"), QStringList{"一号改"});
    EXPECT_EQ(Column("Select Count(*) From Pub_CJB Where Code = 'A100'"), QStringList{"2"});
    // The table argument must be a plain name. The call returns false and the table is still there
    // with its four rows, keys 7 to 10.
    EXPECT_FALSE(mdlMtl::AddEditRsMtl(mine, "Pub_CJB; Drop Table Pub_CJB"));
    EXPECT_EQ(Column("Select Count(*) From Pub_CJB"), QStringList{"4"});
}

TEST_P(GoodsServicesTest, AGoodsRowWithoutAnOwnerIsUpdatedNotDoubled)
{
    // B200 was written before its owner column was filled: Null there is
    // owner 0, so the line updates that row instead of adding a second.
    Exec("Update Pub_CJB Set CustomerID = Null Where Code = 'B200'");
    clsMtl line;
    line.Code = "B200";
    line.name = "螺丝（新）";
    ASSERT_TRUE(mdlMtl::AddEditRsMtl(line, "Pub_CJB"));
    EXPECT_EQ(Column("Select ID From Pub_CJB Where Code = 'B200'"), QStringList{"8"});
    EXPECT_EQ(Column("Select Name From Pub_CJB Where Code = 'B200'"), QStringList{"螺丝（新）"});

    // A table without an owner column takes the other columns, by code only.
    Exec("Create Table Goods_Pick (ID int, Code varchar(50), Name varchar(100), Unit varchar(20), SalePrice float)");
    Exec("Insert Into Goods_Pick (ID, Code, Name) Values (3, 'B200', '旧名')");
    // The table has no CustomerID column, so the owner 5 must affect neither the search nor the
    // write. Using it in either place would make the statement fail, and treating it as a mismatch
    // would add a second row.
    line.CustomerID = 5;
    line.Unit = "盒";
    line.SalePrice = 8.5;
    ASSERT_TRUE(mdlMtl::AddEditRsMtl(line, "Goods_Pick"));
    EXPECT_EQ(Column("Select Count(*) From Goods_Pick"), QStringList{"1"});
    EXPECT_EQ(Column("Select Name From Goods_Pick Where ID = 3"), QStringList{"螺丝（新）"});
    EXPECT_EQ(Column("Select Unit From Goods_Pick Where ID = 3"), QStringList{"盒"});
    EXPECT_EQ(Column("Select SalePrice From Goods_Pick Where ID = 3"), QStringList{"8.5"});
}

TEST_P(GoodsServicesTest, StockIsRecountedIntoOneRowThatKeepsItsLimits)
{
    // The template's stock: 总仓 holds 160 of 010001 (the void issue of 50 does not count).
    clsMtl paper;
    paper.Code = "010001";
    // The trailing space in the name is deliberate: the recount must still find the movements and
    // the stock row of the warehouse, whose stored name has no space.
    mdlMtl::UpdateCKKCByMtl("总仓 ", paper);
    EXPECT_DOUBLE_EQ(paper.CurCkSumAmount, 160);
    EXPECT_EQ(Column("Select Amount From JXC_CKCJB Where CKName = '总仓' And CLCode = '010001'"), QStringList{"160"});

    clsMtl none;
    none.Code = "B200";
    mdlMtl::UpdateCKKCByMtl("门市仓", none);
    // A pair without movements still ends up with a stock row, holding 0. No row at all would give
    // an empty list here.
    EXPECT_EQ(Column("Select Amount From JXC_CKCJB Where CKName = '门市仓' And CLCode = 'B200'"), QStringList{"0"});

    // A second row of one pair (made while the unique key was away): one row
    // stays, with the first row's limits.
    Exec("Drop Index UX_JXC_CKCJB_CKName_CLCode");
    Exec("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount, UpAmount, DownAmount) Values (50, '总仓', '010001', 1, 7, 1)");
    mdlMtl::UpdateCKKCByMtl("总仓", paper);
    // The list with one element checks two things at once: only one row is left, and it has the
    // upper limit 200 of the first row, not the 7 of row 50.
    EXPECT_EQ(Column("Select UpAmount From JXC_CKCJB Where CKName = '总仓' And CLCode = '010001'"), QStringList{"200"});
}

TEST_P(GoodsServicesTest, TheStockTextListsTheWarehousesOfTheOpenAccountSet)
{
    clsMtl pen;
    pen.Code = "010002";
    pen.name = "中性笔";
    const QString both = "010002|中性笔\r\n仓库:总仓|当前库存：380\r\n仓库:门市仓|当前库存：50\r\n";
    // The flag true reads the stock anew, and false answers from the text kept by an earlier call.
    // That is why the update to 0 shows only in the third call, where warehouses without stock
    // drop out and the heading line remains.
    EXPECT_EQ(mdlMtl::GetCKAmountText(pen, true), both);
    Exec("Update JXC_CKCJB Set Amount = 0 Where CLCode = '010002'");
    EXPECT_EQ(mdlMtl::GetCKAmountText(pen, false), both) << "kept";
    EXPECT_EQ(mdlMtl::GetCKAmountText(pen, true), "010002|中性笔\r\n") << "no stock anywhere";

    // Another account set brings its own warehouses.
    auto other = std::make_unique<platform::db::DbGate11>();
    // Declared outside the branch so that the server database object lives on while the connection
    // moved into core::gDbAdo uses it.
    std::unique_ptr<testsupport::PgTestDatabase> otherServerDb;
    // Parameter 0 is the engine that keeps its database in a file, so a copy of the file makes a
    // second account set. The other engine needs a second database on the server.
    if (GetParam() == 0) {
        const QString copy = folder.DataFile("second.sys");
        ASSERT_TRUE(QFile::copy(folder.DataFile("qvtmp.sys"), copy));
        other->DataSource = copy;
    } else {
        otherServerDb = std::make_unique<testsupport::PgTestDatabase>(QStringLiteral("qvtmp"));
        ASSERT_TRUE(otherServerDb->IsReady());
        other->DBType = 1;
        other->DataSource = otherServerDb->Server().DataSource();
        other->DBName = otherServerDb->Name();
        other->UserID = otherServerDb->Server().user;
    }
    ASSERT_TRUE(other->OpenDB());
    // The shop is renamed in the warehouse list and in the stock rows alike. A warehouse list kept
    // from the first account set would still ask for the old name and miss the stock of 9.
    ASSERT_TRUE(other->ExecSql("Update JXC_CK Set Name = '新仓' Where Name = '门市仓'"));
    ASSERT_TRUE(other->ExecSql("Update JXC_CKCJB Set CKName = '新仓' Where CKName = '门市仓'"));
    core::gDbAdo = std::move(other);
    clsMtl toner;
    toner.Code = "020001";
    toner.name = "激光打印机硒鼓";
    EXPECT_EQ(mdlMtl::GetCKAmountText(toner, true), "020001|激光打印机硒鼓\r\n仓库:新仓|当前库存：9\r\n");
    // The gate now in core::gDbAdo refers to otherServerDb, which is a local object. The
    // connections are therefore reset before the end of the test destroys it.
    core::ResetConnections();
}

TEST_P(GoodsServicesTest, CountLinesTakeTheBookQuantityWithoutTheirBill)
{
    GridControl grid;
    BuildGrid(grid, {"CLCode", "QMAmount", "PDAmount", "Amount"}, 1);
    auto line = std::make_shared<clsMtl>();
    line->Code = "010001";
    grid.SetRowData(1, QVariant::fromValue(line));
    // The stored stock of 160 already includes the issue on this bill. Leaving the bill out gives
    // 190, so the bill had issued 30. The count then defaults to 190, and the quantity, which is
    // count less book, becomes 190 - 190 = 0.
    mdlMtl::UpdateCKKC(grid, "总仓", *line, 1, "CK20260110001");
    EXPECT_DOUBLE_EQ(line->QMAmount, 190) << "the issue being edited is left out";
    EXPECT_DOUBLE_EQ(line->PDAmount, 190) << "an uncounted line takes the book quantity";
    EXPECT_DOUBLE_EQ(line->Amount(), 0);
    EXPECT_EQ(Cell(grid, 1, "QMAmount"), "190");
    EXPECT_EQ(Column("Select Amount From JXC_CKCJB Where CKName = '总仓' And CLCode = '010001'"), QStringList{"160"})
        << "the stored stock is the stock of every saved bill";

    line->PDAmount = 155;
    // No bill is named this time, so the book quantity goes back to 160. The count of 155 was
    // entered and must survive the recalculation, which gives 155 - 160 = -5.
    mdlMtl::UpdateCKKCAll(grid, "总仓");
    EXPECT_DOUBLE_EQ(line->QMAmount, 160);
    EXPECT_EQ(Cell(grid, 1, "Amount"), "-5");
}

TEST_P(GoodsServicesTest, TheStockCheckRefusesAnIssueBelowZeroWhereTheAccountSetForbidsIt)
{
    clsMtl issue;
    issue.Code = "010001";
    issue.name = "A4复印纸";
    issue.SetAmount(165);
    // The last argument is the direction, -1 for an issue and 1 for a receipt. CurCkSumAmount then
    // holds the stock as it would be after the line, 160 - 165 = -5, and this is stored even
    // though the line is refused.
    EXPECT_FALSE(mdlMtl::IsValidMtlEx("总仓", issue, -1));
    EXPECT_DOUBLE_EQ(issue.CurCkSumAmount, -5);
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(ui.Messages()[0].startsWith(
        "  商品[010001  A4复印纸]在仓库 [总仓]中当前库存为 [ 160],将出现负库存-5小于零!\r\r"))
        << ui.Messages()[0].toStdString();
    // The way to the setting is the one this program's menus have.
    EXPECT_TRUE(ui.Messages()[0].endsWith(
        "\r\r您可以在【工具】-【系统选项】中的【进销存】设置中 【仓库选项设置】中设置 是否允许负库存出库！"))
        << ui.Messages()[0].toStdString();

    // A result of exactly 0 is allowed. It is still under the lower limit of 20, so the check
    // shows a message and sets KCFlag to -1 but returns true: limits warn, only negative stock
    // refuses.
    issue.SetAmount(160);
    EXPECT_TRUE(mdlMtl::IsValidMtlEx("总仓", issue, -1)) << "exactly the stock";
    EXPECT_EQ(ui.Messages().size(), 2) << "below the lower limit of 20: a warning";
    EXPECT_EQ(ui.Messages()[1], "商品[010001]在仓库 [总仓]中下限是20新库存量0");
    EXPECT_EQ(issue.KCFlag, -1);

    issue.SetAmount(165);
    issue.MtlType = 2;
    EXPECT_TRUE(mdlMtl::IsValidMtlEx("总仓", issue, -1)) << "this kind may go below zero";
    issue.MtlType = 0;
    // The setting is global, so it is put back to 0 right after the check. Otherwise the refusal
    // at the end of this test would not happen.
    startup::gAllowZeroKC = 1;
    EXPECT_TRUE(mdlMtl::IsValidMtlEx("总仓", issue, -1));
    startup::gAllowZeroKC = 0;

    issue.BillCode = "CK20260110001"; // saved again: its own earlier lines do not count
    issue.SetAmount(100);
    EXPECT_TRUE(mdlMtl::IsValidMtlEx("总仓", issue, -1));

    clsMtl receipt;
    receipt.Code = "010001";
    // 160 + 60 = 220 is 20 above the upper limit of 200. The receipt passes with a warning, and
    // KCFlag is 1 where the lower limit gave -1.
    receipt.SetAmount(60);
    EXPECT_TRUE(mdlMtl::IsValidMtlEx("总仓", receipt, 1));
    EXPECT_EQ(receipt.KCFlag, 1);
    EXPECT_EQ(ui.Messages().back(), "商品[010001]在仓库 [总仓]中上限是200新库存将超过20");

    clsMtl elsewhere; // the toner is kept in the shop only
    elsewhere.Code = "020001";
    elsewhere.SetAmount(1);
    // The value 5 is put in beforehand to show that the check overwrites limits left on the line.
    // Without a stock row the stock counts as 0, so issuing 1 leads to -1 and is refused.
    elsewhere.UpAmount = 5;
    EXPECT_FALSE(mdlMtl::IsValidMtlEx("总仓", elsewhere, -1));
    EXPECT_DOUBLE_EQ(elsewhere.UpAmount, 0) << "no stock row: no limits";
}

// Two issues of one goods on one bill meet the stock together.
TEST_P(GoodsServicesTest, EachLineOfABillCountsTheLinesBeforeIt)
{
    GridControl grid;
    BuildGrid(grid, {"CLCode", "Amount"}, 3);
    for (int row = 1; row <= 2; ++row) {
        auto line = std::make_shared<clsMtl>();
        line->Code = "020002";
        line->SetAmount(12);
        grid.SetRowData(row, QVariant::fromValue(line));
    }
    // Row 1 leaves 20 - 12 = 8, and row 2 would then leave 8 - 12 = -4. Checked one by one, both
    // lines would pass. The result is the number of the first refused row, or nullopt when none is
    // refused; row 3 has no line and does not disturb the check.
    EXPECT_EQ(mdlMtl::CheckGridStock(grid, "门市仓", -1), std::optional<int>(2)) << "stock 20: the second 12 is refused";
    EXPECT_DOUBLE_EQ(mdlMtl::LineOfRow(grid, 2)->CurCkSumAmount, -4);
    // The grid row and the returned pointer share one line, so the next check sees the 8 without
    // any cell being written. It starts again from the stock of 20: 20 - 12 - 8 = 0, which is
    // allowed.
    mdlMtl::LineOfRow(grid, 2)->SetAmount(8);
    EXPECT_EQ(mdlMtl::CheckGridStock(grid, "门市仓", -1), std::nullopt);
}

TEST_P(GoodsServicesTest, LoopsInBillsOfMaterialsAreFound)
{
    Exec("Delete From SC_BOM");
    // Each row names a parent and one component. Rows 1 and 2 close a loop only when A is given B,
    // row 3 contains itself, row 4 has a code that is part of a longer one, and rows 5 to 8 reach
    // V by two separate branches.
    for (const char* row : {"1, 'B', 'C'", "2, 'C', 'A'", "3, 'D', 'D'", "4, 'E', '1'", "5, 'S', 'T'", "6, 'S', 'U'",
                            "7, 'T', 'V'", "8, 'U', 'V'"})
        Exec(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code) Values (%1)").arg(row));
    GridControl grid;
    BuildGrid(grid, {"Code"}, 1);
    const auto check = [&](const char* owner, const char* component) {
        grid.SetTextMatrix(1, 1, component);
        return mdlMtl::IsValidBOM(grid, owner);
    };
    EXPECT_FALSE(check("A", "B"));
    EXPECT_EQ(ui.Messages().back(), "\rA->B->C->A该物料清单存在循环引用问题！");
    // The loop does not have to pass through the owner: X is not part of it, but the search below
    // D comes back to D.
    EXPECT_FALSE(check("X", "D"));
    EXPECT_EQ(ui.Messages().back(), "\rX->D->D该物料清单存在循环引用问题！");
    EXPECT_FALSE(check("A", "A")) << "a goods cannot contain itself";
    EXPECT_EQ(ui.Messages().back(), "\rA->A该物料清单存在循环引用问题！");
    // The count is kept to show that the three valid lists below bring up no message.
    const qsizetype shown = ui.Messages().size();
    EXPECT_TRUE(check("11", "E")) << "1 is not 11";
    EXPECT_TRUE(check("R", "S")) << "a shared part is no loop";
    EXPECT_TRUE(check("R", "N"));
    EXPECT_EQ(ui.Messages().size(), shown);

    // Each grid row reports the loops found from it, even those that an
    // earlier row ran into already.
    Exec("Insert Into SC_BOM (ID, ParentCode, Code) Values (9, 'G', 'H')");
    Exec("Insert Into SC_BOM (ID, ParentCode, Code) Values (10, 'H', 'G')");
    BuildGrid(grid, {"Code"}, 2);
    grid.SetTextMatrix(1, 1, "G");
    grid.SetTextMatrix(2, 1, "H");
    EXPECT_FALSE(mdlMtl::IsValidBOM(grid, "Q"));
    // Both rows run through the same pair, G and H. If the goods visited from row 1 were
    // remembered for row 2, the second path would be missing from the message.
    EXPECT_EQ(ui.Messages().back(), "\rQ->G->H->G\rQ->H->G->H该物料清单存在循环引用问题！");

    BuildGrid(grid, {"Code"}, 0);
    EXPECT_TRUE(mdlMtl::IsValidBOM(grid, "A"));
}

TEST_P(GoodsServicesTest, LinesAreExpandedIntoTheirComponents)
{
    Exec("Delete From SC_BOM");
    Exec("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo, Remark) Values (1, 'P', 'A100', 2, 1, '1')");
    Exec("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo, Remark) Values (2, 'P', 'B200', 0.5, 2, '1')");
    // This component has neither a remark nor a goods row, and it adds no line to the grid in
    // either expansion below.
    Exec("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo) Values (3, 'P', 'NOGOODS', 1, 3)");
    GridControl grid;
    BuildGrid(grid, {"ID", "Code", "Amount", "Price"}, 3);
    grid.SetAllowSelection(true);
    const char* codes[] = {"L1", "P", "L3"};
    for (int row = 1; row <= 3; ++row) {
        auto line = std::make_shared<clsMtl>();
        line->ID = row;
        line->Code = codes[row - 1];
        line->SetAmount(3);
        mdlMtl::UpdateMtlToGrid(grid, line, row);
    }
    // Row 1 has no components, so it must stay. An expansion that removed whatever rows are
    // selected would delete L1 together with P.
    grid.SetIsSelected(1, true); // the user's selection is not an expansion
    // P is taken out and its components go to the end, with amounts multiplied by the 3 of the
    // line: 3 * 2 = 6 of A100 and 3 * 0.5 = 1.5 of B200. The five rows are the heading, L1, L3 and
    // the two components.
    mdlMtl::ExpandGridBOM(grid);
    ASSERT_EQ(grid.Rows(), 5);
    EXPECT_EQ(Cell(grid, 1, "Code"), "L1");
    EXPECT_EQ(Cell(grid, 2, "Code"), "L3");
    EXPECT_EQ(Cell(grid, 3, "Code"), "A100");
    EXPECT_EQ(Cell(grid, 3, "Amount"), "6");
    EXPECT_EQ(Cell(grid, 3, "Price"), "6") << "a component starts at cost";
    EXPECT_EQ(Cell(grid, 4, "Amount"), "1.5");
    EXPECT_LT(mdlMtl::LineOfRow(grid, 3)->ID, 0) << "new lines, not goods IDs";
    EXPECT_NE(mdlMtl::LineOfRow(grid, 3)->ID, mdlMtl::LineOfRow(grid, 4)->ID);

    mdlMtl::ExpandGridBOM(grid);
    EXPECT_EQ(grid.Rows(), 5) << "nothing more to expand";

    clsMtl product;
    product.Code = "P";
    product.SetAmount(2);
    // Unlike ExpandGridBOM, this call replaces the whole content of the grid by the components of
    // one goods. The new lines are numbered downwards from -1, and the amount of B200 is 2 * 0.5 =
    // 1.
    mdlMtl::ExpandMtlBOM(grid, product);
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(mdlMtl::LineOfRow(grid, 1)->ID, -1);
    EXPECT_EQ(mdlMtl::LineOfRow(grid, 2)->ID, -2);
    EXPECT_EQ(Cell(grid, 2, "Amount"), "1");
    product.Code = "L1";
    mdlMtl::ExpandMtlBOM(grid, product);
    EXPECT_EQ(grid.Rows(), 3) << "no components: the grid stays";
}

TEST_P(GoodsServicesTest, PricesGoToAPriceListFileAndComeBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("价格.mtl");
    GridControl grid;
    BuildGrid(grid, {"Code", "Unit", "Amount", "CJPrice", "Price", "SumP"}, 3);
    const auto put = [&](int row, const char* code, const char* unit, double cj, double cess) {
        auto line = std::make_shared<clsMtl>();
        // All lines share the ID -1, as unsaved lines do. The export must therefore not use the ID
        // to tell them apart, or later lines would overwrite earlier ones.
        line->ID = -1;
        line->Code = code;
        line->Unit = unit;
        line->Cess = cess;
        line->SetAmount(2);
        line->SetCJPrice(cj);
        line->CostPrice = cj / 2;
        mdlMtl::UpdateMtlToGrid(grid, line, row);
        return line;
    };
    put(1, "A100", "个", 90, 0);
    put(2, "A100", "箱", 900, 0);
    put(3, "B200", "盒", 40, 0);
    // The answers for the file dialog and the message box have to be queued before the call that
    // opens them. The direction -1 exports, and 1 imports.
    ui.AnswerSaveFile(path).AnswerMsgBox(platform::ui::vbOK);
    mdlMtl::ProcImpExpPrice(grid, -1);
    EXPECT_EQ(ui.Messages().value(0), "已经成功导出！");
    {
        // The inner block closes this connection again before the import below opens the same
        // file.
        platform::db::DbGate11 file;
        file.DataSource = path;
        ASSERT_TRUE(file.OpenDB());
        const auto rs = file.OpenRs("Select Code, Unit, CJPrice From Pub_CJPrice Order By ID");
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->RecordCount(), 3) << "lines with one temporary ID are all written";
        // A row of the same goods and unit later in the file does not count.
        file.ExecSql("Insert Into Pub_CJPrice (ID, Code, Unit, CJPrice, Price) Values (9, 'A100', '个', 1, 1)");
    }

    GridControl target;
    BuildGrid(target, {"Code", "Unit", "CJPrice", "SumP"}, 2);
    const clsMtlPtr taxed = [&] {
        auto line = std::make_shared<clsMtl>();
        line->Code = "A100";
        line->Unit = "个";
        line->Cess = 25;
        line->SetAmount(1);
        line->SetCJPrice(10);
        mdlMtl::UpdateMtlToGrid(target, line, 1);
        return line;
    }();
    auto other = std::make_shared<clsMtl>();
    other->Code = "B200";
    other->Unit = "个"; // another unit than the file's
    other->SetAmount(1);
    other->SetCJPrice(3);
    mdlMtl::UpdateMtlToGrid(target, other, 2);
    ui.AnswerOpenFile(path).AnswerMsgBox(platform::ui::vbOK);
    // Goods and unit must both match, and the first such row in the file counts. For A100 the
    // tax-inclusive 90 becomes 90 / 1.25 = 72, and the cost is the exported 90 / 2 = 45. B200 is
    // in the file only with another unit, so its price of 3 stays.
    mdlMtl::ProcImpExpPrice(target, 1);
    EXPECT_EQ(ui.Messages().value(1), "已经成功导入！");
    EXPECT_DOUBLE_EQ(taxed->CJPrice(), 72) << "the file's tax-inclusive 90 over the line's 25 %";
    EXPECT_DOUBLE_EQ(taxed->CostPrice, 45);
    EXPECT_EQ(Cell(target, 1, "SumP"), "90");
    EXPECT_DOUBLE_EQ(other->CJPrice(), 3);
    EXPECT_EQ(Cell(target, 2, "SumP"), "3") << "derived cells are refreshed all the same";

    ui.AnswerSaveFile(path).AnswerMsgBox(platform::ui::vbOK);
    BuildGrid(grid, {"Code"}, 0);
    // The second export goes to a path that already holds a price list. The old rows must not
    // survive it, even when there is nothing to write in their place.
    mdlMtl::ProcImpExpPrice(grid, -1);
    platform::db::DbGate11 file;
    file.DataSource = path;
    ASSERT_TRUE(file.OpenDB());
    EXPECT_EQ(file.OpenRs("Select Count(*) From Pub_CJPrice")->Value(0).toInt(), 0) << "an empty grid empties the file";

    ui.CancelOpenFile();
    mdlMtl::ProcImpExpPrice(target, 1);
    EXPECT_FALSE(ErrorLogText().contains("ProcImpExpPrice")) << "a cancelled file choice stops quietly";
}

} // namespace goodsservicestests
