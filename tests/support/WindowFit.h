#pragma once

#include <QRect>
#include <QStringList>

class QTableView;
class QWidget;

// Whether what a window holds shows whole at the size it opens at, read
// from Qt's own widgets only: texts that their controls cut, and a window
// too small for its controls or too large for the screen. Each finding is
// one line, "control: text" or a sentence on the window.
namespace testsupport::fit {

// The texts of the window's visible controls that do not fit their place:
// labels, buttons, check boxes and radio buttons, group box titles, tab
// captions, column headers and the cells of the grids' first screenful.
// Controls of windows the window owns are windows of their own and are left
// out.
QStringList CutTexts(const QWidget& window);

// The cells of one grid that their columns cut: a cell that shows text and
// is narrower than that text in its own font, counting the rows the grid
// shows first (the header rows and the first screenful of data rows). A
// caption merged over several columns is not counted, nor is the row-number
// column. Each entry is "caption: text".
QStringList CutGridTexts(const QTableView& table);

// A table that shows a model's data (not the strip a grid lays over its top
// to keep the header rows in place).
bool IsDataView(const QTableView& table);

// The window is smaller than its layout or its controls need, or (a
// top-level window) does not fit the screen's available area.
QStringList SizeFaults(const QWidget& window, const QRect& screen);

} // namespace testsupport::fit
