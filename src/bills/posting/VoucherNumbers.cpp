/*
 * Draws or confirms a voucher's number during its save. The bill date is checked first, then the
 * table's numbering lock is taken, and only under it are stored numbers read or drawn.
 */
#include "VoucherNumbers.h"

#include "PostingSupport.h"
#include "bills/clsVoucherPart.h"
#include "core/mdlIndex.h"
#include "lists/OrderNumbering.h"

#include <QDate>

namespace {

bool TakenInMonth(const QString& table, long orderNo, const QDate& billDate)
{
    // The month is part of the test, so 12 stored in March leaves 12 free in April. Void bills
    // count too, as the query does not exclude them.
    return posting::SumOf(QStringLiteral("Select Count(*) From ") + table
                              + QStringLiteral(" Where CertOrderNo = ? And Year(BillDate) = ? And Month(BillDate) = ?"),
                          {qlonglong(orderNo), billDate.year(), billDate.month()})
           > 0;
}

} // namespace

namespace posting {

void ClaimVoucherNumber(clsOrder& cOrder, const QString& table)
{
    clsVoucherPart* voucher = cOrder.Voucher();
    if (!voucher)
        return;
    const QDate billDate = bills::ParseDateText(cOrder.BillDate).date();
    if (!billDate.isValid())
        Fail(QStringLiteral("凭证日期[%1]无效").arg(cOrder.BillDate));
    platform::db::DbGate11& db = bills::AccountSet();
    // Taking the lock after the check would let two saves both find the same number free.
    if (!mdlSystem::HoldNumbering(db, table))
        Fail(db.ErrorText());
    if (voucher->CertOrderNo > 0 && !voucher->CarriesOtherMonthsNumber(billDate)
        && !TakenInMonth(table, voucher->CertOrderNo, billDate)) {
        if (voucher->CertNo.isEmpty())
            voucher->CertNo = QString::number(voucher->CertOrderNo);
        return;
    }
    const std::optional<int> next = mdlIndex::GetNewIDOfMonth(&db, table, QStringLiteral("CertOrderNo"), billDate);
    if (!next)
        Fail(QStringLiteral("无法取得新的凭证号"));
    voucher->TakeNumber(*next, billDate);
}

} // namespace posting
