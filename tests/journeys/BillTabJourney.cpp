/*
 * Adds a sales issue from a customer's bill tab and follows it through the editor back into the
 * tab. The customer's total and the tab's row count are taken before the bill exists, and the
 * checks at the end compare against them, so bills already there don't matter. The bill number
 * read in the editor is what finds the new row afterwards.
 */
#include "JourneyOnEngines.h"

namespace testsupport::journeys {
namespace billtab {

class BillTabJourney : public JourneyOnEngines {};

const QString kCustomer = QStringLiteral("东方电子科技公司");

// A sales issue added from the customer's own bill tab: the editor saves it,
// and back in the customer list the tab shows the new bill at once, with
// its amount, and the customer's sales total counts it.
TEST_P(BillTabJourney, ASalesIssueAddedOnTheCustomersTabComesBackIntoIt) {
    session->Run([&](User& user) {
        // Rounded to two places in the query, so the before and after values are compared as
        // amounts of money without stray digits from stored fractions.
        const QString totalOf =
            QStringLiteral("Select Round(TotalJE, 2) From Pub_Customer Where Name='%1'").arg(kCustomer);
        const double before = session->Value(totalOf).toDouble();
        user.Click(QStringLiteral("甲方单位"));
        user.WaitForWindow(QStringLiteral("客户管理"));
        user.ClickCell(QStringLiteral("客户名称"), kCustomer, QStringLiteral("联系人"));
        user.Click(QStringLiteral("销售出库单"));
        const int shown = user.ReadGrid(QStringLiteral("单据编号")).DataRowCount();

        // The second caption tells which toolbar is meant: the 增加 beside 显示汇总.
        user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("显示汇总"));
        user.WaitForWindow(QStringLiteral("销售出库单"));
        const QString code = user.FieldText(QStringLiteral("单据编号"));
        EXPECT_EQ(user.FieldText(QStringLiteral("客户")), kCustomer) << "the bill starts with the tab's customer";
        user.Fill(QStringLiteral("出库仓库"), QStringLiteral("总仓"));
        user.ClickCell(QString(), QStringLiteral("1"), QStringLiteral("商品编码"));
        user.Type(QStringLiteral("010001"));
        user.Key(Qt::Key_Return);
        user.ClickCell(QStringLiteral("商品编码"), QStringLiteral("010001"), QStringLiteral("数量"));
        user.Type(QStringLiteral("5"));
        user.Key(Qt::Key_Return);
        // The first 确定 is the editor's own button and stores the bill; the second answers the
        // message that reports the save.
        user.Click(QStringLiteral("确定"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));

        user.WaitForWindow(QStringLiteral("客户管理"));
        // Waits for the new bill's number before counting, as a grid read too early could still
        // show the old rows.
        const Grid bills = user.WaitForGrid(QStringLiteral("单据编号"), [&](const Grid& grid) {
            return grid.ColumnTexts(QStringLiteral("单据编号")).contains(code);
        });
        EXPECT_EQ(bills.DataRowCount(), shown + 1) << bills.Text().toStdString();
        // No price is typed in this test: 110 for 5 pieces means the line was priced at 22 each.
        EXPECT_EQ(bills.Cell(QStringLiteral("单据编号"), code, QStringLiteral("金额")), QStringLiteral("110"))
            << bills.Text().toStdString();
        EXPECT_EQ(session->Value(totalOf).toDouble(), before + 110);
    });
}

QV_ON_BOTH_ENGINES(Journey, BillTabJourney);

} // namespace billtab
} // namespace testsupport::journeys
