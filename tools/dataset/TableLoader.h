#pragma once

#include "TsvFile.h"

#include <QString>

namespace platform::db {
class DbGate11;
}

namespace dataset {

// Inserts the rows of a data file into a table of the open database. Every
// cell is typed by its column (the table's own columns, read from the
// database) and passed as a statement parameter; columns the file leaves out
// take their defaults. Errors name the file and line.
bool LoadTable(platform::db::DbGate11& db, const QString& tableName, const TsvTable& rows, QString* error);

// The rows of <folder>/<Table>.tsv for every data file of the folder, in file
// name order, in one transaction: on any error nothing is kept. A missing
// folder has no rows to load.
bool LoadRowsFolder(platform::db::DbGate11& db, const QString& rowsDir, QString* error);

} // namespace dataset
