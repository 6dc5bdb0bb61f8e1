#pragma once

#include <QVariant>

namespace platform::db {

// Orders two field values the way a recordset's Sort and Filter do: Null
// first, numbers by value, dates by time, texts without regard to case.
int CompareValues(const QVariant& a, const QVariant& b);

// Reads a text as a date: ISO forms and "yyyy/M/d [H:m[:s]]".
bool TextToDateTime(const QString& text, QDateTime* out);

} // namespace platform::db
