#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {
class DbGate11;
}

// Who changed a record since a window read it, as the operation log tells:
// the windows that refuse to overwrite another user's change name him.
namespace core {

// The newest row of the operation log; 0 when none can be read.
qlonglong LastLogRow(platform::db::DbGate11* db);

// "修改人：X（computer），修改时间：yyyy-MM-dd HH:mm:ss" from the newest log row
// after `mark` for one of the codes; empty when the log names nobody.
QString ChangedSince(platform::db::DbGate11* db, qlonglong mark, const QStringList& codes);

} // namespace core
