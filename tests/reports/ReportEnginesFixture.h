/*
 * Base for report tests that run on both database engines. SetUp opens the account set and the
 * configuration database and places them in the global connections, which the code under test and
 * the helpers Exec and Column then use. The account set is a file or a database on the test
 * server, depending on the parameter; the configuration database is a file in both cases. TearDown
 * must run before the members are destroyed, because the connections point into the folder and the
 * server database they own.
 */
#pragma once

#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedUi.h"
#include "support/PgTestDatabase.h"
#include "support/PgTestServer.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

#include <memory>

namespace reportstest {

// The template account set as core::gDbAdo and the built configuration
// database as core::gDbSys: the file engine (parameter 0) or a database on
// the PostgreSQL test server (1), with the dialogs scripted.
class ReportEngines : public ::testing::TestWithParam<long> {
protected:
    void SetUp() override {
        core::ResetConnections();
        ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
        ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("Log")));
        auto db = std::make_unique<platform::db::DbGate11>();
        if (GetParam() == 1) {
            QV_SKIP_WITHOUT_PG_SERVER();
            serverDb = std::make_unique<testsupport::PgTestDatabase>(QStringLiteral("qvtmp"));
            ASSERT_TRUE(serverDb->IsReady()) << serverDb->ErrorText().toStdString();
            db->DBType = 1;
            db->DataSource = serverDb->Server().DataSource();
            db->DBName = serverDb->Name();
            db->UserID = serverDb->Server().user;
        } else {
            db->DataSource = folder.DataFile(QStringLiteral("qvtmp.sys"));
        }
        ASSERT_TRUE(db->OpenDB()) << db->ErrorText().toStdString();
        // Handed over only once it is open, so a failed set-up leaves no closed gate in the
        // global.
        core::gDbAdo = std::move(db);
        auto sys = std::make_unique<platform::db::DbGate11>();
        sys->DataSource = folder.DataFile(QStringLiteral("qvcfg.sys"));
        ASSERT_TRUE(sys->OpenDB()) << sys->ErrorText().toStdString();
        core::gDbSys = std::move(sys);
    }
    void TearDown() override {
        core::ResetConnections(); // before the server database is dropped
        serverDb.reset();
    }

    long DbType() const { return GetParam(); }
    // The ASSERT returns from Exec only; the test itself goes on after a failed statement.
    void Exec(const QString& sql, const QVariantList& params = {}) {
        ASSERT_TRUE(params.isEmpty() ? core::gDbAdo->ExecSql(sql) : core::gDbAdo->ExecSqlParams(sql, params))
            << sql.toStdString() << ": " << core::gDbAdo->ErrorText().toStdString();
    }
    // The first column of each row as text; "<failed> ..." when the statement fails.
    QStringList Column(const QString& sql) {
        // A failed statement gives one marked entry, so it cannot pass for a query without rows.
        QStringList values;
        const auto rs = core::gDbAdo->OpenRs(sql);
        if (!rs)
            return {QStringLiteral("<failed> ") + core::gDbAdo->ErrorText()};
        for (; !rs->Eof(); rs->MoveNext())
            values << rs->Value(0).toString();
        return values;
    }

    testsupport::TestProgramFolder folder;
    platform::ui::ScriptedUi ui;
    // Stays null on the file engine.
    std::unique_ptr<testsupport::PgTestDatabase> serverDb;
};

inline std::string EngineName(const ::testing::TestParamInfo<long>& info) {
    return info.param == 1 ? "Postgres" : "Sqlite";
}

} // namespace reportstest

// Takes the values as long to match the parameter type; use it once per suite, in the suite's own
// namespace.
#define REPORT_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(0L, 1L), reportstest::EngineName)
