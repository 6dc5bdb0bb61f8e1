#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace platform::db {
class DbGate11;
}

// An account set whose data can no longer be read as it was written (a
// damaged page of the file, a damaged table on the server), told apart
// from other failures so the user is not sent after rights or the network.
namespace startup {

// True when the account set is damaged: the file engine checks its pages;
// both engines read the connection's last failure.
bool AccountSetIsDamaged(platform::db::DbGate11& db);

// The newest backup of the account-set file among the folders (the set's own
// folder first): files named as a backup of it, "<file name><time>.bak", by
// the time in their names. Empty when there is none.
QString NewestBackupOf(const QString& accountSetFile, const QStringList& folders);

// Says the account set is damaged and where its file is, and offers the
// restore with the newest backup proposed. True when the user took it.
bool OfferRestoreOfDamagedAccountSet(platform::db::DbGate11& db);

} // namespace startup
