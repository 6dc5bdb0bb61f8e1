#include "JourneyOnEngines.h"
#include "PurchaseReceiptSteps.h"

// Texts never outgrow their columns, on either engine: an input takes no
// more than its column holds, and a text the program makes from another
// (the short code from the name) is cut to its own column.
namespace testsupport::journeys {
namespace text_width_journey {

class TextWidthJourney : public JourneyOnEngines {};

// 备注 of a bill header is 255 wide: of 300 characters typed, 255 are
// taken, shown and stored.
TEST_P(TextWidthJourney, BillRemarkTakesNoMoreThanItsColumn) {
    const QString typed = QString(150, QLatin1Char('a')) + QString(150, QLatin1Char('z'));
    session->Run([&](User& user) {
        const QString code = OpenPurchaseReceipt(user, QStringLiteral("宏达钢铁贸易公司"));
        user.ClickCell(QString(), QStringLiteral("1"), QStringLiteral("商品编码"));
        user.Type(QStringLiteral("010001"));
        user.Key(Qt::Key_Return);
        user.ClickCell(QStringLiteral("商品编码"), QStringLiteral("010001"), QStringLiteral("数量"));
        user.Type(QStringLiteral("2"));
        user.Key(Qt::Key_Return);
        user.Fill(QStringLiteral("备注"), typed);
        EXPECT_EQ(user.FieldText(QStringLiteral("备注")), typed.left(255));
        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));
        EXPECT_EQ(session->Value(QStringLiteral("Select Remark From JXC_IOCK Where Code='%1'").arg(code)), typed.left(255));
        user.CloseWindow();
    });
}

// A client's 简码 is made from the name's initials; a name of 60 characters
// (its column holds 100) gives 60 letters, of which the 50 that 简码 holds
// are stored and listed.
TEST_P(TextWidthJourney, ShortCodeMadeFromALongNameIsCutToItsColumn) {
    QString name;
    for (int i = 0; i < 30; ++i)
        name += QStringLiteral("北京");
    const QString initials = QStringLiteral("BJ").repeated(25);
    session->Run([&](User& user) {
        user.Click(QStringLiteral("甲方单位"));
        user.WaitForWindow(QStringLiteral("客户管理"));
        user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("类似"));
        user.WaitForWindow(QStringLiteral("客户资料_增加"));
        user.Fill(QStringLiteral("客户名称"), name);
        user.Choose(QStringLiteral("客户分组"), QStringLiteral("一般客户"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("客户管理"));
        const Grid grid = user.WaitForGrid(QStringLiteral("客户名称"), [](const Grid& g) { return g.DataRowCount() == 4; });
        EXPECT_EQ(grid.Cell(QStringLiteral("客户名称"), name, QStringLiteral("简码")), initials) << grid.Text().toStdString();
        EXPECT_EQ(session->Rows(QStringLiteral("Select Name, SName From Pub_Customer Where SName Like 'BJBJ%'")),
                  (QList<QStringList>{{name, initials}}));
        user.ClickOnBar(QStringLiteral("退出"), QStringLiteral("类似"));
    });
}

QV_ON_BOTH_ENGINES(Journey, TextWidthJourney);

} // namespace text_width_journey
} // namespace testsupport::journeys
