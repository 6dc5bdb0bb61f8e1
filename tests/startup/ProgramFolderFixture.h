#pragma once

#include "startup/ProgramEnd.h"

#include "core/ProgramExit.h"
#include "core/mdlReg.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/ScriptedUi.h"
#include "support/CoreGlobalsReset.h"
#include "support/ScopedEnv.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace testsupport {

// A program folder with its Log folder, a registry and a work folder of
// their own, the program's end handler installed and the test's registry key
// bound; the core globals and the exit handler put back afterwards. Derived
// fixtures call SetUp first and stop on a fatal failure.
class ProgramFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
        ASSERT_TRUE(registry.isValid() && work.isValid());
        registryEnv.emplace("QV_REGISTRY_DIR", registry.path());
        startup::InstallProgramEndHandler();
        mdlReg::InitRegKey("SOFTWARE\\QVSoft\\qvtest", "Postion", "Setting", "WzdFile", "RecentFile");
        ASSERT_TRUE(QDir(folder.Path()).mkpath("Log"));
    }
    void TearDown() override {
        ResetCoreGlobals();
        core::SetProgramExitHandler({});
        registryEnv.reset();
    }

    // A file database opened on `path` (closed when it could not open).
    static std::unique_ptr<platform::db::DbGate11> OpenFile(const QString& path) {
        auto db = std::make_unique<platform::db::DbGate11>();
        db->DBType = 0;
        db->DataSource = path;
        db->OpenDB();
        return db;
    }

    TestProgramFolder folder;
    QTemporaryDir registry;
    std::optional<testsupport::ScopedEnv> registryEnv;
    QTemporaryDir work;
    platform::ui::ScriptedUi ui;
};

} // namespace testsupport
