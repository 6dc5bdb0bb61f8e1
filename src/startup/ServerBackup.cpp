#include "ServerBackup.h"

#include "AccountSetNames.h"

#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/FilePaths.h"
#include "core/SqlText.h"
#include "core/SysIni.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"

#include <QCryptographicHash>

namespace startup {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
// The longest database name the server keeps whole.
constexpr qsizetype kMaxServerNameLength = 63;

// The text between the quotes of a statement.
QString Quoted(const QString& value) { return QLatin1Char('\'') + core::SqlLiteralText(value) + QLatin1Char('\''); }

// The extension of a backed-up file, its point included; empty without one.
QString ExtensionOf(const QString& physicalName) {
    const qsizetype dot = physicalName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : physicalName.mid(dot);
}

} // namespace

QString BackupSql(const QString& strFile, const QString& strDBName, bool bAppend, const QDateTime& at) {
    QString sql = QStringLiteral("backup database [") + strDBName + QLatin1Char(']') + kLineEnd;
    sql += QStringLiteral("to disk=") + Quoted(strFile) + kLineEnd;
    sql += QStringLiteral("with description='qm-backup at:") + at.toString(QStringLiteral("yyyy-MM-dd")) +
           QLatin1Char('(') + at.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(")'") + kLineEnd;
    if (!bAppend)
        sql += QStringLiteral(",init");
    return sql;
}

QString RestoreSql(const QString& strFile, const QString& strDBName, const QString& strFolder, long lngFile,
                   const QList<BackupFileEntry>& files, bool bReplace) {
    QString sql = QStringLiteral("restore database [") + strDBName + QLatin1Char(']') + kLineEnd;
    sql += QStringLiteral("from disk=") + Quoted(strFile) + kLineEnd;
    sql += QStringLiteral("with file=") + QString::number(lngFile) + kLineEnd;
    for (const BackupFileEntry& file : files)
        sql += QStringLiteral(",move ") + Quoted(file.logicalName) + QStringLiteral(" to ") +
               Quoted(strFolder + strDBName + ExtensionOf(file.physicalName)) + kLineEnd;
    if (bReplace)
        sql += QStringLiteral(",replace");
    return sql;
}

QString RestoreTrialName(const QString& strDBName) {
    const QString prefix = QStringLiteral("qvtrial_");
    const QString name = prefix + strDBName;
    if (name.size() <= kMaxServerNameLength)
        return name;
    // Too long for the server: a digest keeps it apart from other databases' trials.
    return prefix + QString::fromLatin1(QCryptographicHash::hash(strDBName.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString FolderOfServerFile(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (core::IsPathSeparator(path.at(i)))
            return path.left(i + 1);
    return QString();
}

} // namespace startup

namespace mdlSystem {

namespace {

[[noreturn]] void ThrowDbFailure(const QString& reason) {
    throw platform::AppError(platform::errnum::DatabaseError,
                             reason.isEmpty() ? QStringLiteral("数据库服务器未能执行该语句。") : reason);
}

[[noreturn]] void ThrowDbFailure(const platform::db::DbGate11& db) { ThrowDbFailure(db.ErrorText()); }

void RequireSafeName(const QString& strDBName) {
    if (!startup::IsSafeDatabaseName(strDBName))
        throw platform::AppError(platform::errnum::InvalidArgument, startup::UnsafeDatabaseNameMessage(strDBName));
}

// A connection to the server of the connection settings, on the login's
// default (maintenance) database.
void OpenServer(platform::db::DbGate11& server) {
    server.DBType = 1;
    server.DataSource = core::gDBSource;
    server.UserID = core::gDBUser;
    server.Password = core::gDBPwd;
    server.DBName.clear();
    if (!server.OpenDB())
        ThrowDbFailure(server);
}

platform::db::RecordsetPtr OpenOrThrow(platform::db::DbGate11& server, const QString& sql) {
    platform::db::RecordsetPtr rs = server.OpenRs(sql);
    if (!rs)
        ThrowDbFailure(server);
    return rs;
}

void ExecOrThrow(platform::db::DbGate11& server, const QString& sql) {
    if (!server.ExecSql(sql))
        ThrowDbFailure(server);
}

QString ServerDataFolder(platform::db::DbGate11& server) {
    const platform::db::RecordsetPtr rs = OpenOrThrow(server, QStringLiteral("select filename from master..sysfiles"));
    if (rs->Eof())
        return QString();
    const QVariant first = rs->Value(0);
    return startup::FolderOfServerFile(platform::IsNullOrEmpty(first) ? QString() : first.toString().trimmed());
}

QList<startup::BackupFileEntry> BackupFiles(platform::db::DbGate11& server, const QString& sql) {
    const platform::db::RecordsetPtr rs = OpenOrThrow(server, sql);
    QList<startup::BackupFileEntry> files;
    for (; !rs->Eof(); rs->MoveNext())
        files.append({rs->Value(QStringLiteral("LogicalName")).toString(),
                      rs->Value(QStringLiteral("PhysicalName")).toString()});
    return files;
}

// The caller's verdict on the restored trial database, through a
// connection of its own that is closed again before the trial is dropped.
QString CheckTrial(const QString& trial, const startup::RestoredDatabaseCheck& check) {
    platform::db::DbGate11 restored;
    restored.DBType = 1;
    restored.DataSource = core::gDBSource;
    restored.UserID = core::gDBUser;
    restored.Password = core::gDBPwd;
    restored.DBName = trial;
    if (!restored.OpenDB())
        return restored.ErrorText();
    const QString verdict = check(restored);
    restored.CloseDB();
    return verdict;
}

// Restores the backup under a name of its own, lets the check look at it
// and drops that database again: a backup the server cannot restore, or
// one the check refuses, is turned away before the account set is touched,
// which the server's restore, dropping the database it replaces first,
// would otherwise leave empty.
void RestoreTrial(platform::db::DbGate11& server, const QString& strFile, const QString& strDBName,
                  const QString& folder, long lngFile, const QList<startup::BackupFileEntry>& files,
                  const startup::RestoredDatabaseCheck& check, QString& strSql) {
    const QString trial = startup::RestoreTrialName(strDBName);
    // One left by a restore that was cut short is in the way.
    if (server.IsDBExist(trial))
        ExecOrThrow(server, QStringLiteral("Drop Database ") + trial);
    strSql = startup::RestoreSql(strFile, trial, folder, lngFile, files, false);
    const bool restored = server.ExecSql(strSql);
    QString reason = server.ErrorText();
    if (restored && check)
        reason = CheckTrial(trial, check);
    if (server.IsDBExist(trial))
        server.ExecSql(QStringLiteral("Drop Database ") + trial, 600);
    if (!restored || !reason.isEmpty())
        ThrowDbFailure(reason);
}

} // namespace

QString DBBackupDatabase(const QString& strFile, const QString& strDBName, platform::db::DbGate11& db, bool bAppend) {
    try {
        RequireSafeName(strDBName);
        if (!db.ExecSql(startup::BackupSql(strFile, strDBName, bAppend, QDateTime::currentDateTime()), 600))
            ThrowDbFailure(db);
        return QString();
    } catch (...) {
        const QString reason = core::CurrentError().Description;
        mdlFile::WriteErrorLog("mdlSystem", "DBBackupDatabase", reason, QString());
        return reason;
    }
}

QString DBRestoreDatabase(const QString& strFile, const QString& strDBName, const QString& strFolder, long lngFile,
                          bool bReplace, const startup::RestoredDatabaseCheck& check) {
    QString strSql;
    try {
        RequireSafeName(strDBName);
        platform::db::DbGate11 server;
        OpenServer(server);
        QString folder = strFolder;
        if (folder.isEmpty()) {
            strSql = QStringLiteral("select filename from master..sysfiles");
            folder = ServerDataFolder(server);
        }
        const QString quotedName = core::SqlLiteralText(strDBName);
        if (!bReplace) {
            strSql = QStringLiteral("select 1 from master..sysdatabases  where name='") + quotedName +
                     QLatin1Char('\'');
            if (!OpenOrThrow(server, strSql)->Eof())
                return QStringLiteral("数据库已经存在!");
        }
        strSql = QStringLiteral("restore filelistonly from disk='") + core::SqlLiteralText(strFile) +
                 QStringLiteral("'\r\nwith file=") + QString::number(lngFile);
        const QList<startup::BackupFileEntry> files = BackupFiles(server, strSql);
        // Tried first, so neither the database nor its users are disturbed
        // by a backup that cannot be restored.
        if (bReplace)
            RestoreTrial(server, strFile, strDBName, folder, lngFile, files, check, strSql);
        strSql = QStringLiteral("select spid from master..sysprocesses where dbid=db_id('") + quotedName +
                 QStringLiteral("')");
        const platform::db::RecordsetPtr processes = OpenOrThrow(server, strSql);
        for (; !processes->Eof(); processes->MoveNext()) {
            strSql = QStringLiteral("kill ") + QString::number(processes->Value(0).toLongLong());
            ExecOrThrow(server, strSql);
        }
        strSql = startup::RestoreSql(strFile, strDBName, folder, lngFile, files, bReplace);
        ExecOrThrow(server, strSql);
        return QString();
    } catch (...) {
        const QString reason = core::CurrentError().Description;
        mdlFile::WriteErrorLog("mdlSystem", "DBRestoreDatabase", strSql, reason);
        return reason;
    }
}

} // namespace mdlSystem
