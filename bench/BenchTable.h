#pragma once

// The table the database benchmarks read: rows of ten typed columns (text,
// integer, real, date, flag, Null) in a database of its own, and the query
// that reads the first n of them.

#include <QString>
#include <QTemporaryDir>

#include <string>

namespace platform::db {
class DbGate11;
}

namespace bench {

constexpr int kBenchCols = 10;
extern const char* const kBenchColumns[kBenchCols];

// The statement that reads the first `rows` rows, as a caller of the recordset writes it.
QString BenchQuery(int rows);

// Makes the table in a SQLite file in a temporary folder that lives as long
// as this object, or, with Server(), in a throw-away database of the
// PostgreSQL server the environment names (QV_PG_HOST, QV_PG_PORT, QV_PG_USER).
class BenchTable {
public:
    ~BenchTable();
    // Whether the environment names a server.
    static bool ServerAtHand();

    // Creates the table with `rows` rows; false (with a line on stderr) when it could not.
    bool Make(int rows);
    bool MakeOnServer(int rows);
    const QString& File() const { return mFile; }
    // The libpq connection string of the server database (MakeOnServer).
    std::string ServerConnInfo() const;
    // Opens `db` on the table's database.
    void Open(platform::db::DbGate11& db) const;

private:
    QTemporaryDir mDir;
    QString mFile;
    QString mServerDb; // set while a server database exists
};

} // namespace bench
