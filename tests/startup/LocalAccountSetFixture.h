#pragma once

#include "startup/BackRestoreCommand.h"
#include "startup/ProgramEnd.h"

#include "core/Connections.h"
#include "core/Edition.h"
#include "core/RunGlobals.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"
#include "security/UserPermissions.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// A program folder and registry of their own, a stand-alone account set
// copied from the template as core::gDbAdo ("zt.sys" in a folder of its
// own), the configuration database as core::gDbSys, and every global this
// touches back in its start state afterwards.
class LocalAccountSetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
        ASSERT_TRUE(registry.isValid() && work.isValid());
        qputenv("QV_REGISTRY_DIR", registry.path().toUtf8());
        startup::InstallProgramEndHandler();
        mdlReg::InitRegKey("SOFTWARE\\QVSoft\\qvtest", "Postion", "Setting", "WzdFile", "RecentFile");
        ASSERT_TRUE(QDir(folder.Path()).mkpath("Log"));
        accountSet = work.filePath("zt.sys");
        ASSERT_TRUE(QFile::copy(folder.DataFile("qvtmp.sys"), accountSet));
        core::gDbAdo = OpenFile(accountSet);
        core::gDbSys = OpenFile(folder.DataFile("qvcfg.sys"));
        ASSERT_TRUE(core::gDbAdo->IsOpen() && core::gDbSys->IsOpen());
        core::gSoftID = 4;
    }
    void TearDown() override {
        core::ResetConnections();
        core::ResetEdition();
        core::ResetRunGlobals();
        core::ResetSysIni();
        core::ResetUserOptions();
        mdlReg::ResetRegState();
        security::ResetPermissions();
        startup::ResetActiveDocumentCloser();
        core::SetProgramExitHandler({});
        qunsetenv("QV_REGISTRY_DIR");
    }

    static std::unique_ptr<platform::db::DbGate11> OpenFile(const QString& path) {
        auto db = std::make_unique<platform::db::DbGate11>();
        db->DBType = 0;
        db->DataSource = path;
        db->OpenDB();
        return db;
    }

    static long RowCount(platform::db::DbGate11& db, const QString& table) {
        const auto rs = db.OpenRs("Select Count(*) From " + table);
        return rs ? rs->Value(0).toLongLong() : -1;
    }

    TestProgramFolder folder;
    QTemporaryDir registry;
    QTemporaryDir work;
    QString accountSet;
    platform::ui::ScriptedUi ui;
};

} // namespace testsupport
