#pragma once

#include "platform/db/SqlDialect.h"

#include <QString>

namespace platform::db::dialect {

// What a declared column type means, whichever vocabulary wrote it.
enum class TypeFamily {
    Unknown,
    VarText,   // varchar(n), nvarchar(n), text(n), string(n)
    FixedText, // char(n), nchar(n)
    LongText,  // text, memo, ntext, longtext, varchar(max)
    Integer,
    SmallInt,
    TinyInt,
    BigInt,
    Counter,   // counter, autoincrement, identity
    Single,
    Double,
    Money,
    Decimal,
    DateTime,
    Bit,
    Binary,
    Guid
};

struct DeclaredType {
    QString name;    // upper case, as written: "NVARCHAR", "COUNTER"
    int size = -1;   // first number in parentheses, -1 when none
    int scale = -1;  // second number, -1 when none
    bool max = false; // (MAX)
    TypeFamily family = TypeFamily::Unknown;

    bool IsText() const {
        return family == TypeFamily::VarText || family == TypeFamily::FixedText || family == TypeFamily::LongText;
    }
};

// Fills family from name, size and max.
void Classify(DeclaredType* type);

// Reads "VARCHAR(50) COLLATE NOCASE", "[decimal](18, 4)", "int identity(1,1)":
// the first word and its parenthesised numbers; the rest is ignored.
bool ParseDeclaredType(const QString& text, DeclaredType* out);

// Texts written into translated DDL.
QString SqliteColumnType(const DeclaredType& type, bool counterIsKey);
QString PgColumnType(const DeclaredType& type);
QString SqliteCastType(const DeclaredType& type);
QString PgCastType(const DeclaredType& type);
// As written, lower case, no blanks: "varchar(50)", "decimal(18,4)".
QString DeclaredTypeText(const DeclaredType& type);

bool AdoTypeOf(const DeclaredType& type, Engine engine, int* adoType, long* definedSize);

} // namespace platform::db::dialect
