#include "JourneyOnEngines.h"
#include "PurchaseReceiptSteps.h"

namespace testsupport::journeys {
namespace goods_stock_journey {

class GoodsStockJourney : public JourneyOnEngines {};

const QString kGoodsGroup = QStringLiteral("劳保用品");
const QString kGoodsSubgroup = QStringLiteral("防护手套");
const QString kGlovesCode = QStringLiteral("090101");
const QString kGlovesName = QStringLiteral("防割手套");

// Adds a group under the tree node `parent` through the tree's pop-up menu.
void AddSubgroupInGoodsTree(User& user, const QString& parent, const QString& code, const QString& name) {
    user.Click(parent);
    user.RightClick(parent);
    user.Click(QStringLiteral("增加子分组"));
    user.WaitForWindow(QStringLiteral("分组维护"));
    user.Fill(QStringLiteral("代号"), code);
    user.Fill(QStringLiteral("名称"), name);
    user.Click(QStringLiteral("确定"));
    user.WaitForWindow(QStringLiteral("商品管理"));
}

// Types into a cell of the gloves' bill line as a user does: the cell's
// editor opened with a double click, its text replaced.
void TypeIntoLine(User& user, const QString& caption, const QString& text) {
    user.DoubleClickCell(QStringLiteral("商品编码"), kGlovesCode, caption);
    user.Key(Qt::Key_A, Qt::ControlModifier);
    user.Type(text);
    user.Key(Qt::Key_Return);
}

// A storekeeper's first goods: a new group at the top of the catalogue, a
// subgroup in it and a goods item there; a purchase receipt of it typed,
// saved and audited; its stock then agrees in the goods window and in the
// analysis by warehouse picked with the keys, and the payables and
// receivables lists show their bills with their totals.
TEST_P(GoodsStockJourney, GoodsOfANewGroupReceivedAndFoundInStock) {
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.Menu(QStringLiteral("单据/商品管理"));
        user.WaitForWindow(QStringLiteral("商品管理"));
        user.Maximize();

        AddSubgroupInGoodsTree(user, QStringLiteral("全部商品"), QStringLiteral("09"), kGoodsGroup);
        EXPECT_EQ(session->Rows(QStringLiteral("Select ParentID, Code From Pub_CJGroup Where Name='劳保用品'")),
                  (QList<QStringList>{{QStringLiteral("0"), QStringLiteral("09")}}));
        AddSubgroupInGoodsTree(user, kGoodsGroup, QStringLiteral("0901"), kGoodsSubgroup);
        const QString groupID = session->Value(QStringLiteral("Select ID From Pub_CJGroup Where Name='劳保用品'"));
        EXPECT_EQ(session->Value(QStringLiteral("Select ParentID From Pub_CJGroup Where Name='防护手套'")), groupID);

        user.Click(kGoodsSubgroup);
        user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("复制增加"));
        user.WaitForWindow(QStringLiteral("商品资料_增加"));
        user.Fill(QStringLiteral("商品编码"), kGlovesCode);
        user.Fill(QStringLiteral("商品名称"), kGlovesName);
        user.Fill(QStringLiteral("规格型号"), QStringLiteral("5级"));
        user.Fill(QStringLiteral("单位"), QStringLiteral("副"));
        user.Fill(QStringLiteral("进价"), QStringLiteral("12"));
        user.Fill(QStringLiteral("售价"), QStringLiteral("18"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("商品管理"));
        const Grid goods = user.WaitForGrid(QStringLiteral("商品编码"), [](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("商品编码"), kGlovesCode).isEmpty();
        });
        EXPECT_EQ(goods.Cell(QStringLiteral("商品编码"), kGlovesCode, QString()), QStringLiteral("1")) << goods.Text().toStdString();
        EXPECT_EQ(goods.Cell(QStringLiteral("商品编码"), kGlovesCode, QStringLiteral("商品名称")), kGlovesName);
        EXPECT_EQ(session->Rows(QStringLiteral("Select G.Name, C.Unit From Pub_CJB C Inner Join Pub_CJGroup G "
                                               "On C.GroupID = G.ID Where C.Code='090101'")),
                  (QList<QStringList>{{kGoodsSubgroup, QStringLiteral("副")}}));
        user.Click(QStringLiteral("退出"));

        OpenPurchaseReceipt(user, QStringLiteral("安捷物流有限公司"));
        user.ClickCell(QString(), QStringLiteral("1"), QStringLiteral("商品编码"));
        user.Type(kGlovesCode);
        user.Key(Qt::Key_Return);
        TypeIntoLine(user, QStringLiteral("数量"), QStringLiteral("50"));
        TypeIntoLine(user, QStringLiteral("原始单价"), QStringLiteral("12"));
        const QString receiptCode = user.FieldText(QStringLiteral("单据编号"));
        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));
        user.Click(QStringLiteral("审核"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("单据审核成功！"));
        EXPECT_EQ(session->Rows(QStringLiteral("Select CKName, Amount From JXC_CKCJB Where CLCode='090101'")),
                  (QList<QStringList>{{QStringLiteral("总仓"), QStringLiteral("50")}}));
        user.Click(QStringLiteral("退出")); // the editor, back in front after the message

        // The stock of the goods item in the goods window.
        user.Menu(QStringLiteral("单据/商品管理"));
        user.WaitForWindow(QStringLiteral("商品管理"));
        user.Click(QStringLiteral("0901|") + kGoodsSubgroup); // the groups show their codes when loaded
        user.ClickCell(QStringLiteral("商品编码"), kGlovesCode, QStringLiteral("商品名称"));
        const Grid stock = user.WaitForGrid(QStringLiteral("库存数量"), [](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("仓库"), QStringLiteral("总仓")).isEmpty();
        });
        EXPECT_EQ(stock.Cell(QStringLiteral("仓库"), QStringLiteral("总仓"), QStringLiteral("库存数量")), QStringLiteral("50"))
            << stock.Text().toStdString();
        user.Click(QStringLiteral("退出"));

        // The same stock in the analysis by warehouse, picked with the keys.
        user.Click(QStringLiteral("统计报表"));
        user.WaitForWindow(QStringLiteral("报表统计"));
        user.Click(QStringLiteral("库存统计"));
        user.Key(Qt::Key_Down);
        user.Click(QStringLiteral("查询"));
        const Grid report = user.WaitForGrid(QStringLiteral("商品编号"), [](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("商品编号"), kGlovesCode).isEmpty();
        });
        EXPECT_EQ(report.Cell(QStringLiteral("商品编号"), kGlovesCode, QStringLiteral("仓库")), QStringLiteral("总仓"))
            << "the analysis the keys reached: " << report.Text().toStdString();
        EXPECT_EQ(report.Cell(QStringLiteral("商品编号"), kGlovesCode, QStringLiteral("本期入库数量")), QStringLiteral("50"));
        EXPECT_EQ(report.Cell(QStringLiteral("商品编号"), kGlovesCode, QStringLiteral("期末数量")), QStringLiteral("50"));
        user.Click(QStringLiteral("退出"));

        // The payables browser lists the receipt.
        user.Menu(QStringLiteral("单据/应付管理"));
        user.WaitForWindow(QStringLiteral("应付管理"));
        user.Click(QStringLiteral("查找"));
        const Grid bills = user.WaitForGrid(QStringLiteral("单据编号"), [&](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("单据编号"), receiptCode).isEmpty();
        });
        EXPECT_EQ(bills.Cell(QStringLiteral("单据编号"), receiptCode, QStringLiteral("供应商")), QStringLiteral("安捷物流有限公司"));
        EXPECT_EQ(bills.Cell(QStringLiteral("单据编号"), receiptCode, QStringLiteral("金额")), QStringLiteral("600"));
        EXPECT_EQ(bills.Cell(QStringLiteral("单据编号"), receiptCode, QStringLiteral("未收付金额")), QStringLiteral("600.00"));
        // The totals row under the list adds up the amounts of the bills listed,
        // each drawn as its column is.
        double listed = 0;
        for (const QString& amount : bills.ColumnTexts(QStringLiteral("金额")))
            listed += amount.toDouble();
        const QStringList totals = user.ReadGrid(QStringLiteral("合计：")).Rows().value(0);
        EXPECT_EQ(totals.value(bills.Column(QStringLiteral("金额"))), QString::number(listed)) << totals.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(totals.value(bills.Column(QStringLiteral("未收付金额"))), QString::number(listed, 'f', 2));
        user.Click(QStringLiteral("退出"));

        // The receivables list: the sales issue of the account set.
        user.Menu(QStringLiteral("单据/应收管理"));
        user.WaitForWindow(QStringLiteral("应收管理"));
        user.Click(QStringLiteral("查找"));
        const Grid issues = user.WaitForGrid(QStringLiteral("单据编号"), [](const Grid& g) { return g.DataRowCount() > 0; });
        QStringList otherKinds = issues.ColumnTexts(QStringLiteral("单据类型"));
        otherKinds.removeAll(QStringLiteral("销售出库单"));
        EXPECT_TRUE(otherKinds.isEmpty()) << "sales issues only: " << issues.Text().toStdString();
        double issued = 0;
        for (const QString& amount : issues.ColumnTexts(QStringLiteral("金额")))
            issued += amount.toDouble();
        EXPECT_EQ(user.ReadGrid(QStringLiteral("合计：")).Rows().value(0).value(issues.Column(QStringLiteral("金额"))),
                  QString::number(issued));
    });
}

QV_ON_BOTH_ENGINES(Journey, GoodsStockJourney);

} // namespace goods_stock_journey
} // namespace testsupport::journeys
