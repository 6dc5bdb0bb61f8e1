/*
 * Answers questions about one SQL word by looking it up in fixed sets: whether it must be quoted
 * as a name, whether it ends an operand, whether it is a keyword, and whether a function of that
 * name gives text or a number. The sets overlap, so one word can get a yes from several: LEFT is
 * quotable on either engine, a keyword and a text function. Only the word itself is looked at, so
 * telling a join from a call or a column is left to the caller. Entries are upper case and the
 * match is exact, so a word in lower case is found in none of them.
 */
#include "SqlWords.h"

#include <QSet>

namespace platform::db::dialect {

namespace {

// Takes plain ASCII literals, which is why fromLatin1 is enough. A word listed twice in one list
// ends up in the set once, so duplicates do no harm.
QSet<QString> SetOf(std::initializer_list<const char*> words) {
    QSet<QString> set;
    for (const char* w : words)
        set.insert(QString::fromLatin1(w));
    return set;
}

// Clause, predicate and value words: never a name in the system's SQL, so
// never quoted whatever stands around them.
const QSet<QString>& SyntaxWords() {
    // Built on the first call and kept until the program ends. C++ runs the initialisation of a
    // local static once even when threads race for it, and afterwards the set is only read. The
    // lists below work the same way.
    static const QSet<QString> words = SetOf(
        {"SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "IS", "LIKE", "ILIKE", "BETWEEN", "AS", "ON", "JOIN",
         "INNER", "OUTER", "CROSS", "NATURAL", "FULL", "UNION", "EXCEPT", "INTERSECT", "INTO", "HAVING", "CASE", "WHEN",
         "THEN", "ELSE", "DISTINCT", "ALL", "NULL", "TRUE", "FALSE", "CREATE", "DROP", "ALTER", "INSERT", "UPDATE",
         "DELETE", "SET", "VALUES", "EXISTS", "ESCAPE", "GLOB", "MATCH", "REGEXP", "ISNULL", "NOTNULL", "SIMILAR",
         "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "SESSION_USER", "CURRENT_ROLE",
         "CURRENT_CATALOG", "CURRENT_SCHEMA", "LOCALTIME", "LOCALTIMESTAMP", "COLLATE", "CONSTRAINT", "IF", "ANY",
         "SOME", "ARRAY", "EXPLAIN", "PRAGMA", "WITH", "RECURSIVE", "AUTOINCREMENT"});
    return words;
}

// Names to quote on Postgres. USER and VALUE are here but not in the SQLite list, so as names they
// are quoted on Postgres alone.
const QSet<QString>& PgReserved() {
    static const QSet<QString> words = SetOf(
        {"ANALYSE", "ANALYZE", "ASC", "ASYMMETRIC", "AUTHORIZATION", "BINARY", "BOTH", "CAST", "CHECK", "COLLATION",
         "COLUMN", "CONCURRENTLY", "DEFAULT", "DEFERRABLE", "DESC", "DO", "END", "FETCH", "FOR", "FOREIGN", "FREEZE",
         "GRANT", "GROUP", "INITIALLY", "LATERAL", "LEADING", "LEFT", "LIMIT", "OFFSET", "ONLY", "ORDER", "OVERLAPS",
         "PLACING", "PRIMARY", "REFERENCES", "RETURNING", "RIGHT", "SYMMETRIC", "TABLE", "TABLESAMPLE", "TO",
         "TRAILING", "UNIQUE", "USER", "USING", "VARIADIC", "VERBOSE", "WINDOW",
         // Not reserved on the server, but quoting them costs nothing and keeps
         // them from being read as the keyword.
         "KEY", "VALUE", "TOP"});
    return words;
}

// Names to quote on the file engine, a longer list than the Postgres one: INDEX, VIEW and ROW are
// quoted here and left bare there.
const QSet<QString>& SqliteKeywords() {
    static const QSet<QString> words = SetOf(
        {"ABORT", "ACTION", "ADD", "AFTER", "ALWAYS", "ANALYZE", "ASC", "ATTACH", "BEFORE", "BEGIN", "BY", "CASCADE",
         "CAST", "CHECK", "COLUMN", "COMMIT", "CONFLICT", "CURRENT", "DATABASE", "DEFAULT", "DEFERRABLE", "DEFERRED",
         "DESC", "DETACH", "DO", "EACH", "END", "EXCLUDE", "EXCLUSIVE", "FAIL", "FILTER", "FIRST", "FOLLOWING", "FOR",
         "FOREIGN", "GENERATED", "GROUP", "GROUPS", "IGNORE", "IMMEDIATE", "INDEX", "INDEXED", "INITIALLY",
         "INSTEAD", "KEY", "LAST", "LEFT", "LIMIT", "MATERIALIZED", "NO", "NOTHING", "NULLS", "OF", "OFFSET", "ORDER",
         "OTHERS", "OVER", "PARTITION", "PLAN", "PRECEDING", "PRIMARY", "QUERY", "RAISE", "RANGE", "REFERENCES",
         "REINDEX", "RELEASE", "RENAME", "REPLACE", "RESTRICT", "RETURNING", "RIGHT", "ROLLBACK", "ROW", "ROWS",
         "SAVEPOINT", "TABLE", "TEMP", "TEMPORARY", "TIES", "TO", "TRANSACTION", "TRIGGER", "UNBOUNDED", "UNIQUE",
         "USING", "VACUUM", "VIEW", "VIRTUAL", "WINDOW", "WITHOUT", "TOP"});
    return words;
}

// Words of Access and SQL Server that are not names either.
const QSet<QString>& DialectWords() {
    static const QSet<QString> words = SetOf(
        {"TOP", "PERCENT", "DISTINCTROW", "MOD", "BY", "IDENTITY", "COUNTER", "CLUSTERED", "NONCLUSTERED", "NOCHECK",
         "INDEX", "VIEW", "DATABASE", "ADD", "BACKUP", "RESTORE", "KILL", "GO", "EXEC", "EXECUTE", "PROCEDURE",
         "FUNCTION", "TRUNCATE", "INT", "INTEGER", "SMALLINT", "TINYINT", "BIGINT", "BIT", "MONEY", "SMALLMONEY",
         "DECIMAL", "NUMERIC", "FLOAT", "REAL", "DOUBLE", "DATETIME", "SMALLDATETIME", "DATETIME2", "VARCHAR",
         "NVARCHAR", "CHAR", "NCHAR", "TEXT", "NTEXT", "MEMO", "IMAGE", "VARBINARY", "UNIQUEIDENTIFIER", "YESNO",
         "LONG", "SHORT", "BYTE", "SINGLE", "CURRENCY", "LONGTEXT", "LONGBINARY", "AUTOINCREMENT", "MAX", "ASC", "DESC"});
    return words;
}

// The caller asks word by word, so GROUP BY and ORDER BY are listed as separate words. LEFT and
// RIGHT are left out: LEFT(Name, 3) is part of an operand, and in LEFT JOIN only JOIN counts as
// the boundary.
const QSet<QString>& BoundaryWords() {
    static const QSet<QString> words = SetOf(
        {"SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "IS", "LIKE", "BETWEEN", "AS", "ON", "JOIN", "INNER",
         "OUTER", "CROSS", "UNION", "EXCEPT", "INTERSECT", "INTO", "HAVING", "CASE", "WHEN", "THEN", "ELSE", "END",
         "GROUP", "ORDER", "BY", "ASC", "DESC", "DISTINCT", "DISTINCTROW", "ALL", "TOP", "SET", "VALUES", "EXISTS",
         "ESCAPE", "LIMIT", "UPDATE", "DELETE", "INSERT", "CREATE", "ALTER", "DROP", "DEFAULT", "COLLATE"});
    return words;
}

// QV_LEFT, QV_RIGHT and QV_CONVERT are the names registered on SQLite, so a statement that already
// carries them gets the same answer as one with LEFT, RIGHT or CONVERT.
const QSet<QString>& TextFunctions() {
    static const QSet<QString> words = SetOf(
        {"LEFT", "RIGHT", "MID", "SUBSTRING", "SUBSTR", "TRIM", "LTRIM", "RTRIM", "UPPER", "LOWER", "UCASE", "LCASE",
         "REPLACE", "FORMAT", "STR", "CSTR", "SPACE", "CONVERT", "CHAR", "NCHAR", "CONCAT", "REPLICATE", "REVERSE",
         "STUFF", "QV_LEFT", "QV_RIGHT", "QV_CONVERT", "DATENAME", "STRING"});
    return words;
}

// MIN and MAX are not in the list, because their result has the type of the argument and may be a
// date. No word stands both here and in TextFunctions.
const QSet<QString>& NumberFunctions() {
    static const QSet<QString> words = SetOf(
        {"COUNT", "SUM", "AVG", "ABS", "ROUND", "INT", "FIX", "SGN", "VAL", "CINT", "CLNG", "CDBL", "CSNG", "CCUR",
         "LEN", "LENGTH", "INSTR", "CHARINDEX", "ISNUMERIC", "DATEDIFF", "DATEPART", "YEAR", "MONTH", "DAY", "HOUR",
         "MINUTE", "SECOND", "WEEKDAY"});
    return words;
}

} // namespace

// ORDER gives true on both engines, SELECT gives false on both, and USER gives true for Postgres
// only.
bool IsQuotableReserved(const QString& upper, Engine engine) {
    // Tested first, so a word that is also put on an engine list still stays unquoted.
    if (SyntaxWords().contains(upper))
        return false;
    // Any engine other than Postgres gets the SQLite list.
    return engine == Engine::Postgres ? PgReserved().contains(upper) : SqliteKeywords().contains(upper);
}

bool IsExpressionBoundary(const QString& upper) { return BoundaryWords().contains(upper); }

// The engine plays no part: ROW is known from the SQLite list alone and is still a keyword for a
// Postgres statement. BoundaryWords need not be asked, since its words all stand in these four
// lists. Plain function names such as LEN or INSTR give false.
bool IsSqlKeyword(const QString& upper) {
    return SyntaxWords().contains(upper) || PgReserved().contains(upper) || SqliteKeywords().contains(upper) ||
           DialectWords().contains(upper);
}

bool IsTextFunction(const QString& upper) { return TextFunctions().contains(upper); }

bool IsNumberFunction(const QString& upper) { return NumberFunctions().contains(upper); }

} // namespace platform::db::dialect
