#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Dates as run-time controls read and write them as text.
namespace controls {

// The date a text stands for: ISO forms ("2019-01-31", "2019-01-31 08:30:00",
// "2019-01-31T08:30"), "/" and "." forms ("2019/1/31", "2019.1.31") and the
// user's short date form; an invalid QDateTime when the text is no date.
QDateTime ReadDate(const QString& text);

// "yyyy-MM-dd", followed by " HH:mm:ss" when the time is not midnight,
// whatever the process locale.
QString DateToText(const QDateTime& value);

// A stored value as text, the way inputs show it: Null and Empty give the
// empty text, dates "yyyy-MM-dd" followed by " HH:mm:ss" when the time is not
// midnight, numbers in their invariant shortest form.
QString StoredValueText(const QVariant& value);

} // namespace controls
