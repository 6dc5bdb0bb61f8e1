// Placeholder until the translator lands: passes statements through.
#include "SqlDialect.h"

namespace platform::db {

TranslatedSql TranslateSql(const QString& sql, Engine) { return {sql, {}}; }

bool AdoTypeOfDeclared(const QString&, Engine, int*, long*) { return false; }

} // namespace platform::db
