#pragma once

class QWidget;

// The main window's Cut, Copy and Paste applied to the control that has the
// focus in the active document window, in the clipboard's plain-text form:
//  - a grid: on its open cell editor, else on the current cell's text (Cut
//    and Copy clear the clipboard first; a grid without data rows is left
//    alone);
//  - the report control: on its selected cells, as tab-separated text;
//  - a text box or rich-text box: on its selection (Cut with nothing selected
//    changes no text); Cut and Paste do nothing while it is read-only;
//  - any other control: nothing.
// Nothing here fails towards the caller.
namespace mdlControl {

// The control the edit commands and Select All act on when `focused` has the
// focus. A grid hands its focus to its inner view and to the cell editor it
// opens, so a focus anywhere inside a grid means the grid (the same for the
// report control's sheet); any other widget
// is itself.
QWidget* EditTarget(QWidget* focused);

void EditCut(QWidget* focused);
void EditCopy(QWidget* focused);
void EditPaste(QWidget* focused);

} // namespace mdlControl
