#pragma once
#include "clsOrder.h"

#include <QDate>

// The voucher part of an accounting voucher's header: its number within the
// month (CertOrderNo) and the number as shown and printed (CertNo). The
// header hands it the columns and header controls of those names.
class clsVoucherPart : public clsOrderExtension {
public:
    long CertOrderNo = 0;
    QString CertNo;
    // The number the program drew for a new voucher and a day of the month
    // it was drawn for; invalid when the number was not drawn here.
    long DrawnOrderNo = 0;
    QDate DrawnFor;

    // Takes the number as the one drawn for billDate's month, shown as it is.
    void TakeNumber(long orderNo, const QDate& billDate);
    // The drawn number, left as it is, while the voucher is dated in another
    // month than it was drawn for: it belongs to that month's sequence.
    bool CarriesOtherMonthsNumber(const QDate& billDate) const;

    void SerialRsField(int& columnIndex, platform::db::Recordset*& rs, bool bLoad) override;
    // A whole number typed as the shown number is also the number within the month.
    void SerialCtrlItem(ControlItem*& item, bool bLoad) override;
};
