#pragma once

#include "SqlNode.h"
#include "platform/db/SqlDialect.h"

#include <QStringList>
#include <optional>

namespace platform::db::dialect {

// CREATE TABLE, ALTER TABLE ADD / ALTER COLUMN and CREATE INDEX in either
// vocabulary (the schema files use the common subset of Access and SQL
// Server), with the engine's column types. On the server every column also
// gets a comment holding its spelling and declared type, and the table one
// with its spelling, since citext forgets the length and the server folds
// names to lower case. Returns the statements to run, or nothing when the
// statement is no DDL this rewriter changes.
std::optional<QStringList> RewriteDdl(const Nodes& statement, Engine engine);

} // namespace platform::db::dialect
