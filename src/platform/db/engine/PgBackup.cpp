/*
 * Recognises backup and restore statements written in SQL Server's syntax and carries them out
 * with pg_dump and pg_restore. ParseBackupStatement sorts a text into a kind with its database,
 * file and replace flag, and kind None means an ordinary statement. RunBackup and RunRestore pass
 * the result to RunTool, which starts the program and waits for it. RunRestore first prepares an
 * empty database over a connection of its own, while BackupFileList answers from the file's name
 * alone.
 */
#include "PgBackup.h"

#include "platform/db/AdoTypes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace platform::db {

namespace {

// Inside an SQL literal a quote is written twice, so the captured text O''Neil.bak becomes
// O'Neil.bak.
QString Unquote(const QString& literal) {
    QString text = literal;
    text.replace(QLatin1String("''"), QLatin1String("'"));
    return text;
}

// The newest installed server version's tool, else whatever the path offers.
QString ToolPath(const QString& name) {
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList dirs = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The directories are named after the server version, so they are compared as numbers: 16
    // comes before 9, which a text order would reverse. A name that is not a number counts as 0
    // and comes last.
    std::sort(dirs.begin(), dirs.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : dirs) {
        const QString path = versions.filePath(v + QStringLiteral("/bin/") + name);
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return QStandardPaths::findExecutable(name);
}

// Runs one tool to its end and blocks the caller meanwhile, for up to an hour. With --no-password
// the tool fails instead of waiting for a password that nobody could type.
bool RunTool(const QString& name, const ServerAddress& server, const QStringList& arguments, QString* error) {
    const QString tool = ToolPath(name);
    if (tool.isEmpty()) {
        *error = QStringLiteral("找不到数据库工具 %1。").arg(name);
        return false;
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!server.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), server.password); // never on the command line
    process.setProcessEnvironment(env);
    process.start(tool, QStringList{QStringLiteral("--host=") + server.host,
                                    QStringLiteral("--port=") + QString::number(server.port),
                                    QStringLiteral("--username=") + server.user, QStringLiteral("--no-password")} +
                            arguments);
    // A tool that could not start, ran past the hour, crashed or returned a non-zero code ends
    // here alike. Its error output becomes the message; when there is none, as after a failed
    // start, the general text is used.
    if (!process.waitForFinished(3600 * 1000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = QString::fromUtf8(process.readAllStandardError()).trimmed();
        if (error->isEmpty())
            *error = QStringLiteral("%1 未能完成。").arg(name);
        return false;
    }
    return true;
}

} // namespace

namespace {

// Whether the statement's first word is `word`, in any case.
bool StartsWithWord(const QString& sql, QLatin1String word) {
    qsizetype at = 0;
    while (at < sql.size() && sql[at].isSpace())
        ++at;
    return QStringView(sql).mid(at).startsWith(word, Qt::CaseInsensitive);
}

} // namespace

// Gives kind None for a text that matches none of the patterns, even if it starts with one of the
// two words. For example, backup database [Shop] to disk = 'D:\a.bak' gives kind Backup, database
// Shop without its brackets and file D:\a.bak.
BackupStatement ParseBackupStatement(const QString& sql) {
    // Every statement of the server passes here: the patterns only for the
    // ones that may match.
    if (!StartsWithWord(sql, QLatin1String("backup")) && !StartsWithWord(sql, QLatin1String("restore")))
        return {};
    static const QRegularExpression backup(
        QStringLiteral("^\\s*backup\\s+database\\s+\\[?([^\\]\\s]+)\\]?\\s+to\\s+disk\\s*=\\s*'((?:[^']|'')*)'"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression restore(
        QStringLiteral("^\\s*restore\\s+database\\s+\\[?([^\\]\\s]+)\\]?\\s+from\\s+disk\\s*=\\s*'((?:[^']|'')*)'(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression fileList(
        QStringLiteral("^\\s*restore\\s+filelistonly\\s+from\\s+disk\\s*=\\s*'((?:[^']|'')*)'"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression replaceOption(QStringLiteral("(^|,)\\s*replace\\s*$"),
                                                  QRegularExpression::CaseInsensitiveOption |
                                                      QRegularExpression::MultilineOption);
    BackupStatement s;
    if (const auto m = backup.match(sql); m.hasMatch()) {
        s.kind = BackupStatement::Backup;
        s.database = m.captured(1);
        s.file = Unquote(m.captured(2));
    } else if (const auto r = restore.match(sql); r.hasMatch()) {
        s.kind = BackupStatement::Restore;
        s.database = r.captured(1);
        s.file = Unquote(r.captured(2));
        // The options follow the file; the last one may be "replace".
        QString options = r.captured(3);
        // Quoted file names are cut out first, so that a comma or the word replace inside one
        // cannot be taken for the option.
        options.remove(QRegularExpression(QStringLiteral("'(?:[^']|'')*'")));
        s.replace = replaceOption.match(options).hasMatch();
    } else if (const auto f = fileList.match(sql); f.hasMatch()) {
        s.kind = BackupStatement::FileList;
        s.file = Unquote(f.captured(1));
    }
    return s;
}

// The name is put in lower case, as PgConnection::Open does when it connects. The custom format is
// one that pg_restore can read.
bool RunBackup(const ServerAddress& server, const BackupStatement& statement, QString* error) {
    return RunTool(QStringLiteral("pg_dump"), server,
                   {QStringLiteral("--format=custom"), QStringLiteral("--file=") + statement.file,
                    QStringLiteral("--dbname=") + statement.database.toLower()},
                   error);
}

bool RunRestore(const ServerAddress& server, const BackupStatement& statement, QString* error) {
    if (!QFileInfo(statement.file).isFile()) {
        *error = QStringLiteral("找不到备份文件“%1”。").arg(statement.file);
        return false;
    }
    // A database cannot be dropped over a connection to itself, so this work is done from the
    // maintenance database, which Open finds under the name "master".
    ServerAddress maintenance = server;
    maintenance.database = QStringLiteral("master");
    auto conn = PgConnection::Open(maintenance, error);
    if (!conn)
        return false;
    const QString name = statement.database.toLower();
    const QString quoted = conn->QuoteName(name);
    if (conn->DatabaseExists(name)) {
        if (!statement.replace) {
            *error = QStringLiteral("数据库已经存在!");
            return false;
        }
        // PostgreSQL refuses to drop a database that still has sessions, so they are ended first.
        // This connection's own session is left out by its pid.
        if (!conn->Exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                       "WHERE datname = ? AND pid <> pg_backend_pid()"),
                        {name}, 60, error) ||
            !conn->Exec(QStringLiteral("DROP DATABASE ") + quoted, {}, 600, error))
            return false;
    }
    // CREATE DATABASE and DROP DATABASE are not allowed inside a transaction block. This
    // connection is new and no Begin is called on it, so each statement takes effect by itself.
    if (!conn->Exec(QStringLiteral("CREATE DATABASE ") + quoted, {}, 600, error))
        return false;
    // The tool connects on its own to the new database. With --no-owner the restored objects
    // belong to the login that restores them, so the owners recorded in the dump need not exist on
    // this server.
    return RunTool(QStringLiteral("pg_restore"), server,
                   {QStringLiteral("--no-owner"), QStringLiteral("--dbname=") + name, statement.file}, error);
}

bool BackupFileList(const BackupStatement& statement, ResultTable* out, QString* error) {
    if (!QFileInfo(statement.file).isFile()) {
        *error = QStringLiteral("找不到备份文件“%1”。").arg(statement.file);
        return false;
    }
    // A dump is one file; it is reported as the one data file it restores.
    out->fields.assign(2, FieldInfo());
    out->fields[0] = {QStringLiteral("LogicalName"), adtype::VarWChar, 128, {}, {}, false};
    out->fields[1] = {QStringLiteral("PhysicalName"), adtype::VarWChar, 260, {}, {}, false};
    out->cells.clear();
    // The cells follow the order of the two fields: for /data/shop.bak they are "shop" and
    // "shop.bak".
    out->cells.push_back(QVariant(QFileInfo(statement.file).completeBaseName()));
    out->cells.push_back(QVariant(QFileInfo(statement.file).fileName()));
    out->rowCount = 1;
    return true;
}

} // namespace platform::db
