#pragma once

#include "core/Numbers.h"

#include <QString>
#include <QVariant>

#include <optional>

// The text forms the bill objects and goods services share: numbers in their
// general form, rounding half to even, dates held as text.
namespace bills {

// Up to 15 significant digits, no grouping, no trailing zeros (2.5, 1200).
QString NumText(double value);
// Rounded to `places` decimals, a half to the even neighbour.
using core::RoundTo;
// A money amount as the account set keeps it: rounded to its money decimals
// (金额小数点位数, taken within 0 to 8), a half to the even neighbour. Every
// amount of a bill is rounded where it is computed, so that what is shown,
// stored and added up is the same figure on either engine.
double RoundMoney(double value);
// A quantity without binary noise (10 - 7.3 is 2.6999999999999993): rounded
// to the six decimals quantity columns hold, which is also all the server
// keeps of it.
double RoundQuantity(double value);
// A whole number in 32-bit range, a half to the even neighbour; raises an
// overflow error outside that range.
int WholeOf(double value);

// A field value as text: Null/Empty "", numbers by NumText, dates as
// "yyyy-MM-dd" (with " HH:mm:ss" when not midnight), flags "True"/"False".
QString ValueText(const QVariant& value);

// The whole text as a number in the user's format (or with a point);
// nothing for an empty or non-numeric text, "nan" and "inf" included.
std::optional<double> StrictNumber(const QString& text);

// Whether the text reads as a date (ISO forms, "/" or "." separators,
// optionally with a time).
bool IsDateText(const QString& text);
QDateTime ParseDateText(const QString& text);
// The current moment and day as the bill objects hold them.
QString NowText();
QString TodayText();
QString DateTextOf(const QDate& date);

} // namespace bills
