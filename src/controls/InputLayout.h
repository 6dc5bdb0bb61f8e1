#pragma once

class ControlItems;

namespace platform::db {
class Recordset;
}

namespace mdlControl {

// Lays out the input panel of a record or bill type: for every
// field-definition row of rs (standing on its first row, ordered by Row,
// Col) a caption label and an input of the row's Style, with its "..." or
// up-down button, on a grid of lines and half columns whose sizes in twips
// (lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight) come from
// the first row. ctrlItems must be bound to a window (and own a remark pool
// for multi-line fields); its RowHeight and Rows are set. rs is left at its
// end. Failures are written to the error log; the controls made so far stay.
void InitControls(ControlItems* ctrlItems, platform::db::Recordset& rs);

} // namespace mdlControl
