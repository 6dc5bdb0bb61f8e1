#pragma once

#include "security/PasswordHash.h"
#include "security/UserPermissions.h"

#include "core/Connections.h"
#include "core/Edition.h"
#include "core/mdlReg.h"
#include "core/RunGlobals.h"
#include "core/StructureVersions.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/ScriptedUi.h"
#include "support/PgTestDatabase.h"
#include "support/ScopedEnv.h"
#include "support/TestProgramFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace securitytest {

enum class Engine { File, Server };

inline const char* EngineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::File ? "File" : "Server";
}

inline std::unique_ptr<platform::db::DbGate11> OpenFile(const QString& path) {
    auto db = std::make_unique<platform::db::DbGate11>();
    db->DataSource = path;
    db->OpenDB();
    return db;
}

// A fresh account set made from the template (its roles, the administrator
// and his rights) as core::gDbAdo, the configuration database as gDbSys,
// edition 4 on a structure version with permission owners, a scripted UI,
// and every global back in its start state afterwards.
class AccountSetTest : public ::testing::Test {
protected:
    void OpenAccountSet(Engine engine) {
        ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
        // Passwords set here are hashed at the least cost: these tests check
        // that hashes verify, not how long they take.
        security::SetPasswordHashCost(security::PasswordHashCost::Least());
        core::gSoftID = 4;
        core::gDBVer = 18;
        core::gDbSys = OpenFile(folder.DataFile(QStringLiteral("qvcfg.sys")));
        if (engine == Engine::File) {
            ASSERT_TRUE(work.isValid());
            const QString path = work.filePath(QStringLiteral("zt.sys"));
            ASSERT_TRUE(QFile::copy(folder.DataFile(QStringLiteral("qvtmp.sys")), path));
            core::gDbAdo = OpenFile(path);
        } else {
            server.emplace(QStringLiteral("qvtmp"));
            ASSERT_TRUE(server->IsReady()) << server->ErrorText().toStdString();
            auto db = std::make_unique<platform::db::DbGate11>();
            db->DBType = 1;
            db->DataSource = server->Server().DataSource();
            db->DBName = server->Name();
            db->UserID = server->Server().user;
            db->OpenDB();
            core::gDbAdo = std::move(db);
        }
        ASSERT_TRUE(core::gDbAdo->IsOpen()) << core::gDbAdo->ErrorText().toStdString();
        security::SetPermissionSettingsSource([this] { return security::PermissionSettings{roleRoots, usePermGroup}; });
    }

    void TearDown() override {
        core::ResetConnections();
        server.reset();
        core::ResetEdition();
        core::ResetRunGlobals();
        core::ResetStructureVersions();
        security::ResetPermissions();
    }

    platform::db::DbGate11& Db() { return *core::gDbAdo; }

    bool Exec(const QString& sql) {
        const bool ok = Db().ExecSql(sql);
        EXPECT_TRUE(ok) << sql.toStdString() << ": " << Db().ErrorText().toStdString();
        return ok;
    }

    QVariant Scalar(const QString& sql) {
        const auto rs = Db().OpenRs(sql);
        EXPECT_TRUE(rs) << sql.toStdString() << ": " << Db().ErrorText().toStdString();
        return rs && !rs->Eof() ? rs->Value(0) : QVariant();
    }

    long Count(const QString& sql) { return Scalar(sql).toLongLong(); }

    // The role (Sys_Roles.ID) of a command id in the template.
    long RoleOf(long command) {
        return Scalar(QStringLiteral("Select ID From Sys_Roles Where Code='%1'").arg(command)).toLongLong();
    }

    // Logs a user in: the globals the login sets, then the full load.
    bool Login(long userID, const QString& name) {
        core::gUserID = userID;
        core::gUserName = name;
        return mdlSystem::InitUserPerm(0);
    }

    testsupport::TestProgramFolder folder;
    QTemporaryDir work;
    std::optional<testsupport::PgTestDatabase> server;
    platform::ui::ScriptedUi ui;
    QString roleRoots = QStringLiteral("1");
    long usePermGroup = 0;
};

// The account set of the test's engine, with the user options and window
// placements going to a registry folder of the test's own and to the
// configuration's placement table, as after start-up.
class AccountSetWithOptionsTest : public AccountSetTest, public ::testing::WithParamInterface<Engine> {
protected:
    void OpenWithOptions() {
        if (GetParam() == Engine::Server)
            QV_SKIP_WITHOUT_PG_SERVER();
        ASSERT_TRUE(registry.isValid());
        OpenAccountSet(GetParam());
        mdlReg::InitRegKey(QStringLiteral("SOFTWARE\\QVSoft\\qvtest"), QStringLiteral("Postion"),
                           QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
        mdlReg::SetRegDB(core::gDbSys.get());
    }

    void TearDown() override {
        mdlReg::ResetRegState();
        AccountSetTest::TearDown();
    }

    void ExecSys(const QString& sql) {
        EXPECT_TRUE(core::gDbSys->ExecSql(sql)) << sql.toStdString() << ": "
                                                 << core::gDbSys->ErrorText().toStdString();
    }

    QTemporaryDir registry;
    testsupport::ScopedEnv registryDir{"QV_REGISTRY_DIR", registry.filePath(QStringLiteral("registry"))};
};

} // namespace securitytest
