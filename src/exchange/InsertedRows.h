#pragma once

#include "platform/db/DbGate11.h"

#include <QString>
#include <QVariantList>

namespace exchange {

// Runs an insert and hands back the ID the database gave the row (0 when
// the insert failed). The ID is the connection's own last one, so rows
// other sessions add meanwhile never get mixed in.
inline qlonglong InsertRow(platform::db::DbGate11& db, const QString& insert, const QVariantList& values) {
    if (!db.ExecSqlParams(insert, values))
        return 0;
    const auto id = db.OpenRsParams(db.EngineKind() == platform::db::Engine::Postgres
                                        ? QStringLiteral("Select lastval()")
                                        : QStringLiteral("Select last_insert_rowid()"),
                                    {}, 300, 1);
    return id && !id->Eof() ? id->Value(0).toLongLong() : 0;
}

} // namespace exchange
