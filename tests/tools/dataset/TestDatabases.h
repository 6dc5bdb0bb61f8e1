#pragma once

#include "support/PgTestDatabase.h"
#include "platform/db/DbGate11.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

namespace dataset::test {

enum class EngineKind { Sqlite, Postgres };

inline void PrintTo(EngineKind kind, std::ostream* os) { *os << (kind == EngineKind::Sqlite ? "Sqlite" : "Postgres"); }

// An empty database on one engine with an open connection: a new SQLite file
// in a temporary folder, or a database of its own on the test server.
class EmptyDatabase {
public:
    explicit EmptyDatabase(EngineKind kind);

    bool IsReady() const { return mError.isEmpty(); }
    const QString& ErrorText() const { return mError; }
    platform::db::DbGate11& Db();

private:
    QTemporaryDir mDir;
    platform::db::DbGate11 mFileDb;
    std::unique_ptr<testsupport::PgTestDatabase> mServerDb;
    QString mError;
};

// Writes a file, creating its folder; false when it cannot.
bool WriteTextFile(const QString& path, const QString& text);

} // namespace dataset::test
