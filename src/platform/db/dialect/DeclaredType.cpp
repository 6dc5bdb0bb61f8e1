/*
 * Parses a column type as written in SQL and translates it into the column types, cast types and
 * ADO type codes of both engines. ParseDeclaredType fills in name, size, scale and max, and
 * Classify derives from them the family that the writers switch on. Code that builds or changes a
 * DeclaredType by hand must therefore call Classify before using it. ADO codes follow the family
 * too, except that on the PostgreSQL side the type name is consulted first.
 */
#include "DeclaredType.h"

#include "platform/db/AdoTypes.h"

#include <QHash>

namespace platform::db::dialect {

namespace {

constexpr long kAccessMemoSize = 536870910;
// 2147483647 is 2^31-1, and 1073741823 is 2^30-1, the same space counted in two-byte characters.
constexpr long kServerTextSize = 2147483647;
constexpr long kServerNTextSize = 1073741823;

// Expects the name in upper case, as the parser delivers it. The table is built once, on the first
// call. TEXT is missing on purpose of the lookup, since its family depends on the size and
// Classify settles it.
TypeFamily FamilyOfName(const QString& name) {
    static const QHash<QString, TypeFamily> families = [] {
        QHash<QString, TypeFamily> h;
        auto add = [&h](std::initializer_list<const char*> names, TypeFamily f) {
            for (const char* n : names)
                h.insert(QString::fromLatin1(n), f);
        };
        add({"VARCHAR", "NVARCHAR", "STRING", "VARCHAR2", "NVARCHAR2"}, TypeFamily::VarText);
        add({"CHAR", "NCHAR", "CHARACTER"}, TypeFamily::FixedText);
        add({"MEMO", "LONGTEXT", "NTEXT", "LONGCHAR", "NOTE", "CITEXT"}, TypeFamily::LongText);
        add({"INT", "INTEGER", "LONG", "INT4"}, TypeFamily::Integer);
        add({"SMALLINT", "SHORT", "INT2"}, TypeFamily::SmallInt);
        add({"TINYINT", "BYTE"}, TypeFamily::TinyInt);
        add({"BIGINT", "INT8"}, TypeFamily::BigInt);
        add({"COUNTER", "AUTOINCREMENT", "IDENTITY"}, TypeFamily::Counter);
        add({"REAL", "SINGLE", "FLOAT4"}, TypeFamily::Single);
        add({"FLOAT", "DOUBLE", "FLOAT8", "NUMBER"}, TypeFamily::Double);
        add({"MONEY", "CURRENCY", "SMALLMONEY"}, TypeFamily::Money);
        add({"DECIMAL", "NUMERIC", "DEC", "NUM"}, TypeFamily::Decimal);
        add({"DATETIME", "DATE", "TIME", "SMALLDATETIME", "DATETIME2", "TIMESTAMP"}, TypeFamily::DateTime);
        add({"BIT", "YESNO", "LOGICAL", "BOOLEAN", "LOGICAL1"}, TypeFamily::Bit);
        add({"IMAGE", "LONGBINARY", "OLEOBJECT", "GENERAL", "VARBINARY", "BINARY", "BLOB", "BYTEA"},
            TypeFamily::Binary);
        add({"UNIQUEIDENTIFIER", "GUID"}, TypeFamily::Guid);
        return h;
    }();
    return families.value(name, TypeFamily::Unknown);
}

QString Sized(const char* base, int size) { return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(size); }

// A text without a length, or with length 0, counts as 255 characters.
int TextSize(const DeclaredType& type) { return type.size > 0 ? type.size : 255; }

// An ADO type code with the defined size reported beside it: characters for texts, digits for
// decimals and bytes for most fixed-size types.
struct AdoCode {
    int type;
    long size;
};

// SQL Server reads its own type names its own way: varchar is an ANSI text,
// nvarchar a Unicode one, text and ntext long texts, datetime a time stamp.
bool ServerMeaning(const DeclaredType& t, AdoCode* out) {
    namespace ad = adtype;
    // SQL Server reads a missing length in a declaration as 1, so plain CHAR is one character
    // here, while TextSize would give 255.
    const long n = t.size > 0 ? t.size : 1;
    const QString& name = t.name;
    // Compares names rather than families, because VARCHAR and NVARCHAR share a family but get
    // different codes. TEXT is matched only without a size, so TEXT(50) falls through to the
    // Access meaning. A name with no branch, such as INT, leaves out untouched and returns false.
    if (name == u"VARCHAR")
        *out = t.max ? AdoCode{ad::LongVarChar, kServerTextSize} : AdoCode{ad::VarChar, n};
    else if (name == u"NVARCHAR")
        *out = t.max ? AdoCode{ad::LongVarWChar, kServerNTextSize} : AdoCode{ad::VarWChar, n};
    else if (name == u"CHAR" || name == u"CHARACTER")
        *out = {ad::Char, n};
    else if (name == u"NCHAR")
        *out = {ad::WChar, n};
    else if (name == u"TEXT" && t.size < 0)
        *out = {ad::LongVarChar, kServerTextSize};
    else if (name == u"NTEXT")
        *out = {ad::LongVarWChar, kServerNTextSize};
    else if (name == u"SMALLMONEY")
        *out = {ad::Currency, 4};
    else if (name == u"DATETIME" || name == u"SMALLDATETIME" || name == u"DATETIME2")
        *out = {ad::DBTimeStamp, 16};
    else if (name == u"DATE")
        *out = {ad::DBDate, 3};
    else if (name == u"TIME")
        *out = {ad::DBTime, 5};
    else if (name == u"IMAGE")
        *out = {ad::LongVarBinary, kServerTextSize};
    else if (name == u"VARBINARY")
        *out = t.max ? AdoCode{ad::LongVarBinary, kServerTextSize} : AdoCode{ad::VarBinary, n};
    else if (name == u"BINARY")
        *out = {ad::Binary, n};
    else
        return false;
    return true;
}

// Access meanings, also the meaning of every canonical SQLite type text.
bool AccessMeaning(const DeclaredType& t, AdoCode* out) {
    namespace ad = adtype;
    switch (t.family) {
    case TypeFamily::VarText: *out = {ad::VarWChar, TextSize(t)}; return true;
    case TypeFamily::FixedText: *out = {ad::WChar, TextSize(t)}; return true;
    case TypeFamily::LongText: *out = {ad::LongVarWChar, kAccessMemoSize}; return true;
    case TypeFamily::Integer:
    case TypeFamily::Counter: *out = {ad::Integer, 4}; return true;
    case TypeFamily::SmallInt: *out = {ad::SmallInt, 2}; return true;
    case TypeFamily::TinyInt: *out = {ad::UnsignedTinyInt, 1}; return true;
    case TypeFamily::BigInt: *out = {ad::BigInt, 8}; return true;
    case TypeFamily::Single: *out = {ad::Single, 4}; return true;
    case TypeFamily::Double: *out = {ad::Double, 8}; return true;
    case TypeFamily::Money: *out = {ad::Currency, 8}; return true;
    // For decimals the size is the precision: DECIMAL(10,2) reports 10, and DECIMAL without
    // numbers 18.
    case TypeFamily::Decimal: *out = {ad::Numeric, t.size > 0 ? t.size : 18}; return true;
    case TypeFamily::DateTime: *out = {ad::Date, 8}; return true;
    case TypeFamily::Bit: *out = {ad::Boolean, 2}; return true;
    case TypeFamily::Binary: *out = {ad::LongVarBinary, kServerTextSize}; return true;
    case TypeFamily::Guid: *out = {ad::Guid, 16}; return true;
    // The one family without a code; out keeps its former value.
    case TypeFamily::Unknown: return false;
    }
    return false;
}

} // namespace

void Classify(DeclaredType* type) {
    // TEXT(50) is Access's text of limited length, while TEXT alone is a long text.
    if (type->name == u"TEXT")
        type->family = type->size > 0 ? TypeFamily::VarText : TypeFamily::LongText;
    else
        type->family = FamilyOfName(type->name);
    // Runs after the family is known: VARCHAR(MAX) moves to the long texts, whereas VARBINARY(MAX)
    // stays binary.
    if (type->max && (type->family == TypeFamily::VarText || type->family == TypeFamily::FixedText))
        type->family = TypeFamily::LongText;
}

// Reads one name, optionally in square brackets, and an optional size, and ignores what follows.
// "VARCHAR(50) COLLATE NOCASE" thus gives VARCHAR with size 50. An empty name leaves out
// untouched; an unknown name still fills it but returns false.
bool ParseDeclaredType(const QString& text, DeclaredType* out) {
    DeclaredType t;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipSpace = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    skipSpace();
    const bool bracketed = i < n && text[i] == u'[';
    if (bracketed)
        ++i;
    const qsizetype start = i;
    while (i < n && (text[i].isLetterOrNumber() || text[i] == u'_'))
        ++i;
    t.name = text.mid(start, i - start).toUpper();
    if (bracketed && i < n && text[i] == u']')
        ++i;
    if (t.name.isEmpty())
        return false;
    skipSpace();
    if (i < n && text[i] == u'(') {
        const qsizetype close = text.indexOf(u')', i);
        // If the closing parenthesis is missing, the rest of the text is taken. "DECIMAL(10,2)"
        // splits into 10 for the size and 2 for the scale.
        const QStringList numbers = text.mid(i + 1, close < 0 ? -1 : close - i - 1).split(u',');
        bool ok = false;
        const QString first = numbers.value(0).trimmed();
        if (first.compare(u"max", Qt::CaseInsensitive) == 0) {
            t.max = true;
        } else if (const int size = first.toInt(&ok); ok) {
            t.size = size;
            if (numbers.size() > 1)
                t.scale = numbers[1].trimmed().toInt();
        }
    }
    // Must come after the size is read, since both TEXT and the max forms are classified by it.
    Classify(&t);
    *out = t;
    return t.family != TypeFamily::Unknown;
}

// Apart from the counter, the text written for each known family parses back to that same family,
// so the declared type in a SQLite schema can be read again. Changing a spelling here needs a
// matching name in FamilyOfName.
QString SqliteColumnType(const DeclaredType& t, bool counterIsKey) {
    switch (t.family) {
    case TypeFamily::VarText: return Sized("VARCHAR", TextSize(t)) + QStringLiteral(" COLLATE NOCASE");
    case TypeFamily::FixedText: return Sized("CHAR", TextSize(t)) + QStringLiteral(" COLLATE NOCASE");
    case TypeFamily::LongText: return QStringLiteral("TEXT COLLATE NOCASE");
    case TypeFamily::Integer: return QStringLiteral("INTEGER");
    case TypeFamily::SmallInt: return QStringLiteral("SMALLINT");
    case TypeFamily::TinyInt: return QStringLiteral("TINYINT");
    case TypeFamily::BigInt: return QStringLiteral("BIGINT");
    case TypeFamily::Counter:
        // SQLite accepts AUTOINCREMENT only directly on an INTEGER PRIMARY KEY, so a counter that
        // is not the key becomes a plain INTEGER.
        return counterIsKey ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT") : QStringLiteral("INTEGER");
    case TypeFamily::Single: return QStringLiteral("REAL");
    case TypeFamily::Double: return QStringLiteral("DOUBLE");
    case TypeFamily::Money: return QStringLiteral("MONEY");
    case TypeFamily::Decimal:
        // Missing numbers default to precision 18 and scale 0, so DECIMAL becomes DECIMAL(18,0).
        return QStringLiteral("DECIMAL(%1,%2)").arg(t.size > 0 ? t.size : 18).arg(t.scale >= 0 ? t.scale : 0);
    case TypeFamily::DateTime: return QStringLiteral("DATETIME");
    case TypeFamily::Bit: return QStringLiteral("BIT");
    case TypeFamily::Binary: return QStringLiteral("BLOB");
    case TypeFamily::Guid: return QStringLiteral("GUID");
    case TypeFamily::Unknown: break;
    }
    // An unknown type passes through by name only, without its size.
    return t.name;
}

// Texts and GUIDs become citext, which compares without regard to case but has no length. Bits
// become smallint because PostgreSQL's boolean does not compare with numbers such as 1, and tiny
// integers because it has no one-byte integer type.
QString PgColumnType(const DeclaredType& t) {
    switch (t.family) {
    case TypeFamily::VarText:
    case TypeFamily::FixedText:
    case TypeFamily::LongText:
    case TypeFamily::Guid: return QStringLiteral("citext");
    case TypeFamily::Integer: return QStringLiteral("integer");
    case TypeFamily::SmallInt:
    case TypeFamily::TinyInt:
    case TypeFamily::Bit: return QStringLiteral("smallint");
    case TypeFamily::BigInt: return QStringLiteral("bigint");
    // BY DEFAULT lets an INSERT supply its own value, which ALWAYS would refuse. The key is not
    // part of this text; the caller adds it.
    case TypeFamily::Counter: return QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY");
    case TypeFamily::Single: return QStringLiteral("real");
    case TypeFamily::Double: return QStringLiteral("double precision");
    case TypeFamily::Money: return QStringLiteral("numeric(19,4)");
    case TypeFamily::Decimal:
        return QStringLiteral("numeric(%1,%2)").arg(t.size > 0 ? t.size : 18).arg(t.scale >= 0 ? t.scale : 0);
    case TypeFamily::DateTime: return QStringLiteral("timestamp");
    case TypeFamily::Binary: return QStringLiteral("bytea");
    case TypeFamily::Unknown: break;
    }
    return t.name.toLower();
}

// Reduces the families to SQLite's storage classes, plus NUMERIC for money and decimals. Lengths
// are dropped, so a cast to VARCHAR(3) does not shorten the text.
QString SqliteCastType(const DeclaredType& t) {
    switch (t.family) {
    case TypeFamily::Integer:
    case TypeFamily::SmallInt:
    case TypeFamily::TinyInt:
    case TypeFamily::BigInt:
    case TypeFamily::Counter:
    case TypeFamily::Bit: return QStringLiteral("INTEGER");
    case TypeFamily::Single:
    case TypeFamily::Double: return QStringLiteral("REAL");
    case TypeFamily::Money:
    case TypeFamily::Decimal: return QStringLiteral("NUMERIC");
    case TypeFamily::Binary: return QStringLiteral("BLOB");
    default: return QStringLiteral("TEXT"); // texts, and dates, which are texts here
    }
}

// Unlike a column, a cast keeps the length: PostgreSQL cuts 'abcdef' cast to varchar(3) down to
// 'abc'. Fixed texts use varchar as well, which avoids padding with blanks.
QString PgCastType(const DeclaredType& t) {
    switch (t.family) {
    case TypeFamily::VarText:
    case TypeFamily::FixedText: return t.size > 0 ? Sized("varchar", t.size) : QStringLiteral("text");
    case TypeFamily::LongText:
    case TypeFamily::Guid: return QStringLiteral("text");
    // The identity clause in the column type is not valid inside a cast, so a counter is cast as a
    // bare integer.
    case TypeFamily::Counter: return QStringLiteral("integer");
    default: return PgColumnType(t);
    }
}

// Writes the type back in lower case, for example "decimal(10,2)", "varchar(max)" or "datetime"
// when no size was given. ParseDeclaredType can read the result again.
QString DeclaredTypeText(const DeclaredType& t) {
    QString text = t.name.toLower();
    if (t.max)
        text += QStringLiteral("(max)");
    else if (t.size >= 0)
        text += t.scale >= 0 ? QStringLiteral("(%1,%2)").arg(t.size).arg(t.scale) : QStringLiteral("(%1)").arg(t.size);
    return text;
}

bool AdoTypeOf(const DeclaredType& type, Engine engine, int* adoType, long* definedSize) {
    AdoCode code{0, 0};
    // ServerMeaning runs only for PostgreSQL, and AccessMeaning fills in whatever it does not
    // know. DATETIME is therefore DBTimeStamp with size 16 there, but Date with size 8 on SQLite.
    const bool known = (engine == Engine::Postgres && ServerMeaning(type, &code)) || AccessMeaning(type, &code);
    if (!known)
        return false;
    // Either output pointer may be null when the caller wants only the other value; for an unknown
    // type neither is written.
    if (adoType)
        *adoType = code.type;
    if (definedSize)
        *definedSize = code.size;
    return true;
}

} // namespace platform::db::dialect
