#pragma once

#include "platform/db/SqlDialect.h"

namespace platform::db::dialect {

// The whole translation: tokens, the name pass, then per statement the
// expression rewrites level by level (innermost first) and the statement
// forms (DDL, TOP, SELECT INTO, DELETE *, the server catalog).
TranslatedSql TranslateStatements(const QString& sql, Engine engine);

} // namespace platform::db::dialect
