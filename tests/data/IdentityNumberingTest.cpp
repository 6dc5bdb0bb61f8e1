/*
 * Checks on both engines that rows inserted without an ID get a number past IDs that were written
 * explicitly or moved by an update. The fixture builds fresh databases for the engine under test,
 * hands them out by folder name, and wraps statements so that a failure shows the SQL and the
 * database's error text. The first test tries this behaviour on five tables with real inserts; the
 * second reads the Postgres catalogue to see that every identity column has the trigger that keeps
 * its numbering in step.
 */
#include "BuiltDatabases.h"

#include "dataset/ColumnValue.h"
#include "support/PgTestServer.h"

#include <gtest/gtest.h>

namespace datatest::identitynumberingtests {
namespace {

class IdentityOnEngine : public ::testing::TestWithParam<EngineKind> {
protected:
    void SetUp() override {
        // The skip must come before the build, which needs a running server for this engine.
        if (GetParam() == EngineKind::Postgres)
            QV_SKIP_WITHOUT_PG_SERVER();
        built = std::make_unique<BuiltDatabases>(GetParam());
    }

    // Returns null after recording a non-fatal failure, so callers must assert on the pointer
    // before dereferencing it.
    platform::db::DbGate11* Db(const char* folder) {
        QString error;
        platform::db::DbGate11* db = built->Db(QString::fromLatin1(folder), &error);
        EXPECT_NE(db, nullptr) << folder << ": " << error.toStdString();
        return db;
    }

    // A failed assertion here ends this helper, not the test that called it; later steps still
    // run.
    static void Exec(platform::db::DbGate11& db, const QString& sql) {
        ASSERT_TRUE(db.ExecSql(sql)) << sql.toStdString() << ": " << db.ErrorText().toStdString();
    }

    static QString Scalar(platform::db::DbGate11& db, const QString& sql) {
        const auto rs = db.OpenRs(sql);
        EXPECT_TRUE(rs && !rs->Eof()) << sql.toStdString() << ": " << db.ErrorText().toStdString();
        return rs && !rs->Eof() ? dataset::TextFromValue(rs->Value(0)) : QString();
    }

    std::unique_ptr<BuiltDatabases> built;
};

// Code inserts "largest ID + 1" explicitly and moves IDs; rows that arrive
// without an ID must still get a free number afterwards, on every table.
TEST_P(IdentityOnEngine, RowsWithoutAnIdNumberPastExplicitOnes) {
    struct Case {
        const char* folder;
        const char* table;
        const char* column; // a column to fill, so the row is not empty
    };
    const Case cases[] = {
        {"qvtmp", "Sys_Log", "Action"},
        {"qvtmp", "OA_AuthStep", "AuthMan"},
        {"qvtmp", "Anly_EquipIO", "NameX"},
        {"qvcfg", "GridDisp", "Caption"},
        {"qmLan", "FrmList", "Code"},
    };
    for (const Case& c : cases) {
        platform::db::DbGate11* found = Db(c.folder);
        ASSERT_NE(found, nullptr);
        platform::db::DbGate11& db = *found;
        const QString table = QString::fromLatin1(c.table);
        const QString column = QString::fromLatin1(c.column);
        // The new row is found again by its mark, so a mark may be used once per table.
        const auto insertWithout = [&](const QString& mark) {
            Exec(db, QStringLiteral("INSERT INTO %1 (%2) VALUES ('%3')").arg(table, column, mark));
            return Scalar(db, QStringLiteral("SELECT ID FROM %1 WHERE %2 = '%3'").arg(table, column, mark));
        };
        const int first = insertWithout(QStringLiteral("first")).toInt();
        // The gap of 100 makes the expected number unmistakable: if the first row gets 1, the
        // explicit row is 101 and the next free number 102. Moving that row to 501 must then give
        // 502.
        const QString explicitId = QString::number(first + 100);
        Exec(db, QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (%3, 'explicit')").arg(table, column, explicitId));
        EXPECT_EQ(insertWithout(QStringLiteral("after insert")).toInt(), first + 101) << c.table;

        Exec(db, QStringLiteral("UPDATE %1 SET ID = %2 WHERE %3 = 'explicit'").arg(table).arg(first + 500).arg(column));
        EXPECT_EQ(insertWithout(QStringLiteral("after update")).toInt(), first + 501) << c.table;
    }
}

// The numbering is set up for every identity column the server database has,
// not only for the tables above.
TEST_P(IdentityOnEngine, EveryServerIdentityColumnFollowsExplicitIds) {
    if (GetParam() != EngineKind::Postgres)
        GTEST_SKIP() << "the file engine numbers past explicit IDs by itself";
    for (const char* folder : {"qvcfg", "qmLan", "dbmng", "qvtmp"}) {
        platform::db::DbGate11* found = Db(folder);
        ASSERT_NE(found, nullptr);
        platform::db::DbGate11& db = *found;
        // quote_ident keeps mixed-case table names intact for the regclass cast. The count covers
        // columns without a trigger named qv_follow_, the column name and _insert, so 0 means none
        // was left out.
        const QString unfollowed = Scalar(
            db, QStringLiteral("SELECT COUNT(*) FROM information_schema.columns c WHERE c.table_schema = current_schema() "
                               "AND c.is_identity = 'YES' AND NOT EXISTS (SELECT 1 FROM pg_trigger t WHERE t.tgrelid = "
                               "quote_ident(c.table_name)::regclass AND t.tgname = 'qv_follow_' || c.column_name || "
                               "'_insert')"));
        EXPECT_EQ(unfollowed, QStringLiteral("0")) << folder;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, IdentityOnEngine, ::testing::Values(EngineKind::Sqlite, EngineKind::Postgres),
                         [](const auto& info) { return EngineName(info.param); });

} // namespace
} // namespace datatest::identitynumberingtests
