#pragma once

#include <QDateTime>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class ControlItems;
namespace platform::db {
class Recordset;
}
namespace platform::grid {
class GridControl;
}

// One front-desk unit (a hotel room, restaurant table, leisure room or hand
// plate) with the guest bill open on it. Every field is public and read and
// written directly by the front desk; the money rules below keep the
// discount, the amount to collect and the change derived from the totals.
// Dates are held as text in the form "yyyy-MM-dd HH:mm:ss".
class clsHotel {
public:
    long ID = 0;
    long OrderType = 0;
    long ObjID = 0;
    long OrderNo = 0;
    long ParentID = 0;
    QString ParentCode;
    QString BillCode;
    QString Code;
    QString name;
    QString GroupName;
    long State = 0;
    QString RoomTel;
    QString GateKeyCode;
    QString Address;
    long ForeColor = 0;
    QString BackColor;
    QString BeginDate;
    QString EndDate;
    long YZDays = 1;
    long XZDays = 0;
    QString YDLKDate;
    QString BillMan;
    QString BillDate;
    QString RemainTimes;
    QString RZState;
    long AutoCancel = 0;
    QString OutDepartMent;
    QString InDepartMent;
    QString Remark;
    long FlagF = 0;
    double ZLMoney = 0;
    QString EmpMan;
    QString OrderCaption;
    double MinConsume = 0;
    double MaxMans = 0;
    double PriceDay = 0;
    double PriceHalf = 0;
    double PriceHour = 0;
    double PriceYJ = 0;
    double OriginPrice = 0;
    double Price = 0;
    long AmountBed = 0;
    long CanHourJF = 0;
    double TotalSumHK = 0;
    double TotalPrice = 0;
    QString InvoiceFlag;
    double YJMoney = 0;
    double DJQMoney = 0;
    double mSSMoney = 0;
    double QDMoney = 0;
    double SKMoney = 0;
    double mYHMoney = 0;
    double BKZFMoney = 0;
    QString JSState;
    long mbTYJ = 0;
    long HourJF = 0;
    QString SKMode;
    QString FKMode;
    QString Sex;
    QString CusSource;
    QString CusType;
    QString CusGrade;
    QString CusArea;
    QString Grade;
    QString CustomerCode;
    QString Customer;
    QString CorpName;
    long CusCount = 1;
    QString CusAddress;
    QString Tel;
    QString IDClass;
    QString IDNumber;
    QString IDCard;
    QString AgioType;
    double Agio = 1;
    double Cess = 0;
    QString ChangeType;
    long InOutType = 0;
    QString InvoiceType;
    long ZZCXType = 0;
    double TotalJF = 0;
    QString InCK;
    QString OutCK;
    QString InAccount;
    QString OutAccount;
    long RateType = 0;
    long IsHotel = 0;
    long FJCount = 0;
    bool IsKTV = false;
    QString Custom1, Custom2, Custom3, Custom4, Custom5;
    double GZMoney = 0;

    // The discount: |TotalSumHK - TotalPrice| to 2 places; assigning one
    // sets TotalPrice to TotalSumHK less it.
    double YHMoney() const;
    void SetYHMoney(double dYHMoeny);
    // The amount still to collect after deposit, signed bill, vouchers and
    // amount on account, by settlement kind; refreshes mSSMoney.
    double SSMoney();
    // The change: what the guest pays less the amount to collect.
    double GetZLMoney();
    // Time since BeginDate as "d天h小时m分".
    QString HasXHSJ() const;
    QString GenNewBillCode();
    void UpdatePrice();
    double GetOriginPrice();

    // Moves fields by column name between the object and the current row.
    void Serial(bool bLoad, platform::db::Recordset* rs);
    // Fills the front-desk screen's header inputs from the object (bLoad) or
    // reads them into it; true in every case (a failure is logged and ends
    // the transfer at that control).
    bool SerialControls(bool bLoad, ControlItems* mCtrlItems);

    // Display texts; lines are separated by a single carriage return.
    QString GetStrState() const;
    QString GetYYTime(long lType);
    QString GetCellText(long lShowState) const;
    QString GetDetailText(long lType);
    QString GetChildCodeList();
    bool IsOverTime();

    std::shared_ptr<clsHotel> Clone() const;
    // Writes the object into a grid row (and attaches it) or reads the row back.
    void SerialGridRow(bool bLoad, platform::grid::GridControl& grid, int lRow,
                       const std::shared_ptr<clsHotel>& self = {});
};

using clsHotelPtr = std::shared_ptr<clsHotel>;
Q_DECLARE_METATYPE(clsHotelPtr)

namespace frontdesk {

// The state names of resources: 0 可供 ... 6 停用; empty for other values.
QString StateName(long state);

// The texts of the header inputs that read back into a field, by the
// field's lower-cased name (the remark box under "remark").
QHash<QString, QString> InputTexts(ControlItems* items);
// The stored fields (lower-cased names) that the user's edits of the inputs
// change: those of the inputs whose text differs between the snapshot taken
// when the inputs were filled and the one taken now.
QStringList ChangedFields(const QHash<QString, QString>& shown, const QHash<QString, QString>& now);
// The value the object stores into the field's column (as Serial in store
// mode does); invalid for a field it does not store.
QVariant StoredValue(clsHotel& h, const QString& field);

// A moment as the object's time fields hold it ("yyyy-MM-dd HH:mm:ss").
QString TimeText(const QDateTime& at);

} // namespace frontdesk
