/*
 * Runs a caller's SQL on either a SQLite file or a PostgreSQL server behind one interface. A
 * statement first passes EnsureOpen, which may reopen a dropped connection, is then translated for
 * the engine and goes to the shared connection object. Queries come back as recordsets that are
 * given that same connection. Failures go through Fail, which records the text and whether the
 * connection was lost. Work that must hold together is bracketed by BeginTrans and CommitTrans or
 * RollbackTrans, and during it a lost connection is not reopened.
 */
#include "DbGate11.h"

#include "RecordsetData.h"
#include "TranslationCache.h"
#include "engine/PgConnection.h"
#include "engine/SqliteConnection.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace platform::db {

DbGate11::DbGate11() = default;
DbGate11::~DbGate11() = default;

QString DbGate11::ErrorText() const { return mErrorText; }

QString DbGate11::ConnectionString() const { return mConn ? mConn->Describe() : QString(); }

bool DbGate11::IsOpen() const { return mConn != nullptr; }

// Follows the DBType setting and so answers before anything is open; any value but 1 means the
// file engine. Statements that are run ask the connection for its kind instead.
Engine DbGate11::EngineKind() const { return DBType == 1 ? Engine::Postgres : Engine::Sqlite; }

namespace {

// A single SELECT: no statement after it, nothing it writes.
bool IsPlainRead(const QString& sql) {
    // No semicolon may occur before the last one, so "Select 1; Delete From t" is refused. A
    // semicolon inside a quoted text also refuses a harmless query, which merely loses its second
    // try.
    static const QRegularExpression read(QStringLiteral("^\\s*select\\b[^;]*;?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression writes(QStringLiteral("\\b(into|for\\s+update|for\\s+share|nextval|setval|"
                                                          "pg_advisory_lock|pg_terminate_backend)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    return read.match(sql).hasMatch() && !writes.match(sql).hasMatch();
}

} // namespace

// Returns false so that callers can write "return Fail(...)". The connection is told as well,
// which lets it keep a failure for WorkFailureText. The lost flag describes this failure alone,
// while the loss counter only grows.
bool DbGate11::Fail(const QString& text) {
    mErrorText = text;
    if (mConn)
        mConn->NoteFailure(text);
    mConnectionLost = mConn && mConn->IsLost();
    if (mConnectionLost)
        ++mConnectionLosses;
    return false;
}

// Reconnects inside the existing connection object instead of making a new one, so recordsets that
// were given it keep a working connection. A failed attempt counts as another loss if the
// connection is still down.
bool DbGate11::RestoreConnection() {
    if (!mConn)
        return Fail(QStringLiteral("数据库连接未打开。"));
    if (!mConn->IsLost())
        return true;
    QString error;
    if (!mConn->Reconnect(&error))
        return Fail(error);
    mConnectionLost = false;
    return true;
}

// Called before a statement is sent. True does not promise a live connection: one lost inside a
// transaction is let through, so that its statement fails.
bool DbGate11::EnsureOpen() {
    if (!mConn)
        return Fail(QStringLiteral("数据库连接未打开。"));
    // Inside a transaction the work so far is gone with the connection: the
    // statements fail until the caller rolls back, and the next one reconnects.
    if (mConn->IsLost() && !mConn->InTransaction())
        return RestoreConnection();
    return true;
}

bool DbGate11::OpenDB() {
    // The old connection is given up first, so after a failed open the gate is closed and does not
    // fall back to the earlier database.
    mConn.reset();
    QString error;
    // The address starts from DataSource; database name and login are then set from their own
    // fields.
    if (DBType == 1) {
        ServerAddress address = PgConnection::ParseDataSource(DataSource);
        address.database = DBName;
        address.user = UserID;
        address.password = Password;
        mConn = PgConnection::Open(address, &error);
    } else {
        mConn = SqliteConnection::Open(DataSource, &error);
    }
    if (!mConn)
        return Fail(error);
    mErrorText.clear();
    mConnectionLost = false;
    return true;
}

// Drops only this object's hold on the connection. The error text and the loss count stay
// readable.
void DbGate11::CloseDB() { mConn.reset(); }

QString DbGate11::WorkFailureText() const { return mConn ? mConn->WorkFailure() : QString(); }

// Needs no open connection, since the engine is taken from DBType.
QString DbGate11::TranslatedText(const QString& sql) const { return TranslateSql(sql, EngineKind()).text; }

// The cursor type and location are accepted but have no effect; only the lock type reaches the
// recordset.
RecordsetPtr DbGate11::OpenRs(const QString& sql, int /*cursorType*/, int lockType, int /*cursorLocation*/,
                              int timeoutSeconds) {
    return OpenRsParams(sql, {}, timeoutSeconds, lockType);
}

RecordsetPtr DbGate11::OpenRsParams(const QString& sql, const QVariantList& params, int timeoutSeconds,
                                    int lockType) {
    if (!EnsureOpen())
        return nullptr;
    const TranslatedSql translated = CachedTranslation(sql, mConn->Kind());
    // The recordset's data gets the connection, both forms of the statement, its parameters and
    // its timeout, not just the rows.
    auto data = std::make_shared<RecordsetData>();
    data->connection = mConn;
    data->source = sql;
    data->translated = translated.text;
    data->spellings = translated.spellings;
    data->params = params;
    data->timeoutSeconds = timeoutSeconds;
    ResultTable result;
    QString error;
    // Read before the query runs, so that it describes the state the statement started in,
    // whatever the failure does to it.
    const bool inTransaction = mConn->InTransaction();
    if (!mConn->Query(translated.text, params, timeoutSeconds, translated.spellings, &result, &error)) {
        // A connection the server dropped while it stood idle (a restart of
        // the server, say) is found dead only by the statement that meets
        // it. A plain read changes nothing, so outside a transaction it runs
        // once more on the connection opened again; anything else fails as
        // it did and the next statement reconnects.
        const bool retried = !inTransaction && mConn->IsLost() && IsPlainRead(translated.text) && RestoreConnection() &&
                             mConn->Query(translated.text, params, timeoutSeconds, translated.spellings, &result, &error);
        // If reconnecting failed, the text is still that of the first query; if the second query
        // ran and failed, it is that one's.
        if (!retried) {
            Fail(error);
            return nullptr;
        }
    }
    data->Load(std::move(result));
    mErrorText.clear();
    return std::make_shared<Recordset>(std::move(data), lockType);
}

bool DbGate11::ExecSql(const QString& sql, int timeoutSeconds) { return ExecSqlParams(sql, {}, timeoutSeconds); }

bool DbGate11::ExecSqlParams(const QString& sql, const QVariantList& params, int timeoutSeconds) {
    if (!EnsureOpen())
        return false;
    QString error;
    if (!mConn->Exec(CachedTranslation(sql, mConn->Kind()).text, params, timeoutSeconds, &error))
        return Fail(error);
    mErrorText.clear();
    return true;
}

bool DbGate11::ExecSqlEach(const QString& sql, const std::vector<QVariantList>& rows, int timeoutSeconds) {
    if (!EnsureOpen())
        return false;
    // An empty list succeeds without sending anything, though the connection must still be open.
    QString error;
    if (!rows.empty() && !mConn->ExecSeries(CachedTranslation(sql, mConn->Kind()).text, rows, timeoutSeconds, &error))
        return Fail(error);
    mErrorText.clear();
    return true;
}

qlonglong DbGate11::LastInsertedID() {
    if (!EnsureOpen())
        return 0;
    if (mConn->Kind() == Engine::Sqlite)
        return mConn->LastInsertRowId();
    // lastval() belongs to the session, so rows inserted by others do not affect it. In a session
    // that has not yet drawn a number the query fails; the result is then 0 and the error text is
    // set.
    const auto id = OpenRsParams(QStringLiteral("Select lastval()"), {}, 300, 1);
    return id && !id->Eof() ? id->Value(0).toLongLong() : 0;
}

bool DbGate11::ClearTable(const QString& tableName, int timeoutSeconds) {
    if (!EnsureOpen())
        return false;
    // A table name cannot be bound as a parameter, so it is quoted into the text. The rows go, the
    // table's definition stays.
    QString error;
    if (!mConn->Exec(QStringLiteral("DELETE FROM ") + mConn->QuoteName(tableName), {}, timeoutSeconds, &error))
        return Fail(error);
    mErrorText.clear();
    return true;
}

// Builds a list of statements for the engine at hand, then runs them in order: the table first,
// then its rows. No transaction is opened here, so undoing a copy that stopped halfway rests on
// one the caller began.
bool DbGate11::CopyTable(const QString& templateName, const QString& copyName, int timeoutSeconds) {
    if (!EnsureOpen())
        return false;
    const QString from = mConn->QuoteName(templateName);
    const QString to = mConn->QuoteName(copyName);
    QStringList statements;
    if (mConn->Kind() == Engine::Postgres) {
        // The table's comment holds the spelling the recordset gives back; LIKE copies the columns' own.
        QString spelling = copyName;
        // COMMENT takes a literal, not a parameter, so quotes in the name are doubled.
        spelling.replace(QLatin1Char('\''), QLatin1String("''"));
        // OVERRIDING SYSTEM VALUE lets the rows keep their numbers in identity columns that
        // otherwise refuse given values. The last statement then sets each identity counter: with
        // 41 as the highest number the next row gets 42, and an empty table starts at 1.
        statements << QStringLiteral("CREATE TABLE %1 (LIKE %2 INCLUDING ALL)").arg(to, from)
                   << QStringLiteral("COMMENT ON TABLE %1 IS '%2'").arg(to, spelling)
                   << QStringLiteral("INSERT INTO %1 OVERRIDING SYSTEM VALUE SELECT * FROM %2").arg(to, from)
                   // The copy's counters go on after the rows it took over.
                   << QStringLiteral("DO $$ DECLARE c record; BEGIN FOR c IN SELECT attname FROM pg_attribute WHERE "
                                     "attrelid = '%1'::regclass AND attidentity <> '' LOOP EXECUTE format('SELECT "
                                     "setval(pg_get_serial_sequence(%L, %L), coalesce((SELECT max(%I) FROM %s), 0) + 1, "
                                     "false)', '%1', c.attname, c.attname, '%1'); END LOOP; END $$")
                          .arg(QString(to).replace(QLatin1Char('\''), QLatin1String("''")));
    } else {
        // SQLite keeps the text a table was created with, so the copy is made by running that text
        // under another name.
        const RecordsetPtr ddl = OpenRsParams(
            QStringLiteral("Select sql From sqlite_master Where type='table' And lower(name)=lower(?)"), {templateName});
        if (!ddl || ddl->Eof())
            return Fail(QStringLiteral("表 %1 不存在。").arg(templateName));
        // Matches up to the end of the table name, which may stand in double quotes, brackets,
        // backticks or bare; a bare name ends at a blank or "(".
        static const QRegularExpression head(
            QStringLiteral(R"(^\s*CREATE\s+TABLE\s+("[^"]*"|\[[^\]]*\]|`[^`]*`|[^\s(]+)\s*)"),
            QRegularExpression::CaseInsensitiveOption);
        QString text = ddl->Value(QStringLiteral("sql")).toString();
        const QRegularExpressionMatch match = head.match(text);
        if (!match.hasMatch())
            return Fail(QStringLiteral("表 %1 的定义无法复制。").arg(templateName));
        // Only the head is exchanged; the columns, defaults and keys behind it stay word for word.
        // That also keeps the column order, on which the SELECT * below relies.
        text.replace(0, match.capturedLength(), QStringLiteral("CREATE TABLE ") + to + QLatin1Char(' '));
        statements << text << QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(to, from);
    }
    QString error;
    for (const QString& statement : statements) {
        if (!mConn->Exec(statement, {}, timeoutSeconds, &error))
            return Fail(error);
    }
    mErrorText.clear();
    return true;
}

bool DbGate11::ExistTable(const QString& tableName) { return IsTableExist(tableName); }

// Lets callers tell two kinds of false apart: with an empty ErrorText the thing does not exist,
// with a text the look-up itself failed.
bool DbGate11::Answer(bool exists, const QString& lookupError) {
    if (!lookupError.isEmpty())
        return Fail(lookupError);
    mErrorText.clear();
    return exists;
}

bool DbGate11::IsTableExist(const QString& tableName) {
    if (!EnsureOpen())
        return false;
    QString error;
    const bool exists = mConn->RelationExists(tableName, false, &error);
    return Answer(exists, error);
}

bool DbGate11::IsViewExist(const QString& viewName) {
    if (!EnsureOpen())
        return false;
    QString error;
    const bool exists = mConn->RelationExists(viewName, true, &error);
    return Answer(exists, error);
}

bool DbGate11::IsDBExist(const QString& databaseName) {
    if (!EnsureOpen())
        return false;
    QString error;
    bool exists = false;
    // Only a server holds several databases; on a file the answer is no, without an error.
    if (auto* server = dynamic_cast<PgConnection*>(mConn.get()))
        exists = server->DatabaseExists(databaseName, &error);
    return Answer(exists, error);
}

// Fail returns false, so the chain yields false on either failure. Since EnsureOpen comes first,
// an outermost transaction starts on a reopened connection if the old one was lost.
bool DbGate11::BeginTrans() {
    QString error;
    return EnsureOpen() && (mConn->Begin(&error) || Fail(error));
}

bool DbGate11::CommitTrans() {
    QString error;
    return EnsureOpen() && (mConn->Commit(&error) || Fail(error));
}

// A successful rollback leaves ErrorText alone, so the caller can still read why the work was
// given up. With no connection at all it fails through EnsureOpen.
bool DbGate11::RollbackTrans() {
    // An inner rollback has already undone the work: nothing is left to roll
    // back, and the failure that led to it stays the one reported.
    if (mConn && !mConn->InTransaction())
        return true;
    QString error;
    if (!EnsureOpen())
        return false;
    if (mConn->Rollback(&error))
        return true;
    // The engine may have ended the transaction itself on that failure (the
    // file engine does on a full disk) and refuse the rollback: the cause
    // the user must read is the failure, not the refusal.
    if (!mErrorText.isEmpty())
        return false;
    return Fail(error);
}

// Does nothing while closed. Enter and Leave must be paired on the same connection, so do not
// reopen the database between them.
void DbGate11::EnterStatementsFailTogether() {
    if (mConn)
        mConn->EnterStatementsFailTogether();
}

void DbGate11::LeaveStatementsFailTogether() {
    if (mConn)
        mConn->LeaveStatementsFailTogether();
}

// Works on a handle of its own and touches no open connection. An existing database is opened and
// keeps its contents.
bool DbGate11::CreateFileDB(const QString& path, QString* errorText) {
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) // a database file exists on disk only once a page is written
        rc = sqlite3_exec(db, "CREATE TABLE qv_new(x); DROP TABLE qv_new;", nullptr, nullptr, nullptr);
    // The message belongs to the handle and must be copied before the close below. SQLite usually
    // supplies a handle even when opening fails, so closing is done in both cases; closing null is
    // harmless.
    if (rc != SQLITE_OK && errorText)
        *errorText = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// An empty path means DataSource. VACUUM cannot run inside a transaction, so it gets a fresh
// connection, which is released on return; up to 600 seconds are allowed.
bool DbGate11Compact::CompactDB(const QString& path, bool /*inPlace*/) {
    const QString file = path.isEmpty() ? DataSource : path;
    QString error;
    auto conn = SqliteConnection::Open(file, &error);
    if (!conn || !conn->Exec(QStringLiteral("VACUUM"), {}, 600, &error, nullptr)) {
        mErrorText = error;
        return false;
    }
    mErrorText.clear();
    return true;
}

} // namespace platform::db
