#include "PgTestDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRandomGenerator>

namespace testsupport {
namespace {

// Lower case: the server folds unquoted names.
QString UniqueDatabaseName() {
    static QAtomicInt counter;
    return QStringLiteral("qvtest_%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1) + 1)
        .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0'));
}

} // namespace

PgTestDatabase::PgTestDatabase(const QString& dataFolder) : mName(UniqueDatabaseName()) {
    const auto server = PgTestServer();
    if (!server) {
        mError = QString::fromLatin1(kNoPgServerMessage);
    } else {
        mServer = *server;
        const dataset::ServerLogin login = mServer.Login();
        mCreated = dataFolder.isEmpty()
                       ? dataset::CreateServerDatabase(login, mName, &mError)
                       : dataset::BuildServerDatabase(QStringLiteral(QV_SOURCE_DIR "/data/") + dataFolder, login,
                                                      mName, &mError);
        if (mCreated)
            dataset::OpenServerDatabase(mDb, login, mName, &mError);
    }
    if (!mError.isEmpty())
        ADD_FAILURE() << "PgTestDatabase: " << mError.toStdString();
}

PgTestDatabase::~PgTestDatabase() {
    mDb.CloseDB();
    if (!mCreated)
        return;
    QString error;
    if (dataset::DropServerDatabase(mServer.Login(), mName, &error))
        return;
    // A connection the test left open keeps the database busy.
    platform::db::DbGate11 master;
    if (dataset::OpenServerDatabase(master, mServer.Login(), QStringLiteral("master"), &error))
        master.ExecSql(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(mName));
}

} // namespace testsupport
