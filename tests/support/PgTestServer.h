#pragma once

#include "dataset/DatabaseBuilder.h"

#include <QString>
#include <gtest/gtest.h>
#include <optional>

namespace testsupport {

// The throw-away PostgreSQL server that scripts/test starts on loopback
// (QV_PG_HOST, QV_PG_PORT, QV_PG_USER; trust authentication).
struct PgServer {
    QString host;
    int port = 5432;
    QString user;

    QString DataSource() const { return QStringLiteral("%1,%2").arg(host).arg(port); }
    dataset::ServerLogin Login() const { return {DataSource(), user, QString()}; }
};

// The server, or nothing when the test script started none.
std::optional<PgServer> PgTestServer();

inline constexpr const char kNoPgServerMessage[] = "no PostgreSQL test server: set by scripts/test";

} // namespace testsupport

// First statement of a network-mode test: skips it, visibly, without a server.
#define QV_SKIP_WITHOUT_PG_SERVER()                                                                                  \
    do {                                                                                                               \
        if (!::testsupport::PgTestServer())                                                                           \
            GTEST_SKIP() << ::testsupport::kNoPgServerMessage;                                                        \
    } while (0)
