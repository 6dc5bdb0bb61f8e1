#pragma once

#include "SqlDialect.h"

namespace platform::db {

// TranslateSql, remembered: a program runs the same few hundred texts over
// and over (values travel as parameters), and rewriting one costs more than
// running it. The answer is the same as TranslateSql's; safe from any thread.
TranslatedSql CachedTranslation(const QString& sql, Engine engine);

} // namespace platform::db
