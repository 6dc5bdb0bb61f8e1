#pragma once

#include <QString>

class QComboBox;
class QWidget;

namespace mdlControl {

// A most-recently-used list in a combo box, newest first, at most 8 items:
// answers the index of sText (compared ignoring case) when the list has it,
// unchanged; otherwise puts it first, drops the ninth item and answers 0.
int AddToComboBoxList(QComboBox* cmb, const QString& sText);

// Clears the inputs of a window: text boxes (single- and multi-line) get the
// empty text, date pickers the current date and time; every other control
// stays as it is.
void ClearFormControls(QWidget* frm);

} // namespace mdlControl
