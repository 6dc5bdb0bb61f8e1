/*
 * Finds where an operand ends by scanning right to the first boundary node. A parenthesised group
 * counts as part of the operand, whatever it contains.
 */
#include "Operands.h"

#include "SqlWords.h"

namespace platform::db::dialect {

bool IsOperandBoundary(const Nodes& level, size_t at, bool ampersandEnds) {
    const Node& node = level[at];
    if (node.group)
        return false;
    switch (node.Kind()) {
    case TokenKind::Comma:
    case TokenKind::Semicolon:
    case TokenKind::End:
        return true;
    case TokenKind::Operator: {
        const QString& op = node.token.text;
        if (op == u"&")
            return ampersandEnds;
        return op == u"=" || op == u"<>" || op == u"!=" || op == u"<" || op == u">" || op == u"<=" ||
               op == u">=" || op == u"!<" || op == u"!>" || op == u"==";
    }
    case TokenKind::Word: {
        const QString up = node.token.ident.toUpper();
        const bool isCall = at + 1 < level.size() && level[at + 1].group;
        // Tested before the keyword lookup, so that Left(name, 2) stays inside its operand
        // although LEFT also introduces a join.
        if (isCall && (up == u"LEFT" || up == u"RIGHT"))
            return false;
        return IsExpressionBoundary(up);
    }
    default:
        return false;
    }
}

size_t OperandSpanEnd(const Nodes& level, size_t from, bool ampersandEnds) {
    size_t at = from;
    // Returns from itself when a boundary stands there, and the level's size when none follows.
    while (at < level.size() && !IsOperandBoundary(level, at, ampersandEnds))
        ++at;
    return at;
}

bool IsAdditive(const Nodes& level, size_t at, size_t spanBegin) {
    const Node& node = level[at];
    if (!node.IsOperator(u"+") && !node.IsOperator(u"-"))
        return false;
    // In "a * -1" the minus follows an operator, and at spanBegin nothing precedes it; both are
    // signs. The first test also keeps at - 1 within the level.
    return at > spanBegin && !level[at - 1].IsKind(TokenKind::Operator);
}

} // namespace platform::db::dialect
