/*
 * Prepares a complete login environment for parameterised tests: program folder, registry, open
 * account set and the globals that describe the current run. SetUp builds these in order and hands
 * the connection to core::gDbAdo, which the code under test and the helpers Db, Exec and Scalar
 * then share. TearDown resets that global state before the fixture's own members, such as the
 * folder and the test database, are destroyed.
 */
#pragma once

#include "startup/AccountSetParameters.h"
#include "startup/LoginRecord.h"
#include "startup/UserLogin.h"

#include "core/Connections.h"
#include "core/RunGlobals.h"
#include "core/StructureVersions.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"
#include "security/PasswordHash.h"
#include "security/UserPermissions.h"
#include "support/CoreGlobalsReset.h"
#include "support/PgTestDatabase.h"
#include "support/ScopedEnv.h"
#include "support/TestProgramFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// An account set made from the template as core::gDbAdo, on the file engine
// (parameter 0) or on the test server (parameter 1), with a registry of its
// own and the run's login globals set; every global put back afterwards.
class LoginTestAccountSet : public ::testing::TestWithParam<int> {
protected:
    // A failed ASSERT or a skip leaves SetUp at once; GoogleTest then passes over the test body
    // but still calls TearDown, which therefore has to cope with a half-built state.
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
        ASSERT_TRUE(registry.isValid());
        // Logins and password changes hash at the least cost: these tests
        // check that hashes verify, not how long they take.
        security::SetPasswordHashCost(security::PasswordHashCost::Least());
        // Redirected before the key is bound, so that registry access from here on goes to the
        // temporary folder.
        registryEnv.emplace("QV_REGISTRY_DIR", registry.path());
        mdlReg::InitRegKey(QStringLiteral("SOFTWARE\\QVSoft\\qvtest"), QStringLiteral("Postion"),
                           QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
        auto db = std::make_unique<platform::db::DbGate11>();
        if (GetParam() == 1) {
            if (!testsupport::PgTestServer())
                GTEST_SKIP() << testsupport::kNoPgServerMessage;
            server = std::make_unique<testsupport::PgTestDatabase>(QStringLiteral("qvtmp"));
            ASSERT_TRUE(server->IsReady()) << server->ErrorText().toStdString();
            db->DBType = 1;
            db->DataSource = server->Server().DataSource();
            db->DBName = server->Name();
            db->UserID = server->Server().user;
        } else {
            db->DataSource = folder.DataFile(QStringLiteral("qvtmp.sys"));
        }
        ASSERT_TRUE(db->OpenDB()) << db->ErrorText().toStdString();
        // The global takes ownership and db is null from here on, so its error text has to be read
        // before this line.
        core::gDbAdo = std::move(db);
        core::gDBVer = 20;
        core::gLoginTime = QStringLiteral("2024-05-06 08:00:00");
        core::gLocalIP = QStringLiteral("10.0.0.1");
        core::gWinUserName = QStringLiteral("clerk");
        core::gUserName = QStringLiteral("Admin");
    }

    void TearDown() override {
        testsupport::ResetCoreGlobals();
        startup::ResetParmSet();
        startup::ResetLoginRecord();
        startup::ResetUserLogin();
        security::ResetPermissions();
        registryEnv.reset();
    }

    platform::db::DbGate11& Db() { return *core::gDbAdo; }

    // Binds the values to the question marks in order. A failure marks the test as failed but does
    // not stop it.
    bool Exec(const QString& sql, const QVariantList& values = {}) {
        const bool ok = Db().ExecSqlParams(sql, values);
        EXPECT_TRUE(ok) << sql.toStdString() << ": " << Db().ErrorText().toStdString();
        return ok;
    }

    // A query that fails is reported, but one without rows is not: it gives an invalid QVariant,
    // which reads as 0 or as an empty string.
    QVariant Scalar(const QString& sql, const QVariantList& values = {}) {
        const platform::db::RecordsetPtr rs = Db().OpenRsParams(sql, values);
        EXPECT_TRUE(rs) << sql.toStdString() << ": " << Db().ErrorText().toStdString();
        return rs && !rs->Eof() ? rs->Value(0) : QVariant();
    }

    testsupport::TestProgramFolder folder;
    QTemporaryDir registry;
    std::optional<testsupport::ScopedEnv> registryEnv;
    std::unique_ptr<testsupport::PgTestDatabase> server;
    platform::ui::ScriptedUi ui;
};

// Inline because the header may be included by several test sources.
inline std::string EngineName(const ::testing::TestParamInfo<int>& info) {
    return info.param == 0 ? "File" : "Server";
}
