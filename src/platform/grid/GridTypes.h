#pragma once

#include <cstdint>

namespace platform::grid {

// A colour as the system stores it: 0x00BBGGRR, or 0x800000nn for system
// colour nn (those compare equal to themselves and are resolved only to draw).
using OleColor = std::uint32_t;

// Settings of GridControl::Cell.
enum CellSetting : int {
    CellText = 0,
    CellAlignment = 2,
    CellPicture = 3,
    CellPictureAlignment = 4, // Alignment: AlignRight* puts the picture at the right edge
    CellChecked = 5,        // 1 checked, 2 unchecked, 0 none
    CellBackColor = 6,
    CellForeColor = 7,
    CellFontBold = 13,
    CellValue = 18,         // the text read as a number (0 when it is none)
    CellTextDisplay = 19,   // the text as drawn (format, combo text)
    CellData = 20,          // any value the caller keeps with the cell
    CellLeft = 22,          // geometry in twips, relative to the grid
    CellTop = 23,
    CellWidth = 24,
    CellHeight = 25,
};

// ColAlignment / FixedAlignment / CellAlignment.
enum Alignment : int {
    AlignLeftTop = 0,
    AlignLeftCenter = 1,
    AlignLeftBottom = 2,
    AlignCenterTop = 3,
    AlignCenterCenter = 4,
    AlignCenterBottom = 5,
    AlignRightTop = 6,
    AlignRightCenter = 7,
    AlignRightBottom = 8,
    AlignGeneral = 9,       // numbers right, text left
};

// ColDataType.
enum ColumnDataType : int {
    DataAuto = 0,
    DataLong = 3,
    DataSingle = 4,
    DataDouble = 5,
    DataCurrency = 6,
    DataDate = 7,
    DataText = 8,
    DataBoolean = 11,       // drawn as a check box; cells hold "True"/"False"
};

// MergeCells.
enum MergeMode : int {
    MergeNever = 0,
    MergeFree = 1,
    MergeRestrictRows = 2,
    MergeRestrictColumns = 3,
    MergeRestrictAll = 4,
    MergeFixedOnly = 5,
};

// Editable.
enum EditMode : int {
    EditNone = 0,
    EditKbd = 1,
    EditKbdMouse = 2,
};

// IsCollapsed.
// ScrollBars: which scroll bars the grid may show.
enum ScrollBarsSetting : int {
    ScrollBarNone = 0,
    ScrollBarHorizontal = 1,
    ScrollBarVertical = 2,
    ScrollBarBoth = 3,
};

enum OutlineState : int {
    OutlineExpanded = 0,
    OutlineSubtotals = 1,
    OutlineCollapsed = 2,
};

// GridNode::GetNode / AddNode / GridControl::GetNodeRow.
enum NodeRelation : int {
    NodeParent = 1,
    NodeFirstChild = 2,
    NodeLastChild = 3,
    NodeFirstSibling = 4,
    NodeLastSibling = 5,
    NodeNextSibling = 6,
    NodePreviousSibling = 7,
};

// GridNode::Move: places among the node's siblings.
enum NodeMove : int {
    NodeMoveUp = 2,
    NodeMoveDown = 3,
    NodeMoveFirst = 4,
    NodeMoveLast = 5,
};

// Shift states of key and mouse events (bit flags).
enum ShiftState : int { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

// Mouse buttons of MouseDown (bit flags).
enum MouseButton : int { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

// Twips per pixel: every position and size of this control is in twips.
inline constexpr int TwipsPerPixel = 15;

// Error raised for a row or column outside the grid.
inline constexpr long ErrSubscriptOutOfRange = 381;

} // namespace platform::grid
