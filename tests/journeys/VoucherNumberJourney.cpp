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
    user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("导入"));
    const int row = user.ReadGrid(kSubjectCode).DataRowCount();
    user.ClickCell(QString(), QString::number(row), kSubjectCode);
    user.Type(subject);
    user.Key(Qt::Key_Return);
    user.ClickCell(kSubjectCode, subject, amountCaption);
    user.Type(amount);
    user.Key(Qt::Key_Return);
}

// A balanced voucher of two lines saved from the editor; the messages of the
// save come before the one that it was stored. Returns the voucher's code.
QString SaveBalancedVoucher(User& user, const QString& amount, const QStringList& toldFirst = {}) {
    const QString code = user.FieldText(QStringLiteral("单据编号"));
    TypeVoucherLine(user, QStringLiteral("6602"), QStringLiteral("借方金额"), amount);
    TypeVoucherLine(user, QStringLiteral("1001"), QStringLiteral("贷方金额"), amount);
    user.Click(QStringLiteral("保存"));
    for (const QString& message : toldFirst)
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), message);
    EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));
    return code;
}

// Last month's voucher 7 stored as another station would, then a new voucher
// opened from 单据/收付款/记账凭证.
void OpenVoucherAfterLastMonths7(JourneySession& session, User& user, const QDate& lastMonth) {
    session.Execute(QStringLiteral("Insert Into CW_Cert (Code, OrderType, BillDate, CertOrderNo, CertNo) "
                                   "Values ('PZ-EARLIER', 5101, '%1', 7, '7')")
                        .arg(lastMonth.toString(QStringLiteral("yyyy-MM-dd 10:00:00"))));
    user.Menu(QStringLiteral("单据/收付款/记账凭证"));
    user.WaitForWindow(kVoucherTitle);
}

// Vouchers are numbered within their month: last month's numbers do not
// count, the first voucher of this month shows 1 before it is saved, stores
// it, and the next one gets 2.
TEST_P(VoucherNumberJourney, VouchersAreNumberedWithinTheirMonth) {
    session->Run([&](User& user) {
        const QDate lastMonth = QDate::currentDate().addMonths(-1);
        OpenVoucherAfterLastMonths7(*session, user, lastMonth);
        EXPECT_EQ(user.FieldText(kVoucherNumber), QStringLiteral("1"));
        const QString first = SaveBalancedVoucher(user, QStringLiteral("300"));
        EXPECT_EQ(user.FieldText(kVoucherNumber), QStringLiteral("1")) << "as saved";

        user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("首项"));
        EXPECT_EQ(user.FieldText(kVoucherNumber), QStringLiteral("2"));
        const QString second = SaveBalancedVoucher(user, QStringLiteral("120"));
        ASSERT_NE(first, second);

        EXPECT_EQ(session->Rows(QStringLiteral("Select Code, CertOrderNo, CertNo From CW_Cert Order By CertOrderNo, Code")),
                  (QList<QStringList>{{first, QStringLiteral("1"), QStringLiteral("1")},
                                      {second, QStringLiteral("2"), QStringLiteral("2")},
                                      {QStringLiteral("PZ-EARLIER"), QStringLiteral("7"), QStringLiteral("7")}}));

        // Shown again, the first voucher keeps its number.
        user.Click(QStringLiteral("前项"));
        EXPECT_EQ(user.FieldText(QStringLiteral("单据编号")), first);
        EXPECT_EQ(user.FieldText(kVoucherNumber), QStringLiteral("1"));
    });
}

// The number shown is settled at the save: one another station stored
// meanwhile gives way to the month's next, and a voucher moved to another
// month takes that month's next number; the user is told either way.
TEST_P(VoucherNumberJourney, ANumberTakenMeanwhileOrOfAnotherMonthGivesWay) {
    session->Run([&](User& user) {
        const QDate lastMonth = QDate::currentDate().addMonths(-1);
        OpenVoucherAfterLastMonths7(*session, user, lastMonth);
        ASSERT_EQ(user.FieldText(kVoucherNumber), QStringLiteral("1"));
        // Another station stores this month's voucher 1 while this one is typed.
        session->Execute(QStringLiteral("Insert Into CW_Cert (Code, OrderType, BillDate, CertOrderNo, CertNo) "
                                        "Values ('PZ-OTHER', 5101, '%1', 1, '1')")
                             .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 09:00:00"))));
        const QString taken = SaveBalancedVoucher(
            user, QStringLiteral("300"), {QStringLiteral("凭证号[1]已被其他凭证使用，本凭证已保存为凭证号[2]。")});
        EXPECT_EQ(user.FieldText(kVoucherNumber), QStringLiteral("2")) << "as saved";

        user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("首项"));
        ASSERT_EQ(user.FieldText(kVoucherNumber), QStringLiteral("3"));
        user.Fill(QStringLiteral("日期"), lastMonth.toString(QStringLiteral("yyyy-MM-dd")));
        const QString moved = SaveBalancedVoucher(
            user, QStringLiteral("120"),
            {QStringLiteral("凭证号[3]属于其他月份，本凭证已保存为%1年%2月的凭证号[8]。")
                 .arg(lastMonth.year())
                 .arg(lastMonth.month())});
        EXPECT_EQ(user.FieldText(kVoucherNumber), QStringLiteral("8"));

        EXPECT_EQ(session->Rows(QStringLiteral("Select Code, CertOrderNo, CertNo From CW_Cert Order By CertOrderNo")),
                  (QList<QStringList>{{QStringLiteral("PZ-OTHER"), QStringLiteral("1"), QStringLiteral("1")},
                                      {taken, QStringLiteral("2"), QStringLiteral("2")},
                                      {QStringLiteral("PZ-EARLIER"), QStringLiteral("7"), QStringLiteral("7")},
                                      {moved, QStringLiteral("8"), QStringLiteral("8")}}));
    });
}

QV_ON_BOTH_ENGINES(Journey, VoucherNumberJourney);

} // namespace vouchernumbers
} // namespace testsupport::journeys
