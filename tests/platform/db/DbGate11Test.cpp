/*
 * Checks the connection object: statements, existence tests, transactions, bound parameters,
 * generated keys, opening, compacting, and backup and restore. The TEST_P cases take an open,
 * empty database from EngineTest and run on both engines through the db pointer. The plain TEST
 * cases build their own DbGate11 objects, because they need a file or server in a particular
 * state. Failures are expected as false or null results with a reason in ErrorText, and a later
 * success must clear that reason.
 */
#include "EngineFixture.h"

#include <QFile>

namespace dbgate11tests {

using dbtest::EngineName;
using dbtest::EngineTest;
using platform::db::DbGate11;

namespace {

class DbGate11Test : public EngineTest {};

TEST_P(DbGate11Test, FailuresAreResultsWithTheirReason) {
    EXPECT_FALSE(db->ExecSql("UPDATE NoSuchTable SET A = 1"));
    EXPECT_FALSE(db->ErrorText().isEmpty());
    EXPECT_EQ(db->OpenRs("SELECT * FROM NoSuchTable"), nullptr);
    EXPECT_FALSE(db->ErrorText().isEmpty());

    // The success also has to wipe the text left by the failed OpenRs just before it.
    Exec("CREATE TABLE T1 (ID int NOT NULL PRIMARY KEY, Name varchar(20))");
    EXPECT_TRUE(db->ErrorText().isEmpty());

    // An existence test answered, yes or no, is a success too: no older
    // failure's text is left behind it.
    for (const bool table : {true, false}) {
        // Plants a fresh error text in each pass, since the existence test of the pass before has
        // already cleared the old one.
        EXPECT_FALSE(db->ExecSql("UPDATE NoSuchTable SET A = 1"));
        EXPECT_FALSE(table ? db->IsTableExist("NoSuchTable") : db->IsViewExist("NoSuchView"));
        EXPECT_TRUE(db->ErrorText().isEmpty()) << db->ErrorText().toStdString();
    }
}

TEST_P(DbGate11Test, TellsTablesAndViewsApartWithoutRegardToCase) {
    Exec("CREATE TABLE Sys_Things (ID int NOT NULL PRIMARY KEY, Name varchar(20))");
    Exec("CREATE VIEW v_Things AS SELECT ID, Name FROM Sys_Things");
    EXPECT_TRUE(db->IsTableExist("sys_things"));
    EXPECT_TRUE(db->ExistTable("SYS_THINGS"));
    // A view must not count as a table, nor a table as a view, though a SELECT reads from both
    // alike.
    EXPECT_FALSE(db->IsTableExist("v_Things"));
    EXPECT_TRUE(db->IsViewExist("V_THINGS"));
    EXPECT_FALSE(db->IsViewExist("Sys_Things"));
    EXPECT_FALSE(db->IsTableExist("Nothing"));
}

TEST_P(DbGate11Test, TransactionsCommitAndRollBack) {
    Exec("CREATE TABLE T1 (ID int NOT NULL PRIMARY KEY, Name varchar(20))");
    ASSERT_TRUE(db->BeginTrans());
    Exec("INSERT INTO T1 (ID, Name) VALUES (1, 'a')");
    // A failed statement inside a transaction leaves the rest of it alive.
    EXPECT_FALSE(db->ExecSql("INSERT INTO T1 (ID, Name) VALUES (1, 'duplicate')"));
    // Works only if the duplicate key error above undid its own statement and not the transaction.
    // PostgreSQL by itself refuses further statements after an error until a rollback.
    Exec("INSERT INTO T1 (ID, Name) VALUES (2, 'b')");
    ASSERT_TRUE(db->RollbackTrans());
    // The rows inserted before and after the failed statement are both gone.
    EXPECT_EQ(Open("SELECT * FROM T1")->RecordCount(), 0);

    ASSERT_TRUE(db->BeginTrans());
    Exec("INSERT INTO T1 (ID, Name) VALUES (1, 'a')");
    Exec("INSERT INTO T1 (ID, Name) VALUES (2, 'b')");
    ASSERT_TRUE(db->CommitTrans());
    EXPECT_EQ(Open("SELECT * FROM T1")->RecordCount(), 2);

    // The table was created as T1, so the name given here must match without regard to case.
    ASSERT_TRUE(db->ClearTable("t1"));
    EXPECT_EQ(Open("SELECT * FROM T1")->RecordCount(), 0);
}

TEST_P(DbGate11Test, ParametersNeverBecomeSql) {
    Exec("CREATE TABLE T1 (ID int NOT NULL PRIMARY KEY, Name varchar(40))");
    // Spliced into the statement, the quote would end the text and the rest would run as SQL.
    // Bound as a value, it must come back character for character from a table that still exists.
    const QString hostile = QStringLiteral("x'); DROP TABLE T1; --");
    ASSERT_TRUE(db->ExecSqlParams("INSERT INTO T1 (ID, Name) VALUES (?, ?)", {1, hostile})) << db->ErrorText().toStdString();
    auto rs = db->OpenRsParams("SELECT Name FROM T1 WHERE ID = ?", {1});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Value("Name").toString(), hostile);
}

TEST_P(DbGate11Test, TheLastInsertedIDIsTheRowJustAdded) {
    Exec("CREATE TABLE Logs (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, Info varchar(20))");
    Exec("CREATE TABLE Others (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, Info varchar(20))");
    ASSERT_TRUE(db->BeginTrans());
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(db->ExecSqlParams("INSERT INTO Logs (Info) VALUES (?)", {QStringLiteral("row %1").arg(i)}));
        // Asked after each insert while the transaction is still open, so the ID cannot depend on
        // the commit.
        EXPECT_EQ(db->LastInsertedID(), i);
    }
    ASSERT_TRUE(db->CommitTrans());
    // A row of another table: its own ID, not the previous table's.
    Exec("INSERT INTO Others (Info) VALUES ('x')");
    // Others counts on its own: its second row has ID 2, while the last row of Logs had 3. The
    // insert into Logs that follows must then give 4, so neither table's number may stick.
    Exec("INSERT INTO Others (Info) VALUES ('y')");
    EXPECT_EQ(db->LastInsertedID(), 2);
    ASSERT_TRUE(db->ExecSqlParams("INSERT INTO Logs (Info) VALUES (?)", {QStringLiteral("row 4")}));
    EXPECT_EQ(db->LastInsertedID(), 4);
}

TEST_P(DbGate11Test, ConnectionStringNeverShowsThePassword) {
    db->Password = QStringLiteral("s3cret-pw");
    // Without this check an empty connection string would pass the password check below.
    EXPECT_FALSE(db->ConnectionString().isEmpty());
    EXPECT_FALSE(db->ConnectionString().contains(QStringLiteral("s3cret-pw")));
}

INSTANTIATE_TEST_SUITE_P(Engines, DbGate11Test, ::testing::Values(0L, 1L), EngineName);

TEST(DbGate11File, OpenRefusesWhatIsNoDatabase) {
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.sys");
    const QString text = dir.filePath("text.sys");
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement, which leaves a file of zero bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Has content, but not the header that SQLite expects at the start of a database file.
    f.write(QByteArray(4096, 'x'));
    f.close();

    for (const QString& path : {dir.filePath("missing.sys"), empty, text}) {
        DbGate11 db;
        db.DataSource = path;
        EXPECT_FALSE(db.OpenDB()) << path.toStdString();
        EXPECT_FALSE(db.ErrorText().isEmpty());
        EXPECT_FALSE(db.IsOpen());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.sys"))) << "opening must not create the file";
}

TEST(DbGate11File, TwoConnectionsOnOneFileSeeEachOther) {
    QTemporaryDir dir;
    const QString file = dir.filePath("shared.sys");
    ASSERT_TRUE(DbGate11::CreateFileDB(file));
    DbGate11 a, b;
    a.DataSource = b.DataSource = file;
    ASSERT_TRUE(a.OpenDB());
    ASSERT_TRUE(b.OpenDB());
    // The second connection was opened before this table existed, so it must notice both the new
    // schema and the new row.
    ASSERT_TRUE(a.ExecSql("CREATE TABLE T1 (ID int NOT NULL PRIMARY KEY)"));
    ASSERT_TRUE(a.ExecSql("INSERT INTO T1 (ID) VALUES (5)"));
    auto rs = b.OpenRs("SELECT ID FROM T1");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Value(0).toInt(), 5);

    // Reopening after a close works on the same object.
    b.CloseDB();
    // A closed connection answers with null like any failed query.
    EXPECT_EQ(b.OpenRs("SELECT ID FROM T1"), nullptr);
    ASSERT_TRUE(b.OpenDB());
    EXPECT_TRUE(b.OpenRs("SELECT ID FROM T1"));
}

TEST(DbGate11File, CompactsAClosedFileInPlace) {
    QTemporaryDir dir;
    const QString file = dir.filePath("big.sys");
    ASSERT_TRUE(DbGate11::CreateFileDB(file));
    {
        // The inner scope destroys this connection before the file is measured and compacted.
        DbGate11 db;
        db.DataSource = file;
        ASSERT_TRUE(db.OpenDB());
        ASSERT_TRUE(db.ExecSql("CREATE TABLE T1 (ID int NOT NULL PRIMARY KEY, Memo text)"));
        db.BeginTrans();
        for (int i = 0; i < 500; ++i)
            db.ExecSqlParams("INSERT INTO T1 (ID, Memo) VALUES (?, ?)", {i, QString(2000, QLatin1Char('m'))});
        db.CommitTrans();
        // Leaves the row with ID 0. SQLite keeps the freed pages in the file, so it stays near its
        // full size, roughly 500 rows of 2000 characters or 1 MB, until it is compacted.
        ASSERT_TRUE(db.ExecSql("DELETE FROM T1 WHERE ID > 0"));
    }
    const qint64 before = QFileInfo(file).size();
    platform::db::DbGate11Compact compact;
    compact.DataSource = file;
    ASSERT_TRUE(compact.CompactDB(file, true)) << compact.ErrorText().toStdString();
    // One row of 2000 characters needs a few pages, far below a tenth of the former size.
    EXPECT_LT(QFileInfo(file).size(), before / 10);

    DbGate11 db;
    db.DataSource = file;
    ASSERT_TRUE(db.OpenDB());
    EXPECT_EQ(db.OpenRs("SELECT * FROM T1")->RecordCount(), 1);
}

TEST(DbGate11Server, KnowsWhichDatabasesExist) {
    QV_SKIP_WITHOUT_PG_SERVER();
    testsupport::PgTestDatabase own;
    ASSERT_TRUE(own.IsReady()) << own.ErrorText().toStdString();
    DbGate11 master;
    master.DBType = 1;
    master.DataSource = own.Server().DataSource();
    master.UserID = own.Server().user;
    // Connects to master rather than to the test's own database, so the answers are about
    // databases other than the connected one.
    master.DBName = "master";
    ASSERT_TRUE(master.OpenDB()) << master.ErrorText().toStdString();
    EXPECT_TRUE(master.IsDBExist(own.Name()));
    EXPECT_TRUE(master.IsDBExist(own.Name().toUpper()));
    EXPECT_FALSE(master.IsDBExist("qv_no_such_database"));
}

} // namespace

namespace {

TEST(DbGate11Server, BacksUpAndRestoresWithTheServerStatements) {
    QV_SKIP_WITHOUT_PG_SERVER();
    testsupport::PgTestDatabase source;
    ASSERT_TRUE(source.IsReady()) << source.ErrorText().toStdString();
    DbGate11& db = source.Db();
    ASSERT_TRUE(db.ExecSql("CREATE TABLE Contracts (ID int NOT NULL PRIMARY KEY, Name varchar(20))"));
    ASSERT_TRUE(db.ExecSql("INSERT INTO Contracts (ID, Name) VALUES (1, '合同甲')"));

    QTemporaryDir dir;
    const QString file = dir.filePath("zt01.bak");
    // PostgreSQL has no such statement, so DbGate11 has to recognise this text and carry it out
    // itself.
    ASSERT_TRUE(db.ExecSql(QStringLiteral("backup database [%1]\r\nto disk='%2'\r\nwith description='qm-backup at:x'\r\n,init")
                               .arg(source.Name(), file), 600))
        << db.ErrorText().toStdString();

    auto list = db.OpenRs(QStringLiteral("restore filelistonly from disk='%1'\r\nwith file=1").arg(file));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->RecordCount(), 1);
    EXPECT_TRUE(list->HasField("LogicalName"));
    EXPECT_TRUE(list->HasField("PhysicalName"));

    // Restores under a second name, so the source stays as it is and the copy can be opened beside
    // it.
    const QString target = source.Name() + QStringLiteral("_copy");
    // The names in the move clause match no real file; the restore has to succeed with them all
    // the same.
    const QString restore = QStringLiteral("restore database [%1]\r\nfrom disk='%2'\r\nwith file=1\r\n,move 'x' to 'y'\r\n")
                                .arg(target, file);
    ASSERT_TRUE(db.ExecSql(restore + ",replace")) << db.ErrorText().toStdString();
    // The call before has created the target, so the same statement without replace must now be
    // refused.
    EXPECT_FALSE(db.ExecSql(restore)) << "an existing database is kept without replace";
    EXPECT_EQ(db.ErrorText(), QStringLiteral("数据库已经存在!"));

    DbGate11 copy;
    copy.DBType = 1;
    copy.DataSource = source.Server().DataSource();
    copy.UserID = source.Server().user;
    copy.DBName = target;
    ASSERT_TRUE(copy.OpenDB()) << copy.ErrorText().toStdString();
    auto rs = copy.OpenRs("SELECT Name FROM Contracts WHERE ID = 1");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Value("Name").toString(), QStringLiteral("合同甲"));
    // PostgreSQL does not drop a database that still has connections, so the copy is closed first.
    copy.CloseDB();
    EXPECT_TRUE(db.ExecSql(QStringLiteral("DROP DATABASE [%1]").arg(target)));
}

} // namespace

} // namespace dbgate11tests
