#include "JourneyOnEngines.h"
#include "PurchaseReceiptSteps.h"

namespace testsupport::journeys {
namespace billentryrow {

class BillEntryRowJourney : public JourneyOnEngines {};

const QString kGoodsWindow = QStringLiteral("商品管理(注意 商品编码不能相同)");

// The entry row above the lines shows with 辅助输入; in 手工模式 the "..."
// beside the goods code opens the goods catalogue, and the goods picked there
// fills the code, the name and the unit of the row, not a line of the bill.
TEST_P(BillEntryRowJourney, TheBrowseButtonPicksGoodsIntoTheCodeBox) {
    session->Run([&](User& user) {
        OpenPurchaseReceipt(user, QStringLiteral("宏达钢铁贸易公司"));
        EXPECT_FALSE(user.Sees(QStringLiteral("手工模式"), std::chrono::milliseconds(200))) << "no entry row yet";
        user.Click(QStringLiteral("辅助输入"));
        user.Click(QStringLiteral("手工模式"));
        const int linesBefore = user.ReadGrid(QStringLiteral("商品编码")).DataRowCount();
        user.ClickFieldButton(QStringLiteral("商品编码"));
        user.WaitForWindow(kGoodsWindow);
        user.Fill(QStringLiteral("请选择查询条件"), QStringLiteral("010002"));
        user.Key(Qt::Key_Return);
        user.DoubleClick(QStringLiteral("中性笔"));
        // The catalogue stays open for another pick; the user closes it.
        EXPECT_EQ(user.WindowTitle(), kGoodsWindow);
        user.CloseWindow();
        user.WaitForWindow(QStringLiteral("采购入库单"));
        EXPECT_EQ(user.FieldText(QStringLiteral("商品编码")), QStringLiteral("010002"));
        EXPECT_EQ(user.FieldText(QStringLiteral("名称")), QStringLiteral("中性笔"));
        EXPECT_EQ(user.FieldText(QStringLiteral("单位")), QStringLiteral("支"));
        const Grid lines = user.ReadGrid(QStringLiteral("商品编码"));
        EXPECT_EQ(lines.DataRowCount(), linesBefore) << lines.Text().toStdString();
        EXPECT_TRUE(lines.RowsWhere(QStringLiteral("商品编码"), QStringLiteral("010002")).isEmpty())
            << "the pick is no line of the bill";
    });
}

QV_ON_BOTH_ENGINES(Journey, BillEntryRowJourney);

} // namespace billentryrow
} // namespace testsupport::journeys
