/*
 * Builds the real data source into file databases, server databases and a server backup, then
 * proves each result by querying it. ExpectKeyRows is the common check: it runs the kKeyRows
 * queries of one folder through whatever connection it is given, so both engines must give the
 * same answers. The remaining tests cover what happens around a build: old files survive a failed
 * one, and TestProgramFolder sets up and undoes its surroundings.
 */
#include "TestDatabases.h"

#include "dataset/ColumnValue.h"
#include "dataset/DataFolderBuilder.h"
#include "dataset/DatabaseBuilder.h"
#include "dataset/ServerBackupFile.h"
#include "support/PgTestDatabase.h"
#include "support/SourceFolder.h"
#include "support/TestProgramFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace dataset::test::datafolderbuildtests {
namespace {

const QString kDataSource = testsupport::SourcePath(QStringLiteral("data"));

// Rows the program cannot start or log in without, by database folder.
struct KeyRow {
    // Selects the rows that apply: it must equal a folder name under kDataSource exactly, or
    // ExpectKeyRows passes over the row without a failure.
    const char* folder;
    const char* sql;
    // Compared as text after TextFromValue, so numbers are written here the way a data file would
    // hold them.
    const char* expected;
};
// These values mirror the source data and must change together with it. The folders qmLan and
// style.grd have no row here, so for them the tests only prove that the database can be built and
// opened.
const KeyRow kKeyRows[] = {
    {"qvcfg", "SELECT Caption FROM SoftParm WHERE SoftID=4", "合同管理"},
    {"qvcfg", "SELECT GridType FROM SoftParm WHERE SoftID=4", "4001"},
    {"qvcfg", "SELECT GridType FROM GridList WHERE TblName='wzdFile'", "119"},
    {"qvcfg", "SELECT COUNT(*) FROM GridDisp WHERE GridType=119", "5"},
    {"qvcfg", "SELECT ValueF FROM SysInfo", "1"},
    {"qvcfg", "SELECT MAX(ValueF) FROM SysVer", "5"},
    {"qvcfg", "SELECT DBSysVer FROM DBInfo", "2"},
    {"qvcfg", "SELECT COUNT(*) FROM OrderListField WHERE ObjID=31", "7"},
    {"qvtmp", "SELECT ParentID FROM Sys_Users WHERE Name='Admin'", "1"},
    {"qvtmp", "SELECT Pwd FROM Sys_Users WHERE Name='Admin'", ""},
    {"qvtmp", "SELECT COUNT(*) FROM v_Sys_Users", "1"},
    {"qvtmp", "SELECT [Value] FROM Pub_ParmSet WHERE Code='MoneyLen'", "2"},
    {"qvtmp", "SELECT COUNT(*) FROM Pub_ParmSet WHERE ParentID=1", "13"},
    {"qvtmp", "SELECT DBVer FROM Sys_DBInfo", "18"},
    {"qvtmp", "SELECT XS FROM Sys_UnitTran WHERE Name='打'", "12"},
    {"qvtmp", "SELECT COUNT(*) FROM Sys_Info WHERE Code='CorpName'", "1"},
    {"dbmng", "SELECT COUNT(*) FROM DBList", "0"},
    {"qvdef4", "SELECT COUNT(*) FROM GridList WHERE GridType=119", "1"},
    {"qmMtl.mtl", "SELECT COUNT(*) FROM Pub_CJB b INNER JOIN Pub_CJGroup g ON b.GroupID=g.ID", "9"},
};

// An ASSERT in this helper leaves only the helper: the remaining rows of that folder are skipped,
// while the calling test carries on with its next folder.
void ExpectKeyRows(platform::db::DbGate11& db, const QString& folder) {
    for (const KeyRow& row : kKeyRows) {
        if (folder != QLatin1String(row.folder))
            continue;
        const auto rs = db.OpenRs(QString::fromUtf8(row.sql));
        ASSERT_TRUE(rs) << row.sql << ": " << db.ErrorText().toStdString();
        ASSERT_FALSE(rs->Eof()) << row.sql;
        // Only the first column of the first record is looked at, so each query has to select a
        // single value.
        EXPECT_EQ(TextFromValue(rs->Value(0)), QString::fromUtf8(row.expected)) << row.sql;
    }
}

// Gives an empty array when the file cannot be opened, and the 32-byte SHA-256 digest otherwise.
QByteArray FileHash(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

TEST(DataFolder, BuildsEveryDatabaseAsAFile) {
    QTemporaryDir out;
    const QString data = out.filePath(QStringLiteral("Data"));
    QString error;
    ASSERT_TRUE(BuildDataFolder(kDataSource, data, &error)) << error.toStdString();
    // The full list is spelled out, so adding or removing a database folder in the source means
    // changing it here as well as in the file listing of the replacement test.
    EXPECT_EQ(DatabaseFolderNames(kDataSource), QStringList({"dbmng", "qmLan", "qmMtl.mtl", "qvcfg", "qvdef4", "qvtmp", "style.grd"}));
    for (const QString& folder : DatabaseFolderNames(kDataSource)) {
        platform::db::DbGate11 db;
        // The file name is derived from the folder name: qvcfg becomes qvcfg.sys, while qmMtl.mtl
        // and style.grd keep the extension they already have.
        db.DataSource = QDir(data).filePath(DatabaseFileName(folder));
        ASSERT_TRUE(db.OpenDB()) << db.DataSource.toStdString() << ": " << db.ErrorText().toStdString();
        ExpectKeyRows(db, folder);
    }
}

TEST(DataFolder, BuildsEveryDatabaseOnTheServer) {
    QV_SKIP_WITHOUT_PG_SERVER();
    for (const QString& folder : DatabaseFolderNames(kDataSource)) {
        testsupport::PgTestDatabase server(folder);
        ASSERT_TRUE(server.IsReady()) << folder.toStdString() << ": " << server.ErrorText().toStdString();
        ExpectKeyRows(server.Db(), folder);
    }
}

// A network installation creates its management database by restoring this
// file; what comes back must be the database of the folder.
TEST(DataFolder, ServerBackupRestoresToTheFoldersDatabase) {
    QV_SKIP_WITHOUT_PG_SERVER();
    const dataset::ServerLogin login = testsupport::PgTestServer()->Login();
    QTemporaryDir out;
    const QString backup = out.filePath(QStringLiteral("dbmng.mdf"));
    QString error;
    ASSERT_TRUE(BuildServerBackupFile(kDataSource + QStringLiteral("/dbmng"), login, backup, &error))
        << error.toStdString();
    ASSERT_TRUE(QFileInfo(backup).size() > 0);

    // The process id keeps the names apart when two test runs share one server.
    const QString restored = QStringLiteral("qv_restored_%1").arg(QCoreApplication::applicationPid());
    platform::db::DbGate11 master;
    // The restore is issued from master because the target database does not exist until the
    // statement has run.
    ASSERT_TRUE(OpenServerDatabase(master, login, QStringLiteral("master"), &error)) << error.toStdString();
    ASSERT_TRUE(master.ExecSql(QStringLiteral("RESTORE DATABASE [%1] FROM DISK = '%2'").arg(restored, backup)))
        << master.ErrorText().toStdString();
    {
        // This connection lives in its own block so that it is gone before the database is
        // dropped; PostgreSQL's plain DROP DATABASE refuses while sessions are connected.
        platform::db::DbGate11 db;
        ASSERT_TRUE(OpenServerDatabase(db, login, restored, &error)) << error.toStdString();
        ExpectKeyRows(db, QStringLiteral("dbmng"));
    }
    EXPECT_TRUE(DropServerDatabase(login, restored, &error)) << error.toStdString();
}

TEST(DataFolder, ReplacesOldFilesOnlyWhenEveryDatabaseBuilt) {
    QTemporaryDir work;
    const QString data = work.filePath(QStringLiteral("Data"));
    // Stands in for an older installation: the first build has to replace this file, which the
    // differing hash below confirms.
    ASSERT_TRUE(WriteTextFile(QDir(data).filePath(QStringLiteral("qvcfg.sys")), QStringLiteral("not a database")));
    QString error;
    ASSERT_TRUE(BuildDataFolder(kDataSource, data, &error)) << error.toStdString();
    const QByteArray built = FileHash(QDir(data).filePath(QStringLiteral("qvcfg.sys")));
    EXPECT_NE(built, QCryptographicHash::hash("not a database", QCryptographicHash::Sha256));

    // A source whose last database has a broken data file.
    const QString source = work.filePath(QStringLiteral("source"));
    for (const QString& folder : DatabaseFolderNames(kDataSource)) {
        for (const QString& schema : SchemaFiles(kDataSource + QLatin1Char('/') + folder)) {
            const QString copy = source + schema.mid(kDataSource.size());
            // QFile::copy does not create missing folders, so the target folder has to exist
            // first.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path()));
            ASSERT_TRUE(QFile::copy(schema, copy)) << copy.toStdString();
        }
    }
    ASSERT_TRUE(WriteTextFile(source + QStringLiteral("/qvtmp/rows/Sys_DBInfo.tsv"), QStringLiteral("DBVer\nlatest\n")));
    EXPECT_FALSE(BuildDataFolder(source, data, &error));
    EXPECT_TRUE(error.contains(QLatin1String("Sys_DBInfo.tsv:2:"))) << error.toStdString();
    // The same hash as after the good build shows that the failed one did not touch the finished
    // file.
    EXPECT_EQ(FileHash(QDir(data).filePath(QStringLiteral("qvcfg.sys"))), built);
    // An exact listing also catches temporary files left behind by either build. Besides the seven
    // databases the folder holds qvkeys.ini.
    EXPECT_EQ(QDir(data).entryList(QDir::Files),
              QStringList({"dbmng.sys", "qmLan.sys", "qmMtl.mtl", "qvcfg.sys", "qvdef4.sys", "qvkeys.ini", "qvtmp.sys", "style.grd"}));
}

TEST(TestProgramFolder, HoldsTheBuiltDataFolderAndNamesItselfTheProgramFolder) {
    // Taken before the program folder exists, to be compared once its destructor has run.
    const QByteArray before = qgetenv("QV_PROGRAM_DIR");
    QString path;
    {
        testsupport::TestProgramFolder program;
        ASSERT_TRUE(program.IsValid()) << program.ErrorText().toStdString();
        // Copied out because the folder object is destroyed before the last check, which needs the
        // path.
        path = program.Path();
        EXPECT_EQ(qgetenv("QV_PROGRAM_DIR"), QFile::encodeName(path));
        for (const char* file : {"qvcfg.sys", "qvtmp.sys", "dbmng.sys"})
            EXPECT_TRUE(QFile::exists(program.DataFile(QLatin1String(file)))) << file;

        program.SetSysIniValue(QStringLiteral("DBSet"), QStringLiteral("DBType"), QStringLiteral("1"));
        QFile ini(program.SysIniPath());
        // Opened without the Text flag, so the CR LF line ends stay visible to the checks below.
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        // Section and key differ from the ones just set, so these two checks show that writing one
        // value keeps the entries already in the file.
        EXPECT_TRUE(text.contains("[SysInfo]\r\n")) << text.toStdString();
        EXPECT_TRUE(text.contains("RunInfo=0\r\n")) << text.toStdString();
        EXPECT_TRUE(text.contains("DBType=1\r\n")) << text.toStdString();

        platform::db::DbGate11 db;
        db.DataSource = program.DataFile(QStringLiteral("qvcfg.sys"));
        ASSERT_TRUE(db.OpenDB()) << db.ErrorText().toStdString();
        ExpectKeyRows(db, QStringLiteral("qvcfg"));
    }
    EXPECT_EQ(qgetenv("QV_PROGRAM_DIR"), before);
    EXPECT_FALSE(QDir(path).exists());
}

} // namespace
} // namespace dataset::test::datafolderbuildtests
