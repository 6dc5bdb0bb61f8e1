/*
 * Moves a voucher's two number fields to and from recordset columns and header controls, matching
 * both by lower-cased name and ignoring other names. The flag bLoad means opposite directions for
 * the fields: SerialRsField fills them from the row, SerialCtrlItem shows them in the control.
 * TakeNumber also remembers the number and its date, which CarriesOtherMonthsNumber later compares
 * with the voucher's present state.
 */
#include "clsVoucherPart.h"

#include "BillText.h"
#include "controls/ControlItem.h"
#include "core/Numbers.h"
#include "platform/db/Recordset.h"

namespace {

const QLatin1String kOrderNoKey("certorderno");
const QLatin1String kNoKey("certno");

long WholeOf(const QString& text) { return bills::WholeOf(core::LeadingNumber(text)); }

bool SameMonth(const QDate& a, const QDate& b) { return a.year() == b.year() && a.month() == b.month(); }

} // namespace

void clsVoucherPart::TakeNumber(long orderNo, const QDate& billDate)
{
    CertOrderNo = orderNo;
    CertNo = QString::number(orderNo);
    DrawnOrderNo = orderNo;
    DrawnFor = billDate;
}

bool clsVoucherPart::CarriesOtherMonthsNumber(const QDate& billDate) const
{
    // With 12 drawn for a day in March, redating to April gives true; typing 15 instead gives
    // false, because the number is then the user's own.
    return DrawnFor.isValid() && CertOrderNo == DrawnOrderNo && !SameMonth(DrawnFor, billDate);
}

void clsVoucherPart::SerialRsField(int& columnIndex, platform::db::Recordset*& rs, bool bLoad)
{
    if (!rs)
        return;
    const QString key = rs->FieldAt(columnIndex).name.toLower();
    if (key == kOrderNoKey) {
        if (bLoad)
            CertOrderNo = WholeOf(bills::ValueText(rs->Value(columnIndex)));
        else
            rs->SetValue(columnIndex, static_cast<int>(CertOrderNo));
    } else if (key == kNoKey) {
        if (bLoad)
            CertNo = bills::ValueText(rs->Value(columnIndex));
        else
            rs->SetValue(columnIndex, CertNo);
    }
}

void clsVoucherPart::SerialCtrlItem(ControlItem*& item, bool bLoad)
{
    if (!item)
        return;
    const QString key = item->FieldName.toLower();
    if (key == kOrderNoKey) {
        if (bLoad)
            item->SetText(QString::number(CertOrderNo));
        else
            CertOrderNo = WholeOf(item->Text());
    } else if (key == kNoKey) {
        if (bLoad)
            item->SetText(CertNo);
        else {
            CertNo = item->Text().trimmed();
            bool whole = false;
            const long typed = CertNo.toLong(&whole);
            // Typing 0012 keeps that text and sets the number to 12; A-7 or 0 changes only the
            // text.
            if (whole && typed > 0)
                CertOrderNo = typed;
        }
    }
}
