#pragma once
#include <QMetaType>
#include <QString>
#include <QVariantList>

#include <memory>

namespace platform::db {
class Recordset;
}

// One goods line of a bill, or one goods record wherever goods are looked up.
// Fields are public and read and written directly; the properties keep the
// price chain (list price x ratio = deal price; deal price x (1 + tax/100) =
// tax-inclusive price) and the auxiliary-unit split consistent when one of
// their inputs is set, and the totals are computed when read. A bill grid
// keeps the line of each row as the row's data, shared (clsMtlPtr), so that
// a change through either holder shows in both.
class clsMtl {
public:
    clsMtl();
    // A new shared line. Lines come and go by the thousand with each grid
    // load; their memory is kept for the next lines instead of going back
    // to the general heap each time.
    static std::shared_ptr<clsMtl> New();

    QString ParentCode;
    long ParentID = 0;
    long ObjID = 0;
    QString BillCode;
    long PreID = 0;
    long ID = 0;
    long MtlType = 0;
    long RowLevel = 0;
    long OrderNo = 0;
    QString Code;
    QString BarCode;
    QString Color;
    long ColorID = 0;
    QString SizeEx;
    QString PinPai;
    QString SNPre;
    QString SNLen;
    QString FCode;
    QString PosCode;
    QString sName;
    QString name;
    long GroupID = 0;
    QString GroupName;
    QString XHType;
    QString MoneyType;
    QString CodeEx;
    QString Unit;
    double AmountExec = 0;
    double QMAmount = 0;
    double PDAmount = 0;
    double UpAmount = 0;
    double DownAmount = 0;
    double CurCkSumAmount = 0;
    double CurCkPHSumAmount = 0;
    double BuyPrice = 0;
    double CostPrice = 0;
    double SalePrice = 0;
    QString EmpMan;
    double JF = 0;
    QString DefaultCK;
    QString Remark;
    QString Memos;
    long AgioFlag = 1;
    QString Provide;
    QString ProductArea;
    long UseDate = 0;
    double Cess = 0;
    double mOriginPrice = 0;
    double mCJPrice = 0;
    double mAgio = 0;
    double Price1 = 0;
    double Price2 = 0;
    double PriceNew = 0;
    QString RelBillCode;
    long RelOrderType = 0;
    QString RelBillDate;
    long CustomerID = 0;
    double UnAmountExec = 0;
    long KCFlag = 0;
    long IOType = 0;
    long IsRoom = 0;
    long RateType = 0;
    bool IsSaved = false;
    long TDFlag = 0;
    long CheckFlag = 0;
    QString AuthDate;
    QString AuthMan;
    QString BillMan;
    QString BillDate;
    QString CKName;
    double CusVal1 = 0, CusVal2 = 0, CusVal3 = 0;
    QString CusText1, CusText2, CusText3, CusText4, CusText5;
    QString XFDate;
    QString XQDate;
    QString SJJHDate;
    double JS = 0;
    long PrintFlag = 0;
    long EditFlag = 0;
    QString mstrFZUnit;
    double mdUBAmount = 0;
    double mdUAmount1 = 0;
    double mdUXS1 = 0;
    double mdUAmount2 = 0;
    double mdUXS2 = 0;
    bool IsNeedCalcUnit = false;
    QString CKAmountInfo;
    QString CKPHAmountInfo;
    long StopJS = 0;
    long HourJF = 0;
    long SizeGroupID = 0;
    long ColorGroupID = 0;
    QVariantList mColGCL, mColGCLSum; // declared for size-colour quantities; unused
    QString PiHao;
    QString ExpDate;
    QString PiHaoList;                // declared for available batches; unused
    QVariantList mColPiHao;

    double Amount() const { return mAmount; }
    void SetAmount(double value) { mAmount = value; }
    QString FZUnit() const { return mstrFZUnit; }
    // A non-empty text is kept and its factors re-read; an empty one changes nothing.
    void SetFZUnit(const QString& text);
    void CalcUnitXS(const QString& unused = QString());
    double UBAmount() const { return mdUBAmount; }
    void SetUBAmount(double value) { mdUBAmount = value; }
    double UAmount1() const { return mdUAmount1; }
    void SetUAmount1(double value) { mdUAmount1 = value; }
    double UPrice1() const { return CJPrice() * mdUXS1; }
    void SetUPrice1(double value);
    void SetUPrice2(double value);
    double UAmount2() const { return mdUAmount2; }
    // Stores the unit-2 quantity, then recomputes Amount from the split.
    void SetUAmount2(double value);
    void CalcSumAmount();
    // Splits Amount into UAmount2, UAmount1 and UBAmount (whole numbers).
    void CalcFJAmount();
    // Quantity per piece; sets a zero JS to 1. 0 for goods kind 7.
    double PerJS();
    // Stock-limit warning for the warehouse; sets KCFlag to 1 or -1.
    QString GetWarnMsg(const QString& sCkName);

    double CJPrice() const { return mCJPrice; }
    void SetCJPrice(double value);
    double OriginPrice() const { return mOriginPrice; }
    void SetOriginPrice(double value);
    double Agio() const { return mAgio; }
    void SetAgio(double value);
    // Computes the tax-inclusive price from the deal price and tax rate, and remembers it.
    double Price();
    void SetPrice(double value);
    // Sets the deal price from a tax-inclusive price.
    void UpdatePrice(double priceWithTax);

    double SumHK() const;
    double SumP();
    double SumPrice() const;
    void UpdateSumP(double dSum);
    double SumPEx();
    double SumJF() const;
    double SumYH();
    double SumDiffPrice();
    double SumCess() const;
    double SumLR();
    double SumLRRate();
    double SumCost() const;

    // A new line with the identity, quantities, prices and custom fields copied.
    std::shared_ptr<clsMtl> Clone() const;
    // Loads the line from (bLoad) or stores it into the current row, column by
    // column by name. A failing column is logged and skipped; the result is
    // false when any column failed, so a save can refuse a line with lost values.
    bool Serial(bool bLoad, platform::db::Recordset* rs);
    QString GetCellText() const;

private:
    double TaxFactor() const { return Cess / 100.0 + 1.0; }
    double mAmount = 0;
    double mPrice = 0; // the tax-inclusive price last computed or given
};

using clsMtlPtr = std::shared_ptr<clsMtl>;
Q_DECLARE_METATYPE(clsMtlPtr)

// One size-colour quantity of a line; nothing creates it yet.
class clsMtlSL {
public:
    QString BillCode;
    QString CLCode;
    long ObjID = 0;
    long SizeID = 0;
    long ColorID = 0;
    double SL = 0;
    QString Key() const { return QString::number(ColorID) + QLatin1Char('_') + QString::number(SizeID); }
};
