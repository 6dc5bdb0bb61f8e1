#pragma once

#include <QString>

namespace platform::db {
class Recordset;
}

// Reading field-definition rows the way the layout builders do. A column the
// recordset lacks leaves the value as it was (so it keeps the previous row's
// value, or its start value when the column is missing throughout).
namespace controls::defrow {

// The text of a column; Null is the empty text.
void ReadText(platform::db::Recordset& rs, const QString& column, QString& value);
// The leading number of the column's text, rounded half to even; empty,
// Null or a text without a number is 0.
void ReadVal(platform::db::Recordset& rs, const QString& column, int& value);
// A whole number that must be there: the column's text as a number rounded
// half to even; an empty or non-numeric text (13), a Null (94) or a number
// beyond 32 bits (6) raises platform::AppError.
void ReadLong(platform::db::Recordset& rs, const QString& column, int& value);

// 32-bit arithmetic of layout positions: the value, or the overflow error (6).
int Checked(double value);

} // namespace controls::defrow
