#pragma once
#include <QString>
#include <QVariant>

// How the grid toolkit reads and writes the yes/no texts of grid cells and
// stored flags.
namespace grid {

// "True" / "False", as check-box cells hold them.
QString BoolText(bool value);
// A yes/no text: the words True/False (any letter case) or a number, where
// non-zero is true. Anything else, the empty text included, raises
// platform::AppError 13 (type mismatch).
bool FlagText(const QString& text);
// The same for a stored value; a boolean value is taken as it is.
bool FlagValue(const QVariant& value);

} // namespace grid
