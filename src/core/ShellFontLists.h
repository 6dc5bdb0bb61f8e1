#pragma once

class QComboBox;

// Font names and sizes for the font pickers of the designers and options.
namespace mdlSystem {

// Adds every font family of the system, in the system's order, and sets the
// box's text to "宋体".
void LoadCmbFont(QComboBox& box);

// Adds the Chinese size names "初号" to "小六" and then 8, 9 and 10 to 36 in
// steps of 2, each with its size in quarter points as item data ("初号" 168,
// "8" 32), and selects "小五" (index 11).
void LoadCmbFontSize(QComboBox& box);

} // namespace mdlSystem
