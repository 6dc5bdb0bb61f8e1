/*
 * Finds LIKE on a level and converts the text literals in the operand after it, so a pattern
 * concatenated from several pieces has them all converted.
 */
#include "LikeRewriter.h"

#include "AccessLiteral.h"
#include "Operands.h"

namespace platform::db::dialect {

namespace {

// Descends into groups, which reaches literals in a parenthesised pattern or in function
// arguments.
void RewriteLiterals(Nodes& nodes, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
        Node& node = nodes[i];
        if (node.group)
            RewriteLiterals(node.children, 0, node.children.size());
        else if (node.IsKind(TokenKind::String))
            node.token.text = QuoteString(AccessLikePatternToSql(StringValue(node.token)));
    }
}

} // namespace

void RewriteAccessLikePatterns(Nodes& level) {
    for (size_t i = 0; i + 1 < level.size(); ++i) {
        if (level[i].IsWord(u"LIKE"))
            RewriteLiterals(level, i + 1, OperandSpanEnd(level, i + 1, false));
    }
}

} // namespace platform::db::dialect
