/*
 * Replaces references to server catalog tables, db_id calls and KILL with PostgreSQL text that is
 * parsed back into nodes and spliced into the statement. KILL is handled first and ends the work.
 * Otherwise the tree is walked depth first, and only if something was replaced are the string
 * literals of the whole statement lowered, so unrelated statements keep their literals as written.
 */
#include "ServerCatalogRewriter.h"

#include "SqlTokenizer.h"

namespace platform::db::dialect {

namespace {

// Expects the name in lower case and returns an empty string for a table it does not know. Each
// query ends with an alias equal to the old table name and renames the columns to the old ones, so
// the rest of the statement can keep using them.
QString CatalogQuery(const QString& table) {
    if (table == u"sysdatabases")
        return QStringLiteral("(SELECT datname AS name, oid AS dbid FROM pg_database) AS sysdatabases");
    if (table == u"sysprocesses")
        return QStringLiteral("(SELECT pid AS spid, datid AS dbid, datname AS dbname FROM pg_stat_activity) AS "
                              "sysprocesses");
    if (table == u"sysfiles")
        return QStringLiteral("(SELECT setting || '/' AS filename FROM pg_settings WHERE name = 'data_directory') AS "
                              "sysfiles");
    return QString();
}

// The End node is dropped because the result is inserted into the middle of a statement, and the
// first node takes the whitespace of the text it replaces.
Nodes Parsed(const QString& sql, const QString& lead) {
    Nodes nodes = BuildTree(Tokenize(sql));
    if (!nodes.empty() && nodes.back().IsKind(TokenKind::End))
        nodes.pop_back();
    SetLead(nodes, lead);
    return nodes;
}

void LowerLiterals(Nodes& nodes) {
    for (Node& node : nodes) {
        if (node.group)
            LowerLiterals(node.children);
        else if (node.IsKind(TokenKind::String))
            node.token.text = node.token.text.toLower();
    }
}

// Returns whether anything at this level or below it was replaced.
bool RewriteLevel(Nodes& nodes) {
    bool changed = false;
    for (size_t i = 0; i < nodes.size(); ++i) {
        Node& node = nodes[i];
        if (node.group) {
            // The recursive call stands on the left of the or, so it still runs when changed is
            // already true.
            changed = RewriteLevel(node.children) || changed;
            continue;
        }
        if (!node.IsIdentifier())
            continue;
        const QString name = node.token.ident.toLower();
        // master..sysdatabases, master.sysdatabases (owner dropped) or bare.
        size_t first = i;
        if (name == u"master") {
            size_t at = i + 1;
            while (at < nodes.size() && nodes[at].IsKind(TokenKind::Dot))
                ++at;
            // A master with no dot after it, or with no name after the dots, is an ordinary
            // identifier and is skipped.
            if (at == i + 1 || at >= nodes.size() || !nodes[at].IsIdentifier())
                continue;
            i = at;
        }
        const QString table = nodes[i].token.ident.toLower();
        if (const QString query = CatalogQuery(table); !query.isEmpty()) {
            const Nodes replacement = Parsed(query, nodes[first].token.lead);
            // Removes from the optional master prefix through the table name, so first and i are
            // the same for a bare name.
            nodes.erase(nodes.begin() + qsizetype(first), nodes.begin() + qsizetype(i) + 1);
            nodes.insert(nodes.begin() + qsizetype(first), replacement.begin(), replacement.end());
            // Continues after the inserted nodes. Their last one is the alias, which carries the
            // same table name and would otherwise be matched and replaced again without end.
            i = first + replacement.size() - 1;
            changed = true;
        } else if (table == u"db_id" && i + 1 < nodes.size() && nodes[i + 1].group) {
            Nodes argument = nodes[i + 1].children;
            SetLead(argument, QString());
            Nodes replacement = Parsed(QStringLiteral("(SELECT oid FROM pg_database WHERE datname = lower(x))"),
                                       nodes[i].token.lead);
            // Put the argument where the x stands.
            Nodes& inner = replacement[0].children;
            // The query parses to one group whose last child is the argument group of lower. For
            // db_id('Shop') its x is swapped for 'Shop', which LowerLiterals later turns into
            // 'shop'.
            Nodes& call = inner.back().children;
            call = argument;
            nodes.erase(nodes.begin() + qsizetype(i), nodes.begin() + qsizetype(i) + 2);
            nodes.insert(nodes.begin() + qsizetype(i), replacement.begin(), replacement.end());
            changed = true;
        }
    }
    return changed;
}

} // namespace

bool RewriteServerCatalog(Nodes& statement) {
    // Only KILL with a literal number is rewritten. Nodes after the number, such as a semicolon,
    // are kept.
    if (statement.size() >= 2 && statement[0].IsWord(u"KILL") && statement[1].IsKind(TokenKind::Number)) {
        const QString lead = statement[0].token.lead;
        Nodes replacement =
            Parsed(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(statement[1].token.text), lead);
        statement.erase(statement.begin(), statement.begin() + 2);
        statement.insert(statement.begin(), replacement.begin(), replacement.end());
        return true;
    }
    if (!RewriteLevel(statement))
        return false;
    // Runs after the replacements, so literals moved into the new subqueries are lowered too.
    // Quoted names are a different token kind and keep their case.
    LowerLiterals(statement);
    return true;
}

} // namespace platform::db::dialect
