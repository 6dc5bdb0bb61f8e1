// Stock rows and limits, extra prices and bills of materials of goods items
// on both engines.
#include "GoodsEnginesFixture.h"

#include "goods/GoodsBom.h"
#include "goods/GoodsProps.h"

namespace goodsstockbomtests {

namespace {

// Calls the goods functions on a database without any window and reads the stored rows back to
// judge them. The stock test goes on from what its own earlier steps stored, so its clean-up in
// the middle has to stay where it is. The bill-of-materials test first looks for loops, then saves
// lines and reads back their numbers. Rows gives each record as its columns joined by a bar, which
// is the form of the expected lists.
class GoodsStockBomTest : public goodstest::GoodsEngines {};
GOODS_ENGINES(GoodsStockBomTest);

// Looking at a goods item's stock leaves a stock row in every warehouse the
// user may see, numbered from the next ID by the warehouse's place in the list.
TEST_P(GoodsStockBomTest, TheStockTabLeavesARowInEveryWarehouseAndALimitReachesEverySelectedGoods) {
    // Order number 99 puts the new warehouse last, so B01's own warehouse stands in the middle
    // with a missing row on either side.
    Exec(QStringLiteral("Insert Into JXC_CK (Name, OrderNo) Values ('三号仓', 99)"));
    const QStringList warehouses = Rows(QStringLiteral("Select Name From JXC_CK Order By OrderNo"));
    ASSERT_EQ(warehouses.size(), 3);
    ASSERT_EQ(warehouses.at(1), QStringLiteral("门市仓")) << "B01's only row is in the second warehouse";
    const auto rows = goods::LoadStockRows(Db(), QStringLiteral("B01"), QString());
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ(rows->at(0).warehouse, QStringLiteral("总仓"));
    EXPECT_EQ(rows->at(0).upAmount, 0);
    EXPECT_EQ(rows->at(1).upAmount, 9);
    // The next free ID is 4. The first warehouse takes 4 + 0 and the third 4 + 2 = 6; 5 belongs to
    // the place of the second warehouse, which keeps its old row 2.
    EXPECT_EQ(Rows(QStringLiteral("Select CKName, ID, Amount From JXC_CKCJB Where CLCode='B01' Order By ID")),
              (QStringList{"门市仓|2|3", "总仓|4|0", "三号仓|6|0"}))
        << "IDs N and N+2 around the warehouse that had its row";
    const auto again = goods::LoadStockRows(Db(), QStringLiteral("B01"), QString());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(Rows(QStringLiteral("Select Count(*) From JXC_CKCJB Where CLCode='B01'")), QStringList{"3"})
        << "a second look adds nothing";
    // The last argument limits the warehouses by their ID, and one of the three passes.
    EXPECT_EQ(goods::LoadStockRows(Db(), QStringLiteral("B01"), QStringLiteral("ID In (2,0)"))->size(), 1u);
    // The rows and the warehouse added above go again, because the counts further down rest on B01
    // having its single row.
    Exec(QStringLiteral("Delete From JXC_CKCJB Where CLCode='B01' And ID<>2"));
    Exec(QStringLiteral("Delete From JXC_CK Where Name='三号仓'"));

    // 总仓 holds a row of A01 and B02 already, none of A02.
    ASSERT_TRUE(goods::SetStockLimit(Db(), QStringLiteral("总仓"), {"A01", "A02", "B02"}, QStringLiteral("UpAmount"), 50));
    EXPECT_EQ(Rows(QStringLiteral("Select CLCode, Amount, UpAmount, DownAmount From JXC_CKCJB Where CKName='总仓' "
                                  "Order By CLCode")),
              (QStringList{"A01|70|50|5", "A02|0|50|0", "B02|4|50|0"}));
    // Three rows in the first warehouse and B01's row make four. Four different IDs show that the
    // row added for A02 got a number of its own.
    EXPECT_EQ(Rows(QStringLiteral("Select Count(Distinct ID) From JXC_CKCJB")), QStringList{"4"});
    EXPECT_FALSE(goods::SetStockLimit(Db(), QStringLiteral("总仓"), {"A01"}, QStringLiteral("Amount"), 1))
        << "only the limits are written here";
    EXPECT_EQ(Rows(QStringLiteral("Select Amount From JXC_CKCJB Where CKName='总仓' And CLCode='A01'")), QStringList{"70"});
}

// The number after the column name is the column's type: under 5 the leading number of the text is
// stored, so "12.5abc" gives 12.5, and under 8 the text goes in as it is, quote included. A column
// name that carries more than a name is refused.
TEST_P(GoodsStockBomTest, PricesAreAddedAndWrittenByTheirColumnsType) {
    const auto first = goods::AddPrice(Db(), QStringLiteral("A01"));
    const auto second = goods::AddPrice(Db(), QStringLiteral("A01"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(goods::UpdatePriceCell(Db(), *first, QStringLiteral("SalePrice"), 5, QStringLiteral("12.5abc")));
    EXPECT_TRUE(goods::UpdatePriceCell(Db(), *first, QStringLiteral("Unit"), 8, QStringLiteral("箱'大")));
    EXPECT_FALSE(goods::UpdatePriceCell(Db(), *first, QStringLiteral("Unit=1 --"), 8, QStringLiteral("x")));
    EXPECT_EQ(Rows(QStringLiteral("Select OrderNo, Unit, SalePrice From Pub_CJPrice Where Code='A01' Order By OrderNo")),
              (QStringList{"1|箱'大|12.5", "2||0"}));
}

TEST_P(GoodsStockBomTest, ABillOfMaterialsThatLeadsBackIsFoundAndASaveReplacesTheLinesWhole) {
    // Together the two lines lead from B02 to B01 and on to A02.
    Exec(QStringLiteral("Insert Into SC_BOM (ParentCode, Code, Amount, OrderNo) Values ('B02', 'B01', 1, 1), "
                        "('B01', 'A02', 1, 1)"));
    // A01 leads nowhere, so the search has to go on to the second code; there B02 and B01 lead
    // back to A02, and the path is returned as text.
    EXPECT_EQ(goods::FindBomLoop(Db(), QStringLiteral("A02"), {"A01", "B02"}), QStringLiteral("A02->B02->B01->A02"));
    EXPECT_EQ(goods::FindBomLoop(Db(), QStringLiteral("A02"), {"A02"}), QStringLiteral("A02->A02"));
    // An empty text means that no loop was found: B02 and A02 lead to one another's parts but not
    // to A01.
    EXPECT_EQ(goods::FindBomLoop(Db(), QStringLiteral("A01"), {"B02", "A02"}), QString());

    auto line = [](const char* code, double amount) {
        auto item = std::make_shared<clsMtl>();
        item->Code = QString::fromLatin1(code);
        item->SetAmount(amount);
        return item;
    };
    // A row numbered past the table's own counter: the lines are numbered
    // from the stored rows, and each line's object learns its row.
    Exec(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo) Values (40, 'B02', 'A01', 1, 2)"));
    // The first line fills text columns that the second leaves empty, so the read-back shows both
    // a value and a blank for each.
    const clsMtlPtr first = line("B02", 2);
    first->PinPai = QStringLiteral("晨光");
    first->Color = QStringLiteral("红");
    first->CusText4 = QStringLiteral("备用");
    first->Remark = QStringLiteral("外购");
    first->SalePrice = 6.5;
    // The blanks around the code are there to be trimmed: the stored code is "A02".
    const clsMtlPtr second = line(" A02 ", 3);
    ASSERT_TRUE(goods::SaveBomLines(Db(), QStringLiteral("A01"), {first, second}));
    EXPECT_EQ(Rows(QStringLiteral("Select ID, Code, Amount, OrderNo, PinPai, Color, CusText4, Remark, SalePrice "
                                  "From SC_BOM Where ParentCode='A01' Order By OrderNo")),
              (QStringList{"41|B02|2|1|晨光|红|备用|外购|6.5", "42|A02|3|2|||||0"}));
    // The highest stored ID is 40, so the lines get 41 and 42.
    EXPECT_EQ(first->ID, 41);
    EXPECT_EQ(second->ID, 42);
    EXPECT_EQ(second->OrderNo, 2);
    EXPECT_EQ(second->ParentCode, QStringLiteral("A01"));
    // A line without a code refuses the save; the stored lines stay.
    EXPECT_FALSE(goods::SaveBomLines(Db(), QStringLiteral("A01"), {line("B01", 1), line("", 1)}));
    EXPECT_EQ(Rows(QStringLiteral("Select Code From SC_BOM Where ParentCode='A01' Order By OrderNo")),
              (QStringList{"B02", "A02"}));
}

} // namespace

} // namespace goodsstockbomtests
