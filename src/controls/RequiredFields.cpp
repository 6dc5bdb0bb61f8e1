/*
 * Finds the first required input left empty, tells the user which one it is and moves the focus
 * there. IsValidData walks the controls in order, IsEmptyInput judges each by its kind, and
 * CaptionOf supplies the name for the message.
 */
#include "RequiredFields.h"

#include "controls/ControlItems.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/TextUtils.h"
#include "platform/base/AppError.h"
#include "platform/ui/Dialogs.h"

namespace mdlControl {

namespace {

namespace kind = controls::ctlkind;

// A disabled input never counts as empty, and a selected entry whose text is blank counts as
// filled.
bool IsEmptyInput(const ControlItem& item) {
    switch (item.ControlType) {
    case kind::TextBox:
        return mdlString::TrimBlanks(item.Text()).isEmpty() && item.Enabled();
    case kind::ComboBox:
        return item.Enabled() && mdlString::TrimBlanks(item.Text()).isEmpty() && item.cmbBox &&
               item.cmbBox->currentIndex() < 0;
    default:
        return false;
    }
}

} // namespace

// A label item whose control is gone or is no QLabel also falls back to the field name.
QString CaptionOf(const ControlItems& ctrlItems, const QString& fieldName) {
    const ControlItem* label = ctrlItems.GetLableItem(fieldName);
    if (const auto* text = label ? qobject_cast<const QLabel*>(label->mCtrl.data()) : nullptr)
        return text->text();
    return fieldName;
}

bool IsValidData(ControlItems* ctrlItems) {
    bool result = true;
    // Declared outside the try so that the log can name the field being checked.
    QString fieldName;
    try {
        if (!ctrlItems)
            return result;
        // Items are numbered from 1.
        for (int i = 1; i <= ctrlItems->Count(); ++i) {
            const ControlItem* item = ctrlItems->Item(i);
            fieldName = item->FieldName;
            if (item->NotNull != 1 || !IsEmptyInput(*item))
                continue;
            platform::ui::MsgBox(CaptionOf(*ctrlItems, fieldName) + QStringLiteral("不能为空"),
                                 platform::ui::vbExclamation | platform::ui::vbOKOnly);
            // Set before the focus moves, so that a failure in SetFocus still answers false.
            result = false;
            ctrlItems->Item(i)->SetFocus();
            return result;
        }
        return result;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlControl", "IsValidData", fieldName, core::CurrentError().Description);
        return result;
    }
}

} // namespace mdlControl
