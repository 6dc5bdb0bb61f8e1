#pragma once

#include "Connection.h"
#include "SqliteStatementCache.h"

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
    bool ExecEach(const QString& sql, const std::vector<QVariantList>& rows, int timeoutSeconds,
                  QString* error) override;
    bool Query(const QString& sql, const QVariantList& params, int timeoutSeconds,
               const QHash<QString, QString>& spellings, ResultTable* out, QString* error) override;
    bool RelationExists(const QString& name, bool view, QString* error = nullptr) override;
    QStringList PrimaryKey(const QString& table) override;
    QString QuoteName(const QString& name) const override;
    QString RowIdentity() const override { return QStringLiteral("rowid"); }
    qlonglong LastInsertRowId() const override;

private:
    SqliteConnection(QString connectionName, QString path, sqlite3* handle);
    bool RunEach(const QString& sql, const std::vector<QVariantList>& rows, int timeoutSeconds, QString* error);
    // How long a statement waits for another connection's lock.
    void SetBusyTimeout(int seconds);

    QString mConnectionName;
    QString mPath;
    sqlite3* mDb;
    std::unique_ptr<SqliteStatementCache> mStatements; // goes before the handle closes
    int mBusySeconds = -1;
};

} // namespace platform::db
