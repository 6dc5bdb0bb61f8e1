#pragma once

// The table the database benchmarks read: 100,000 rows of ten typed columns
// in a file database of its own, and the query that reads all of it.

#include <QString>
#include <QTemporaryDir>

namespace platform::db {
class DbGate11;
}

namespace bench {

constexpr int kBenchRows = 100000;
constexpr int kBenchCols = 10;
extern const char* const kBenchColumns[kBenchCols];
extern const char* const kBenchQuery;

// Makes the table in a temporary folder that lives as long as this object.
class BenchTable {
public:
    // Creates the file and fills it; false (with a line on stderr) when it could not.
    bool Make();
    const QString& File() const { return mFile; }
    // Opens `db` on the table's file.
    void Open(platform::db::DbGate11& db) const;

private:
    QTemporaryDir mDir;
    QString mFile;
};

} // namespace bench
