#pragma once

class QObject;

// The font size option applied to a window when it loads: with
// gSysFontSize "MiddleSize" 11 points, with "LargeSize" 13 points, with
// "NormalSize" (or any other value) nothing changes. Of a window, the
// labels, check boxes, option buttons, command buttons and frames take the
// size, named or not and whatever container holds them, and so do its grids,
// trees, list views (lists shown as icons), tab captions and command bars;
// the window's own font, its caption bars, text boxes, combo boxes, list
// boxes, toolbars and the rest keep their designed size, also inside frames.
// A control passed alone takes the size when it is a grid, tree, list view,
// tab control or command bars.
namespace mdlReg {

void LoadCtrlFont(QObject& obj);

} // namespace mdlReg
