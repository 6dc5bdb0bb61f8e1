/*
 * Loads TSV files into an empty database and reads the tables back, with every test run once on
 * SQLite and once on PostgreSQL. The fixture opens the database and owns a temporary folder in
 * which each test writes its own schema and row files. Data goes from those files through
 * FillDatabase or LoadRowsFolder into the engine, and ReadBack turns a query result into a
 * TsvTable again, so cells can be compared in the form of the file.
 */
#include "TestDatabases.h"

#include "dataset/ColumnValue.h"
#include "dataset/DatabaseBuilder.h"
#include "dataset/TableLoader.h"
#include "dataset/TsvFile.h"
#include "platform/base/Variant.h"
#include "support/PgTestServer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace dataset::test::loaderroundtriptests {
namespace {

const char kAllTypesSchema[] =
    "CREATE TABLE AllTypes (\n"
    "    ID int IDENTITY(1,1) NOT NULL PRIMARY KEY,\n"
    "    Small smallint, Whole int, Amount money, Ratio float, Half real, Price decimal(18,4),\n"
    "    BillDate datetime, Flag bit, Name varchar(50), Memo text, Missing int\n"
    ");\n";

// Header, then one row with an awkward value in every column.
const char kAllTypesRows[] =
    "ID\tSmall\tWhole\tAmount\tRatio\tHalf\tPrice\tBillDate\tFlag\tName\tMemo\tMissing\n"
    "7\t-3\t2147483647\t1234.5678\t0.1\t0.5\t99999.0001\t2024-02-29 13:45:10\t1\t合同\\tA\\\\N\t"
    "第一行\\n第二行 C:\\\\data\t\\N\n";

// Names come back as the schema spelled them, or folded by the server.
qsizetype ColumnIndex(const QStringList& columns, const QString& name) {
    // PostgreSQL folds unquoted names to lower case, so BillDate may come back as billdate. The
    // result is -1 when no column matches.
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

class LoaderOnEngine : public ::testing::TestWithParam<EngineKind> {
protected:
    void SetUp() override {
        // The skip has to come before the database is created, since the PostgreSQL variant cannot
        // be set up without a server. Skipping in SetUp also keeps the test body from running.
        if (GetParam() == EngineKind::Postgres)
            QV_SKIP_WITHOUT_PG_SERVER();
        // Created here rather than as a plain member because the engine is known only from the
        // test parameter.
        database = std::make_unique<EmptyDatabase>(GetParam());
        ASSERT_TRUE(database->IsReady()) << database->ErrorText().toStdString();
        ASSERT_TRUE(folder.isValid());
    }

    QString Path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    platform::db::DbGate11& Db() { return database->Db(); }

    // The table's rows as a data file would hold them.
    TsvTable ReadBack(const QString& sql, const QString& path) {
        // A failed query records a test failure and returns a table without columns or rows, so
        // callers check the row count before they index into the rows. The path is only stored
        // here; nothing is written to it.
        TsvTable table;
        table.path = path;
        const auto rs = Db().OpenRs(sql);
        EXPECT_TRUE(rs) << Db().ErrorText().toStdString();
        if (!rs)
            return table;
        for (int i = 0; i < rs->FieldCount(); ++i)
            table.columns << rs->FieldAt(i).name;
        for (; !rs->Eof(); rs->MoveNext()) {
            TsvRow row;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const QVariant value = rs->Value(i);
                // Null and empty text both become a Null cell, so a row file whose table is
                // compared through this method must not rely on an empty text coming back as one.
                row.cells.push_back(platform::IsNullOrEmpty(value) ? TsvCell() : TsvCell(TextFromValue(value)));
            }
            table.rows.push_back(row);
        }
        return table;
    }

    QTemporaryDir folder;
    std::unique_ptr<EmptyDatabase> database;
};

TEST_P(LoaderOnEngine, RowOfEveryColumnTypeRoundTripsThroughTheDataFile) {
    ASSERT_TRUE(WriteTextFile(Path("db/schema.sql"), QString::fromUtf8(kAllTypesSchema)));
    ASSERT_TRUE(WriteTextFile(Path("db/rows/AllTypes.tsv"), QString::fromUtf8(kAllTypesRows)));
    QString error;
    // The folder layout is part of the contract: schema.sql creates the tables, and each file
    // under rows fills the table it is named after.
    ASSERT_TRUE(FillDatabase(Db(), Path("db"), &error)) << error.toStdString();

    TsvTable original;
    ASSERT_TRUE(ReadTsvFile(Path("db/rows/AllTypes.tsv"), &original, &error));
    const TsvTable loaded = ReadBack(QStringLiteral("SELECT * FROM AllTypes"), Path("out/AllTypes.tsv"));
    ASSERT_EQ(loaded.rows.size(), 1u);
    for (qsizetype c = 0; c < original.columns.size(); ++c) {
        // Columns are matched by name, not by position, because the spelling can differ between
        // engines.
        const qsizetype found = ColumnIndex(loaded.columns, original.columns.at(c));
        ASSERT_GE(found, 0) << original.columns.at(c).toStdString();
        EXPECT_EQ(loaded.rows[0].cells[size_t(found)], original.rows[0].cells[size_t(c)])
            << original.columns.at(c).toStdString();
    }

    // And back into a data file that reads as the same cells.
    ASSERT_TRUE(QDir().mkpath(Path("out")));
    ASSERT_TRUE(WriteTsvFile(loaded, &error)) << error.toStdString();
    TsvTable reread;
    ASSERT_TRUE(ReadTsvFile(loaded.path, &reread, &error)) << error.toStdString();
    EXPECT_EQ(reread.columns, loaded.columns);
    ASSERT_EQ(reread.rows.size(), 1u);
    EXPECT_EQ(reread.rows[0].cells, loaded.rows[0].cells);
}

TEST_P(LoaderOnEngine, ExplicitIdsLeaveTheNumberingBehindThem) {
    ASSERT_TRUE(WriteTextFile(Path("db/schema.sql"), QString::fromUtf8(kAllTypesSchema)));
    // The higher id comes first on purpose. Numbering that continued from the last row loaded
    // would give 4; only continuing from the largest id gives the 8 expected below.
    ASSERT_TRUE(WriteTextFile(Path("db/rows/AllTypes.tsv"), QStringLiteral("ID\tWhole\n7\t1\n3\t2\n")));
    QString error;
    ASSERT_TRUE(FillDatabase(Db(), Path("db"), &error)) << error.toStdString();

    ASSERT_TRUE(Db().ExecSql(QStringLiteral("INSERT INTO AllTypes (Whole) VALUES (3)"))) << Db().ErrorText().toStdString();
    const TsvTable rows = ReadBack(QStringLiteral("SELECT ID FROM AllTypes WHERE Whole=3"), QString());
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0].cells[0], TsvCell(QStringLiteral("8")));
}

TEST_P(LoaderOnEngine, AFailingFileLeavesNoRowOfAnyFile) {
    ASSERT_TRUE(WriteTextFile(Path("db/schema.sql"),
                              QStringLiteral("CREATE TABLE A (ID int NOT NULL PRIMARY KEY);\n"
                                             "CREATE TABLE B (ID int NOT NULL PRIMARY KEY, Qty int);\n")));
    ASSERT_TRUE(WriteTextFile(Path("db/rows/A.tsv"), QStringLiteral("ID\n1\n2\n")));
    ASSERT_TRUE(WriteTextFile(Path("db/rows/B.tsv"), QStringLiteral("ID\tQty\n1\t5\n2\tfive\n")));
    QString error;
    EXPECT_FALSE(FillDatabase(Db(), Path("db"), &error));
    EXPECT_TRUE(error.contains(QLatin1String("B.tsv:3:"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("Qty"))) << error.toStdString();

    // The query itself still has to work: the table created by the schema remains, and only its
    // rows are undone.
    const TsvTable a = ReadBack(QStringLiteral("SELECT COUNT(*) FROM A"), QString());
    ASSERT_EQ(a.rows.size(), 1u);
    EXPECT_EQ(a.rows[0].cells[0], TsvCell(QStringLiteral("0")));
}

TEST_P(LoaderOnEngine, FileThatDoesNotFitItsTableIsNamedWithItsLine) {
    ASSERT_TRUE(Db().ExecSql(QStringLiteral("CREATE TABLE A (ID int NOT NULL PRIMARY KEY, Name varchar(20))")));
    struct Case {
        const char* file;
        const char* text;
        const char* where;
        const char* reason;
    };
    const Case cases[] = {
        {"A.tsv", "ID\tNmae\n1\tx\n", "A.tsv:1:", "Nmae"},
        {"A.tsv", "ID\tName\n1\tx\n2\n", "A.tsv:3:", "1 个字段"},
        {"Missing.tsv", "ID\n1\n", "Missing.tsv", "Missing"},
        {"A.tsv", "ID\tName\n1\tx\n1\ty\n", "A.tsv:3:", ""}, // the engine's own refusal (duplicate key)
    };
    for (const Case& c : cases) {
        // The index of the case gives every file a folder of its own (rows-0, rows-1 and so on),
        // because LoadRowsFolder takes a whole folder and would pick up the files of earlier cases
        // too.
        const QString path = Path(QStringLiteral("rows-%1/%2").arg(&c - cases).arg(QLatin1String(c.file)));
        ASSERT_TRUE(WriteTextFile(path, QString::fromUtf8(c.text)));
        QString error;
        EXPECT_FALSE(LoadRowsFolder(Db(), QFileInfo(path).path(), &error)) << c.text;
        EXPECT_TRUE(error.contains(QLatin1String(c.where))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }
}

// The last argument supplies the suffix of the test name, so a failure shows which engine it
// belongs to.
INSTANTIATE_TEST_SUITE_P(Engines, LoaderOnEngine, ::testing::Values(EngineKind::Sqlite, EngineKind::Postgres),
                         [](const auto& info) { return info.param == EngineKind::Sqlite ? "Sqlite" : "Postgres"; });

} // namespace
} // namespace dataset::test::loaderroundtriptests
