/*
 * Turns text joins written with + or & into the || operator, on one level of a parsed statement's
 * nodes. ForEachOperandSpan applies a rewriter to spans of that level; the rewriter cuts its span
 * at the operators, rebuilds it and returns the new end, because the number of nodes can change. A
 * + is rewritten only where some term is recognisably text, while & always means a join.
 */
#include "ConcatRewriter.h"

#include "Operands.h"
#include "SqlWords.h"

namespace platform::db::dialect {

namespace {

bool IsConcatOperator(const Node& node) { return node.IsOperator(u"||"); }

// Reads the first node unchecked, so the term must not be empty.
bool IsTextTerm(const Nodes& level, size_t begin, size_t end) {
    const size_t count = end - begin;
    const Node& first = level[begin];
    if (count == 1 && first.IsKind(TokenKind::String))
        return true;
    // A group counts as text only once it holds a || itself, so in ('a' + b) + c the inner join
    // has to be rewritten before the outer one can be recognised.
    if (count == 1 && first.group) {
        for (const Node& child : first.children) {
            if (IsConcatOperator(child))
                return true;
        }
        return false;
    }
    return count == 2 && first.Kind() == TokenKind::Word && level[begin + 1].group &&
           IsTextFunction(first.token.ident.toUpper());
}

bool HasOperator(const Nodes& level, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
        if (level[i].IsKind(TokenKind::Operator))
            return true;
    }
    return false;
}

// Rewrites the sum in [begin, end); returns the new end.
size_t RewritePlusJoin(Nodes& level, size_t begin, size_t end) {
    std::vector<size_t> operators;
    bool text = false;
    size_t termBegin = begin;
    // Goes one step past the last node so that the final term is examined like the others. For a +
    // 'x' + b the operators are found at 1 and 3, and the middle term marks the whole sum as text.
    for (size_t i = begin; i <= end; ++i) {
        if (i < end && !IsAdditive(level, i, termBegin))
            continue;
        if (i > termBegin && IsTextTerm(level, termBegin, i))
            text = true;
        if (i < end)
            operators.push_back(i);
        termBegin = i + 1;
    }
    bool hasPlus = false;
    for (size_t op : operators)
        hasPlus = hasPlus || level[op].IsOperator(u"+");
    // Without a known text term a + b stays an addition, and a span without any + has nothing to
    // turn into a join.
    if (!text || !hasPlus)
        return end;
    // "||" binds tighter than "*" on the file engine: terms that hold
    // operators of their own go into parentheses.
    Nodes rebuilt;
    size_t from = begin;
    // The end serves as a last cut, so the loop also copies the final term; the op < end test
    // keeps it from being read as an operator.
    operators.push_back(end);
    for (size_t op : operators) {
        Nodes term(level.begin() + qsizetype(from), level.begin() + qsizetype(op));
        if (HasOperator(level, from, op)) {
            // The spacing before the term moves in front of the new parenthesis: a * 2 + 'x'
            // becomes (a * 2) || 'x', where without the group the engine would join 2 and 'x'
            // first.
            const QString lead = TakeLead(term);
            rebuilt.push_back(MakeGroup(std::move(term), lead));
        } else {
            rebuilt.insert(rebuilt.end(), term.begin(), term.end());
        }
        if (op < end) {
            Node joined = level[op];
            if (joined.IsOperator(u"+"))
                joined.token.text = QStringLiteral("||");
            rebuilt.push_back(std::move(joined));
        }
        from = op + 1;
    }
    level.erase(level.begin() + qsizetype(begin), level.begin() + qsizetype(end));
    level.insert(level.begin() + qsizetype(begin), rebuilt.begin(), rebuilt.end());
    return begin + rebuilt.size();
}

// Access reads a Null operand of & as empty text, whereas || gives Null as soon as one side is
// Null. Each operand is therefore wrapped, so that a & 'x' becomes IFNULL(a, '') || 'x'.
void AppendIfNull(Nodes* out, Nodes operand) {
    const QString lead = operand.empty() ? QStringLiteral(" ") : operand.front().token.lead;
    // The operand's leading space now stands before IFNULL, so it is removed inside the
    // parentheses.
    SetLead(operand, QString());
    operand.push_back(MakeToken(TokenKind::Comma, QStringLiteral(","), QString()));
    operand.push_back(MakeString(QString(), QString()));
    out->push_back(MakeWord(QStringLiteral("IFNULL"), lead));
    out->push_back(MakeGroup(std::move(operand)));
}

// Rewrites the "&" chain in [begin, end); returns the new end.
size_t RewriteAmpersands(Nodes& level, size_t begin, size_t end) {
    std::vector<size_t> operators;
    for (size_t i = begin; i < end; ++i) {
        if (level[i].IsOperator(u"&"))
            operators.push_back(i);
    }
    if (operators.empty())
        return end;
    operators.push_back(end);
    Nodes rebuilt;
    size_t from = begin;
    for (size_t op : operators) {
        Nodes operand(level.begin() + qsizetype(from), level.begin() + qsizetype(op));
        if (operand.size() == 1 && operand[0].IsKind(TokenKind::String)) {
            rebuilt.push_back(operand[0]); // a literal is never Null
        } else {
            // The whole operand goes in as the argument, so operators within it stay enclosed and
            // need no further group.
            AppendIfNull(&rebuilt, std::move(operand));
        }
        if (op < end)
            rebuilt.push_back(MakeToken(TokenKind::Operator, QStringLiteral("||"), level[op].token.lead));
        from = op + 1;
    }
    level.erase(level.begin() + qsizetype(begin), level.begin() + qsizetype(end));
    level.insert(level.begin() + qsizetype(begin), rebuilt.begin(), rebuilt.end());
    return begin + rebuilt.size();
}

} // namespace

void RewritePlusJoins(Nodes& level) { ForEachOperandSpan(level, true, RewritePlusJoin); }

void RewriteAmpersandJoins(Nodes& level) { ForEachOperandSpan(level, false, RewriteAmpersands); }

} // namespace platform::db::dialect
