#pragma once

#include "Connection.h"
#include "PgStatementRunner.h"

#include <QHash>
#include <QString>

struct pg_conn;

namespace platform::db {

struct ServerAddress {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
};

// A PostgreSQL database opened through Qt's driver; statements run on the
// driver's native handle so results keep their column origins.
class PgConnection final : public Connection {
public:
    ~PgConnection() override;

    static std::unique_ptr<PgConnection> Open(const ServerAddress& address, QString* error);
    // "host", "host,port" or "host:port".
    static ServerAddress ParseDataSource(const QString& dataSource);

    Engine Kind() const override { return Engine::Postgres; }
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
    QString RowIdentity() const override { return QStringLiteral("ctid"); }
    bool IsLost() const override;
    bool Reconnect(QString* error) override;

    // False as well when the look-up fails; error (when given) then says why.
    bool DatabaseExists(const QString& name, QString* error = nullptr);

private:
    struct Catalog;
    PgConnection(QString connectionName, ServerAddress address, pg_conn* handle);
    bool InstallFunctions(QString* error);
    const Catalog* CatalogOf(unsigned int tableOid);
    unsigned int CitextOid();
    bool SetTimeout(int timeoutSeconds, QString* error);
    // The statement that sets the timeout, or nothing when it is set already.
    QByteArray TimeoutSetting(int timeoutSeconds) const;
    QStringList ReadPrimaryKey(const QString& table);
    // What a statement that ran changes of what the connection remembers.
    void AfterStatement(const QString& sql);

    QString mConnectionName;
    ServerAddress mAddress;
    pg_conn* mConn;
    int mTimeout = -1;
    unsigned int mCitextOid = 0;
    QHash<unsigned int, std::shared_ptr<Catalog>> mCatalogs;
    QHash<QString, QStringList> mPrimaryKeys; // by lower-case table name
    PgStatementRunner mStatements;
};

} // namespace platform::db
