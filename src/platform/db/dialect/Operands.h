#pragma once

#include "SqlNode.h"

namespace platform::db::dialect {

// Whether level[at] ends an operand span: a comma, a comparison, a clause or
// predicate keyword. Arithmetic and concatenation operators do not; neither
// does "&" unless ampersandEnds.
bool IsOperandBoundary(const Nodes& level, size_t at, bool ampersandEnds);

// The end (exclusive) of the operand span that starts at from.
size_t OperandSpanEnd(const Nodes& level, size_t from, bool ampersandEnds);

// Whether level[at] is a "+" or "-" between two operands, not a sign; the
// span of the sum starts at spanBegin.
bool IsAdditive(const Nodes& level, size_t at, size_t spanBegin);

// Calls rewrite(level, begin, end) on each operand span of the level; the
// rewrite returns the span's new end.
template <typename Rewrite>
void ForEachOperandSpan(Nodes& level, bool ampersandEnds, Rewrite rewrite) {
    size_t at = 0;
    while (at < level.size()) {
        const size_t end = OperandSpanEnd(level, at, ampersandEnds);
        at = (end > at ? rewrite(level, at, end) : end) + 1;
    }
}

} // namespace platform::db::dialect
