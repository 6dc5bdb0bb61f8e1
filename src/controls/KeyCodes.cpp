/*
 * Translates Qt keys and modifiers into numeric key codes and a bit mask. Keys whose numbers
 * differ are looked up in a table first; digits, letters and function keys are then handled by
 * range.
 */
#include "KeyCodes.h"

#include <array>
#include <utility>

namespace controls {

namespace {

// Keys whose virtual-key code differs from their Qt key.
constexpr std::array<std::pair<int, short>, 22> kNamedKeys{{
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},      {Qt::Key_Backtab, 9},  {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},   {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},    {Qt::Key_Escape, 27},  {Qt::Key_Space, 32},   {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},     {Qt::Key_Home, 36},    {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},       {Qt::Key_Right, 39},   {Qt::Key_Down, 40},    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},   {Qt::Key_Menu, 93},
}};

} // namespace

short VirtualKeyCode(int qtKey) {
    for (const auto& [key, code] : kNamedKeys)
        if (key == qtKey)
            return code;
    // Qt numbers these keys by their ASCII characters, which are also the virtual-key codes, so
    // Key_A passes through as 65.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return static_cast<short>(qtKey);
    // F1 is 112 and the rest follow in sequence: F5 gives 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<short>(112 + (qtKey - Qt::Key_F1));
    // 0 tells the caller that the key has no code here.
    return 0;
}

short ShiftMask(Qt::KeyboardModifiers modifiers) {
    short mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= 1;
    if (modifiers & Qt::ControlModifier)
        mask |= 2;
    if (modifiers & Qt::AltModifier)
        mask |= 4;
    // The bits add up, so Ctrl with Shift gives 3.
    return mask;
}

} // namespace controls
