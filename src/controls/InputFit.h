#pragma once

class ControlItems;
class QWidget;

// The stored input layouts give positions in twips for the fonts they were
// drawn with. At other fonts a caption can be wider than its label, a date
// or a drop-down taller than its line and a "..." button wider than the gap
// it was given, so that controls overlap. The layout tags every control with
// its place on the layout grid; the fit then re-places the panel on the same
// grid with columns and lines as large as the fonts in use need.
namespace controls {

// What a control is within its field's cell.
enum class CellPart { Label, WideLabel, Input, Button };

// Records a control's cell: its layout line (counted from 0 in the order of
// the lines), its column in half columns, and the columns and lines it spans.
void TagCell(QWidget* control, int line, int col, int colCount, int rowCount, CellPart part);

} // namespace controls

namespace mdlControl {

// Re-places the controls InitControls laid out for ctrlItems: every caption
// whole, every input as wide as its kind needs, each field's buttons inside
// its own cell and no two controls overlapping, in the designed arrangement
// of lines and columns. RowHeight becomes the fitted line pitch in twips.
void FitControlsToFonts(ControlItems& ctrlItems);

} // namespace mdlControl
