#pragma once

#include "ScopedEnv.h"

#include <QString>
#include <QStringList>

#include <optional>

class QProcess;

namespace testsupport {

// A PostgreSQL server of the test's own: a cluster made as scripts/pgserver.sh
// makes the suite's, on a free loopback port and in a folder of its own, so a
// test may stop and start it again without pulling the server from under the
// tests that run beside it. Stopped and removed with the object. Check
// IsReady(); without the server's programs it is not (skip the test then).
//
// Making a cluster costs seconds of processor time, so a suite whose tests
// all need one keeps a single server for the suite (SetUpTestSuite) and has
// each test call StartIfStopped() first: a test that failed while the server
// was down leaves the next one a running server all the same.
class PgOwnServer {
public:
    PgOwnServer();
    ~PgOwnServer();
    PgOwnServer(const PgOwnServer&) = delete;
    PgOwnServer& operator=(const PgOwnServer&) = delete;

    bool IsReady() const { return mError.isEmpty(); }
    const QString& ErrorText() const { return mError; }
    int Port() const { return mPort; }

    // As an administrator stops and starts it; true once done.
    bool Stop();
    bool Start();
    // Start() unless it runs already; true once it runs.
    bool StartIfStopped();

    // Starts watching the server from a process of its own (not waited
    // for): once a session on `database` holds a transaction that has
    // written, the watch cuts that session's connection, or stops the whole
    // server as a crash stops it. The process ends when the cut is done;
    // after a server cut Start() brings it back. True once the watch runs.
    enum class Cut { Session, Server };
    bool CutWhenATransactionWrites(QProcess& watcher, const QString& database, Cut cut);

    // From here until the object ends, PgTestServer() (and so every test
    // database made meanwhile) is this server.
    void MakeTheTestServer();

private:
    // Starts a shell that has sourced scripts/pgserver.sh on this server;
    // `arguments` are its $1, $2, ...
    void Launch(QProcess& shell, const QString& script, const QStringList& arguments = {});
    bool Run(const QString& script, QString* output = nullptr);

    QString mFolder;
    int mPort = 0;
    QString mError;
    std::optional<ScopedEnv> mHost, mPortEnv, mUser;
};

} // namespace testsupport
