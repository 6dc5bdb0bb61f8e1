#pragma once
#include <QMetaType>
#include <QString>

#include <memory>

class ControlItem;
class ControlItems;
class clsVoucherPart;
namespace platform::db {
class Recordset;
}

// The extension a production bill or an accounting voucher carries: columns
// and controls the header does not know are offered to it. A voucher gets
// its voucher part with its bill type (clsVoucherPart); nothing creates a
// production part yet, so that reference stays empty and its hand-overs do
// nothing.
class clsOrderExtension {
public:
    virtual ~clsOrderExtension() = default;
    virtual void SerialRsField(int& columnIndex, platform::db::Recordset*& rs, bool bLoad) = 0;
    virtual void SerialCtrlItem(ControlItem*& item, bool bLoad) = 0;
};

// The header of one bill of any kind. A plain value object: public fields
// any holder reads and writes, the derived money values, the bill type with
// its kind flags, and the mappings to a header row and to the header panel.
class clsOrder {
public:
    long ID = 0;
    long ObjID = 0;
    QString Code;
    QString RelBillCode;
    QString InDepartMent;
    QString OutDepartMent;
    QString CustomerCode;
    QString Vender;
    QString Customer;
    QString LinkMan;
    QString LinkCall;
    QString CorpAddress;
    QString CorpFax;
    QString HeadShip;
    QString DHDate;
    QString JHDate;
    QString JHAddress;
    double TotalSumHK = 0;
    double TotalPrice = 0;
    double YUSFK = 0;
    double RealSFMoney = 0;
    long FlagE = 0;
    double DJQMoney = 0;
    double SSMoney = 0;
    double QDMoney = 0;
    double SKMoney = 0;
    double BKZFMoney = 0;
    QString JSTypeEx;
    double YSFMoney = 0;
    double YTMoney = 0;
    QString EmpCode;
    QString EmpMan;
    QString BGMan;
    QString YSMan;
    long CheckFlag = 0;
    QString OldCode;
    QString CheckCode;
    QString MoneyType;
    long FlagY = 0;
    long FlagF = 0;
    QString DDState;
    QString Remark;
    QString OrderCaption;
    QString SHType;
    long JHQX = 0;
    QString InCK;
    QString Branch;
    QString OutCK;
    QString SRType;
    QString ZCType;
    QString Custom1, Custom2, Custom3, Custom4, Custom5, Custom6, Custom7, Custom8, Custom9, Custom10;
    QString HTCode;
    QString ProjName;
    QString InAccount;
    QString OutAccount;
    QString FKMode;
    QString SKMode;
    long FKType = 0;
    long SKType = 0;
    long TKType = 0;
    QString FKTypeT;
    QString SKTypeT;
    QString TKTypeT;
    long JSType = 0;
    QString JSState;
    long SFKTimeLimit = 0;
    QString AgioType;
    double Agio = 0;
    double Cess = 0;
    QString ChangeType;
    long InOutType = 0;
    QString InvoiceType;
    long ZZCXType = 0;
    double TotalJF = 0;
    QString MemGrade;
    bool HasRelOrder = false;
    long OperType = 0;
    long FlowID = 0;
    QString AuthStatus;
    QString BillMan;
    QString BillDate;
    QString AuthMan;
    QString AuthDate;
    bool HasSCD = false;
    std::shared_ptr<clsOrderExtension> mcSCD;
    bool HasCW = false;
    std::shared_ptr<clsOrderExtension> mCW;

    // The header discount |TotalSumHK - TotalPrice| to 2 places; a zero
    // TotalSumHK first takes TotalPrice (the change stays).
    double YHMoney();
    // Sets the discount by recomputing TotalPrice (and a zero TotalSumHK).
    void SetYHMoney(double dYHMoeny);
    // Change to give: BKZFMoney - SSMoney to 2 places.
    double GetZLMoney() const;
    // Still to be received or paid: TotalPrice - YSFMoney - YTMoney - YUSFK.
    double WSFMoney() const;
    long OrderType() const { return mOrderType; }
    // Sets the bill type; 4701-4704 set HasSCD and 5101 HasCW (never cleared)
    // and gives the header its voucher part when it has none.
    void SetOrderType(long vNewValue);
    // The voucher part of a voucher's header; nullptr for other bills.
    clsVoucherPart* Voucher() const;

    // Loads the header from (bLoad) or stores it into the current row of a
    // header table, column by column. A failing column is skipped and the
    // others are still handled; the result is false when any column failed,
    // so a save can refuse a header with lost values.
    bool Serial(bool bLoad, platform::db::Recordset* rs);

    // The header panel of the bill editor, bound by field name.
    bool SerilaControl(bool bLoad, ControlItems* mCtrlItems);
    bool LoadControls(ControlItems* mCtrlItems);
    // Reads the panel back; false after a refusal (shown to the user).
    bool SaveControls(ControlItems* mCtrlItems);

    // An independent copy of the header's identity, parties and amounts; the
    // state fields, checkout amounts and extensions keep their defaults.
    std::shared_ptr<clsOrder> Clone() const;

private:
    long mOrderType = 0;
};

using clsOrderPtr = std::shared_ptr<clsOrder>;
Q_DECLARE_METATYPE(clsOrderPtr)

namespace mdlJxc {
// The bill editor's wrappers: nothing (false) without a panel or a header.
bool LoadOrderToCtrls(ControlItems* mCtrlItems, clsOrder* mOrder);
bool SaveCtrlsToOrder(ControlItems* mCtrlItems, clsOrder* mOrder);
} // namespace mdlJxc
