/*
 * Describes the PostgreSQL server for tests from the environment, read afresh at each call, so
 * variables set by PgOwnServer::MakeTheTestServer take effect at once.
 */
#include "PgTestServer.h"

namespace testsupport {

std::optional<PgServer> PgTestServer() {
    const QString host = qEnvironmentVariable("QV_PG_HOST");
    if (host.isEmpty())
        return std::nullopt;
    PgServer server;
    server.host = host;
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("QV_PG_PORT", &ok);
    // An unset or non-numeric port leaves PgServer's own default in place.
    if (ok)
        server.port = port;
    server.user = qEnvironmentVariable("QV_PG_USER", QStringLiteral("postgres"));
    return server;
}

} // namespace testsupport
