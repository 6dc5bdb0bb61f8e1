/*
 * Moves row limits, target tables and stars to where the target SQL dialect expects them, editing
 * node lists in place. For TOP, the select is cut into its UNION parts, the clause is lifted out
 * of each part, and a LIMIT is built from it, with a counting subquery when the limit is a
 * percentage. The two statement rewrites look at the first word and a few nodes after it, and
 * leave the list untouched when the shape does not match. A parenthesised part is a single node
 * here, so a SELECT inside a group is reached only when that group's children are passed in as
 * their own list.
 */
#include "SelectRewriter.h"

namespace platform::db::dialect {

namespace {

bool IsStatementEnd(const Node& node) { return node.IsKind(TokenKind::End) || node.IsKind(TokenKind::Semicolon); }

// [begin, end) of each UNION part, starting at select.
std::vector<std::pair<size_t, size_t>> UnionParts(const Nodes& nodes, size_t select) {
    // There is at least one part, since the last one is added after the loop. For SELECT a UNION
    // ALL SELECT b the nodes are numbered 0 to 5 and the parts are [0, 2) and [4, 6): neither
    // UNION nor ALL belongs to a part. A set operator inside parentheses is hidden in its group
    // and does not split.
    std::vector<std::pair<size_t, size_t>> parts;
    size_t begin = select;
    size_t at = select;
    for (; at < nodes.size() && !IsStatementEnd(nodes[at]); ++at) {
        if (nodes[at].IsWord(u"UNION") || nodes[at].IsWord(u"EXCEPT") || nodes[at].IsWord(u"INTERSECT")) {
            parts.emplace_back(begin, at);
            begin = at + 1;
            if (begin < nodes.size() && nodes[begin].IsWord(u"ALL"))
                ++begin;
        }
    }
    parts.emplace_back(begin, at);
    return parts;
}

struct TopClause {
    size_t at = 0;    // index of TOP
    size_t count = 0; // nodes from TOP to PERCENT inclusive
    Nodes limit;      // the row count: a number, or a group
    bool percent = false;
};

// Expects nodes[begin] to be the SELECT word and fills top only when it returns true. The list
// itself is not changed.
bool FindTop(const Nodes& nodes, size_t begin, size_t end, TopClause* top) {
    size_t at = begin + 1;
    while (at < end && (nodes[at].IsWord(u"DISTINCT") || nodes[at].IsWord(u"ALL")))
        ++at;
    if (at + 1 >= end || !nodes[at].IsWord(u"TOP"))
        return false;
    // TOP counts as the clause only when a number or a group follows, so a column named top, as in
    // SELECT top FROM t, is left alone.
    const Node& n = nodes[at + 1];
    if (!n.IsKind(TokenKind::Number) && !n.group)
        return false;
    top->at = at;
    top->count = 2;
    top->limit = {n};
    // TOP(5) has no space before its group, and the limit will be written right after the word
    // LIMIT, so it gets one here.
    SetLead(top->limit, QStringLiteral(" "));
    if (at + 2 < end && nodes[at + 2].IsWord(u"PERCENT")) {
        top->percent = true;
        top->count = 3;
    }
    return true;
}

// The rows of n percent of the select, rounded up, as the originals do.
Nodes PercentLimit(const Nodes& nodes, size_t begin, size_t end, const Nodes& percent) {
    // Works on a copy, because the select itself stays in the statement next to the subquery that
    // counts it. TOP must already be erased from the range, or it would end up in the count.
    Nodes counted(nodes.begin() + qsizetype(begin), nodes.begin() + qsizetype(end));
    // The order has no effect on the number of rows, so the copy is cut at its own ORDER BY. One
    // inside a nested group is not seen and stays.
    const int orderBy = FindWord(counted, u"ORDER");
    if (orderBy >= 0)
        counted.erase(counted.begin() + orderBy, counted.end());
    SetLead(counted, QString());
    // Builds (COUNT(*) * n + 99) / 100, where the integer division does the rounding. With 10 rows
    // and 25 percent that is (250 + 99) / 100 = 3, and with 8 rows it is (200 + 99) / 100 = 2.
    Nodes expression{MakeWord(QStringLiteral("COUNT"), QString()),
                     MakeGroup({MakeToken(TokenKind::Operator, QStringLiteral("*"), QString())}),
                     MakeToken(TokenKind::Operator, QStringLiteral("*"))};
    expression.insert(expression.end(), percent.begin(), percent.end());
    expression.push_back(MakeToken(TokenKind::Operator, QStringLiteral("+")));
    expression.push_back(MakeToken(TokenKind::Number, QStringLiteral("99")));
    Nodes query{MakeWord(QStringLiteral("SELECT"), QString()),
                MakeGroup(std::move(expression), QStringLiteral(" ")),
                MakeToken(TokenKind::Operator, QStringLiteral("/")),
                MakeToken(TokenKind::Number, QStringLiteral("100")),
                MakeWord(QStringLiteral("FROM")),
                MakeGroup(std::move(counted), QStringLiteral(" ")),
                MakeWord(QStringLiteral("AS")),
                MakeWord(QStringLiteral("qv_percent"))};
    return {MakeGroup(std::move(query), QStringLiteral(" "))};
}

} // namespace

void RewriteTop(Nodes& nodes, size_t select) {
    // The parts are computed once, before any edit, and are not refreshed while the loop changes
    // the list.
    auto parts = UnionParts(nodes, select);
    // Back to front, so indices of earlier parts stay valid.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        const auto [begin, end] = *part;
        TopClause top;
        if (!FindTop(nodes, begin, end, &top))
            continue;
        // TOP 100 PERCENT keeps all rows, so the clause is removed and no LIMIT takes its place.
        const bool wholeHundred = top.percent && top.limit.size() == 1 && top.limit[0].token.text == u"100";
        const QString leadAfter = nodes[top.at + top.count].token.lead;
        nodes.erase(nodes.begin() + qsizetype(top.at), nodes.begin() + qsizetype(top.at + top.count));
        // The erase shortens this part by the nodes it removed. In SELECT TOP 5 a FROM t the part
        // is [0, 6), and without TOP and 5 it ends at 4.
        size_t partEnd = end - top.count;
        if (top.at < partEnd)
            nodes[top.at].token.lead = nodes[top.at - 1].token.lead.isEmpty() && leadAfter.isEmpty()
                                           ? QStringLiteral(" ")
                                           : leadAfter;
        if (wholeHundred)
            continue;
        Nodes limit{MakeWord(QStringLiteral("LIMIT"))};
        if (top.percent) {
            // Runs after the erase and before the LIMIT goes in, so the counted copy holds neither
            // of them.
            const Nodes counted = PercentLimit(nodes, begin, partEnd, top.limit);
            limit.insert(limit.end(), counted.begin(), counted.end());
        } else {
            limit.insert(limit.end(), top.limit.begin(), top.limit.end());
        }
        if (parts.size() == 1) {
            // Inserting at the end of the part puts the LIMIT before a semicolon or the End node,
            // giving SELECT a FROM t LIMIT 5.
            nodes.insert(nodes.begin() + qsizetype(partEnd), limit.begin(), limit.end());
            continue;
        }
        // One part of a compound select: the limit stays with its part.
        Nodes inner(nodes.begin() + qsizetype(begin), nodes.begin() + qsizetype(partEnd));
        // The whitespace before the part moves to the new outer SELECT, so the text after the set
        // operator keeps its spacing.
        const QString lead = TakeLead(inner);
        inner.insert(inner.end(), limit.begin(), limit.end());
        Nodes wrapped{MakeWord(QStringLiteral("SELECT"), lead), MakeToken(TokenKind::Operator, QStringLiteral("*")),
                      MakeWord(QStringLiteral("FROM")), MakeGroup(std::move(inner), QStringLiteral(" ")),
                      MakeWord(QStringLiteral("AS")), MakeWord(QStringLiteral("qv_top"))};
        // The whole part is replaced by SELECT * FROM (part LIMIT n) AS qv_top. A LIMIT written
        // without the parentheses would apply to the compound result or be a syntax error.
        nodes.erase(nodes.begin() + qsizetype(begin), nodes.begin() + qsizetype(partEnd));
        nodes.insert(nodes.begin() + qsizetype(begin), wrapped.begin(), wrapped.end());
    }
}

void RewriteSelectInto(Nodes& statement) {
    if (statement.empty() || !statement[0].IsWord(u"SELECT"))
        return;
    const int into = FindWord(statement, u"INTO");
    const int from = FindWord(statement, u"FROM");
    // INTO counts only when it stands before the first FROM at this level and an identifier
    // follows it. Otherwise the statement stays as it was.
    if (into < 0 || size_t(into) + 1 >= statement.size() || (from >= 0 && from < into) ||
        !statement[into + 1].IsIdentifier())
        return;
    // The table node is copied before the erase, which removes both INTO and the name.
    Node table = statement[into + 1];
    statement.erase(statement.begin() + into, statement.begin() + into + 2);
    const QString lead = statement[0].token.lead;
    // SELECT is no longer first and now follows AS, so it needs a space, while its old leading
    // whitespace goes to CREATE.
    statement[0].token.lead = QStringLiteral(" ");
    table.token.lead = QStringLiteral(" ");
    const Nodes head{MakeWord(QStringLiteral("CREATE"), lead), MakeWord(QStringLiteral("TABLE")), table,
                     MakeWord(QStringLiteral("AS"))};
    statement.insert(statement.begin(), head.begin(), head.end());
}

void RewriteDeleteStar(Nodes& statement) {
    if (statement.size() < 3 || !statement[0].IsWord(u"DELETE"))
        return;
    // Index of the star, where 0 means none was found: 1 for DELETE *, 3 for DELETE t.*. The size
    // checks keep star + 1 inside the list.
    size_t star = 0;
    if (statement[1].IsOperator(u"*"))
        star = 1;
    else if (statement.size() > 4 && statement[1].IsIdentifier() && statement[2].IsKind(TokenKind::Dot) &&
             statement[3].IsOperator(u"*"))
        star = 3;
    if (star == 0 || !statement[star + 1].IsWord(u"FROM"))
        return;
    // Removes everything from the node after DELETE up to and including the star.
    statement.erase(statement.begin() + 1, statement.begin() + qsizetype(star) + 1);
}

} // namespace platform::db::dialect
