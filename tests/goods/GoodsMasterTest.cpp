// A goods code and its texts carried into the lines that copy them, on a
// fixture with order and stock lines of an open and a closed bill, component
// lines and stock rows with limits; all in one transaction.
#include "GoodsEnginesFixture.h"

#include "bills/clsMtl.h"
#include "goods/GoodsMaster.h"
#include "support/ErrorLogWatch.h"

namespace goodsmastertests {

namespace {

// Adds to the base catalogue the rows that hold copies of A01's code or texts: order and stock
// lines, component lines and a second stock row. Each test then changes a goods through the goods
// functions and reads the tables back through Rows, so the stored result is compared as text on
// both engines.
class GoodsMasterTest : public goodstest::GoodsEngines {
protected:
    void SetUp() override {
        GoodsEngines::SetUp();
        // A skip or a failed assertion ends only the base SetUp, not this one. Without the check
        // the inserts below would run with no database open.
        if (IsSkipped() || HasFatalFailure())
            return;
        // FlagE is what sets the two orders apart: DD1 (0) is the open bill and DD2 (1) the closed
        // one. Both carry a line of A01.
        Exec(QStringLiteral("Insert Into JXC_Order (ID, Code, OrderType, FlagE) Values (1, 'DD1', 1, 0), (2, 'DD2', 1, 1)"));
        Exec(QStringLiteral("Insert Into JXC_OrderCJB (ID, BillCode, OrderNo, CLCode, CLName, Unit, Amount) Values "
                            "(1, 'DD1', 1, 'A01', '复印纸', '包', 3), (2, 'DD2', 1, 'A01', '复印纸', '包', 4)"));
        Exec(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, FlagE) Values (1, 'RK1', 21, 0)"));
        Exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CKName, CLCode, CLName, Unit, Amount, IOType) "
                            "Values (1, 'RK1', 1, '总仓', 'A01', '复印纸', '包', 70, 1)"));
        // A01 stands once as a component (of B02) and once as a parent (of A02), so a new code has
        // to reach both columns.
        Exec(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Name, Amount, OrderNo) Values "
                            "(1, 'B02', 'A01', '复印纸', 2, 1), (2, 'A01', 'A02', '中性笔', 1, 1)"));
        // This row has no stock, only an upper limit of 30. Together with the base row (70 in
        // stock, lower limit 5) it shows that limits follow the code whatever the amount is.
        Exec(QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount, UpAmount, DownAmount) Values "
                            "(4, '门市仓', 'A01', 0, 30, 0)"));
    }
    // The ID is that of A01's row whatever code is passed; a test about another goods must set it
    // afterwards. XHType differs from the stored 70克, so a copied text can be told from an old
    // one.
    clsMtl Goods(const char* code, const char* name) {
        clsMtl goods;
        goods.ID = 11;
        goods.Code = QString::fromUtf8(code);
        goods.name = QString::fromUtf8(name);
        goods.Unit = QStringLiteral("包");
        goods.XHType = QStringLiteral("80克");
        goods.PinPai = QStringLiteral("晨光");
        return goods;
    }
};
GOODS_ENGINES(GoodsMasterTest);

TEST_P(GoodsMasterTest, ANewCodeReachesOpenBillsStockRowsAndComponents) {
    ASSERT_EQ(goods::IsGoodsInUse(Db(), QStringLiteral("A01")), std::optional<bool>(true));
    // A02 is a component of A01, yet it has no order or stock lines: being listed in a bill of
    // materials does not count as use.
    ASSERT_EQ(goods::IsGoodsInUse(Db(), QStringLiteral("A02")), std::optional<bool>(false));
    // The apostrophe in the name would end a string literal early if the text were put into a
    // statement unescaped.
    const clsMtl changed = Goods("A09", "复印纸'特");
    // The edit names row, column and value, so the call writes the goods row itself along with the
    // copies; no separate update of Pub_CJB comes before it.
    ASSERT_TRUE(goods::SyncGoodsCopies(Db(), QStringLiteral("A01"), changed, true,
                                       goods::MasterEdit{11, QStringLiteral("Code"), QStringLiteral("A09")}));
    EXPECT_EQ(Rows(QStringLiteral("Select Code From Pub_CJB Where ID=11")), QStringList{"A09"});
    // The closed bill keeps the code it was closed with, with the new texts.
    EXPECT_EQ(Rows(QStringLiteral("Select BillCode, CLCode, CLName, XHType, PinPai From JXC_OrderCJB Order By ID")),
              (QStringList{"DD1|A09|复印纸'特|80克|晨光", "DD2|A01|复印纸'特|80克|晨光"}));
    EXPECT_EQ(Rows(QStringLiteral("Select CLCode, CLName From JXC_IOCKCJB")), QStringList{"A09|复印纸'特"});
    // The first row takes the new code and name as a component. The second changes only its parent
    // code, since its component is still A02.
    EXPECT_EQ(Rows(QStringLiteral("Select ParentCode, Code, Name From SC_BOM Order By ID")),
              (QStringList{"B02|A09|复印纸'特", "A09|A02|中性笔"}));
    // The stock rows move with their limits.
    EXPECT_EQ(Rows(QStringLiteral("Select CKName, CLCode, Amount, UpAmount, DownAmount From JXC_CKCJB Where CLCode "
                                  "In ('A01','A09') Order By ID")),
              (QStringList{"总仓|A09|70|0|5", "门市仓|A09|0|30|0"}));
}

TEST_P(GoodsMasterTest, GoodsWithoutLinesChangeOnlyTheirComponentsAndAFailureChangesNothing) {
    // Not in use: the bill lines are left alone.
    ASSERT_TRUE(goods::SyncGoodsCopies(Db(), QStringLiteral("A01"), Goods("A01", "新纸"), false));
    // Order lines of A01 do exist here. The false passed for the in-use argument is what keeps
    // them untouched, so a caller must pass the right answer.
    EXPECT_EQ(Rows(QStringLiteral("Select CLName From JXC_OrderCJB Order By ID")), (QStringList{"复印纸", "复印纸"}));
    EXPECT_EQ(Rows(QStringLiteral("Select Name From SC_BOM Where Code='A01'")), QStringList{"新纸"});
    EXPECT_EQ(Rows(QStringLiteral("Select Count(*) From JXC_CKCJB Where CLCode='A01'")), QStringList{"2"})
        << "the code stays, so do its stock rows";

    // A statement that fails half-way rolls everything back, and the failure
    // is logged under the catalogue window's name.
    Exec(QStringLiteral("Drop View v_cjio"));
    // Set up after the view is dropped and just before the call that must fail, so the count below
    // is about that call.
    const testsupport::ErrorLogWatch log;
    EXPECT_FALSE(goods::SyncGoodsCopies(Db(), QStringLiteral("A01"), Goods("A09", "复印纸"), true,
                                        goods::MasterEdit{11, QStringLiteral("Code"), QStringLiteral("A09")}));
    // Asserted rather than expected, because the next line reads the first entry.
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines()[0].contains(QStringLiteral(" frmGoods.ProcEditMtl(A01) Err(0):"))) << log.Lines()[0].toStdString();
    // Goods row, order lines and component line are checked separately: any of them left at A09
    // would mean a half-done change.
    EXPECT_EQ(Rows(QStringLiteral("Select Code From Pub_CJB Where ID=11")), QStringList{"A01"});
    EXPECT_EQ(Rows(QStringLiteral("Select CLCode From JXC_OrderCJB Order By ID")), (QStringList{"A01", "A01"}));
    EXPECT_EQ(Rows(QStringLiteral("Select Code From SC_BOM Where ID=1")), QStringList{"A01"});

    // A column that is no plain name never reaches a statement.
    EXPECT_FALSE(goods::SyncGoodsCopies(Db(), QStringLiteral("A01"), Goods("A01", "x"), false,
                                        goods::MasterEdit{11, QStringLiteral("Name=1 --"), QStringLiteral("x")}));
}

// An older account set may hold two goods rows with one code: the one that
// is re-coded leaves the lines, stock rows, prices and components of that
// code, with their texts, to the one that keeps it.
TEST_P(GoodsMasterTest, AGoodsLeavingASharedCodeTakesNothingAlong) {
    // The second code is written in lower case, so a01 and A01 must be treated as the same code
    // for the two rows to share it.
    Exec(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, GroupID, Unit) Values (15, 'a01', '复印纸（旧）', 3, '包')"));
    Exec(QStringLiteral("Insert Into Pub_CJPrice (Code, Price) Values ('A01', 21)"));
    // Joins the rows of five tables into one list without filtering by code, so a line moved to
    // any other code shows up as a difference too.
    const auto underA01 = [&] {
        return Rows(QStringLiteral("Select BillCode, CLCode, CLName From JXC_OrderCJB Order By ID")) +
               Rows(QStringLiteral("Select BillCode, CLCode, CLName From JXC_IOCKCJB Order By ID")) +
               Rows(QStringLiteral("Select CKName, CLCode, Amount, UpAmount From JXC_CKCJB Order By ID")) +
               Rows(QStringLiteral("Select ParentCode, Code, Name From SC_BOM Order By ID")) +
               Rows(QStringLiteral("Select Code From Pub_CJPrice"));
    };
    const QStringList before = underA01();
    // Both ways of re-coding are tried. Through the form, the goods row already holds C07 when the
    // call is made and no edit is passed; in place, the row still holds a01 and the call writes
    // C07 itself.
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "edited in place" : "edited through the form");
        clsMtl leaving = Goods("C07", "复印纸（旧）");
        leaving.ID = 15;
        if (!inPlace)
            Exec(QStringLiteral("Update Pub_CJB Set Code='C07' Where ID=15"));
        std::optional<goods::MasterEdit> edit;
        if (inPlace)
            edit = goods::MasterEdit{15, QStringLiteral("Code"), QStringLiteral("C07")};
        ASSERT_TRUE(goods::SyncGoodsCopies(Db(), QStringLiteral("a01"), leaving, true, edit));
        EXPECT_EQ(Rows(QStringLiteral("Select Code From Pub_CJB Where ID In (11, 15) Order By ID")),
                  (QStringList{"A01", "C07"}));
        EXPECT_EQ(underA01(), before);
        // Gives row 15 the shared code again, so that the second pass starts from the same state
        // as the first.
        Exec(QStringLiteral("Update Pub_CJB Set Code='a01' Where ID=15"));
    }
    // Once no other goods holds the code, the last holder takes it all along.
    Exec(QStringLiteral("Delete From Pub_CJB Where ID=15"));
    // Row 11 is now the sole holder of A01, so the same kind of call that moved nothing above
    // moves stock rows and prices to A09.
    ASSERT_TRUE(goods::SyncGoodsCopies(Db(), QStringLiteral("A01"), Goods("A09", "复印纸"), true,
                                       goods::MasterEdit{11, QStringLiteral("Code"), QStringLiteral("A09")}));
    EXPECT_EQ(Rows(QStringLiteral("Select Count(*) From JXC_CKCJB Where CLCode='A01'")), QStringList{"0"});
    EXPECT_EQ(Rows(QStringLiteral("Select Code From Pub_CJPrice")), QStringList{"A09"});
}

TEST_P(GoodsMasterTest, DeletingRefusesRowsWithoutIDAndTakesThePictures) {
    Exec(QStringLiteral("Insert Into Pub_CJImg (ObjID, FileName) Values (12, 'a.png'), (13, 'b.png')"));
    // One ID of 0 refuses the whole list: goods 12 is valid but stays, and the count is still the
    // fixture's 4.
    EXPECT_FALSE(goods::DeleteGoods(Db(), {12, 0}));
    EXPECT_EQ(Rows(QStringLiteral("Select Count(*) From Pub_CJB")), QStringList{"4"});
    ASSERT_TRUE(goods::DeleteGoods(Db(), {12, 13}));
    EXPECT_EQ(Rows(QStringLiteral("Select Code From Pub_CJB Order By Code")), (QStringList{"A01", "B02"}));
    // Pictures are tied to a goods by ObjID, so those of 12 and 13 must go with their rows.
    EXPECT_EQ(Rows(QStringLiteral("Select Count(*) From Pub_CJImg Where ObjID In (12,13)")), QStringList{"0"});
}

TEST_P(GoodsMasterTest, NamesOrUnitsReachEveryLineOfTheSelectedGoods) {
    clsMtl a01 = Goods("A01", "复印纸A");
    a01.Unit = QStringLiteral("箱");
    // An object with nothing filled in, passed next to A01, must neither fail the call nor keep
    // A01's lines from being written.
    clsMtl noCode;
    ASSERT_TRUE(goods::SyncLineTexts(Db(), {&a01, &noCode}, true));
    // The last argument chooses the text: true writes units, false names. The names are therefore
    // still the old ones here although the object carries a new one. The closed bill DD2 is
    // changed as well.
    EXPECT_EQ(Rows(QStringLiteral("Select Unit, CLName From JXC_OrderCJB Order By ID")), (QStringList{"箱|复印纸", "箱|复印纸"}));
    ASSERT_TRUE(goods::SyncLineTexts(Db(), {&a01}, false));
    EXPECT_EQ(Rows(QStringLiteral("Select CLName From JXC_IOCKCJB")), QStringList{"复印纸A"});
}

TEST_P(GoodsMasterTest, WritingAGoodsObjectBackNeedsItsRowAndLogsWhenThereIsNone) {
    clsMtl goods = Goods("A01", "复印纸新");
    goods.BillMan = QStringLiteral("张三");
    ASSERT_TRUE(goods::UpdateMtl(Db(), goods));
    EXPECT_EQ(Rows(QStringLiteral("Select Name, BillMan From Pub_CJB Where ID=11")), QStringList{"复印纸新|张三"});

    const testsupport::ErrorLogWatch log;
    // No row has this ID. An SQL update that matches nothing is no error by itself, so the
    // function has to notice the missing row, return false and log it.
    goods.ID = 999;
    EXPECT_FALSE(goods::UpdateMtl(Db(), goods));
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines()[0].contains(QStringLiteral(" frmGoods.UpdateMtl(999) "))) << log.Lines()[0].toStdString();
    EXPECT_EQ(Rows(QStringLiteral("Select Count(*) From Pub_CJB Where ID=999")), QStringList{"0"}) << "no row is added";
}

} // namespace

} // namespace goodsmastertests
