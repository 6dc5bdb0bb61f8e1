// The header controls copied to or from the current row of a recordset,
// field by field.
#include "OrderState.h"

#include "bills/BillText.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "platform/db/Recordset.h"

#include <QPlainTextEdit>
#include <QSet>

bool dlgOrder::SerialOrderEx(ControlItems* items, platform::db::Recordset& rs, bool bLoad)
{
    try {
        if (!items || rs.Eof() || rs.Bof())
            return false;
        QSet<QString> done;
        // Text and combo boxes and date pickers; a check box is neither read
        // nor written, and a control whose field the row lacks (a header
        // field kept elsewhere, such as an assembly's product) is passed over.
        for (ControlItem* item : items->Inputs()) {
            using namespace controls::ctlkind;
            if (!item || item->FieldName.isEmpty() || !rs.HasField(item->FieldName)
                || (item->ControlType != TextBox && item->ControlType != ComboBox && item->ControlType != DatePicker))
                continue;
            if (bLoad)
                item->SetText(bills::ValueText(rs.Value(item->FieldName)));
            else
                rs.SetValue(item->FieldName, item->Text());
            done.insert(item->FieldName.toLower());
        }
        for (int i = 0; i < items->RemarkCount(); ++i) {
            QPlainTextEdit* box = items->txtRemark(i);
            const QString field = box ? box->property("Tag").toString() : QString();
            if (field.isEmpty() || done.contains(field.toLower()) || !rs.HasField(field))
                continue;
            if (bLoad)
                box->setPlainText(bills::ValueText(rs.Value(field)));
            else
                rs.SetValue(field, box->toPlainText());
        }
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("SerialOrderEx"), QString());
        return false;
    }
}
