#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace core {

// The leading-number rule: the number at the start of a text. Blanks are
// ignored, "." is the decimal point, an exponent (E or D) and a sign are
// read, and reading stops at the first character that cannot continue the
// number; 0 when there is none. "12abc" is 12, "abc" is 0, " - 1 2.5x" is -12.5.
double LeadingNumber(const QString& text);

// A number as the user typed it, or nothing when the whole text is not one:
// blanks around it are ignored, full-width digits, point, sign and comma
// count as their plain forms, "," separates thousands (groups of three before
// the point only), and one sign may lead. Exponents, junk before or after the
// number and more than 15 digits before the point (beyond what a double holds
// to the unit) are refused, as is the empty text; digits after the point
// beyond a double's precision round. "12,345.60" is 12345.6,
// "１２３４.５" is 1234.5, "12abc" and "1,23" are nothing.
std::optional<double> ReadNumber(const QString& text);

// A yes/no of a definition row: the words True and False in any letter case,
// or a number (any but 0 is yes); blanks around it are ignored. Nothing for
// any other text, the empty text included.
std::optional<bool> YesNoOf(const QString& text);

// A number as the user and a save read it: plain decimal with a point, no
// digit grouping and no exponent, up to 15 significant digits, trailing
// zeros dropped. 1000000 is "1000000", 0.1 + 0.2 is "0.3", 0.00001 is
// "0.00001"; a value that is no finite number is "0".
QString NumberText(double value);

// Whether a value fits a decimal column of that precision and scale: at most
// precision - scale digits before the point.
bool FitsDecimal(double value, int precision, int scale);

// Rounds to the nearest whole number, halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double value);

// Rounded to `places` decimals, halves to the even neighbour, as the decimal
// the value stands for: 21.275 (held as 21.27499999...) is a half and gives
// 21.28, 1.005 gives 1.0, 512.4499999999999 gives 512.45. A value too large
// to scale comes back as it is.
double RoundTo(double value, int places);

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
