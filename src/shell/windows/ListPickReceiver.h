#pragma once

#include <QString>

// Where an object list window opened as a picker hands the chosen rows back:
// the caller passes its receiver with the request (WindowRequest::receiver,
// a ListPickReceiver*) and keeps it alive while the list is open.
namespace shell {

class ListPickReceiver {
public:
    virtual ~ListPickReceiver() = default;
    // One chosen row: its code, its name and its record ID.
    virtual void SetControlText(const QString& sCode, const QString& sText, long lID) = 0;
    // A chosen row of the technician or room lists (the front desk's lines):
    // code, name and, for technicians, the number handed back.
    virtual void InsertMtlEx(const QString& sCode, const QString& sName, const QString& sOrderNo) {
        SetControlText(sCode, sName, sOrderNo.toLong());
    }
};

} // namespace shell
