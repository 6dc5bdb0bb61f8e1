#pragma once

#include <QString>

class QComboBox;
class QWidget;

namespace mdlControl {

// A most-recently-used list in a combo box, newest first, at most 8 items
// (the path and user-name histories of the login, backup and restore
// windows): answers the index of sText (both upper-cased for the comparison)
// when the list has it, unchanged; otherwise puts it first, drops the item
// that moved to the ninth place (only that one, however long the list) and
// answers 0. A failure while adding is written to the error log;
// without a combo box the answer is -1.
int AddToComboBoxList(QComboBox* cmb, const QString& sText);

// Clears the inputs of a window: text boxes (single- and multi-line) get the
// empty text, date pickers the current date and time; every other control
// stays as it is.
void ClearFormControls(QWidget* frm);

} // namespace mdlControl
