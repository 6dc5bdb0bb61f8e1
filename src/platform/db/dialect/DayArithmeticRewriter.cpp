#include "DayArithmeticRewriter.h"

#include "Operands.h"
#include "SqlWords.h"

namespace platform::db::dialect {

namespace {

bool IsSign(const Node& node) { return node.IsOperator(u"+") || node.IsOperator(u"-"); }

// "*", "/", "%" and the like: they bind tighter than "+" and "-".
bool IsProductOperator(const Node& node) { return node.IsKind(TokenKind::Operator) && !IsSign(node); }

// The end of the operand that starts at level[at]: a literal, a parameter, a
// group, a call or a name with its qualifiers; at when none starts there.
size_t OperandEnd(const Nodes& level, size_t at, size_t end) {
    const Node& node = level[at];
    if (node.group)
        return at + 1;
    switch (node.Kind()) {
    case TokenKind::Number:
    case TokenKind::String:
    case TokenKind::Date:
    case TokenKind::Placeholder:
        return at + 1;
    case TokenKind::Word:
        if (at + 1 < end && level[at + 1].group)
            return at + 2;
        [[fallthrough]];
    case TokenKind::Name: {
        size_t next = at + 1;
        while (next + 1 < end && level[next].IsKind(TokenKind::Dot) && level[next + 1].IsIdentifier())
            next += 2;
        return next;
    }
    default:
        return at;
    }
}

// The end of the term that starts at level[at]: signed operands joined by
// product operators. at when no term starts there.
size_t TermEnd(const Nodes& level, size_t at, size_t end) {
    size_t next = at;
    for (;;) {
        while (next < end && IsSign(level[next]))
            ++next;
        const size_t operandEnd = next < end ? OperandEnd(level, next, end) : next;
        if (operandEnd == next)
            return at;
        next = operandEnd;
        if (next + 1 >= end || !IsProductOperator(level[next]))
            return next;
        ++next;
    }
}

bool IsNumberExpression(const Nodes& nodes);

// Whether the term in [begin, end) is a number whatever the row holds.
bool IsNumberTerm(const Nodes& level, size_t begin, size_t end) {
    while (begin < end && IsSign(level[begin]))
        ++begin;
    if (begin == end)
        return false;
    for (size_t i = begin; i < end; ++i) {
        if (IsProductOperator(level[i]))
            return true;
    }
    const Node& first = level[begin];
    if (end - begin == 1)
        return first.IsKind(TokenKind::Number) || (first.group && IsNumberExpression(first.children));
    return end - begin == 2 && first.IsKind(TokenKind::Word) && level[begin + 1].group &&
           IsNumberFunction(first.token.ident.toUpper());
}

bool IsNumberExpression(const Nodes& nodes) {
    size_t termBegin = 0;
    for (size_t i = 0; i <= nodes.size(); ++i) {
        if (i < nodes.size()) {
            if (IsOperandBoundary(nodes, i, true))
                return false;
            if (!IsAdditive(nodes, i, termBegin))
                continue;
        }
        if (i == termBegin || !IsNumberTerm(nodes, termBegin, i))
            return false;
        termBegin = i + 1;
    }
    return true;
}

struct Sum {
    std::vector<std::pair<size_t, size_t>> terms; // [begin, end) of each
    std::vector<size_t> operators;                 // between the terms
};

// Reads the sum of an operand span. Its first term is the longest one that
// ends at the first operator (a TOP count may stand before it), its last the
// longest that starts after the last (an alias may follow).
bool ReadSum(const Nodes& level, size_t begin, size_t end, Sum* sum) {
    size_t termBegin = begin;
    for (size_t i = begin; i < end; ++i) {
        if (level[i].IsOperator(u"||"))
            return false; // a text join
        if (IsAdditive(level, i, termBegin)) {
            sum->operators.push_back(i);
            termBegin = i + 1;
        }
    }
    if (sum->operators.empty())
        return false;
    size_t first = begin;
    const size_t firstEnd = sum->operators.front();
    while (first < firstEnd && TermEnd(level, first, firstEnd) != firstEnd)
        ++first;
    if (first == firstEnd)
        return false;
    sum->terms.emplace_back(first, firstEnd);
    for (size_t k = 0; k < sum->operators.size(); ++k) {
        const bool last = k + 1 == sum->operators.size();
        const size_t from = sum->operators[k] + 1;
        const size_t to = last ? end : sum->operators[k + 1];
        const size_t termEnd = TermEnd(level, from, to);
        if (termEnd == from || (!last && termEnd != to))
            return false;
        sum->terms.emplace_back(from, termEnd);
    }
    return true;
}

Nodes Slice(const Nodes& level, std::pair<size_t, size_t> range) {
    return Nodes(level.begin() + qsizetype(range.first), level.begin() + qsizetype(range.second));
}

// Rewrites the sum in the span [begin, end); returns the span's new end.
size_t RewriteDaySum(Nodes& level, size_t begin, size_t end) {
    Sum sum;
    if (!ReadSum(level, begin, end, &sum))
        return end;
    bool numbersOnly = true;
    for (const auto& [from, to] : sum.terms)
        numbersOnly = numbersOnly && IsNumberTerm(level, from, to);
    if (numbersOnly)
        return end;
    // Left to right, as the operators associate.
    Nodes call = Slice(level, sum.terms.front());
    const QString lead = TakeLead(call);
    for (size_t k = 0; k < sum.operators.size(); ++k) {
        Nodes args = std::move(call);
        Nodes right = Slice(level, sum.terms[k + 1]);
        SetLead(right, QStringLiteral(" "));
        args.push_back(MakeToken(TokenKind::Comma, QStringLiteral(","), QString()));
        args.insert(args.end(), right.begin(), right.end());
        const bool plus = level[sum.operators[k]].IsOperator(u"+");
        call = {MakeWord(plus ? QStringLiteral("qv_add") : QStringLiteral("qv_subtract"), QString()),
                MakeGroup(std::move(args))};
    }
    SetLead(call, lead);
    const size_t from = sum.terms.front().first;
    const size_t to = sum.terms.back().second;
    level.erase(level.begin() + qsizetype(from), level.begin() + qsizetype(to));
    level.insert(level.begin() + qsizetype(from), call.begin(), call.end());
    return end - (to - from) + call.size();
}

} // namespace

void RewriteDayArithmetic(Nodes& level) { ForEachOperandSpan(level, true, RewriteDaySum); }

} // namespace platform::db::dialect
