/*
 * Turns a database folder into a SQLite file or a server database. FillDatabase is the part both
 * share: it runs the schema scripts and sets up the identity triggers in one transaction, then
 * loads the rows. The Build functions wrap it so that a failure discards the unfinished file or
 * database. The step that fails writes *error, and its callers pass the false result up.
 */
#include "DatabaseBuilder.h"

#include "IdentityFollower.h"
#include "SqlScript.h"
#include "StagedFile.h"
#include "TableLoader.h"
#include "platform/db/Transaction.h"
#include "platform/db/DbGate11.h"

#include <QDir>
#include <QFileInfo>

namespace dataset {
namespace {

using platform::db::DbGate11;

bool OpenFile(DbGate11& db, const QString& path, QString* error) {
    db.DBType = 0;
    db.DataSource = path;
    if (db.OpenDB())
        return true;
    *error = QStringLiteral("%1: 无法打开：%2").arg(path, db.ErrorText());
    return false;
}

// CREATE and DROP DATABASE go through a connection to master because a database cannot be dropped
// over a connection to itself.
bool ExecOnMaster(const ServerLogin& server, const QString& sql, QString* error) {
    DbGate11 master;
    if (!OpenServerDatabase(master, server, QStringLiteral("master"), error))
        return false;
    if (master.ExecSql(sql))
        return true;
    *error = master.ErrorText();
    return false;
}

} // namespace

QStringList SchemaFiles(const QString& folder) {
    const QDir dir(folder);
    QStringList files;
    const QString single = dir.filePath(QStringLiteral("schema.sql"));
    if (QFileInfo::exists(single))
        files << single;
    const QDir parts(dir.filePath(QStringLiteral("schema")));
    // Names sort as text, so numbered parts need leading zeros: 10_b.sql runs before 2_a.sql. A
    // missing schema folder adds nothing.
    for (const QFileInfo& file : parts.entryInfoList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        files << file.filePath();
    return files;
}

bool FillDatabase(DbGate11& db, const QString& folder, QString* error) {
    const QStringList schema = SchemaFiles(folder);
    if (schema.isEmpty()) {
        *error = QStringLiteral("%1: 缺少 schema.sql 或 schema/*.sql").arg(folder);
        return false;
    }
    // One transaction for the whole schema: a file database writes it once.
    platform::db::Transaction transaction(db);
    if (!transaction.IsOpen()) {
        *error = QStringLiteral("%1: 无法开始事务：%2").arg(folder, db.ErrorText());
        return false;
    }
    for (const QString& file : schema) {
        if (!ApplySqlScriptFile(db, file, error))
            return false;
    }
    // Has to follow the scripts, since it looks up the identity columns they created. If the rows
    // then bring IDs up to 40, the server's counter moves to 40 and the next automatic number is
    // 41.
    if (!FollowExplicitIdentityValues(db, error))
        return false;
    if (!transaction.Commit()) {
        *error = QStringLiteral("%1: 无法提交：%2").arg(folder, db.ErrorText());
        return false;
    }
    // LoadRowsFolder begins its own transaction on this connection, so the schema is committed
    // first. When the rows fail, the schema therefore stays in the database, and the Build
    // functions discard the whole.
    return LoadRowsFolder(db, QDir(folder).filePath(QStringLiteral("rows")), error);
}

bool CreateSqliteDatabase(const QString& folder, const QString& path, QString* error) {
    if (QFileInfo::exists(path)) {
        *error = QStringLiteral("%1: 文件已存在").arg(path);
        return false;
    }
    QString reason;
    if (!DbGate11::CreateFileDB(path, &reason)) {
        *error = QStringLiteral("%1: 无法创建：%2").arg(path, reason);
        return false;
    }
    DbGate11 db;
    return OpenFile(db, path, error) && FillDatabase(db, folder, error);
}

bool BuildSqliteFile(const QString& folder, const QString& path, QString* error) {
    StagedFile staged(path);
    // The connection is local to CreateSqliteDatabase, so it is gone before Commit renames the
    // file. On failure Commit is skipped and the destructor of staged deletes what was made.
    return CreateSqliteDatabase(folder, staged.StagedPath(), error) && staged.Commit(error);
}

bool OpenServerDatabase(DbGate11& db, const ServerLogin& server, const QString& dbName, QString* error) {
    db.DBType = 1;
    db.DataSource = server.dataSource;
    db.UserID = server.user;
    db.Password = server.password;
    db.DBName = dbName;
    if (db.OpenDB())
        return true;
    *error = QStringLiteral("%1/%2: 无法连接：%3").arg(server.dataSource, dbName, db.ErrorText());
    return false;
}

bool CreateServerDatabase(const ServerLogin& server, const QString& dbName, QString* error) {
    return ExecOnMaster(server, QStringLiteral("CREATE DATABASE %1").arg(dbName), error);
}

bool DropServerDatabase(const ServerLogin& server, const QString& dbName, QString* error) {
    return ExecOnMaster(server, QStringLiteral("DROP DATABASE %1").arg(dbName), error);
}

bool BuildServerDatabase(const QString& folder, const ServerLogin& server, const QString& dbName, QString* error) {
    // Returning here, before any drop, keeps a database that already had this name from being
    // deleted.
    if (!CreateServerDatabase(server, dbName, error))
        return false;
    bool built = false;
    {
        // The inner scope ends this connection before the drop below, which an open connection to
        // the database would block.
        DbGate11 db;
        built = OpenServerDatabase(db, server, dbName, error) && FillDatabase(db, folder, error);
    }
    if (!built) {
        // The drop's own message is thrown away so that *error still tells why the build failed.
        QString ignored;
        DropServerDatabase(server, dbName, &ignored);
    }
    return built;
}

} // namespace dataset
