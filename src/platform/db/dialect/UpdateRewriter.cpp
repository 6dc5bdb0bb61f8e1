#include "UpdateRewriter.h"

#include <algorithm>
#include <optional>

namespace platform::db::dialect {

namespace {

struct TableRef {
    Node table;                // the name, or a derived table's group
    std::optional<Node> alias; // as written
    QString name;              // the table's name; empty for a derived table

    // Whether a column prefix names this table: its alias when it has one.
    bool IsNamed(const QString& reference) const {
        const QString& own = alias ? alias->token.ident : name;
        return !own.isEmpty() && own.compare(reference, Qt::CaseInsensitive) == 0;
    }
};

struct TableList {
    std::vector<TableRef> tables;
    std::vector<Nodes> conditions; // of the inner joins
};

// Words that end a table reference; never an alias.
bool IsClauseWord(const Node& node) {
    for (const char16_t* word : {u"INNER", u"JOIN", u"LEFT", u"RIGHT", u"FULL", u"CROSS", u"NATURAL", u"OUTER",
                                 u"ON", u"SET", u"FROM", u"WHERE"}) {
        if (node.IsWord(word))
            return true;
    }
    return false;
}

// Where a join condition ends: at the next join or table of the list.
bool EndsCondition(const Nodes& nodes, size_t at) {
    const Node& node = nodes[at];
    if (node.IsKind(TokenKind::Comma) || node.IsWord(u"INNER") || node.IsWord(u"JOIN"))
        return true;
    const bool call = at + 1 < nodes.size() && nodes[at + 1].group; // Left(...) is the function
    return !call && IsClauseWord(node) && !node.IsWord(u"ON");
}

bool ReadTables(const Nodes& nodes, size_t begin, size_t end, TableList* out);

bool ReadTable(const Nodes& nodes, size_t* at, size_t end, TableList* out) {
    if (*at >= end)
        return false;
    const Node& first = nodes[*at];
    const bool derived = first.group && !first.children.empty() && first.children[0].IsWord(u"SELECT");
    if (first.group && !derived) {
        ++*at; // Access puts the joins of three or more tables in parentheses
        return ReadTables(first.children, 0, first.children.size(), out);
    }
    TableRef ref{first, std::nullopt, QString()};
    if (!derived) {
        if (!first.IsIdentifier() || IsClauseWord(first))
            return false;
        ref.name = first.token.ident;
    }
    ++*at;
    const bool as = *at < end && nodes[*at].IsWord(u"AS");
    if (as)
        ++*at;
    if (*at < end && nodes[*at].IsIdentifier() && !IsClauseWord(nodes[*at]))
        ref.alias = nodes[(*at)++];
    else if (as)
        return false;
    out->tables.push_back(std::move(ref));
    return true;
}

// Tables separated by commas or joined by INNER JOIN ... ON.
bool ReadTables(const Nodes& nodes, size_t begin, size_t end, TableList* out) {
    size_t at = begin;
    if (!ReadTable(nodes, &at, end, out))
        return false;
    while (at < end) {
        const bool comma = nodes[at].IsKind(TokenKind::Comma);
        if (!comma && nodes[at].IsWord(u"INNER"))
            ++at;
        if (!comma && (at >= end || !nodes[at].IsWord(u"JOIN")))
            return false;
        ++at;
        if (!ReadTable(nodes, &at, end, out))
            return false;
        if (comma)
            continue;
        if (at >= end || !nodes[at].IsWord(u"ON"))
            return false;
        const size_t from = ++at;
        while (at < end && !EndsCondition(nodes, at))
            ++at;
        if (at == from)
            return false;
        out->conditions.emplace_back(nodes.begin() + qsizetype(from), nodes.begin() + qsizetype(at));
    }
    return true;
}

// The prefix of a set item's column ("A" of "A.GCJZMJ = ..."), or empty.
QString ColumnPrefix(const Nodes& item) {
    return item.size() > 2 && item[0].IsIdentifier() && item[1].IsKind(TokenKind::Dot) ? item[0].token.ident
                                                                                         : QString();
}

// The prefix all set items share; false when two tables are set.
bool SharedPrefix(const std::vector<Nodes>& items, QString* prefix) {
    for (const Nodes& item : items) {
        const QString own = ColumnPrefix(item);
        if (own.isEmpty())
            continue;
        if (!prefix->isEmpty() && prefix->compare(own, Qt::CaseInsensitive) != 0)
            return false;
        *prefix = own;
    }
    return true;
}

// Drops the target's prefix from each set column; true when one was dropped.
bool DropPrefixes(std::vector<Nodes>& items, const TableRef& target) {
    bool dropped = false;
    for (Nodes& item : items) {
        const QString prefix = ColumnPrefix(item);
        if (prefix.isEmpty() || !target.IsNamed(prefix))
            continue;
        const QString lead = TakeLead(item);
        item.erase(item.begin(), item.begin() + 2);
        SetLead(item, lead);
        dropped = true;
    }
    return dropped;
}

void AppendTable(Nodes* out, const TableRef& ref) {
    Node table = ref.table;
    table.token.lead = QStringLiteral(" ");
    out->push_back(std::move(table));
    if (!ref.alias)
        return;
    Node alias = *ref.alias;
    alias.token.lead = QStringLiteral(" ");
    out->push_back(MakeWord(QStringLiteral("AS")));
    out->push_back(std::move(alias));
}

// Conditions joined by AND, each in parentheses when there are several.
void AppendConditions(Nodes* out, std::vector<Nodes> conditions) {
    for (size_t i = 0; i < conditions.size(); ++i) {
        Nodes& condition = conditions[i];
        if (i > 0)
            out->push_back(MakeWord(QStringLiteral("AND")));
        if (conditions.size() == 1) {
            SetLead(condition, QStringLiteral(" "));
            out->insert(out->end(), condition.begin(), condition.end());
        } else {
            SetLead(condition, QString());
            out->push_back(MakeGroup(std::move(condition), QStringLiteral(" ")));
        }
    }
}

Nodes Slice(const Nodes& nodes, size_t begin, size_t end) {
    return Nodes(nodes.begin() + qsizetype(begin), nodes.begin() + qsizetype(end));
}

} // namespace

void RewriteJoinedUpdate(Nodes& s) {
    if (s.empty() || !s[0].IsWord(u"UPDATE"))
        return;
    const int set = FindWord(s, u"SET", 1);
    const int from = set > 0 ? FindWord(s, u"FROM", set + 1) : -1;
    const int where = set > 0 ? FindWord(s, u"WHERE", set + 1) : -1;
    if (set < 2 || (from >= 0 && where >= 0 && from > where))
        return;
    const size_t setEnd = size_t(from >= 0 ? from : where >= 0 ? where : int(s.size()));
    TableList named;
    TableList listed;
    if (!ReadTables(s, 1, size_t(set), &named) ||
        (from >= 0 && !ReadTables(s, size_t(from) + 1, where >= 0 ? size_t(where) : s.size(), &listed)))
        return;
    std::vector<Nodes> items = SplitOnCommas(Slice(s, size_t(set) + 1, setEnd));
    QString prefix;
    if (!SharedPrefix(items, &prefix))
        return;

    std::vector<TableRef> tables; // the target first
    std::vector<Nodes> conditions;
    if (named.tables.size() > 1) {
        if (from >= 0)
            return;
        tables = std::move(named.tables);
        conditions = std::move(named.conditions);
        if (!prefix.isEmpty()) {
            const auto target = std::find_if(tables.begin(), tables.end(),
                                              [&](const TableRef& t) { return t.IsNamed(prefix); });
            if (target == tables.end())
                return;
            std::rotate(tables.begin(), target, target + 1);
        }
    } else {
        const TableRef& updated = named.tables.front();
        // The target is named after UPDATE by its alias, or by its table's name
        // when FROM lists that table once under an alias (UPDATE T ... FROM T a, U b).
        const auto target = std::find_if(listed.tables.begin(), listed.tables.end(), [&](const TableRef& t) {
            return !updated.alias &&
                   (t.IsNamed(updated.name) || (!t.name.isEmpty() && t.name.compare(updated.name, Qt::CaseInsensitive) == 0));
        });
        if (target == listed.tables.end()) {
            // Nothing to move: at most the prefixes go.
            if (DropPrefixes(items, updated)) {
                const Nodes joined = JoinWithCommas(items);
                s.erase(s.begin() + set + 1, s.begin() + qsizetype(setEnd));
                s.insert(s.begin() + set + 1, joined.begin(), joined.end());
            }
            return;
        }
        std::rotate(listed.tables.begin(), target, target + 1);
        tables = std::move(listed.tables);
        conditions = std::move(listed.conditions);
    }

    DropPrefixes(items, tables.front());
    Nodes out{s[0]};
    AppendTable(&out, tables.front());
    out.push_back(s[size_t(set)]);
    const Nodes assignments = JoinWithCommas(items);
    out.insert(out.end(), assignments.begin(), assignments.end());
    for (size_t i = 1; i < tables.size(); ++i) {
        out.push_back(i == 1 ? MakeWord(QStringLiteral("FROM"))
                             : MakeToken(TokenKind::Comma, QStringLiteral(","), QString()));
        AppendTable(&out, tables[i]);
    }
    if (where >= 0)
        conditions.push_back(Slice(s, size_t(where) + 1, s.size()));
    if (!conditions.empty()) {
        out.push_back(where >= 0 ? s[size_t(where)] : MakeWord(QStringLiteral("WHERE")));
        AppendConditions(&out, std::move(conditions));
    }
    s = std::move(out);
}

} // namespace platform::db::dialect
