#pragma once

#include <QString>

namespace platform::grid {

// Reading a check-box cell: "True", "-1", "1" and any non-zero number are
// checked; "False", "0" and empty are not.
bool IsCheckedText(const QString& text);
QString CheckedText(bool checked);   // "True" / "False"

// The number at the start of a cell's text (0 when there is none).
double CellNumber(const QString& text);

// The text as drawn under a column format ("0.00", "#,##0.00", "0%",
// "yyyy-mm-dd", "hh:mm:ss"...); a text the format cannot read stays as it is.
QString FormatCellText(const QString& raw, const QString& format, int dataType);

} // namespace platform::grid
