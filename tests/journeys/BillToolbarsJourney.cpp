/*
 * Works on one purchase receipt through two of its toolbars: lines are added and deleted while the
 * bill is still unsaved, then it is saved and reviewed. The order matters, because the count of
 * zero stored bills after the deletion holds only before 保存, while the review is looked up under
 * the saved bill's code. Lines are compared by their goods codes, so blank rows don't disturb the
 * result.
 */
#include "JourneyOnEngines.h"
#include "PurchaseReceiptSteps.h"

namespace testsupport::journeys {
namespace billtoolbars {

class BillToolbarsJourney : public JourneyOnEngines {};

const QString kCode = QStringLiteral("商品编码");

// The goods codes of the line grid, entry rows left out.
QStringList LineCodes(User& user) {
    QStringList codes = user.ReadGrid(kCode).ColumnTexts(kCode);
    // In Qt a null QString equals an empty one, so this removes each blank code, whichever of the
    // two it is.
    codes.removeAll(QString());
    return codes;
}

// Types into the last row, whose number is read afresh on each call because the grid may have
// grown. The quantity cell is then found by the goods code, so a code should be used for one line
// only.
void TypeLine(User& user, const QString& code, const QString& amount) {
    user.ClickCell(QString(), QString::number(user.ReadGrid(kCode).DataRowCount()), kCode);
    user.Type(code);
    user.Key(Qt::Key_Return);
    user.ClickCell(kCode, code, QStringLiteral("数量"));
    user.Type(amount);
    user.Key(Qt::Key_Return);
}

// The line toolbar adds and deletes lines; the related-bill toolbar's 评审
// writes the user's review opinion of the stored bill.
TEST_P(BillToolbarsJourney, LinesAddedAndDeletedAndTheBillReviewedFromItsToolbars) {
    session->Run([&](User& user) {
        const QString code = OpenPurchaseReceipt(user, QStringLiteral("宏达钢铁贸易公司"));
        TypeLine(user, QStringLiteral("010001"), QStringLiteral("10"));
        TypeLine(user, QStringLiteral("010002"), QStringLiteral("5"));
        const int rows = user.ReadGrid(kCode).DataRowCount();
        user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("导入"));
        EXPECT_EQ(user.ReadGrid(kCode).DataRowCount(), rows + 1) << "增加 of the line toolbar adds a row";

        // The click puts the cursor on the line that 删除 is to remove.
        user.ClickCell(kCode, QStringLiteral("010001"), QStringLiteral("数量"));
        user.ClickOnBar(QStringLiteral("删除"), QStringLiteral("导入"));
        // Only the start of the question is compared, as the text goes on after it.
        EXPECT_TRUE(user.Answer(QStringLiteral("是")).startsWith(QStringLiteral("删除下列行：")));
        // The row added above is still blank and is left out by LineCodes, so 010002 alone
        // remains.
        EXPECT_EQ(LineCodes(user), QStringList{QStringLiteral("010002")});
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From JXC_IOCK Where Code='%1'").arg(code)),
                  QStringLiteral("0"))
            << "deleting a line is no deletion of the bill";

        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));
        user.Click(QStringLiteral("评审"));
        user.WaitForWindow(QStringLiteral("请输入评审意见"));
        user.Choose(QStringLiteral("请输入评审意见"), QStringLiteral("通过"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("采购入库单"));
        EXPECT_EQ(session->Rows(QStringLiteral("Select AuthMan, AuthCont From JXC_OrderAuth Where BillCode='%1'").arg(code)),
                  (QList<QStringList>{{QStringLiteral("Admin"), QStringLiteral("通过")}}));
        // Neither the deleted 010001 nor the blank row was stored with the bill, and the review
        // left its line as it was.
        EXPECT_EQ(session->Rows(QStringLiteral("Select CLCode From JXC_IOCKCJB Where BillCode='%1'").arg(code)),
                  (QList<QStringList>{{QStringLiteral("010002")}}));
    });
}

QV_ON_BOTH_ENGINES(Journey, BillToolbarsJourney);

} // namespace billtoolbars
} // namespace testsupport::journeys
