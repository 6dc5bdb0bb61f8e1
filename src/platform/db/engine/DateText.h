#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace platform::db {

// Dates cross into SQL as ISO texts: "yyyy-MM-dd" at midnight, else
// "yyyy-MM-dd HH:mm:ss". Never the locale's format.
QString IsoDateText(const QDateTime& value);
QString IsoDateText(const QDate& value);

// The local-time moment of a date and time. Building one costs a time-zone
// conversion, far more than reading or binding the value; rows and lines
// repeat few distinct moments (most are whole days), so recent ones are kept.
QDateTime LocalDateTime(const QDate& date, const QTime& time);

// Reads "yyyy-MM-dd", "yyyy-MM-dd HH:mm[:ss[.fff]]" or with a "T" between.
// Returns false (and leaves *out alone) for any other text.
bool ParseIsoDateTime(const char* text, int length, QDateTime* out);

// A value as a statement parameter text (numbers invariant, dates ISO, flags
// 1/0); null for Null and Empty.
QByteArray ParameterText(const QVariant& value, bool* isNull);

} // namespace platform::db
