/*
 * Runs a private PostgreSQL cluster through short bash scripts, each started by Launch after
 * sourcing scripts/pgserver.sh. The constructor learns port and folder from pg_start; from then on
 * Launch puts both into every shell's environment, so later commands reach this cluster whatever
 * server the process's own variables name. Run waits for its shell and boils it down to success or
 * failure, while CutWhenATransactionWrites leaves its shell running in the caller's QProcess.
 */
#include "PgOwnServer.h"

#include "SourceFolder.h"

#include "platform/db/DbGate11.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QProcessEnvironment>

namespace testsupport {

PgOwnServer::PgOwnServer() {
    QString output;
    // pg_start's own output is discarded, so a good answer is one line, port then folder, such as
    // "54321 /tmp/x". On failure the same string holds what the shell wrote to standard error.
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
    // The variables go first, so that they no longer name this server while it is being removed.
    // An empty folder means that pg_start gave none and there is nothing to stop.
    mHost.reset();
    mPortEnv.reset();
    mUser.reset();
    if (!mFolder.isEmpty())
        Run(QStringLiteral("pg_stop"));
}

// A fast stop disconnects the sessions and rolls back their transactions rather than waiting for
// clients to leave; -w returns only when the server is down.
bool PgOwnServer::Stop() {
    return Run(QStringLiteral("pg_as_owner \"$(pg_bin)/pg_ctl\" -D \"$QV_PG_DIR/data\" -m fast -w stop >/dev/null"));
}

// Uses the port read by the constructor, so Port() and the variables set by MakeTheTestServer hold
// after a restart. With fsync off, committed data still survives a killed server, because the
// operating system has the written pages; only a crash of the machine could lose them.
bool PgOwnServer::Start() {
    return Run(QStringLiteral("pg_as_owner \"$(pg_bin)/pg_ctl\" -D \"$QV_PG_DIR/data\" -l \"$QV_PG_DIR/server.log\" -w "
                              "-o \"-p $QV_PG_PORT -k $QV_PG_DIR -c listen_addresses=127.0.0.1 -c fsync=off "
                              "-c max_connections=200\" start >/dev/null"));
}

// pg_ctl status exits with an error when no server runs, and that failure is what leads to
// Start().
bool PgOwnServer::StartIfStopped() {
    return Run(QStringLiteral("pg_as_owner \"$(pg_bin)/pg_ctl\" -D \"$QV_PG_DIR/data\" status >/dev/null")) || Start();
}

bool PgOwnServer::CutWhenATransactionWrites(QProcess& watcher, const QString& database, Cut cut) {
    // The server looks for the writing session itself, a millisecond apart,
    // and cuts it there, so that the cut falls inside the transaction and
    // not after it: the session alone, or the whole server, its main process
    // told to quit at once (SIGQUIT: the immediate shutdown, as in a crash).
    const QString cutting = cut == Cut::Session
                                ? QStringLiteral("PERFORM pg_terminate_backend(victim);")
                                : QStringLiteral("EXECUTE format('COPY (SELECT 1) TO PROGRAM %L', 'kill -QUIT ' || "
                                                 "split_part(pg_read_file('postmaster.pid'), chr(10), 1));");
    // A transaction gets its backend_xid with its first write, so sessions that only read are
    // passed over. The block is one transaction, and without clearing the snapshot each round
    // could see the same old activity. Both values go into one arg() call, so a "%2" in the
    // database name is not taken for a placeholder.
    const QString watch =
        QStringLiteral("DO $$ DECLARE victim int; BEGIN LOOP PERFORM pg_stat_clear_snapshot(); "
                       "SELECT pid INTO victim FROM pg_stat_activity WHERE datname = %1 AND pid <> pg_backend_pid() "
                       "AND backend_xid IS NOT NULL LIMIT 1; EXIT WHEN victim IS NOT NULL; PERFORM pg_sleep(0.001); "
                       "END LOOP; %2 END $$")
            .arg(QLatin1Char('\'') + QString(database).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''),
                 cutting);
    // The watch travels as $1 because its "$$" written into the script would become the shell's
    // process id. The application name lets the poll below recognise this session.
    const QString psql = QStringLiteral("PGAPPNAME=qv_crash_watch \"$(pg_bin)/psql\" -X -q -h 127.0.0.1 -p \"$QV_PG_PORT\" "
                                        "-U postgres -d postgres -v ON_ERROR_STOP=1 -c \"$1\"");
    // With the whole server the watch's own session goes down too; the
    // shell ends once the server has.
    Launch(watcher,
           cut == Cut::Session
               ? psql + QStringLiteral(" >/dev/null")
               : psql + QStringLiteral(" >/dev/null 2>&1; for _ in $(seq 1 200); do pg_as_owner \"$(pg_bin)/pg_ctl\" -D "
                                       "\"$QV_PG_DIR/data\" status >/dev/null || exit 0; sleep 0.05; done; exit 1"),
           {watch});
    // Back once the server runs the watch, so that nothing written from now
    // on escapes it.
    platform::db::DbGate11 db;
    db.DBType = 1;
    db.DataSource = QStringLiteral("127.0.0.1,%1").arg(mPort);
    db.UserID = QStringLiteral("postgres");
    db.DBName = QStringLiteral("postgres");
    if (!db.OpenDB())
        return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000 && watcher.state() != QProcess::NotRunning) {
        // Asked from a second connection, as psql is busy with the loop. False comes back after 30
        // seconds, or sooner if the watcher's process ends.
        const auto rs = db.OpenRs(QStringLiteral("SELECT Count(*) FROM pg_stat_activity WHERE application_name = "
                                                 "'qv_crash_watch' AND state = 'active'"));
        if (rs && !rs->Eof() && rs->Value(0).toLongLong() > 0)
            return true;
        QThread::msleep(5);
    }
    return false;
}

// Needs a ready server: without one the port would be published as 0.
void PgOwnServer::MakeTheTestServer() {
    mHost.emplace("QV_PG_HOST", QStringLiteral("127.0.0.1"));
    mPortEnv.emplace("QV_PG_PORT", QString::number(mPort));
    mUser.emplace("QV_PG_USER", QStringLiteral("postgres"));
}

void PgOwnServer::Launch(QProcess& shell, const QString& script, const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!mFolder.isEmpty()) {
        env.insert(QStringLiteral("QV_PG_DIR"), mFolder);
        env.insert(QStringLiteral("QV_PG_PORT"), QString::number(mPort));
    }
    shell.setProcessEnvironment(env);
    shell.setProcessChannelMode(QProcess::MergedChannels);
    // With bash -c, the first argument after the script becomes $0, here the path to source;
    // `arguments` therefore start at $1. If sourcing fails, the command joined to it by && does
    // not run.
    shell.start(QStringLiteral("bash"), QStringList{QStringLiteral("-c"), QStringLiteral("source \"$0\" && ") + script,
                                                    SourcePath(QStringLiteral("scripts/pgserver.sh"))}
                                            + arguments);
}

bool PgOwnServer::Run(const QString& script, QString* output) {
    QProcess shell;
    Launch(shell, script);
    const bool finished = shell.waitForFinished(120000);
    // Filled on failure as well, since the constructor builds its error text from it.
    if (output)
        *output = QString::fromLocal8Bit(shell.readAll());
    return finished && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
}

} // namespace testsupport
