#pragma once

class QWidget;

// The font size option applied to a window when it loads: with
// gSysFontSize "MiddleSize" every label, check box, button and frame of the
// window, and its grids, trees, lists and tabs, take 11 points; with
// "LargeSize" 13 points; with "NormalSize" (or anything else) nothing
// changes. A single control passed alone gets the size when it is a grid,
// tree, list or tab control.
namespace mdlReg {

void LoadCtrlFont(QWidget& obj);

} // namespace mdlReg
