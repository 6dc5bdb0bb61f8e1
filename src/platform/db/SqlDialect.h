#pragma once

#include <QHash>
#include <QString>

namespace platform::db {

// The engines under the connection component. Code writes Access SQL for the
// file engine and SQL Server SQL for the server; each is rewritten for the
// engine that really runs it.
enum class Engine { Sqlite, Postgres };

struct TranslatedSql {
    // One statement, or several separated by ";" when the engine needs more
    // than one to do what the original did (a CREATE TABLE on the server also
    // records each column's declared name and type).
    QString text;
    // Every identifier of the statement, keyed by its lower-case form, as the
    // statement spelled it. The server folds unquoted names to lower case; the
    // recordset gives its fields back the spelling the caller used.
    QHash<QString, QString> spellings;
};

// Rewrites Access SQL (Engine::Sqlite) or SQL Server SQL (Engine::Postgres)
// for the engine underneath. Never throws; text it does not understand passes
// through unchanged so the engine reports the error.
TranslatedSql TranslateSql(const QString& sql, Engine engine);

// A column's declared type (as the translated DDL stores it) read as an ADO
// type code and defined size. The file engine keeps Access meanings, the
// server keeps SQL Server meanings. Returns false when the text names no
// known type.
bool AdoTypeOfDeclared(const QString& declaredType, Engine engine, int* adoType, long* definedSize);

// The digits after the point of a declared decimal type ("decimal(18,4)" is
// 4); -1 when the type declares none.
int DeclaredScale(const QString& declaredType);

} // namespace platform::db
