#pragma once

#include <QDateTime>
#include <QString>

namespace platform::db::dialect {

// Date values as the Access and SQL Server date functions see them. A date
// reads from ISO text with or without padding ("2024-1-5 9:05"), from the US
// order ("1/5/2024 10:20:30 PM"), from a time alone ("10:20", the day being
// 1899-12-30 as Access has it) or from a number: a Julian day above one
// million, else an Access day serial.
bool ParseDateValue(const QString& text, QDateTime* out);
bool DateFromNumber(double number, QDateTime* out);

// "yyyy-MM-dd" at midnight, else "yyyy-MM-dd HH:mm:ss".
QString DateValueText(const QDateTime& value);

// Access interval codes: "yyyy" year, "q" quarter, "m" month, "y" day of
// year, "d" day, "w" weekday, "ww" week, "h" hour, "n" minute, "s" second.
// SQL Server's datepart names (year, yy, mm, day, dd, week, hour, mi, ...)
// are taken too. Returns an empty text for anything else.
QString IntervalCode(const QString& interval);

// DateDiff: the number of interval boundaries crossed from a to b.
bool DateDiff(const QString& code, const QDateTime& a, const QDateTime& b, qint64* out);
// DateAdd: a moved by count intervals; month steps keep the day when the
// month has it and take the month's last day otherwise.
bool DateAdd(const QString& code, qint64 count, const QDateTime& a, QDateTime* out);
// A date moved by a number of days, the fraction being part of a day (0.5
// is twelve hours), to the second. False when the result is no date.
bool AddDays(const QDateTime& a, double days, QDateTime* out);
// The days from a to b, with the part of a day as a fraction.
double DaysBetween(const QDateTime& a, const QDateTime& b);
// DatePart: weekday counts from Sunday = 1, week 1 holds January 1.
bool DatePart(const QString& code, const QDateTime& a, int* out);

} // namespace platform::db::dialect
