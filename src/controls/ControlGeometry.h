#pragma once

#include <QRect>

class QWidget;

// Run-time controls are placed in twips, as their field definitions give
// them. The exact twips are kept on the widget beside its pixel geometry, so
// that reading a place back (and moving by a step) loses nothing to the
// rounding to whole pixels.
namespace controls {

// Places the widget at left, top, width, height in twips of its parent.
void SetTwipsGeometry(QWidget* widget, int left, int top, int width, int height);
// The widget's place in twips: the kept twips, or its pixel geometry in twips
// for a widget that was never placed in twips.
QRect TwipsGeometry(const QWidget* widget);
// Moves the widget down by dy twips (up when negative), keeping the rest.
void MoveTwipsDown(QWidget* widget, int dy);

} // namespace controls
