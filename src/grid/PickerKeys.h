#pragma once

class QKeyEvent;

// The keys a pop-up picker answers itself, as key codes: Enter takes the
// current row, Escape closes without a choice.
namespace mdlGridEx {

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;

// kKeyEnter or kKeyEscape for those keys (both Enter keys); 0 for any other.
int PickerKeyCode(const QKeyEvent& event);

} // namespace mdlGridEx
