#pragma once

#include <QString>

#include <optional>
#include <vector>

// The message-box style and result numbers the system's code uses, with the
// meaning of a style: which buttons in which order, which icon, which button
// is the default and which one Escape gives.
namespace platform::ui {

// Buttons (the low bits of a style).
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;

// Icons.
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;

// The button that Enter presses, counted from the left.
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;

// Results: the button the user chose.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

enum class MsgBoxIcon { None, Critical, Question, Exclamation, Information };

// The results of the style's buttons, left to right.
std::vector<int> ButtonResults(int style);
bool HasButton(int style, int result);

MsgBoxIcon IconOf(int style);

// The position of the default button; the first when the style names a
// button the box does not have.
int DefaultButtonIndex(int style);

// What Escape or the close button gives: Cancel when the box has it, OK for
// a box with OK alone; nothing for Yes/No and Abort/Retry/Ignore, which the
// user must answer.
std::optional<int> EscapeResult(int style);

// The answer of a user who backs out of the box: the Escape result, else No,
// else Abort. Used when a box must be answered without a user.
int BackOutResult(int style);

// The Chinese text of the button with that result.
QString ButtonText(int result);

} // namespace platform::ui
