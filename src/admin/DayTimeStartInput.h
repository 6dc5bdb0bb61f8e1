#pragma once

#include <QString>

#include <optional>

class QWidget;

// The start of a business day, asked in the input box's shift-time mode.
namespace admin {

// The time of day a typed text stands for, as "HH:mm:ss" ("8:00" gives
// "08:00:00"); nothing when today's date followed by the text is no valid
// date and time ("25:00", letters).
std::optional<QString> DayTimeStartText(const QString& typed);

// Shows the input box (mode 6) over the owner with the current start time.
// OK with a valid time: the new time as "HH:mm:ss". OK with anything else
// warns "输入的不是有效的时间格式，请重新输入！"; Cancel is silent; both give
// nothing.
std::optional<QString> AskDayTimeStart(const QString& current, QWidget* owner);

} // namespace admin
