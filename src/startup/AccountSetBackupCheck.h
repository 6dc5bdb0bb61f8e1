#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {
class DbGate11;
}

// Whether what a restore would put in place of an account set is a backup
// of one: checked before anything is replaced, so a wrong or damaged file
// never takes the place of the user's data.
namespace startup {

// The message a restore refuses such a file with.
QString NotAnAccountSetBackupMessage();

// Tables every account set has held since its first structure version (the
// template's system tables): the version, the users, the company
// information and the options.
const QStringList& AccountSetCoreTables();

// Whether the open database holds every core table.
bool HoldsAccountSetTables(platform::db::DbGate11& db);

// Stand-alone: whether the file opens as a database, passes the engine's
// integrity check and holds the core tables. The password is the one the
// account-set files take. The file is only read.
bool IsAccountSetFile(const QString& path, const QString& password);

} // namespace startup
