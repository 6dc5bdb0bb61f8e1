#pragma once

#include "PgTestServer.h"
#include "platform/db/DbGate11.h"

#include <QString>

namespace testsupport {

// A database of its own on the PostgreSQL test server for as long as the
// object lives: a unique name (tests in parallel processes never meet), made
// empty or from one folder of data/ ("qvcfg", "qvtmp", "dbmng"), with an open
// DbGate11 (DBType 1) on it; dropped at the end. Check IsReady(); a test
// without a server should have been skipped first (QV_SKIP_WITHOUT_PG_SERVER).
class PgTestDatabase {
public:
    explicit PgTestDatabase(const QString& dataFolder = QString());
    ~PgTestDatabase();
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;

    bool IsReady() const { return mError.isEmpty(); }
    const QString& ErrorText() const { return mError; }

    const QString& Name() const { return mName; }
    const PgServer& Server() const { return mServer; }
    platform::db::DbGate11& Db() { return mDb; }

private:
    PgServer mServer;
    QString mName;
    QString mError;
    bool mCreated = false;
    platform::db::DbGate11 mDb;
};

} // namespace testsupport
