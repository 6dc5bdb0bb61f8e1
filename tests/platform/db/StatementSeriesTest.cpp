// One statement run for many lists of values: every run in order, or none
// of them when one fails, on either engine.
#include "EngineFixture.h"

#include "platform/db/Transaction.h"

#include <vector>

namespace statementseriestests {

using dbtest::EngineName;
using dbtest::EngineTest;
using platform::db::DbGate11;

namespace {

class StatementSeriesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Exec("CREATE TABLE T1 (ID int NOT NULL PRIMARY KEY, Name varchar(40), Qty int DEFAULT 0)");
    }

    int Count() {
        const auto rs = Open("SELECT Count(*) AS N FROM T1");
        return rs ? rs->Value("N").toInt() : -1;
    }

    const QString insert = QStringLiteral("INSERT INTO T1 (ID, Name) VALUES (?, ?)");
};

TEST_P(StatementSeriesTest, EveryRunTakesEffectInOrderWithItsOwnValues) {
    // More runs than the server gets in one round, texts that look like SQL.
    std::vector<QVariantList> rows;
    for (int id = 1; id <= 600; ++id)
        rows.push_back({id, QStringLiteral("it's ? n%1").arg(id)});
    ASSERT_TRUE(db->ExecSqlEach(insert, rows)) << db->ErrorText().toStdString();
    EXPECT_EQ(Count(), 600);
    auto rs = Open("SELECT Name FROM T1 WHERE ID = 437");
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(rs->Value("Name").toString(), "it's ? n437");

    // Later runs see what earlier ones wrote.
    std::vector<QVariantList> steps;
    for (int step = 1; step <= 300; ++step)
        steps.push_back({step, QStringLiteral("step %1").arg(step)});
    ASSERT_TRUE(db->ExecSqlEach("UPDATE T1 SET Qty = Qty + ?, Name = ? WHERE ID = 1", steps))
        << db->ErrorText().toStdString();
    rs = Open("SELECT Qty, Name FROM T1 WHERE ID = 1");
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(rs->Value("Qty").toInt(), 300 * 301 / 2);
    EXPECT_EQ(rs->Value("Name").toString(), "step 300");

    EXPECT_TRUE(db->ExecSqlEach(insert, {})) << db->ErrorText().toStdString();
    EXPECT_EQ(Count(), 600);
}

// A run that fails undoes the runs before it and leaves an open transaction
// as it was, so the caller may go on and commit its own work.
TEST_P(StatementSeriesTest, AFailedRunUndoesTheWholeSeries) {
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "on its own");
        Exec("DELETE FROM T1");
        if (inTransaction) {
            ASSERT_TRUE(db->BeginTrans());
            ASSERT_TRUE(db->ExecSqlParams(insert, {100, "before"})) << db->ErrorText().toStdString();
        }
        std::vector<QVariantList> rows;
        for (int id = 1; id <= 300; ++id)
            rows.push_back({id, QStringLiteral("n%1").arg(id)});
        rows.push_back({5, "twice"}); // the key is taken by an earlier run
        rows.push_back({301, "after"});
        EXPECT_FALSE(db->ExecSqlEach(insert, rows));
        EXPECT_FALSE(db->ErrorText().isEmpty());
        if (inTransaction) {
            ASSERT_TRUE(db->ExecSqlParams(insert, {101, "after"})) << db->ErrorText().toStdString();
            ASSERT_TRUE(db->CommitTrans()) << db->ErrorText().toStdString();
        }
        EXPECT_EQ(Count(), inTransaction ? 2 : 0);
    }
}

// Inside a series whose caller rolls back on any failure, a failed run
// stops the series and the rollback leaves nothing of it.
TEST_P(StatementSeriesTest, AFailedRunInStatementsThatFailTogetherStopsTheSeries) {
    ASSERT_TRUE(db->BeginTrans());
    {
        const platform::db::StatementsFailTogether together(*db);
        ASSERT_TRUE(db->ExecSqlParams(insert, {1, "a"})) << db->ErrorText().toStdString();
        EXPECT_FALSE(db->ExecSqlEach(insert, {{2, "b"}, {1, "again"}, {3, "c"}}));
        EXPECT_FALSE(db->ErrorText().isEmpty());
    }
    ASSERT_TRUE(db->RollbackTrans()) << db->ErrorText().toStdString();
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(db->ExecSqlEach(insert, {{4, "d"}})) << db->ErrorText().toStdString();
    EXPECT_EQ(Count(), 1);
}

// A statement prepared before another workstation changed the table's
// columns still runs.
TEST_P(StatementSeriesTest, ASeriesRunsAfterTheTableChangedOnAnotherConnection) {
    const QString rename = QStringLiteral("UPDATE T1 SET Name = ? WHERE ID = ? RETURNING *");
    ASSERT_TRUE(db->ExecSqlEach(insert, {{1, "a"}, {2, "b"}})) << db->ErrorText().toStdString();
    ASSERT_TRUE(db->ExecSqlEach(rename, {{"x", 1}, {"y", 2}})) << db->ErrorText().toStdString();
    const auto other = Other();
    ASSERT_TRUE(other->ExecSql("ALTER TABLE T1 ADD Remark varchar(20)")) << other->ErrorText().toStdString();
    ASSERT_TRUE(db->ExecSqlEach(rename, {{"p", 1}, {"q", 2}})) << db->ErrorText().toStdString();
    const auto rs = Open("SELECT Name FROM T1 ORDER BY ID");
    ASSERT_TRUE(rs && rs->RecordCount() == 2);
    EXPECT_EQ(rs->Value("Name").toString(), "p");
    rs->MoveNext();
    EXPECT_EQ(rs->Value("Name").toString(), "q");
}

INSTANTIATE_TEST_SUITE_P(Engines, StatementSeriesTest, ::testing::Values(0L, 1L), EngineName);

} // namespace

} // namespace statementseriestests
