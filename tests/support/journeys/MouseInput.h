#pragma once

#include <QPoint>
#include <Qt>

class QWindow;

// The mouse as the window system drives it: presses and releases delivered
// to a window at a point, reaching whatever widget lies there.
namespace testsupport::journeys {

// A click, or a double click when `twice`. A press may open a menu or a
// modal window that waits for the user: the release after it is queued, so
// that it arrives in that window's loop as a real release does, and Qt never
// holds a button down while the user goes on elsewhere.
void MouseClick(QWindow* window, QPoint at, Qt::MouseButton button, bool twice);

} // namespace testsupport::journeys
