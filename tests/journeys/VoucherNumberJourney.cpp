#include "JourneyOnEngines.h"

#include <QDate>

namespace testsupport::journeys {
namespace vouchernumbers {

class VoucherNumberJourney : public JourneyOnEngines {};

const QString kVoucherTitle = QStringLiteral("记账凭证");
const QString kVoucherNumber = QStringLiteral("凭证号");
const QString kSubjectCode = QStringLiteral("科目编码");

// One voucher line added from the line toolbar and typed cell by cell.
void TypeVoucherLine(User& user, const QString& subject, const QString& amountCaption, const QString& amount) {
    user.Click(QStringLiteral("增行"));
    const int row = user.ReadGrid(kSubjectCode).DataRowCount();
    user.ClickCell(QString(), QString::number(row), kSubjectCode);
    user.Type(subject);
    user.Key(Qt::Key_Return);
    user.ClickCell(kSubjectCode, subject, amountCaption);
    user.Type(amount);
    user.Key(Qt::Key_Return);
}

// A balanced voucher of two lines saved from the editor; returns its code.
QString SaveBalancedVoucher(User& user, const QString& amount) {
    const QString code = user.FieldText(QStringLiteral("单据编号"));
    TypeVoucherLine(user, QStringLiteral("6602"), QStringLiteral("借方金额"), amount);
    TypeVoucherLine(user, QStringLiteral("1001"), QStringLiteral("贷方金额"), amount);
    user.Click(QStringLiteral("保存"));
    EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));
    return code;
}

// Vouchers are numbered within their month: last month's numbers do not
// count, the first voucher of this month shows 1 before it is saved, stores
// it, and the next one gets 2.
TEST_P(VoucherNumberJourney, VouchersAreNumberedWithinTheirMonth) {
    session->Run([&](User& user) {
        const QDate lastMonth = QDate::currentDate().addMonths(-1);
        session->Execute(QStringLiteral("Insert Into CW_Cert (Code, OrderType, BillDate, CertOrderNo, CertNo) "
                                        "Values ('PZ-EARLIER', 5101, '%1', 7, '7')")
                             .arg(lastMonth.toString(QStringLiteral("yyyy-MM-dd 10:00:00"))));
        user.Menu(QStringLiteral("单据/收付款/记账凭证"));
        user.WaitForWindow(kVoucherTitle);
        EXPECT_EQ(user.FieldText(kVoucherNumber), QStringLiteral("1"));
        const QString first = SaveBalancedVoucher(user, QStringLiteral("300"));
        EXPECT_EQ(user.FieldText(kVoucherNumber), QStringLiteral("1")) << "as saved";

        user.Click(QStringLiteral("新增"));
        EXPECT_EQ(user.FieldText(kVoucherNumber), QStringLiteral("2"));
        const QString second = SaveBalancedVoucher(user, QStringLiteral("120"));
        ASSERT_NE(first, second);

        EXPECT_EQ(session->Rows(QStringLiteral("Select Code, CertOrderNo, CertNo From CW_Cert Order By CertOrderNo, Code")),
                  (QList<QStringList>{{first, QStringLiteral("1"), QStringLiteral("1")},
                                      {second, QStringLiteral("2"), QStringLiteral("2")},
                                      {QStringLiteral("PZ-EARLIER"), QStringLiteral("7"), QStringLiteral("7")}}));

        // Shown again, the first voucher keeps its number.
        user.Click(QStringLiteral("上一张"));
        EXPECT_EQ(user.FieldText(QStringLiteral("单据编号")), first);
        EXPECT_EQ(user.FieldText(kVoucherNumber), QStringLiteral("1"));
    });
}

QV_ON_BOTH_ENGINES(Journey, VoucherNumberJourney);

} // namespace vouchernumbers
} // namespace testsupport::journeys
