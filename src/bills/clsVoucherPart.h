#pragma once
#include "clsOrder.h"

// The voucher part of an accounting voucher's header: its number within the
// month (CertOrderNo) and the number as shown and printed (CertNo). The
// header hands it the columns and header controls of those names.
class clsVoucherPart : public clsOrderExtension {
public:
    long CertOrderNo = 0;
    QString CertNo;

    void SerialRsField(int& columnIndex, platform::db::Recordset*& rs, bool bLoad) override;
    void SerialCtrlItem(ControlItem*& item, bool bLoad) override;
};
