#pragma once

#include <QStringList>

namespace platform::db {

// Idempotent statements that create the SQL Server functions PostgreSQL lacks,
// run once per database.
QStringList PgFunctionInstallStatements();
// Bumped whenever the statements change, so databases get them again.
int PgFunctionsVersion();

} // namespace platform::db
