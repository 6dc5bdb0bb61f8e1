#pragma once

#include "Connection.h"

#include <QByteArray>
#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

// A SQLite file opened through Qt's driver; statements run on the driver's
// native handle, which also carries the system's SQL functions.
class SqliteConnection final : public Connection {
public:
    ~SqliteConnection() override;

    // Null with *error set when the file is missing or is no database.
    static std::unique_ptr<SqliteConnection> Open(const QString& path, QString* error);

    Engine Kind() const override { return Engine::Sqlite; }
    QString Describe() const override;
    bool Exec(const QString& sql, const QVariantList& params, int timeoutSeconds, QString* error,
              long* rowsAffected = nullptr) override;
    bool Query(const QString& sql, const QVariantList& params, int timeoutSeconds,
               const QHash<QString, QString>& spellings, ResultTable* out, QString* error) override;
    bool RelationExists(const QString& name, bool view) override;
    QStringList PrimaryKey(const QString& table) override;
    QString QuoteName(const QString& name) const override;
    QString RowIdentity() const override { return QStringLiteral("rowid"); }

private:
    SqliteConnection(QString connectionName, QString path, sqlite3* handle);
    // Runs a statement kept from an earlier Exec of the same text.
    bool ExecKept(sqlite3_stmt* st, const QVariantList& params, QString* error, long* rowsAffected);
    void DropKeptStatements();
    // How long a statement waits for another connection's lock.
    void SetBusyTimeout(int seconds);

    QString mConnectionName;
    QString mPath;
    sqlite3* mDb;
    // Prepared single statements by their text, reset after each run: a
    // statement run once a row is prepared once.
    QHash<QByteArray, sqlite3_stmt*> mKept;
    // The text run last and its kept statement: the same text object run
    // again (an update once a row) is found without converting or hashing it.
    QString mLastText;
    sqlite3_stmt* mLastKept = nullptr;
    int mBusySeconds = -1;
};

} // namespace platform::db
