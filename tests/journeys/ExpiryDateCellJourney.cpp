#include "JourneyOnEngines.h"
#include "PurchaseReceiptSteps.h"

namespace testsupport::journeys {
namespace expiry_date_cell_journey {

class ExpiryDateCellJourney : public JourneyOnEngines {};

const QString kCode = QStringLiteral("商品编码");
const QString kExpiry = QStringLiteral("有效期至");

// A purchase receipt's line: a date typed into 有效期至 stays, in the form it
// is stored in, over the date its batch number gives; a day that does not exist is refused naming the column and
// the line keeps its date; the date is stored with the bill and shown again.
TEST_P(ExpiryDateCellJourney, TheExpiryCellKeepsADateAndRefusesADayThatDoesNotExist) {
    session->Run([&](User& user) {
        const QString code = OpenPurchaseReceipt(user, QStringLiteral("宏达钢铁贸易公司"));
        user.ClickCell(QString(), QStringLiteral("1"), kCode);
        user.Type(QStringLiteral("010001"));
        user.Key(Qt::Key_Return);
        const auto shownExpiry = [&] { return user.ReadGrid(kExpiry).Cell(kCode, QStringLiteral("010001"), kExpiry); };
        const auto typeExpiry = [&](const QString& text) {
            user.ClickCell(kCode, QStringLiteral("010001"), kExpiry);
            user.Type(text);
            user.Key(Qt::Key_Return);
        };

        // A batch number that starts with its production day gives the
        // expiry; a date typed over it stays.
        user.ClickCell(kCode, QStringLiteral("010001"), QStringLiteral("批号"));
        user.Type(QStringLiteral("20260315"));
        user.Key(Qt::Key_Return);
        EXPECT_EQ(shownExpiry(), QStringLiteral("2026-03-15"));
        typeExpiry(QStringLiteral("2027-06-30"));
        EXPECT_EQ(shownExpiry(), QStringLiteral("2027-06-30"));

        // Refused while the cell's editor stays open with the typing; the
        // line keeps its date. The user then types the date again.
        bool editing = false;
        for (const QString& typed : {QStringLiteral("2027-02-30"), QStringLiteral("明年六月")}) {
            SCOPED_TRACE(typed.toStdString());
            if (editing) {
                user.Key(Qt::Key_A, Qt::ControlModifier);
                user.Type(typed);
                user.Key(Qt::Key_Return);
            } else {
                typeExpiry(typed);
                editing = true;
            }
            EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("有效期至必须是有效的日期（年-月-日）！"));
            EXPECT_EQ(shownExpiry(), QStringLiteral("2027-06-30")) << "the line keeps its date";
        }

        // Another form of a real day is kept as the date it stands for.
        user.Key(Qt::Key_A, Qt::ControlModifier);
        user.Type(QStringLiteral("2027/7/1"));
        user.Key(Qt::Key_Return);
        EXPECT_EQ(shownExpiry(), QStringLiteral("2027-07-01"));

        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));
        EXPECT_EQ(session->Value(QStringLiteral("Select ExpDate From JXC_IOCKCJB Where BillCode='%1'").arg(code)).left(10),
                  QStringLiteral("2027-07-01"));

        user.Click(QStringLiteral("退出"));
        user.Menu(QStringLiteral("单据/采购入库单"));
        user.WaitForWindow(QStringLiteral("采购入库单"));
        user.Click(QStringLiteral("末项"));
        EXPECT_EQ(user.FieldText(QStringLiteral("单据编号")), code);
        EXPECT_EQ(shownExpiry(), QStringLiteral("2027-07-01")) << "opened again";
    });
}

QV_ON_BOTH_ENGINES(Journey, ExpiryDateCellJourney);

} // namespace expiry_date_cell_journey
} // namespace testsupport::journeys
