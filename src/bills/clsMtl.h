#pragma once
#include <QMetaType>
#include <QString>

#include <memory>

// One goods line of a bill. A bill grid keeps the line of each row as the
// row's data, shared (clsMtlPtr), so that reading a row back into the line
// changes the object the row holds.
class clsMtl {
public:
    long ObjID = 0;    // the bill the line belongs to
    long ID = 0;       // the line; new lines not yet stored have negative numbers
    long MtlID = 0;    // the goods master row the line was looked up from
    long OrderNo = 0;
    QString Code;
    QString Name;
    QString Unit;
    QString XHType;    // model / size description
    double Amount = 0; // quantity
    double Price = 0;  // including tax
    double NetPrice = 0;
    double TaxRate = 0; // percent
    QString Remark;
    QString XQDate;    // date the goods are needed, as entered
    bool IsSaved = false;

    // Keeps the price as the tax-inclusive price and derives the net price
    // from the line's tax rate.
    void UpdatePrice(double priceWithTax);
    // Quantity times the tax-inclusive price.
    double SumP() const;
};

using clsMtlPtr = std::shared_ptr<clsMtl>;
Q_DECLARE_METATYPE(clsMtlPtr)
