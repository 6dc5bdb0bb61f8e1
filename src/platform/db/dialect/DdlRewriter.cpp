/*
 * Turns a parsed CREATE TABLE, ALTER TABLE or clustered CREATE INDEX statement into the statement
 * texts to run on one engine. RewriteDdl picks the path from the leading words, and ParseColumn
 * breaks each column definition into a ColumnDef. DdlWriter then writes it back with the engine's
 * type and key syntax. On PostgreSQL, COMMENT statements follow the table statement in the
 * returned list, so the list must be run in order. An empty optional means the statement was not
 * rewritten.
 */
#include "DdlRewriter.h"

#include "DeclaredType.h"

namespace platform::db::dialect {

namespace {

// Trimmed because tokens carry the blanks that stood before them, which would otherwise end up
// inside the newly joined text.
QString TextOf(const Nodes& nodes) { return Flatten(nodes).trimmed(); }
QString TextOf(const Node& node) { return TextOf(Nodes{node}); }

// Tells a table constraint from a column by its first word. An empty part counts as a constraint
// too, so it never reaches ParseColumn.
bool IsTableConstraint(const Nodes& part) {
    if (part.empty())
        return true;
    for (const char* word : {"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK", "INDEX", "KEY"}) {
        if (part[0].IsWord(QString::fromLatin1(word)))
            return true;
    }
    return false;
}

// One column definition taken apart. The type stays as declared even when IDENTITY makes the
// column a counter, since the column comment records the declared type.
struct ColumnDef {
    Node name;
    DeclaredType type;
    Nodes constraints; // kept as written
    bool counter = false;
    bool primaryKey = false;
    bool notNull = false;
    bool nullable = false;
};

// Reads a name, a type and then the options in whatever order they come. It fails when the part
// does not start with two identifiers or when the type is unknown. CreateTable then copies the
// part as written, while the ALTER paths give up the whole statement.
bool ParseColumn(const Nodes& part, ColumnDef* column) {
    if (part.size() < 2 || !part[0].IsIdentifier() || !part[1].IsIdentifier())
        return false;
    column->name = part[0];
    size_t at = 1;
    QString typeText = part[at++].token.ident;
    // The type parser reads a single name, so the second word of DOUBLE PRECISION is stepped over
    // here; left in place, it would land among the constraints.
    if (at < part.size() && (part[at].IsWord(u"PRECISION") || part[at].IsWord(u"VARYING")))
        ++at;
    // The tokenizer holds the size as a group, so its parentheses are put back for the type
    // parser: NVARCHAR and the group 50 become "NVARCHAR(50)".
    if (at < part.size() && part[at].group)
        typeText += QLatin1Char('(') + Flatten(part[at++].children) + QLatin1Char(')');
    if (!ParseDeclaredType(typeText, &column->type))
        return false;
    column->counter = column->type.family == TypeFamily::Counter;
    while (at < part.size()) {
        const Node& node = part[at];
        if (node.IsWord(u"IDENTITY") || node.IsWord(u"AUTOINCREMENT")) {
            column->counter = true;
            // Skips the start and step as well, so IDENTITY(1,1) takes two nodes and a bare
            // IDENTITY one. The two numbers are not kept.
            at += at + 1 < part.size() && part[at + 1].group ? 2 : 1;
        } else if (node.IsWord(u"PRIMARY") && at + 1 < part.size() && part[at + 1].IsWord(u"KEY")) {
            column->primaryKey = true;
            at += 2;
        } else if (node.IsWord(u"CLUSTERED") || node.IsWord(u"NONCLUSTERED") || node.IsWord(u"ROWGUIDCOL")) {
            ++at;
        } else if (node.IsWord(u"COLLATE")) {
            // Drops the collation together with its name. The text types written for both engines
            // bring their own case-insensitive comparison.
            at += 2;
        } else if (node.IsWord(u"NOT") && at + 1 < part.size() && part[at + 1].IsWord(u"NULL")) {
            column->notNull = true;
            at += 2;
        } else if (node.IsWord(u"NULL")) {
            column->nullable = true;
            ++at;
        } else {
            // Whatever is not recognized, such as DEFAULT 0, is kept node by node in its order and
            // written after the type and the null option.
            column->constraints.push_back(node);
            ++at;
        }
    }
    return true;
}

// Column names of "PRIMARY KEY (a, b)" in a table constraint.
QStringList PrimaryKeyColumns(const Nodes& part) {
    // Searches for the word anywhere in the part, because a named constraint has CONSTRAINT and
    // its name in front.
    const int primary = FindWord(part, u"PRIMARY");
    if (primary < 0)
        return {};
    // The first group after PRIMARY holds the columns, whatever words stand between, as in PRIMARY
    // KEY CLUSTERED (a, b).
    for (size_t i = size_t(primary) + 1; i < part.size(); ++i) {
        if (!part[i].group)
            continue;
        QStringList names;
        for (const Nodes& item : SplitOnCommas(part[i].children)) {
            // Only the first node of an item is the name, so "a DESC" yields "a". Lower case lets
            // the names be compared with column names spelled differently.
            if (!item.empty())
                names << item[0].token.ident.toLower();
        }
        return names;
    }
    return {};
}

Nodes WithoutClusterWords(const Nodes& part) {
    Nodes out;
    for (const Node& node : part) {
        if (!node.IsWord(u"CLUSTERED") && !node.IsWord(u"NONCLUSTERED"))
            out.push_back(node);
    }
    return out;
}

// Holds nothing but the target engine; each method builds its texts from the nodes passed in.
class DdlWriter {
public:
    explicit DdlWriter(Engine engine) : engine_(engine) {}

    // keyAllowed: a counter may become the table's key (CREATE TABLE with no
    // other key); on ALTER TABLE ADD it never does.
    QString ColumnText(const ColumnDef& c, bool keyAllowed) const {
        QString text = TextOf(c.name) + QLatin1Char(' ');
        DeclaredType type = c.type;
        // INT IDENTITY parses as an integer with the counter flag set. The family is changed on a
        // copy so that the type writers produce the counter form.
        if (c.counter)
            type.family = TypeFamily::Counter;
        const bool counterKey = c.counter && (c.primaryKey || keyAllowed);
        if (engine_ == Engine::Sqlite) {
            text += SqliteColumnType(type, counterKey);
            // For a counter key, SqliteColumnType already includes PRIMARY KEY, and a second one
            // would be a syntax error. PgColumnType never includes it, so the other branch adds it
            // for counters too.
            if (c.primaryKey && !counterKey)
                text += QStringLiteral(" PRIMARY KEY");
        } else {
            text += PgColumnType(type);
            if (c.primaryKey || counterKey)
                text += QStringLiteral(" PRIMARY KEY");
        }
        // NOT NULL wins when both were given. An explicit NULL is left out for counters because
        // PostgreSQL rejects it on an identity column.
        if (c.notNull)
            text += QStringLiteral(" NOT NULL");
        else if (c.nullable && !c.counter)
            text += QStringLiteral(" NULL");
        if (!c.constraints.empty())
            text += QLatin1Char(' ') + TextOf(c.constraints);
        return text;
    }

    QString ColumnComment(const QString& table, const ColumnDef& c) const {
        // The comment text is the name, a bar and the declared type, for example
        // "BeginDate|datetime". All arguments go into one arg call, so a percent sign in a name is
        // not taken for a placeholder.
        return QStringLiteral("COMMENT ON COLUMN %1.%2 IS %3")
            .arg(table, TextOf(c.name), QuoteString(c.name.token.ident + QLatin1Char('|') + DeclaredTypeText(c.type)));
    }

    QString TableComment(const Node& table) const {
        return QStringLiteral("COMMENT ON TABLE %1 IS %2").arg(TextOf(table), QuoteString(table.token.ident));
    }

    std::optional<QStringList> CreateTable(const Nodes& s) const {
        // CREATE TABLE name ( ... ) [ON [PRIMARY]]
        if (s.size() < 4 || !s[2].IsIdentifier() || !s[3].group)
            return std::nullopt;
        const QString table = TextOf(s[2]);
        std::vector<Nodes> parts = SplitOnCommas(s[3].children);
        // columns and isColumn run parallel to parts. All parts are parsed before any is written,
        // because whether a counter becomes the key depends on keys declared anywhere in the
        // table.
        std::vector<ColumnDef> columns(parts.size());
        std::vector<bool> isColumn(parts.size(), false);
        QStringList tableKey;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (IsTableConstraint(parts[i]))
                tableKey << PrimaryKeyColumns(parts[i]);
            else
                isColumn[i] = ParseColumn(parts[i], &columns[i]);
        }
        int keyedColumns = 0;
        for (size_t i = 0; i < parts.size(); ++i)
            keyedColumns += isColumn[i] && columns[i].primaryKey ? 1 : 0;

        QStringList defs;
        QStringList comments;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (!isColumn[i]) {
                // A key on the counter alone is written on the counter itself.
                if (engine_ == Engine::Sqlite && tableKey.size() == 1 && !PrimaryKeyColumns(parts[i]).isEmpty() &&
                    CounterNamed(columns, isColumn, tableKey[0]))
                    continue;
                defs << TextOf(WithoutClusterWords(parts[i]));
                continue;
            }
            const ColumnDef& c = columns[i];
            const QString name = c.name.token.ident.toLower();
            // A counter may become the key only if no column has its own key and the table key is
            // either absent or this column alone. With PRIMARY KEY (a, b), a counter a stays an
            // ordinary column and the constraint is written.
            const bool keyAllowed = keyedColumns == 0 && (tableKey.isEmpty() || tableKey == QStringList{name});
            const bool keyOnTable = tableKey == QStringList{name};
            ColumnDef written = c;
            // A table can have only one primary key clause, so with PRIMARY KEY (ID) both the
            // column's own flag and keyAllowed are switched off here. On SQLite the reverse
            // happens for a counter: the constraint is skipped above and the column carries the
            // key.
            if (engine_ == Engine::Postgres && keyOnTable)
                written.primaryKey = false; // the table constraint says it
            defs << ColumnText(written, keyAllowed && !(engine_ == Engine::Postgres && keyOnTable));
            comments << ColumnComment(table, c);
        }
        // Only the name and the group are used, so a trailing ON [PRIMARY] disappears. The first
        // token's lead keeps whatever stood before the statement.
        QStringList out{QStringLiteral("%1CREATE TABLE %2 (%3)")
                            .arg(s[0].token.lead, table, defs.join(QStringLiteral(", ")))};
        // The comments come last because the table must exist before it can be commented on.
        if (engine_ == Engine::Postgres)
            out << TableComment(s[2]) << comments;
        return out;
    }

    std::optional<QStringList> AlterTable(const Nodes& s) const {
        // ALTER TABLE name ADD [COLUMN] defs | ALTER COLUMN def
        if (s.size() < 5 || !s[2].IsIdentifier())
            return std::nullopt;
        const QString table = TextOf(s[2]);
        const QString head = s[0].token.lead + QStringLiteral("ALTER TABLE ") + table;
        // The size check above guarantees that s[4], the node after ADD or ALTER, can be read.
        size_t at = 4;
        if (s[3].IsWord(u"ADD")) {
            if (s[at].IsWord(u"COLUMN"))
                ++at;
            return AddColumns(s, at, head, table);
        }
        if (s[3].IsWord(u"ALTER") && s[at].IsWord(u"COLUMN"))
            return AlterColumn(s, at + 1, head, table);
        // Other forms, such as DROP COLUMN, are declined.
        return std::nullopt;
    }

private:
    // The name must already be in lower case, as PrimaryKeyColumns returns it.
    static bool CounterNamed(const std::vector<ColumnDef>& columns, const std::vector<bool>& isColumn,
                             const QString& name) {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (isColumn[i] && columns[i].counter && columns[i].name.token.ident.toLower() == name)
                return true;
        }
        return false;
    }

    // Stops at the semicolon or end token, which would otherwise be kept as a constraint of the
    // last column.
    static Nodes Rest(const Nodes& s, size_t from) {
        Nodes rest;
        for (size_t i = from; i < s.size() && !s[i].IsKind(TokenKind::End) && !s[i].IsKind(TokenKind::Semicolon); ++i)
            rest.push_back(s[i]);
        return rest;
    }

    std::optional<QStringList> AddColumns(const Nodes& s, size_t from, const QString& head,
                                          const QString& table) const {
        std::vector<ColumnDef> columns;
        // One part that is a constraint or has an unknown type declines the whole statement, so a
        // partly rewritten ALTER is never returned.
        for (const Nodes& part : SplitOnCommas(Rest(s, from))) {
            ColumnDef c;
            if (IsTableConstraint(part) || !ParseColumn(part, &c))
                return std::nullopt;
            columns.push_back(c);
        }
        if (columns.empty())
            return std::nullopt;
        QStringList out;
        if (engine_ == Engine::Sqlite) {
            // SQLite adds one column per statement.
            for (const ColumnDef& c : columns)
                out << head + QStringLiteral(" ADD COLUMN ") + ColumnText(c, false);
            return out;
        }
        // PostgreSQL accepts several ADD COLUMN clauses in one ALTER TABLE, so the columns are
        // added together and their comments follow.
        QStringList adds;
        for (const ColumnDef& c : columns)
            adds << QStringLiteral("ADD COLUMN ") + ColumnText(c, false);
        out << head + QLatin1Char(' ') + adds.join(QStringLiteral(", "));
        for (const ColumnDef& c : columns)
            out << ColumnComment(table, c);
        return out;
    }

    std::optional<QStringList> AlterColumn(const Nodes& s, size_t from, const QString& head,
                                           const QString& table) const {
        ColumnDef c;
        if (!ParseColumn(Rest(s, from), &c))
            return std::nullopt;
        if (engine_ == Engine::Sqlite) {
            // SQLite cannot change a column's type, and holds any value in
            // any column: a wider text or another number type needs nothing.
            return QStringList{QStringLiteral("SELECT 0 WHERE 0")};
        }
        const QString column = TextOf(c.name);
        const QString type = PgColumnType(c.type);
        // USING casts the stored values explicitly, since PostgreSQL refuses a type change that
        // has no implicit cast, such as text to integer. For Price MONEY the text ends in "TYPE
        // numeric(19,4) USING Price::numeric(19,4)". Without NULL or NOT NULL in the definition,
        // the column keeps its present setting.
        QString text = QStringLiteral("%1 ALTER COLUMN %2 TYPE %3 USING %2::%3").arg(head, column, type);
        if (c.notNull)
            text += QStringLiteral(", ALTER COLUMN %1 SET NOT NULL").arg(column);
        else if (c.nullable)
            text += QStringLiteral(", ALTER COLUMN %1 DROP NOT NULL").arg(column);
        // The comment is written again so that the recorded type follows the change.
        return QStringList{text, ColumnComment(table, c)};
    }

    Engine engine_;
};

} // namespace

std::optional<QStringList> RewriteDdl(const Nodes& s, Engine engine) {
    if (s.size() < 3)
        return std::nullopt;
    const DdlWriter writer(engine);
    if (s[0].IsWord(u"CREATE") && s[1].IsWord(u"TABLE"))
        return writer.CreateTable(s);
    if (s[0].IsWord(u"ALTER") && s[1].IsWord(u"TABLE"))
        return writer.AlterTable(s);
    // Only an index with a cluster word needs a change; without one the statement is declined.
    // Position 0 holds CREATE, so a found word has an index above 0.
    if (s[0].IsWord(u"CREATE") && FindWord(s, u"INDEX") > 0 &&
        (FindWord(s, u"CLUSTERED") > 0 || FindWord(s, u"NONCLUSTERED") > 0))
        return QStringList{Flatten(WithoutClusterWords(s))};
    return std::nullopt;
}

} // namespace platform::db::dialect
