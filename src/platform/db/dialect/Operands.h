#pragma once

#include "SqlNode.h"

namespace platform::db::dialect {

// Whether level[at] ends an operand span: a comma, a comparison, a clause or
// predicate keyword. Arithmetic and concatenation operators do not; neither
// does "&" unless ampersandEnds.
bool IsOperandBoundary(const Nodes& level, size_t at, bool ampersandEnds);

// The end (exclusive) of the operand span that starts at from.
size_t OperandSpanEnd(const Nodes& level, size_t from, bool ampersandEnds);

} // namespace platform::db::dialect
