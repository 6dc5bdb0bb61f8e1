#pragma once

#include "platform/db/DbGate11.h"

#include <QString>
#include <memory>
#include <ostream>

namespace datatest {

enum class EngineKind { Sqlite, Postgres };

inline void PrintTo(EngineKind kind, std::ostream* os) { *os << (kind == EngineKind::Sqlite ? "Sqlite" : "Postgres"); }
inline const char* EngineName(EngineKind kind) { return kind == EngineKind::Sqlite ? "Sqlite" : "Postgres"; }

// The databases of data/ on one engine, each built on first use and kept
// while the object lives: the data folder as files in a temporary folder, or
// one database per folder on the test server (dropped at the end). Db() is
// null, with the reason in errorText, when the database could not be built.
class BuiltDatabases {
public:
    explicit BuiltDatabases(EngineKind kind);
    ~BuiltDatabases();
    BuiltDatabases(const BuiltDatabases&) = delete;
    BuiltDatabases& operator=(const BuiltDatabases&) = delete;

    platform::db::DbGate11* Db(const QString& folder, QString* errorText);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The engine's SQL for a date literal: #2024-02-01# for the file engine,
// '2024-02-01' for the server.
QString DateLiteral(EngineKind kind, const QString& isoDate);

} // namespace datatest
