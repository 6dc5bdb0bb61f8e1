#pragma once

#include <QVariant>

// Strict readings of stored settings, for the values whose reading must
// fail on a text that is not a number (the lenient reading is the
// leading-number rule of Numbers.h).
namespace core {

// The value as a 32-bit integer, halves rounded to the even neighbour:
// numbers as they are, flags as -1/0, Empty as 0, a text only when the whole
// text (blanks around it aside) is a number. Raises platform::AppError 13
// (type mismatch) for any other text, 94 for Null and 6 when the number does
// not fit.
qint32 WholeNumberOf(const QVariant& value);

} // namespace core
