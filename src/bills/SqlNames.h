#pragma once
#include <QString>

namespace bills {

// A table or column name that callers pass into a statement must be a plain
// identifier; anything else raises (invalid argument) before it reaches SQL.
const QString& CheckedName(const QString& name);

} // namespace bills
