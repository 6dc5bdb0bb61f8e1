#pragma once

#include <Qt>

// Keys as the owners of run-time controls test them: the classic virtual-key
// codes (13 Enter, 27 Escape, 37..40 arrows, 65..90 letters, ...) and the
// shift mask (1 Shift, 2 Ctrl, 4 Alt).
namespace controls {

short VirtualKeyCode(int qtKey);
short ShiftMask(Qt::KeyboardModifiers modifiers);

} // namespace controls
