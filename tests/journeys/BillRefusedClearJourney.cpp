/*
 * Enters a purchase receipt with one goods line, tries to clear the line's goods name with two
 * keys, then saves and looks at the stored line. The name shown once the goods code is entered
 * serves as the reference for both the screen checks and the database check, so it has to be read
 * before the first key is pressed.
 */
#include "JourneyOnEngines.h"
#include "PurchaseReceiptSteps.h"

namespace testsupport::journeys {
namespace billrefusedclear {

class BillRefusedClearJourney : public JourneyOnEngines {};

const QString kGoodsCode = QStringLiteral("商品编码");
const QString kGoodsName = QStringLiteral("商品名称");

// A line's goods name comes with its goods and is not typed over: Delete and
// Backspace on it change nothing, the line keeps its name on screen and the
// saved bill keeps it too.
TEST_P(BillRefusedClearJourney, DeleteOnTheGoodsNameOfALineKeepsTheName) {
    session->Run([&](User& user) {
        const QString code = OpenPurchaseReceipt(user, QStringLiteral("宏达钢铁贸易公司"));
        // The row count serves as the row number, which puts the code into the last row of the
        // grid.
        user.ClickCell(QString(), QString::number(user.ReadGrid(kGoodsCode).DataRowCount()), kGoodsCode);
        user.Type(QStringLiteral("010002"));
        user.Key(Qt::Key_Return);
        // Waits for a name that is not empty, since an empty reference would let a cleared name
        // pass the comparisons below.
        const QString name = user.WaitForGrid(kGoodsCode, [&](const Grid& g) {
                                     return !g.RowsWhere(kGoodsCode, QStringLiteral("010002")).isEmpty() &&
                                            !g.Cell(kGoodsCode, QStringLiteral("010002"), kGoodsName).isEmpty();
                                 }).Cell(kGoodsCode, QStringLiteral("010002"), kGoodsName);
        user.ClickCell(kGoodsCode, QStringLiteral("010002"), QStringLiteral("数量"));
        user.Type(QStringLiteral("3"));
        user.Key(Qt::Key_Return);

        for (const int key : {int(Qt::Key_Delete), int(Qt::Key_Backspace)}) {
            // The name cell is clicked again for each key, so Backspace is tried on the same cell
            // as Delete, wherever the Return before it left the cursor.
            user.ClickCell(kGoodsCode, QStringLiteral("010002"), kGoodsName);
            user.Key(key);
            user.Key(Qt::Key_Return);
            EXPECT_EQ(user.ReadGrid(kGoodsCode).Cell(kGoodsCode, QStringLiteral("010002"), kGoodsName), name) << key;
        }
        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));
        // Expecting exactly one row also shows that no second line was stored under this bill's
        // code.
        EXPECT_EQ(session->Rows(QStringLiteral("Select CLCode, CLName From JXC_IOCKCJB Where BillCode='%1'").arg(code)),
                  (QList<QStringList>{{QStringLiteral("010002"), name}}));
    });
}

QV_ON_BOTH_ENGINES(Journey, BillRefusedClearJourney);

} // namespace billrefusedclear
} // namespace testsupport::journeys
