#pragma once

#include <QString>
#include <QVariantMap>

// Where an object list window opened as a picker hands the chosen rows back:
// the caller passes its receiver with the request (WindowRequest::receiver,
// a ListPickReceiver*) and keeps it alive while the list is open.
namespace shell {

// A bill as the bill editor hands it back: its kind and number (the header
// is read again from them) and the record it belongs to.
struct BillRef {
    long OrderType = 0;
    QString Code;
    long ObjID = 0;
    // The discount a new or opened bill starts at (0: the bill's own).
    double Agio = 0;
    // The member grade the bill's header takes (empty: the bill's own).
    QString MemGrade = QString();
};

class ListPickReceiver {
public:
    virtual ~ListPickReceiver() = default;
    // One chosen row: its code, its name and its record ID.
    virtual void SetControlText(const QString& sCode, const QString& sText, long lID) = 0;
    // A group chosen in a list's group tree: its ID, its name and the group
    // table the tree shows. A receiver without group fields takes it as a
    // row without a code.
    virtual void SetSelGroup(long lID, const QString& sText, const QString& strTable) {
        (void)strTable;
        SetControlText(QString(), sText, lID);
    }
    // A chosen row of the technician or room lists (the front desk's lines):
    // code, name and, for technicians, the number handed back.
    virtual void InsertMtlEx(const QString& sCode, const QString& sName, const QString& sOrderNo) {
        SetControlText(sCode, sName, sOrderNo.toLong());
    }
    // A goods item chosen in the goods catalogue: its fields by name (Code,
    // Name, Unit, SalePrice, ...). Receivers without goods rows ignore it.
    virtual void InsertMtl(const QVariantMap& tMtl) { (void)tMtl; }
    // A bill the bill editor saved (iMsgID 2: saved as new) or passed an
    // approval step on. Receivers without bill rows ignore it.
    virtual void LoadOrderToGridByRow(const BillRef& cOrder, long iMsgID) {
        (void)cOrder;
        (void)iMsgID;
    }
};

} // namespace shell
