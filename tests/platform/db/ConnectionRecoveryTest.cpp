// The server going away under an open connection and coming back: the
// failures say the connection was lost, and the next statement after the
// server is back opens it again in place, so the recordsets read before the
// outage write again.
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"
#include "support/PgOwnServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace connectionrecoverytests {

using platform::db::DbGate11;

namespace {

class ConnectionRecoveryTest : public ::testing::Test {
protected:
    // One server for the suite: each test starts it if the one before left
    // it stopped, and makes its table afresh.
    static void SetUpTestSuite() { serverOfSuite = std::make_unique<testsupport::PgOwnServer>(); }
    static void TearDownTestSuite() { serverOfSuite.reset(); }

    void SetUp() override {
        if (!server.IsReady())
            GTEST_SKIP() << server.ErrorText().toStdString();
        ASSERT_TRUE(server.StartIfStopped());
        db.DBType = 1;
        db.DataSource = QStringLiteral("127.0.0.1,%1").arg(server.Port());
        db.UserID = QStringLiteral("postgres");
        db.DBName = QStringLiteral("postgres");
        ASSERT_TRUE(db.OpenDB()) << db.ErrorText().toStdString();
        ASSERT_TRUE(db.ExecSql(QStringLiteral("DROP TABLE IF EXISTS Blip"))) << db.ErrorText().toStdString();
        ASSERT_TRUE(db.ExecSql(QStringLiteral("CREATE TABLE Blip (ID int NOT NULL PRIMARY KEY, Name varchar(20))")))
            << db.ErrorText().toStdString();
    }

    long Rows() {
        const auto rs = db.OpenRs(QStringLiteral("SELECT Count(*) FROM Blip"));
        return rs && !rs->Eof() ? rs->Value(0).toLongLong() : -1;
    }

    static inline std::unique_ptr<testsupport::PgOwnServer> serverOfSuite;
    testsupport::PgOwnServer& server = *serverOfSuite;
    DbGate11 db;
};

TEST_F(ConnectionRecoveryTest, TheNextStatementAfterTheServerIsBackReconnectsInPlace) {
    const auto recordset = db.OpenRs(QStringLiteral("SELECT * FROM Blip WHERE 1 = 0"));
    ASSERT_TRUE(recordset);

    ASSERT_TRUE(server.Stop());
    // Down: every statement fails as a lost connection, with one attempt each
    // to open it again, and nothing is pretended.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(db.ExecSql(QStringLiteral("INSERT INTO Blip (ID, Name) VALUES (1, 'a')")));
        EXPECT_TRUE(db.ConnectionLost()) << attempt;
        EXPECT_FALSE(db.ErrorText().isEmpty()) << "the engine's words stay for the error log";
    }
    EXPECT_EQ(db.OpenRs(QStringLiteral("SELECT 1")), nullptr);
    EXPECT_FALSE(db.RestoreConnection());

    ASSERT_TRUE(server.Start());
    EXPECT_EQ(Rows(), 0) << db.ErrorText().toStdString();
    EXPECT_FALSE(db.ConnectionLost());
    // The same connection, opened again: what was read before writes.
    recordset->AddNew();
    recordset->SetValue(QStringLiteral("ID"), 2);
    recordset->SetValue(QStringLiteral("Name"), QStringLiteral("b"));
    EXPECT_NO_THROW(recordset->Update());
    EXPECT_EQ(Rows(), 1);
}

// An existence test that meets the outage first is a failure like any
// other: it says why and counts the lost connection, rather than passing
// for a table that is not there.
TEST_F(ConnectionRecoveryTest, AnExistenceTestCutOffSaysWhy) {
    ASSERT_TRUE(db.IsTableExist(QStringLiteral("Blip")));
    const unsigned long losses = db.ConnectionLosses();
    ASSERT_TRUE(server.Stop());
    EXPECT_FALSE(db.IsTableExist(QStringLiteral("Blip")));
    EXPECT_TRUE(db.ConnectionLost());
    EXPECT_GT(db.ConnectionLosses(), losses);
    EXPECT_FALSE(db.ErrorText().isEmpty());

    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(db.IsTableExist(QStringLiteral("Blip"))) << db.ErrorText().toStdString();
    EXPECT_TRUE(db.ErrorText().isEmpty());
}

// A transaction cut off by the outage is gone whole; the connection takes
// the next one once the server is back.
TEST_F(ConnectionRecoveryTest, ATransactionCutOffIsGoneAndTheNextOneRuns) {
    {
        platform::db::Transaction transaction(db);
        ASSERT_TRUE(transaction.IsOpen());
        EXPECT_TRUE(transaction.Exec(QStringLiteral("INSERT INTO Blip (ID, Name) VALUES (1, 'a')")));
        ASSERT_TRUE(server.Stop());
        ASSERT_TRUE(server.Start());
        EXPECT_FALSE(transaction.Exec(QStringLiteral("INSERT INTO Blip (ID, Name) VALUES (2, 'b')")));
        EXPECT_TRUE(db.ConnectionLost());
        EXPECT_FALSE(transaction.Commit());
    }
    {
        platform::db::Transaction transaction(db);
        ASSERT_TRUE(transaction.IsOpen()) << db.ErrorText().toStdString();
        EXPECT_TRUE(transaction.Exec(QStringLiteral("INSERT INTO Blip (ID, Name) VALUES (3, 'c')")));
        EXPECT_TRUE(transaction.Commit()) << db.ErrorText().toStdString();
    }
    const auto rs = db.OpenRs(QStringLiteral("SELECT ID FROM Blip"));
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Value(0).toInt(), 3);
}

// The server ends the connection while it stands idle (a restart, say):
// the statement that meets it finds it dead. A plain read then runs once
// more on the connection opened again; a write is never run twice, it fails
// and the next statement reconnects; nor is a read inside a transaction,
// whose work went with the connection.
TEST_F(ConnectionRecoveryTest, APlainReadOnAConnectionEndedWhileIdleRunsOnceMore) {
    DbGate11 admin;
    admin.DBType = 1;
    admin.DataSource = db.DataSource;
    admin.UserID = db.UserID;
    admin.DBName = db.DBName;
    ASSERT_TRUE(admin.OpenDB()) << admin.ErrorText().toStdString();
    const auto endTheOthers = [&] {
        ASSERT_TRUE(admin.OpenRs(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                                "WHERE pid <> pg_backend_pid() AND datname = current_database()")))
            << admin.ErrorText().toStdString();
    };

    endTheOthers();
    EXPECT_EQ(Rows(), 0) << db.ErrorText().toStdString();
    EXPECT_FALSE(db.ConnectionLost());

    endTheOthers();
    EXPECT_FALSE(db.ExecSql(QStringLiteral("INSERT INTO Blip (ID, Name) VALUES (1, 'a')")));
    EXPECT_TRUE(db.ConnectionLost());
    EXPECT_EQ(Rows(), 0) << "the write was not made on the new connection";

    {
        platform::db::Transaction transaction(db);
        ASSERT_TRUE(transaction.IsOpen());
        endTheOthers();
        EXPECT_EQ(db.OpenRs(QStringLiteral("SELECT Count(*) FROM Blip")), nullptr);
        EXPECT_TRUE(db.ConnectionLost());
    }
    EXPECT_EQ(Rows(), 0) << db.ErrorText().toStdString();
}

} // namespace

} // namespace connectionrecoverytests
