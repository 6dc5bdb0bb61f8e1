#include "ControlUtilities.h"

#include "core/CurrentError.h"
#include "core/ErrorLog.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace mdlControl {

namespace {
constexpr int kMostRecentCount = 8;
}

int AddToComboBoxList(QComboBox* cmb, const QString& sText) {
    if (!cmb)
        return -1;
    const QString wanted = sText.toUpper();
    for (int i = 0; i < cmb->count(); ++i)
        if (cmb->itemText(i).toUpper() == wanted)
            return i;
    try {
        cmb->insertItem(0, sText);
        // One entry in, one out: a list filled longer by its window (the
        // login's users of the account set) loses only the entry pushed to
        // the ninth place, not everything past the eighth.
        if (cmb->count() > kMostRecentCount)
            cmb->removeItem(kMostRecentCount);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlPublic", "AddToComboBoxList", QString(), core::CurrentError().Description);
    }
    return 0;
}

void ClearFormControls(QWidget* frm) {
    if (!frm)
        return;
    for (QWidget* child : frm->findChildren<QWidget*>()) {
        if (auto* picker = qobject_cast<QDateTimeEdit*>(child)) {
            picker->setDateTime(QDateTime::currentDateTime());
        } else if (auto* multiLine = qobject_cast<QPlainTextEdit*>(child)) {
            multiLine->clear();
        } else if (auto* text = qobject_cast<QLineEdit*>(child)) {
            // The editors inside combo boxes, spin boxes and pickers are no
            // text boxes of the window.
            if (!qobject_cast<QComboBox*>(text->parentWidget()) &&
                !qobject_cast<QAbstractSpinBox*>(text->parentWidget()))
                text->clear();
        }
    }
}

} // namespace mdlControl
