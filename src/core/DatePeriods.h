#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class QAction;
class QComboBox;
class QDateTimeEdit;
class QToolButton;

// Periods for query conditions: a begin and an end, both included (the end is
// one second before the start of the following day, week, month or half-year,
// or before the present moment). Weeks start on Monday.
namespace core {

struct Period {
    QDateTime begin;
    QDateTime end;
};

// The period of a period-menu key (any letter case) picked at `now`, with days
// starting at dayStart ("daycur" runs from today at dayStart to one second
// before tomorrow at dayStart). Nothing for a key the menu does not hold, or
// for an invalid dayStart ("lastweek" does not use it).
std::optional<Period> MenuPeriod(const QString& key, const QDateTime& now, const QTime& dayStart);

// The period of a period drop-down entry ("所有", "本年至今", "本月至今",
// "自定义") at `now`; nothing for any other text.
std::optional<Period> DropDownPeriod(const QString& text, const QDateTime& now);

// The user option DayTimeStart ("hh:mm:ss", default midnight) as a time of
// day; invalid when the stored text is not one.
QTime DayTimeStart();

} // namespace core

namespace mdlSystem {

// The day number of the last day of the month; months outside 1 to 12 run on
// into the neighbouring years (0 is December before, 13 January after).
int GetMonthLastDay(int year, int month);

// 28, 29, 30 or 31; 0 for a month outside 1 to 12.
int GetDaysOfMonth(int year, int month);

// Appends the period drop-down's entries (item data 0, 1, 2, 0) to the box.
void LoadCmbPeriod(QComboBox* cmb);

// Sets the begin picker, then the end picker, from the box's current text.
// A text that is not a period entry raises an error to the caller and leaves
// both pickers unchanged.
void GetPeriodDate(QComboBox* cmb, QDateTimeEdit* dtpBegin, QDateTimeEdit* dtpEnd);

// Kind 0 or 1: makes the button a drop-down button with the period menu
// (built once: the button's "Tag" property is "1" afterwards; the entries are
// the menu's actions, each named by its key). Any other kind: a plain button;
// the menu and tag stay for a later call.
void InitTbrButtonMenu(QToolButton* button, int kind);

// Sets the begin picker, then the end picker, to the period of the picked
// menu entry (its object name is its key), with days starting at the user
// option DayTimeStart. An entry the menu does not hold, or an invalid day
// start, is logged and leaves both pickers unchanged.
void TbrButtonMenuClick(const QAction* buttonMenu, QDateTimeEdit* dtpBegin, QDateTimeEdit* dtpEnd);

} // namespace mdlSystem
