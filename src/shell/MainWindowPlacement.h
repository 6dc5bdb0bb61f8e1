#pragma once

#include <QRect>
#include <QSize>

// Where the main window stands restored to its normal size on a first run,
// before the user has placed it.
namespace shell {

// The designed place (top-left and size, in pixels), grown in the designed
// proportions until the content's size (the menu bar, toolbar and status bar
// whole) fits, then kept on the screen's available area: shrunk to it and
// moved onto it where it would stand out.
QRect FirstRunNormalPlace(const QRect& designed, const QSize& content, const QRect& screen);

} // namespace shell
