#include "clsVoucherPart.h"

#include "BillText.h"
#include "controls/ControlItem.h"
#include "core/Numbers.h"
#include "platform/db/Recordset.h"

namespace {

const QLatin1String kOrderNoKey("certorderno");
const QLatin1String kNoKey("certno");

long WholeOf(const QString& text) { return bills::WholeOf(core::LeadingNumber(text)); }

} // namespace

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
        else
            CertNo = item->Text().trimmed();
    }
}
