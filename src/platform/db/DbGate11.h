#pragma once

#include "Recordset.h"
#include "SqlDialect.h"

#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

namespace platform::db {

class Connection;

// One connection to one database: a SQLite file (DBType 0, the "Access file"
// of stand-alone mode) or a PostgreSQL database (DBType 1, the "SQL Server" of
// network mode). Callers write Access SQL for DBType 0 and SQL Server SQL for
// DBType 1; the component rewrites it for the engine underneath.
//
// Failures are results, never exceptions: false, a null recordset, and the
// reason in ErrorText().
class DbGate11 {
public:
    DbGate11();
    ~DbGate11();
    DbGate11(const DbGate11&) = delete;
    DbGate11& operator=(const DbGate11&) = delete;

    // Set before OpenDB.
    long DBType = 0;    // 0 file, 1 server
    QString DataSource; // file path, or "host", "host,port" or "host:port"
    QString DBName;     // server database; "master" is the server's maintenance database
    QString UserID;
    QString Password;   // for a file, its database password: kept and passed, not enforced

    QString ConnectionString() const; // never shows the password
    QString ErrorText() const;
    // The last failure came from the server dropping the connection (or the
    // attempt to open it again failing). ErrorText keeps the engine's words.
    bool ConnectionLost() const { return mConnectionLost; }
    // How many failures so far found the connection dropped. A caller that
    // compares the count before and after a piece of work knows whether the
    // connection dropped during it, even when a later statement of the work
    // (a rollback, a reread) opened it again.
    unsigned long ConnectionLosses() const { return mConnectionLosses; }
    // Opens a connection the server dropped again, in place: recordsets read
    // through it write again. Outside a transaction every statement makes
    // this one attempt first, so the next command after a network blip
    // works; true when the connection works (again).
    bool RestoreConnection();

    bool OpenDB();
    void CloseDB();
    bool IsOpen() const;

    // A client-side, updatable copy of the query's rows on its first row, or
    // null when the query fails. cursorType, lockType and cursorLocation are
    // ADO's numbers; every lock type writes edits on Update, but for the
    // batch one (kLockBatchOptimistic), whose new rows wait for UpdateBatch.
    RecordsetPtr OpenRs(const QString& sql, int cursorType = 2, int lockType = 3, int cursorLocation = 3,
                        int timeoutSeconds = 300);
    bool ExecSql(const QString& sql, int timeoutSeconds = 600);
    // A statement with "?" placeholders and their values; values are never
    // spliced into the text.
    bool ExecSqlParams(const QString& sql, const QVariantList& params, int timeoutSeconds = 600);
    // The statement run once for each list of values, in order, as one:
    // either every run takes effect or, on the first failure, none does
    // (inside StatementsFailTogether, the caller's transaction is to be
    // rolled back instead). The server gets the runs together rather than
    // one round trip each.
    bool ExecSqlEach(const QString& sql, const std::vector<QVariantList>& rows, int timeoutSeconds = 600);
    RecordsetPtr OpenRsParams(const QString& sql, const QVariantList& params, int timeoutSeconds = 300,
                              int lockType = 3);

    // The ID the database gave the row this connection inserted last (0
    // when there is none), so that rows other sessions add meanwhile never
    // get mixed in.
    qlonglong LastInsertedID();
    bool ClearTable(const QString& tableName, int timeoutSeconds = 600);
    // Makes copyName a copy of templateName with its rows and everything a new
    // row relies on: column types, defaults, key and counter (the server's
    // CREATE TABLE ... (LIKE ... INCLUDING ALL), the file engine's own DDL of
    // the template under the new name). copyName must not exist.
    bool CopyTable(const QString& templateName, const QString& copyName, int timeoutSeconds = 600);
    bool ExistTable(const QString& tableName);
    bool IsTableExist(const QString& tableName);
    bool IsViewExist(const QString& viewName);
    bool IsDBExist(const QString& databaseName);

    // Several statements saved as one.
    bool BeginTrans();
    // The first failure inside the last outermost transaction, of a statement
    // or of a recordset's write-back: what a piece of work that was rolled
    // back failed on, though its later statements (a reread, the rollback)
    // ran on; empty when none of them failed.
    QString WorkFailureText() const;
    bool CommitTrans();
    bool RollbackTrans();
    // See StatementsFailTogether (Transaction.h).
    void EnterStatementsFailTogether();
    void LeaveStatementsFailTogether();

    // The text the engine would run for this statement (for the data tool and
    // for diagnosing dialect problems).
    QString TranslatedText(const QString& sql) const;
    Engine EngineKind() const;

    // Makes an empty database file; OpenDB refuses files that do not exist.
    static bool CreateFileDB(const QString& path, QString* errorText = nullptr);

private:
    bool Fail(const QString& text);
    // The answer of an existence look-up: a failed look-up (lookupError set)
    // fails with its reason; an answer, yes or no, clears the failure text.
    bool Answer(bool exists, const QString& lookupError);
    bool EnsureOpen();

    std::shared_ptr<Connection> mConn;
    QString mErrorText;
    bool mConnectionLost = false;
    unsigned long mConnectionLosses = 0;
};

// Compacts a closed database file in place.
class DbGate11Compact {
public:
    long DBType = 0;
    QString DataSource;
    QString Password;

    bool CompactDB(const QString& path, bool inPlace = true);
    QString ErrorText() const { return mErrorText; }

private:
    QString mErrorText;
};

} // namespace platform::db
