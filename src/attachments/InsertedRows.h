#pragma once

#include "platform/db/DbGate11.h"

#include <QString>
#include <QVariantList>

namespace exchange {

// Runs an insert and hands back the ID the database gave the row (0 when
// the insert failed). The ID is the connection's own last one, so rows
// other sessions add meanwhile never get mixed in.
inline qlonglong InsertRow(platform::db::DbGate11& db, const QString& insert, const QVariantList& values) {
    return db.ExecSqlParams(insert, values) ? db.LastInsertedID() : 0;
}

} // namespace exchange
