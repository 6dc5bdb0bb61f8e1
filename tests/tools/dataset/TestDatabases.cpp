/*
 * Sets up the empty database and the text files that the loader tests work on. The constructor
 * never throws a failure of its own; it leaves a message in mError, which IsReady reads.
 */
#include "TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dataset::test {

EmptyDatabase::EmptyDatabase(EngineKind kind) {
    if (kind == EngineKind::Postgres) {
        mServerDb = std::make_unique<testsupport::PgTestDatabase>();
        mError = mServerDb->ErrorText();
        return;
    }
    const QString path = mDir.filePath(QStringLiteral("test.sys"));
    // A message is needed even when CreateFileDB gives none, because an empty mError means ready.
    if (!platform::db::DbGate11::CreateFileDB(path, &mError) && mError.isEmpty())
        mError = QStringLiteral("CreateFileDB failed");
    mFileDb.DataSource = path;
    if (mError.isEmpty() && !mFileDb.OpenDB())
        mError = mFileDb.ErrorText();
}

platform::db::DbGate11& EmptyDatabase::Db() { return mServerDb ? mServerDb->Db() : mFileDb; }

bool WriteTextFile(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

} // namespace dataset::test
