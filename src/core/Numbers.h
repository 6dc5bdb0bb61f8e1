#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

namespace core {

// The leading-number rule: the number at the start of a text. Blanks are
// ignored, "." is the decimal point, an exponent (E or D) and a sign are
// read, and reading stops at the first character that cannot continue the
// number; 0 when there is none. "12abc" is 12, "abc" is 0, " - 1 2.5x" is -12.5.
double LeadingNumber(const QString& text);

// Rounds to the nearest whole number, halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double value);

// The leading number rounded half to even into a 32-bit integer (clamped at
// its limits): how stored options and settings are read as whole numbers.
int LeadingInteger(const QString& text);

// A field or setting value as a number: numbers as they are, flags as -1/0,
// Null and Empty as 0, anything else through the leading-number rule.
double NumberOf(const QVariant& value);
int IntegerOf(const QVariant& value);

// The whole numbers of a comma-separated list of IDs as stored ("12,15",
// ",12, 15"), in order; items that are no whole number are passed over, so
// an empty or malformed list gives none.
QVector<qlonglong> IDsInList(const QString& list);

} // namespace core
