#pragma once

#include <QString>

// Creating the network management database when the server has none: the
// user confirms, names it, and it is restored from the shipped server
// backup. Ends the program when the user refuses or the restore fails.
namespace startup {

// False when the user cancelled the name box; true once the database exists.
bool CreateManagementDatabase(const QString& serverBackup);

// What a connection test says of a server that lacks the project database
// named (as the user typed it): that it is missing and how it is created.
QString MissingProjectDatabaseMessage(const QString& typedName);

} // namespace startup
