#pragma once

#include <QDate>
#include <QDateTime>
#include <QVariant>

#include <optional>

// Dates as the rules read them from fields and stored markers: a date or
// date-time value as it is; a text in ISO form ("2026-03-01", with or
// without a time); anything else, Null and Empty included, is no date.
namespace rules {

QDateTime DateTimeOfValue(const QVariant& value);
QDate DateOfValue(const QVariant& value);

// Whole years completed between two dates: a birthday on 31 December counts
// its first year on the next 31 December, not on 1 January. Nothing when
// either date is invalid.
std::optional<int> CompletedYears(const QDate& from, const QDate& to);

} // namespace rules
