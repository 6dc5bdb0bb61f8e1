/*
 * Tests backup and restore of a server account set, first as statement text and then on a live
 * server. The statement tests compare the built SQL and names with exact strings and need no
 * server. The others back up the fixture's database to a file and restore it into a new database,
 * one in use, or the same one. Both operations return an empty string on success and the reason on
 * failure. The restore is handed no connection, so the fixture fills the program-wide connection
 * settings before any test body runs.
 */
#include "startup/AccountSetNames.h"
#include "startup/ServerBackup.h"

#include "core/SysIni.h"
#include "platform/db/DbGate11.h"
#include "support/PgTestDatabase.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ServerBackupStatements, BackupOverwritesTheFileUnlessAppending) {
    // The time is passed in, so the description can be compared to the second. Both statements
    // share the same head; overwriting adds ",init" after its last line break, appending adds
    // nothing.
    const QDateTime at(QDate(2019, 2, 19), QTime(15, 30, 5));
    const QString head = "backup database [zt01]\r\nto disk='D:\\bak\\zt01.bak'\r\n"
                         "with description='qm-backup at:2019-02-19(15:30:05)'\r\n";
    EXPECT_EQ(startup::BackupSql("D:\\bak\\zt01.bak", "zt01", false, at), head + ",init");
    EXPECT_EQ(startup::BackupSql("D:\\bak\\zt01.bak", "zt01", true, at), head);
    // A quote in the path stays inside the literal.
    EXPECT_TRUE(startup::BackupSql("D:\\o'k\\a.bak", "zt01", true, at).contains("to disk='D:\\o''k\\a.bak'\r\n"));
}

TEST(ServerBackupStatements, RestoreMovesEveryFileUnderTheDatabaseName) {
    // The logical names stay as the backup has them, while the files take the database name and
    // keep their extensions: zt_Data.mdf becomes zt01.mdf and zt_Log.ldf becomes zt01.ldf.
    const QList<startup::BackupFileEntry> files = {{"zt_Data", "C:\\old\\zt_Data.mdf"}, {"zt_Log", "C:\\old\\zt_Log.ldf"}};
    EXPECT_EQ(startup::RestoreSql("D:\\bak\\zt01.bak", "zt01", "C:\\MSSQL\\Data\\", 1, files, true),
              "restore database [zt01]\r\n"
              "from disk='D:\\bak\\zt01.bak'\r\n"
              "with file=1\r\n"
              ",move 'zt_Data' to 'C:\\MSSQL\\Data\\zt01.mdf'\r\n"
              ",move 'zt_Log' to 'C:\\MSSQL\\Data\\zt01.ldf'\r\n"
              ",replace");
    // No extension: the database name alone; no replace: no last clause.
    EXPECT_EQ(startup::RestoreSql("f.bak", "zt02", "/data/", 2, {{"it's", "/old/noext"}}, false),
              "restore database [zt02]\r\nfrom disk='f.bak'\r\nwith file=2\r\n,move 'it''s' to '/data/zt02'\r\n");
}

// The result can be put straight before a file name. Both kinds of slash count, a path that
// already ends in one comes back unchanged, and a bare file name has no folder at all.
TEST(ServerBackupStatements, ServerFolderKeepsItsLastSeparator) {
    EXPECT_EQ(startup::FolderOfServerFile("C:\\MSSQL\\Data\\master.mdf"), "C:\\MSSQL\\Data\\");
    EXPECT_EQ(startup::FolderOfServerFile("/var/lib/postgresql/data/"), "/var/lib/postgresql/data/");
    EXPECT_EQ(startup::FolderOfServerFile("master.mdf"), "");
}

TEST(ServerBackupStatements, EveryDatabaseHasATrialNameOfItsOwnThatTheServerKeepsWhole) {
    EXPECT_EQ(startup::RestoreTrialName("zt01"), "qvtrial_zt01");
    // PostgreSQL keeps 63 bytes of a name and cuts off the rest. The prefix of 8 characters would
    // bring this one to 71, so it has to be shortened, yet simply cutting its end would give the
    // same trial name to two databases that differ only in their last letter, as the pair below
    // does.
    const QString longest(63, QLatin1Char('a'));
    const QString trial = startup::RestoreTrialName(longest);
    EXPECT_LE(trial.size(), 63);
    EXPECT_TRUE(startup::IsSafeDatabaseName(trial));
    EXPECT_NE(trial, startup::RestoreTrialName(QString(62, QLatin1Char('a')) + "b"));
}

// A server account set made from the template, the connection settings
// pointing at the test server, and a folder for backup files.
class ServerBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        QV_SKIP_WITHOUT_PG_SERVER();
        ASSERT_TRUE(folder.IsValid());
        // The error log that ErrorLog() reads lies in this folder.
        ASSERT_TRUE(QDir(folder.Path()).mkpath("Log"));
        sourceDb = std::make_unique<testsupport::PgTestDatabase>("qvtmp");
        ASSERT_TRUE(sourceDb->IsReady());
        core::gDBSource = source().Server().DataSource();
        core::gDBUser = source().Server().user;
        core::gDBPwd.clear();
        backupFile = backups.filePath("set.bak");
    }
    void TearDown() override { core::ResetSysIni(); }

    // A log that was not written reads as an empty text, so a check for an entry fails plainly.
    QString ErrorLog() const {
        QFile log(folder.Path() + "/Log/ErrorOper.log");
        return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()) : QString();
    }

    // A failed query gives -1, which no count can be, so it is not taken for an empty table.
    static long UserCount(platform::db::DbGate11& db) {
        const auto rs = db.OpenRs("select count(*) from Sys_Users");
        return rs ? rs->Value(0).toLongLong() : -1;
    }

    testsupport::TestProgramFolder folder;
    testsupport::PgTestDatabase& source() { return *sourceDb; }

    // A pointer, because the database may be made only after SetUp has looked for a server;
    // source() must not be called before that.
    std::unique_ptr<testsupport::PgTestDatabase> sourceDb;
    QTemporaryDir backups;
    QString backupFile;
};

// Drops a database the test made outside the fixtures.
struct DroppedAtEnd {
    // The destructor runs even when an ASSERT leaves the test early. The error text is only there
    // to be filled and is not looked at.
    testsupport::PgServer server;
    QString name;
    ~DroppedAtEnd() {
        QString error;
        dataset::DropServerDatabase(server.Login(), name, &error);
    }
};

TEST_F(ServerBackupTest, BacksUpAndRestoresIntoANewDatabase) {
    ASSERT_EQ(mdlSystem::DBBackupDatabase(backupFile, source().Name(), source().Db(), false), "");
    ASSERT_TRUE(QFileInfo(backupFile).size() > 0);

    const QString copyName = source().Name() + "_copy";
    // Declared before the connection to the copy, so it is destroyed after it: the test's own
    // connection is gone when the database is dropped.
    const DroppedAtEnd dropCopy{source().Server(), copyName};
    ASSERT_EQ(mdlSystem::DBRestoreDatabase(backupFile, copyName, QString(), 1, true), "");

    platform::db::DbGate11 copy;
    QString error;
    ASSERT_TRUE(dataset::OpenServerDatabase(copy, source().Server().Login(), copyName, &error)) << error.toStdString();
    // Two failed counts would both be -1 and compare equal, so the source must first be shown to
    // have users.
    EXPECT_GT(UserCount(source().Db()), 0);
    EXPECT_EQ(UserCount(copy), UserCount(source().Db()));

    // Without replace an existing database is left alone, its users too.
    EXPECT_EQ(mdlSystem::DBRestoreDatabase(backupFile, copyName, QString(), 1, false), "数据库已经存在!");
    EXPECT_EQ(UserCount(copy), UserCount(source().Db())) << "the open connection was not ended";
}

TEST_F(ServerBackupTest, RestoreEndsTheConnectionsOfOtherClients) {
    ASSERT_EQ(mdlSystem::DBBackupDatabase(backupFile, source().Name(), source().Db(), false), "");
    testsupport::PgTestDatabase target; // empty, and in use by its own connection
    ASSERT_TRUE(target.IsReady());
    // The number of the server process behind the connection; a connection opened again gets
    // another process. 0 means that the read failed.
    const auto session = [&] {
        const auto rs = target.Db().OpenRs("select pg_backend_pid()");
        return rs && !rs->Eof() ? rs->Value(0).toLongLong() : 0;
    };
    const qlonglong before = session();
    ASSERT_NE(before, 0);

    ASSERT_EQ(mdlSystem::DBRestoreDatabase(backupFile, target.Name(), QString(), 1, true), "");
    // The other client's next read runs on a connection opened again.
    const qlonglong after = session();
    // Checked separately, because a failed read gives 0, which also differs from the number noted
    // before.
    EXPECT_NE(after, 0) << target.Db().ErrorText().toStdString();
    EXPECT_NE(after, before) << "the other client's connection must have been ended";

    platform::db::DbGate11 restored;
    QString error;
    ASSERT_TRUE(dataset::OpenServerDatabase(restored, target.Server().Login(), target.Name(), &error));
    EXPECT_EQ(UserCount(restored), UserCount(source().Db()));
}

TEST_F(ServerBackupTest, FailuresComeBackAsTheirReasonAndAreLogged) {
    const QString missingFolder = backups.filePath("no/such/folder/set.bak");
    const QString backupError = mdlSystem::DBBackupDatabase(missingFolder, source().Name(), source().Db(), false);
    EXPECT_NE(backupError, "");
    EXPECT_FALSE(QFileInfo::exists(missingFolder));
    EXPECT_TRUE(ErrorLog().contains("mdlSystemDBBackupDatabase"));

    EXPECT_NE(mdlSystem::DBRestoreDatabase(backups.filePath("missing.bak"), source().Name() + "_x", QString(), 1, true),
              "");
    EXPECT_TRUE(ErrorLog().contains("mdlSystemDBRestoreDatabase"));
    // The failed restore must not leave an empty database under the new name.
    EXPECT_FALSE(source().Db().IsDBExist(source().Name() + "_x"));
}

TEST_F(ServerBackupTest, ABackupThatCannotBeRestoredLeavesTheDatabaseAsItWas) {
    QFile broken(backupFile);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly) && broken.write("no backup of an account set") > 0);
    broken.close();
    // The restore is asked to replace the very database this connection uses. If the old data were
    // dropped before the file proved readable, the count afterwards would show it.
    const long users = UserCount(source().Db());
    ASSERT_GT(users, 0);

    EXPECT_NE(mdlSystem::DBRestoreDatabase(backupFile, source().Name(), QString(), 1, true), "");
    EXPECT_EQ(UserCount(source().Db()), users) << "the data and the open connection are untouched";
    EXPECT_FALSE(source().Db().IsDBExist(startup::RestoreTrialName(source().Name())))
        << "no trial database is left behind";
}

TEST_F(ServerBackupTest, NamesThatCouldChangeTheStatementAreRefused) {
    // A bracket would close the [name] of the statement, a quote would end a literal, and an empty
    // name names nothing.
    for (const QString& name : {QString("zt]; drop database [x"), QString("a'b"), QString()}) {
        EXPECT_EQ(mdlSystem::DBBackupDatabase(backupFile, name, source().Db(), false),
                  startup::UnsafeDatabaseNameMessage(name));
        EXPECT_EQ(mdlSystem::DBRestoreDatabase(backupFile, name, QString(), 1, true),
                  startup::UnsafeDatabaseNameMessage(name));
    }
    // The refusal comes before the backup starts, so no file appears.
    EXPECT_FALSE(QFileInfo::exists(backupFile));
}

} // namespace
