#pragma once

#include <QDateTime>
#include <QString>

// The day a record's date text falls on, as the half-open range of its
// instants, so a record at any time of that day is inside.
namespace mdlRpt {

struct DayRange {
    QDateTime start; // 00:00:00 of the day
    QDateTime end;   // 00:00:00 of the next day, excluded
    bool IsValid() const { return start.isValid(); }
};

// The day of a date text in ISO form (with or without a time); invalid for
// any other text.
DayRange DayOf(const QString& dateText);

} // namespace mdlRpt
