// Texts run again reuse their compiled statements and translations; what a
// query answers must still follow the schema and the transaction.
#include "EngineFixture.h"

#include "platform/db/Transaction.h"

namespace statementreusetests {

using dbtest::EngineName;
using dbtest::EngineTest;
using platform::db::DbGate11;

namespace {

class StatementReuseTest : public EngineTest {
protected:
    QStringList FieldsOf(const QString& sql, const QVariantList& params = {}) {
        const auto rs = db->OpenRsParams(sql, params);
        EXPECT_TRUE(rs) << db->ErrorText().toStdString();
        QStringList names;
        for (int i = 0; rs && i < rs->FieldCount(); ++i)
            names << rs->FieldAt(i).name;
        return names;
    }
};

TEST_P(StatementReuseTest, AQueryRunAgainSeesColumnsAddedOnThisConnectionOrAnother) {
    Exec("CREATE TABLE T1 (ID int NOT NULL PRIMARY KEY, Name varchar(20))");
    Exec("INSERT INTO T1 (ID, Name) VALUES (1, 'a')");
    const QString sql = QStringLiteral("SELECT * FROM T1 WHERE ID = ?");
    EXPECT_EQ(FieldsOf(sql, {1}), (QStringList{"ID", "Name"}));

    Exec("ALTER TABLE T1 ADD Price float");
    EXPECT_EQ(FieldsOf(sql, {1}), (QStringList{"ID", "Name", "Price"}));

    // Inside a transaction too, where a refused statement must not end it.
    const auto other = Other();
    ASSERT_TRUE(other->ExecSql("ALTER TABLE T1 ADD Remark varchar(20)")) << other->ErrorText().toStdString();
    ASSERT_TRUE(db->BeginTrans());
    // (The server's catalog of this connection may not know the new column's spelling yet.)
    EXPECT_EQ(FieldsOf(sql, {1}).join(',').toLower(), "id,name,price,remark");
    ASSERT_TRUE(db->ExecSqlParams("UPDATE T1 SET Name = ? WHERE ID = ?", {"b", 1})) << db->ErrorText().toStdString();
    ASSERT_TRUE(db->CommitTrans()) << db->ErrorText().toStdString();
    const auto rs = db->OpenRsParams(sql, {1});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Value("Name").toString(), "b");
}

TEST_P(StatementReuseTest, AFailedStatementRunAgainFailsAgainAndLeavesTheTransactionAlive) {
    Exec("CREATE TABLE T1 (ID int NOT NULL PRIMARY KEY, Name varchar(20))");
    const QString insert = QStringLiteral("INSERT INTO T1 (ID, Name) VALUES (?, ?)");
    ASSERT_TRUE(db->BeginTrans());
    ASSERT_TRUE(db->ExecSqlParams(insert, {1, "a"})) << db->ErrorText().toStdString();
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_FALSE(db->ExecSqlParams(insert, {1, "again"}));
        EXPECT_FALSE(db->ErrorText().isEmpty());
        EXPECT_EQ(db->OpenRsParams("SELECT * FROM NoSuchTable WHERE ID = ?", {1}), nullptr);
    }
    ASSERT_TRUE(db->ExecSqlParams(insert, {2, "b"})) << db->ErrorText().toStdString();
    ASSERT_TRUE(db->CommitTrans()) << db->ErrorText().toStdString();
    const auto rs = Open("SELECT ID, Name FROM T1 ORDER BY ID");
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Value("Name").toString(), "a");

    // A table dropped and made again with other columns.
    Exec("DROP TABLE T1");
    EXPECT_FALSE(db->ExecSqlParams(insert, {3, "c"}));
    Exec("CREATE TABLE T1 (ID int NOT NULL PRIMARY KEY, Name varchar(20), Qty int)");
    EXPECT_TRUE(db->ExecSqlParams(insert, {3, "c"})) << db->ErrorText().toStdString();
    EXPECT_EQ(FieldsOf("SELECT * FROM T1 WHERE ID = ?", {3}), (QStringList{"ID", "Name", "Qty"}));
}

// A series whose caller rolls back on any failure runs without a savepoint
// per statement: on the server a failure inside it fails the transaction,
// and once the series ends a failure is survived again.
TEST_P(StatementReuseTest, AFailureInsideASeriesThatFailsTogetherEndsTheTransactionOnTheServerOnly) {
    Exec("CREATE TABLE T1 (ID int NOT NULL PRIMARY KEY, Name varchar(20))");
    const QString insert = QStringLiteral("INSERT INTO T1 (ID, Name) VALUES (?, ?)");
    ASSERT_TRUE(db->BeginTrans());
    ASSERT_TRUE(db->ExecSqlParams(insert, {1, "a"}));
    {
        const platform::db::StatementsFailTogether outer(*db);
        {
            const platform::db::StatementsFailTogether inner(*db);
            EXPECT_TRUE(db->ExecSqlParams(insert, {2, "b"})) << db->ErrorText().toStdString();
        }
        EXPECT_TRUE(db->ExecSqlParams(insert, {3, "c"})) << db->ErrorText().toStdString();
    }
    // Guarded again: the transaction survives a failure.
    EXPECT_FALSE(db->ExecSqlParams(insert, {1, "again"}));
    EXPECT_TRUE(db->ExecSqlParams(insert, {4, "d"})) << db->ErrorText().toStdString();
    {
        const platform::db::StatementsFailTogether series(*db);
        EXPECT_FALSE(db->ExecSqlParams(insert, {1, "again"}));
        EXPECT_EQ(db->ExecSqlParams(insert, {5, "e"}), !Server());
    }
    ASSERT_TRUE(db->RollbackTrans());
    EXPECT_EQ(Open("SELECT * FROM T1")->RecordCount(), 0);
}

// A series that failed under another time-out than the rollback's still
// rolls back, and the connection works afterwards.
TEST_P(StatementReuseTest, ASeriesFailedUnderAnotherTimeOutRollsBack) {
    Exec("CREATE TABLE T1 (ID int NOT NULL PRIMARY KEY, Name varchar(20))");
    const QString insert = QStringLiteral("INSERT INTO T1 (ID, Name) VALUES (?, ?)");
    ASSERT_TRUE(db->BeginTrans());
    {
        const platform::db::StatementsFailTogether series(*db);
        ASSERT_TRUE(db->ExecSqlParams(insert, {1, "a"}, 30));
        EXPECT_FALSE(db->ExecSqlParams(insert, {1, "again"}, 30));
    }
    ASSERT_TRUE(db->RollbackTrans()) << db->ErrorText().toStdString();
    EXPECT_EQ(Open("SELECT * FROM T1")->RecordCount(), 0);
    EXPECT_TRUE(db->ExecSqlParams(insert, {2, "b"}, 30)) << db->ErrorText().toStdString();
    EXPECT_EQ(Open("SELECT * FROM T1")->RecordCount(), 1);
}

TEST_P(StatementReuseTest, ManyDifferentTextsStayCorrect) {
    Exec("CREATE TABLE T1 (ID int NOT NULL PRIMARY KEY, Name varchar(20))");
    ASSERT_TRUE(db->BeginTrans());
    // More texts than any cache keeps, each run twice.
    for (int i = 1; i <= 700; ++i)
        for (int run = 0; run < 2; ++run) {
            const QString sql = QStringLiteral("INSERT INTO T1 (ID, Name) SELECT ?, 'n%1' WHERE NOT EXISTS "
                                               "(SELECT 1 FROM T1 WHERE ID = ?)")
                                    .arg(i);
            ASSERT_TRUE(db->ExecSqlParams(sql, {i, i})) << db->ErrorText().toStdString();
        }
    ASSERT_TRUE(db->CommitTrans()) << db->ErrorText().toStdString();
    const auto rs = db->OpenRsParams("SELECT Count(*) AS N, Max(Name) AS M FROM T1 WHERE ID > ?", {0});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Value("N").toInt(), 700);
    EXPECT_EQ(rs->Value("M").toString(), "n99");
}

INSTANTIATE_TEST_SUITE_P(Engines, StatementReuseTest, ::testing::Values(0L, 1L), EngineName);

} // namespace

} // namespace statementreusetests
