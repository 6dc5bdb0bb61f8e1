#include "PgTestDatabase.h"
#include "SourceFolder.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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

// A database built once from a data folder and copied for every test that
// asks for it: building the account-set schema takes seconds, copying a
// database on the server a fraction of one. The name carries a digest of the
// folder's files, so a changed schema gets a template of its own.
QString TemplateName(const QString& folder) {
    QCryptographicHash digest(QCryptographicHash::Sha1);
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString& path : files) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            digest.addData(path.toUtf8());
            digest.addData(f.readAll());
        }
    }
    // A folder named with an extension ("qmMtl.mtl") gives a plain database name.
    const QString stem = QFileInfo(folder).fileName().toLower().replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("qvtemplate_%1_%2").arg(stem, QString::fromLatin1(digest.result().toHex().left(12)));
}

// Makes the database `name` as a copy of the folder's template, building the
// template first when no test process has yet. An advisory lock on the
// server keeps parallel test processes from building it twice or copying it
// while it is being built.
bool CreateFromTemplate(const dataset::ServerLogin& login, const QString& folder, const QString& name,
                        QString* error) {
    platform::db::DbGate11 master;
    if (!dataset::OpenServerDatabase(master, login, QStringLiteral("master"), error))
        return false;
    const QString templateName = TemplateName(folder);
    if (!master.ExecSql(QStringLiteral("SELECT pg_advisory_lock(7405002)"))) {
        *error = master.ErrorText();
        return false;
    }
    bool ok = master.IsDBExist(templateName) || dataset::BuildServerDatabase(folder, login, templateName, error);
    if (ok && !master.ExecSql(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, templateName))) {
        *error = master.ErrorText();
        ok = false;
    }
    master.ExecSql(QStringLiteral("SELECT pg_advisory_unlock(7405002)"));
    return ok;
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
                       : CreateFromTemplate(login, SourcePath(QStringLiteral("data/") + dataFolder), mName,
                                            &mError);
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
