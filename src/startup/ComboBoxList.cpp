/*
 * Keeps a short list of recent entries in a combo box, newest first; a text found again keeps its
 * place.
 */
#include "ComboBoxList.h"

#include <QComboBox>

namespace mdlControl {

namespace {
constexpr int kMaxEntries = 8;
}

int AddToComboBoxList(QComboBox& combo, const QString& text) {
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    combo.insertItem(0, text);
    // Each call adds at most one entry, so dropping index 8, the ninth, restores the limit.
    if (combo.count() > kMaxEntries)
        combo.removeItem(kMaxEntries);
    return 0;
}

} // namespace mdlControl
