#pragma once

#include <QString>
#include <QVariant>

namespace dataset {

// The text form of column values in the data files, and back.
//
// Numbers use "." and no grouping; dates are "yyyy-MM-dd" or
// "yyyy-MM-dd HH:mm:ss"; flags are 1/0 (true/false and -1 are read too);
// binary values are "0x" followed by hex digits. An empty cell in a column
// that is not text means Null.

// The value of a cell's text for a column of the given ADO type. Decimal and
// money values stay text (checked to be a number) so no digit is lost on the
// way to an exact column. False, with the reason, for text the type refuses.
bool ValueFromText(const QString& text, int adoType, QVariant* value, QString* error);

// A value as a cell's text (Null and Empty give the empty text).
QString TextFromValue(const QVariant& value);

} // namespace dataset
