#pragma once

#include <QDateTime>
#include <QString>

namespace platform::db::dialect {

// Access's Format() for what queries use it for: dates ("yyyy-mm-dd",
// "yyyy-mm", "yyyymm", "hh:nn:ss", "yyyy年m月d日", named formats such as
// "Short Date") and numbers ("0.00", "#,##0.00", "0%", "Fixed",
// "Standard", "Percent"). Texts are ISO and invariant, never the locale's.
QString FormatDate(const QDateTime& value, const QString& format);
QString FormatNumber(double value, const QString& format);
// True when the format reads as a date format (it holds date letters and no
// digit placeholders).
bool IsDateFormat(const QString& format);
// A number as Access writes it in general: no exponent for ordinary sizes,
// no trailing zeros.
QString GeneralNumberText(double value);

} // namespace platform::db::dialect
