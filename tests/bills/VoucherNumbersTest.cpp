// The number within its month a new voucher is stored under, on both
// engines: the number it shows is kept while free in the month of its date,
// one taken or drawn for another month gives way to that month's next, and
// a failed save leaves the number it showed.
#include "BillsDbTest.h"
#include "bills/clsVoucherPart.h"
#include "bills/posting/GoodsBillCommands.h"
#include "bills/posting/mdlJxc.h"
#include "platform/grid/GridControl.h"

#include <QDate>

namespace vouchernumberstests {

namespace {

const QDate kJune(2026, 6, 15);

class VoucherNumbersTest : public billstest::BillsDbTest {
protected:
    void SetUp() override
    {
        BillsDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Exec("Delete From CW_Cert");
        Exec("Insert Into CW_Cert (Code, OrderType, BillDate, CertOrderNo, CertNo) "
             "Values ('PZ-JUNE', 5101, '2026-06-10 09:00:00', 1, '1')");
        Exec("Insert Into CW_Cert (Code, OrderType, BillDate, CertOrderNo, CertNo) "
             "Values ('PZ-MAY', 5101, '2026-05-31 18:00:00', 4, '4')");
    }

    // A new voucher dated billDate, drawn number 2 of June, showing `shown`.
    static clsOrder Voucher(const QString& billDate, long shown)
    {
        clsOrder voucher;
        voucher.SetOrderType(5101);
        voucher.Code = QStringLiteral("PZ-NEW");
        voucher.BillDate = billDate;
        voucher.OrderCaption = QStringLiteral("记账凭证");
        voucher.Voucher()->TakeNumber(2, kJune);
        voucher.Voucher()->CertOrderNo = shown;
        voucher.Voucher()->CertNo = shown > 0 ? QString::number(shown) : QString();
        return voucher;
    }
};

BILLS_ENGINES(VoucherNumbersTest);

TEST_P(VoucherNumbersTest, TheShownNumberIsKeptWhileFreeInTheVouchersMonth)
{
    const struct {
        const char* what;
        const char* billDate;
        long shown;
        long stored;
    } cases[] = {
        {"the drawn number, free in its month", "2026-06-20 10:00:00", 2, 2},
        {"a number typed, taken in the month", "2026-06-20 10:00:00", 1, 2},
        {"the drawn number of June, the voucher moved to May", "2026-05-20 10:00:00", 2, 5},
        {"a number typed, free in May", "2026-05-20 10:00:00", 3, 3},
        {"a number typed, taken in May", "2026-05-20 10:00:00", 4, 5},
        {"no number, a month without vouchers", "2026-07-01 08:00:00", 0, 1},
    };
    for (const auto& c : cases) {
        clsOrder voucher = Voucher(QString::fromLatin1(c.billDate), c.shown);
        ASSERT_TRUE(mdlJxc::AddOrder(voucher)) << c.what << ErrorLogText().toStdString();
        EXPECT_EQ(voucher.Voucher()->CertOrderNo, c.stored) << c.what;
        EXPECT_EQ(Column("Select CertOrderNo || '/' || CertNo From CW_Cert Where Code = 'PZ-NEW'"),
                  QStringList{QStringLiteral("%1/%1").arg(c.stored)})
            << c.what;
        Exec("Delete From CW_Cert Where Code = 'PZ-NEW'");
    }
}

TEST_P(VoucherNumbersTest, AFailedSaveLeavesTheNumberItShowed)
{
    platform::grid::GridControl grid;
    clsOrder voucher = Voucher(QStringLiteral("2026-06-20 10:00:00"), 1);
    EXPECT_FALSE(mdlJxc::SaveBill(voucher, grid, [](clsOrder&, platform::grid::GridControl&) { return false; }));
    EXPECT_EQ(voucher.Voucher()->CertOrderNo, 1);
    EXPECT_EQ(voucher.Voucher()->CertNo, QStringLiteral("1"));
    EXPECT_TRUE(Column("Select Code From CW_Cert Where Code = 'PZ-NEW'").isEmpty());
}

} // namespace

} // namespace vouchernumberstests
