#pragma once

class QObject;

// The main window's Cut, Copy and Paste applied to the active control of the
// active document window, in the clipboard's plain-text form:
//  - a grid: on its open cell editor, else on the current cell's text (Cut
//    and Copy clear the clipboard first; a grid without data rows is left
//    alone);
//  - a text box or rich-text box: on its selection; Cut and Paste do nothing
//    while it is read-only;
//  - any other control: nothing.
// Nothing here fails towards the caller.
namespace mdlControl {

void EditCut(QObject* ctrl);
void EditCopy(QObject* ctrl);
void EditPaste(QObject* ctrl);

} // namespace mdlControl
