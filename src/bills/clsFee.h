#pragma once
#include <QMetaType>
#include <QString>

#include <memory>

namespace platform::db {
class Recordset;
}

// One settlement line of a receipt or payment bill: the source bill it
// settles and the amounts (row of JXC_SFDetail).
class clsFee {
public:
    long ID = 0;
    QString BillCode;
    QString RelBillCode;
    QString RelBillDate;
    double RelTotalPrice = 0;
    long RelOrderType = 0;
    double YSFMoney = 0;
    double WSFMoney = 0;
    double YTMoney = 0;
    double BCSFMoney = 0;
    double BCJHMoney = 0;
    QString Remark;
    QString Memos;
    QString FeeType;
    QString FeeName;

    // Loads from (bLoad) or stores into the current row by column name. The
    // first column that fails ends the call with the failure raised to the
    // caller, which logs it and reports the line as not stored.
    void Serial(bool bLoad, platform::db::Recordset& rs);
};

using clsFeePtr = std::shared_ptr<clsFee>;
Q_DECLARE_METATYPE(clsFeePtr)
