#pragma once

#include <QString>

class QComboBox;

namespace mdlControl {

// The index of the entry equal to the text, letter case ignored; a text not
// yet listed is inserted as the first entry (index 0) and the list keeps at
// most eight entries, the oldest dropped.
int AddToComboBoxList(QComboBox& combo, const QString& text);

} // namespace mdlControl
