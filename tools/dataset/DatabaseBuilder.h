#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {
class DbGate11;
}

namespace dataset {

// A database folder holds its schema, as schema.sql and/or the files
// schema/*.sql, and the starting rows rows/<Table>.tsv (see TsvFile.h).

// The schema files of a folder in the order they run: schema.sql first, then
// schema/*.sql by name. Empty when the folder has none.
QStringList SchemaFiles(const QString& folder);

// How to reach a database server.
struct ServerLogin {
    QString dataSource; // "host", "host,port" or "host:port"
    QString user;
    QString password;
};

// The schema and then the rows of a database folder, into an open, empty
// database. On the server the identity columns are made to follow explicit
// IDs before the rows arrive (see IdentityFollower.h).
bool FillDatabase(platform::db::DbGate11& db, const QString& folder, QString* error);

// A new SQLite file at path (no file may be there yet) made from the folder.
bool CreateSqliteDatabase(const QString& folder, const QString& path, QString* error);

// Replaces the file at path by one made from the folder, in one step: a
// failure leaves the old file as it was.
bool BuildSqliteFile(const QString& folder, const QString& path, QString* error);

// Connects db to a database of the server ("master" is the server's own).
bool OpenServerDatabase(platform::db::DbGate11& db, const ServerLogin& server, const QString& dbName,
                        QString* error);
bool CreateServerDatabase(const ServerLogin& server, const QString& dbName, QString* error);
bool DropServerDatabase(const ServerLogin& server, const QString& dbName, QString* error);

// A new database of that name on the server, made from the folder. Fails when
// the database exists; a database left half-built by a failure is dropped.
bool BuildServerDatabase(const QString& folder, const ServerLogin& server, const QString& dbName, QString* error);

} // namespace dataset
