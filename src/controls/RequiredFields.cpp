#include "RequiredFields.h"

#include "controls/ControlItems.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "platform/base/AppError.h"
#include "platform/ui/Dialogs.h"

namespace mdlControl {

namespace {

namespace kind = controls::ctlkind;

// Only blanks (character 32) count as space here.
QString TrimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

bool IsEmptyInput(const ControlItem& item) {
    switch (item.ControlType) {
    case kind::TextBox:
        return TrimBlanks(item.Text()).isEmpty() && item.Enabled();
    case kind::ComboBox:
        return item.Enabled() && TrimBlanks(item.Text()).isEmpty() && item.cmbBox && item.cmbBox->currentIndex() < 0;
    default:
        return false;
    }
}

} // namespace

QString CaptionOf(const ControlItems& ctrlItems, const QString& fieldName) {
    const ControlItem* label = ctrlItems.GetLableItem(fieldName);
    if (const auto* text = label ? qobject_cast<const QLabel*>(label->mCtrl.data()) : nullptr)
        return text->text();
    return fieldName;
}

bool IsValidData(ControlItems* ctrlItems) {
    bool result = true;
    QString fieldName;
    try {
        if (!ctrlItems)
            return result;
        for (int i = 1; i <= ctrlItems->Count(); ++i) {
            const ControlItem* item = ctrlItems->Item(i);
            fieldName = item->FieldName;
            if (item->NotNull != 1 || !IsEmptyInput(*item))
                continue;
            platform::ui::MsgBox(CaptionOf(*ctrlItems, fieldName) + QStringLiteral("不能为空"),
                                 platform::ui::vbExclamation | platform::ui::vbOKOnly);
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
