/*
 * Hands statements to the rewriter and declared column types to the type parser, both in the
 * dialect folder.
 */
#include "SqlDialect.h"

#include "dialect/DeclaredType.h"
#include "dialect/StatementRewriter.h"

namespace platform::db {

TranslatedSql TranslateSql(const QString& sql, Engine engine) { return dialect::TranslateStatements(sql, engine); }

bool AdoTypeOfDeclared(const QString& declaredType, Engine engine, int* adoType, long* definedSize) {
    dialect::DeclaredType type;
    // The outputs are passed on only after the text has parsed, so unparsable text leaves them
    // untouched.
    return dialect::ParseDeclaredType(declaredType, &type) &&
           dialect::AdoTypeOf(type, engine, adoType, definedSize);
}

int DeclaredScale(const QString& declaredType) {
    dialect::DeclaredType type;
    return dialect::ParseDeclaredType(declaredType, &type) ? type.scale : -1;
}

} // namespace platform::db
