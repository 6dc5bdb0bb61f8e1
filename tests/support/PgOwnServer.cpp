#include "PgOwnServer.h"

#include "SourceFolder.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace testsupport {

PgOwnServer::PgOwnServer() {
    QString output;
    if (!Run(QStringLiteral("pg_start >/dev/null && echo \"$QV_PG_PORT $QV_PG_DIR\""), &output)) {
        mError = QStringLiteral("no PostgreSQL server of the test's own could be started: ") + output;
        return;
    }
    const QStringList parts = output.trimmed().split(QLatin1Char(' '));
    bool ok = false;
    mPort = parts.value(0).toInt(&ok);
    mFolder = parts.value(1);
    if (!ok || mFolder.isEmpty())
        mError = QStringLiteral("unexpected answer of pg_start: ") + output;
}

PgOwnServer::~PgOwnServer() {
    mHost.reset();
    mPortEnv.reset();
    mUser.reset();
    if (!mFolder.isEmpty())
        Run(QStringLiteral("pg_stop"));
}

bool PgOwnServer::Stop() {
    return Run(QStringLiteral("pg_as_owner \"$(pg_bin)/pg_ctl\" -D \"$QV_PG_DIR/data\" -m fast -w stop >/dev/null"));
}

bool PgOwnServer::Start() {
    return Run(QStringLiteral("pg_as_owner \"$(pg_bin)/pg_ctl\" -D \"$QV_PG_DIR/data\" -l \"$QV_PG_DIR/server.log\" -w "
                              "-o \"-p $QV_PG_PORT -k $QV_PG_DIR -c listen_addresses=127.0.0.1 -c fsync=off "
                              "-c max_connections=200\" start >/dev/null"));
}

void PgOwnServer::MakeTheTestServer() {
    mHost.emplace("QV_PG_HOST", QStringLiteral("127.0.0.1"));
    mPortEnv.emplace("QV_PG_PORT", QString::number(mPort));
    mUser.emplace("QV_PG_USER", QStringLiteral("postgres"));
}

bool PgOwnServer::Run(const QString& script, QString* output) {
    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!mFolder.isEmpty()) {
        env.insert(QStringLiteral("QV_PG_DIR"), mFolder);
        env.insert(QStringLiteral("QV_PG_PORT"), QString::number(mPort));
    }
    shell.setProcessEnvironment(env);
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("source \"$0\" && ") + script,
                                         SourcePath(QStringLiteral("scripts/pgserver.sh"))});
    const bool finished = shell.waitForFinished(120000);
    if (output)
        *output = QString::fromLocal8Bit(shell.readAll());
    return finished && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
}

} // namespace testsupport
