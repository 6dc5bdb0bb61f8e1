#include "BenchTable.h"

#include "platform/db/DbGate11.h"

#include <QVariantList>

#include <cstdio>

using platform::db::DbGate11;

namespace bench {

const char* const kBenchColumns[kBenchCols] = {"ID",     "Code",     "Name", "Qty",  "Price",
                                               "Amount", "BillDate", "Flag", "Memo", "GroupID"};
const char* const kBenchQuery =
    "SELECT ID, Code, Name, Qty, Price, Amount, BillDate, Flag, Memo, GroupID FROM BenchRows";

namespace {

bool FillTable(const QString& file) {
    if (!DbGate11::CreateFileDB(file))
        return false;
    DbGate11 db;
    db.DataSource = file;
    if (!db.OpenDB() ||
        !db.ExecSql("CREATE TABLE BenchRows (ID int NOT NULL PRIMARY KEY, Code varchar(20), Name varchar(50), "
                    "Qty float, Price money, Amount money, BillDate datetime, Flag bit, Memo varchar(100), "
                    "GroupID int)"))
        return false;
    db.BeginTrans();
    for (int i = 1; i <= kBenchRows; ++i) {
        const QVariantList row{i,
                               QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')),
                               QStringLiteral("商品名称%1").arg(i),
                               i % 97 + 0.5,
                               (i % 1000) / 4.0,
                               (i % 5000) * 1.25,
                               QStringLiteral("2024-%1-%2 10:30:00")
                                   .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                                   .arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                               i % 2,
                               QStringLiteral("备注 %1").arg(i),
                               i % 50};
        if (!db.ExecSqlParams("INSERT INTO BenchRows VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", row))
            return false;
    }
    return db.CommitTrans();
}

} // namespace

bool BenchTable::Make() {
    mFile = mDir.filePath(QStringLiteral("bench.sys"));
    if (FillTable(mFile))
        return true;
    std::fprintf(stderr, "could not make the benchmark table\n");
    return false;
}

void BenchTable::Open(DbGate11& db) const {
    db.DataSource = mFile;
    db.OpenDB();
}

} // namespace bench
