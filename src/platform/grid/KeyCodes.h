#pragma once

#include <Qt>

namespace platform::grid {

// Key codes as the system's handlers compare them (13 Enter, 27 Escape,
// 46 Delete, 112 F1, 65 "A" ...); 0 for a key without one.
int VirtualKeyCode(int qtKey);
// ShiftState bits of the modifiers.
int ShiftStateOf(Qt::KeyboardModifiers modifiers);
// MouseButton bit of a Qt button.
int MouseButtonOf(Qt::MouseButton button);

} // namespace platform::grid
