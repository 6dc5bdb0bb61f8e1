#pragma once

#include "Recordset.h"

namespace platform::db {

// A value assigned to a field, turned into the field's type as the original
// recordset did (texts to numbers and dates, flags to numbers, ...).
// Raises platform::AppError (type mismatch) when the value cannot be held.
QVariant CoerceToField(const FieldInfo& field, const QVariant& value);

} // namespace platform::db
