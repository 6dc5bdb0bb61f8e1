#include "JourneyOnEngines.h"

namespace testsupport::journeys {
namespace goods_value_search_journey {

class GoodsValueSearchJourney : public JourneyOnEngines {};

const QString kCode = QStringLiteral("商品编码");
const QString kValue = QStringLiteral("请选择查询条件");

QStringList Codes(const Grid& grid) {
    QStringList codes = grid.ColumnTexts(kCode);
    codes.removeAll(QString());
    codes.sort();
    return codes;
}

// Searching the goods by their unit, a field chosen from a list: the search
// bar offers the units in a drop-down headed by "所有"; a unit picked lists
// only its goods, "所有" lists them all again, and a field typed by hand
// (the name) brings the text box back, empty.
TEST_P(GoodsValueSearchJourney, AUnitPickedFromTheListFindsItsGoodsAndAllBringsThemBack) {
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.Menu(QStringLiteral("单据/商品管理"));
        user.WaitForWindow(QStringLiteral("商品管理"));
        user.Click(QStringLiteral("全部商品"));
        const QStringList everything = Codes(user.WaitForGrid(kCode, [](const Grid& g) {
            return !g.RowsWhere(kCode, QStringLiteral("010001")).isEmpty() &&
                   !g.RowsWhere(kCode, QStringLiteral("020001")).isEmpty();
        }));

        user.Choose(QStringLiteral("查询字段"), QStringLiteral("单位"));
        EXPECT_EQ(user.FieldText(kValue), QStringLiteral("所有"));
        user.Choose(kValue, QStringLiteral("个"));
        user.Click(QStringLiteral("查询"));
        const Grid units = user.WaitForGrid(kCode, [](const Grid& g) {
            return g.RowsWhere(kCode, QStringLiteral("010001")).isEmpty();
        });
        EXPECT_EQ(Codes(units), (QStringList{QStringLiteral("020001"), QStringLiteral("020002")})) << units.Text().toStdString();
        const QStringList shownUnits = units.ColumnTexts(QStringLiteral("单位"));
        EXPECT_EQ(QSet<QString>(shownUnits.begin(), shownUnits.end()), QSet<QString>{QStringLiteral("个")});

        user.Choose(kValue, QStringLiteral("所有"));
        user.Click(QStringLiteral("查询"));
        const Grid all = user.WaitForGrid(kCode, [](const Grid& g) {
            return !g.RowsWhere(kCode, QStringLiteral("010001")).isEmpty();
        });
        EXPECT_EQ(Codes(all), everything);

        // The name is typed: the text box, not the units, and Enter searches.
        user.Choose(QStringLiteral("查询字段"), QStringLiteral("商品名称"));
        EXPECT_EQ(user.FieldText(kValue), QString());
        user.Fill(kValue, QStringLiteral("笔"));
        user.Key(Qt::Key_Return);
        const Grid named = user.WaitForGrid(kCode, [](const Grid& g) {
            return g.RowsWhere(kCode, QStringLiteral("020001")).isEmpty();
        });
        EXPECT_EQ(Codes(named), QStringList{QStringLiteral("010002")}) << named.Text().toStdString();
    });
}

QV_ON_BOTH_ENGINES(Journey, GoodsValueSearchJourney);

} // namespace goods_value_search_journey
} // namespace testsupport::journeys
