#include "JourneyOnEngines.h"
#include "PurchaseReceiptSteps.h"

namespace testsupport::journeys {
namespace goods_picker_journey {

class GoodsPickerJourney : public JourneyOnEngines {};

const QString kCode = QStringLiteral("商品编码");

// A receipt's lines picked in the goods catalogue: 查找 on a line opens the
// catalogue over the bill, 插入商品 adds the chosen goods as a line and
// 替换商品 puts another goods item over that line.
TEST_P(GoodsPickerJourney, GoodsPickedInTheCatalogueBecomeAndReplaceTheBillsLines) {
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        OpenPurchaseReceipt(user, QStringLiteral("安捷物流有限公司"));
        user.RightClickCell(QString(), QStringLiteral("1"), kCode);
        user.Click(QStringLiteral("查找"));
        user.WaitForWindow(QStringLiteral("商品管理"));
        user.Click(QStringLiteral("01|办公用品"));
        user.WaitForGrid(kCode, [](const Grid& g) { return !g.RowsWhere(kCode, QStringLiteral("010001")).isEmpty(); });
        user.ClickCell(kCode, QStringLiteral("010001"), QStringLiteral("商品名称"));
        user.Click(QStringLiteral("插入商品"));
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From Pub_CJB Where Code='010001'")), QStringLiteral("1"))
            << "picking stores no goods";
        user.ClickCell(kCode, QStringLiteral("010002"), QStringLiteral("商品名称"));
        user.Click(QStringLiteral("替换商品"));
        user.Click(QStringLiteral("退出"));

        user.WaitForWindow(QStringLiteral("采购入库单"));
        const Grid lines = user.WaitForGrid(kCode, [](const Grid& g) {
            return !g.RowsWhere(kCode, QStringLiteral("010002")).isEmpty();
        });
        EXPECT_TRUE(lines.RowsWhere(kCode, QStringLiteral("010001")).isEmpty()) << lines.Text().toStdString();
        EXPECT_EQ(lines.Cell(kCode, QStringLiteral("010002"), QStringLiteral("商品名称")), QStringLiteral("中性笔"));
    });
}

QV_ON_BOTH_ENGINES(Journey, GoodsPickerJourney);

} // namespace goods_picker_journey
} // namespace testsupport::journeys
