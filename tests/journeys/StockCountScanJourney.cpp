#include "JourneyOnEngines.h"

namespace testsupport::journeys {
namespace stockcountscan {

class StockCountScanJourney : public JourneyOnEngines {};

// The 010001 line of a stock count as shown: book, counted, difference.
QStringList Counted(User& user) {
    const Grid lines = user.ReadGrid(QStringLiteral("帐面数量"));
    QStringList shown;
    for (const char* caption : {"帐面数量", "盘点数量"})
        shown << lines.Cell(QStringLiteral("商品编码"), QStringLiteral("010001"), QString::fromUtf8(caption));
    return shown;
}

// A stock count of the main warehouse by scanner: goods scanned for the
// first time are counted against the book at once; scanned again with a
// quantity, the count is replaced, not added to.
TEST_P(StockCountScanJourney, ScannedGoodsAreCountedAgainstTheBook) {
    session->Run([&](User& user) {
        user.Menu(QStringLiteral("单据/仓库/库存盘点单"));
        user.WaitForWindow(QStringLiteral("库存盘点单"));
        user.Fill(QStringLiteral("盘点仓库"), QStringLiteral("总仓"));
        user.Click(QStringLiteral("辅助输入")); // the entry row shows with it
        user.Click(QStringLiteral("条码扫描模式"));
        user.Fill(QStringLiteral("条码"), QStringLiteral("6901000100011"));
        user.Key(Qt::Key_Return);
        EXPECT_EQ(Counted(user), (QStringList{QStringLiteral("160"), QStringLiteral("1")}))
            << user.ReadGrid(QStringLiteral("帐面数量")).Text().toStdString();
        user.Choose(QStringLiteral("条码数量分隔符："), QStringLiteral("逗号"));
        user.Fill(QStringLiteral("条码"), QStringLiteral("6901000100011,150"));
        user.Key(Qt::Key_Return);
        EXPECT_EQ(Counted(user), (QStringList{QStringLiteral("160"), QStringLiteral("150")}))
            << user.ReadGrid(QStringLiteral("帐面数量")).Text().toStdString();
        EXPECT_EQ(user.ReadGrid(QStringLiteral("帐面数量")).RowsWhere(QStringLiteral("商品编码"), QStringLiteral("010001")).size(),
                  1);
    });
}

// Goods typed into the manual panel: the look-up shows their unit within
// the unit list, whose other units may be chosen without changing the unit
// of the line that is added; the count is what was typed.
TEST_P(StockCountScanJourney, TheManualPanelShowsTheUnitAmongTheUnitsAndCountsWhatIsTyped) {
    session->Run([&](User& user) {
        user.Menu(QStringLiteral("单据/仓库/库存盘点单"));
        user.WaitForWindow(QStringLiteral("库存盘点单"));
        user.Fill(QStringLiteral("盘点仓库"), QStringLiteral("总仓"));
        user.Click(QStringLiteral("辅助输入")); // the entry row shows with it
        user.Click(QStringLiteral("手工模式"));
        user.Fill(QStringLiteral("商品编码"), QStringLiteral("010001"));
        user.Key(Qt::Key_Return);
        EXPECT_EQ(user.FieldText(QStringLiteral("名称")), QStringLiteral("A4复印纸"));
        EXPECT_EQ(user.FieldText(QStringLiteral("单位")), QStringLiteral("包"));
        user.Choose(QStringLiteral("单位"), QStringLiteral("箱"));
        EXPECT_EQ(user.FieldText(QStringLiteral("单位")), QStringLiteral("箱"));
        user.Fill(QStringLiteral("数量"), QStringLiteral("150"));
        user.Fill(QStringLiteral("单价"), QStringLiteral("18.5"));
        user.Key(Qt::Key_Return);
        const Grid lines = user.ReadGrid(QStringLiteral("帐面数量"));
        EXPECT_EQ(lines.Cell(QStringLiteral("商品编码"), QStringLiteral("010001"), QStringLiteral("单位")), QStringLiteral("包"))
            << lines.Text().toStdString();
        EXPECT_EQ(Counted(user), (QStringList{QStringLiteral("160"), QStringLiteral("150")}));
    });
}

QV_ON_BOTH_ENGINES(Journey, StockCountScanJourney);

} // namespace stockcountscan
} // namespace testsupport::journeys
