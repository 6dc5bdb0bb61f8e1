#pragma once

#include "startup/AccountSetConnection.h"
#include "startup/ChooserGridServices.h"
#include "startup/ProgramEnd.h"
#include "startup/UserLogin.h"
#include "startup/dlgWzdFile.h"

#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/RunGlobals.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "grid/GridDispCache.h"
#include "grid/mdlGridExState.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"
#include "shell/ServiceWiring.h"
#include "support/TestProgramFolder.h"

#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <typeinfo>

namespace testsupport {

// A program folder, registry and work folder of their own, the
// configuration database open, the grid toolkit and toolbar pictures
// installed for the chooser as the program installs them, a main window host
// that records its calls, and a modal runner that plays each dialog class
// with the test's handler (a dialog without one is closed as by its close
// box and counted).
class AccountSetChooserFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid()) << folder.ErrorText().toStdString();
        ASSERT_TRUE(registry.isValid() && work.isValid());
        qputenv("QV_REGISTRY_DIR", registry.path().toUtf8());
        startup::InstallProgramEndHandler();
        mdlReg::InitRegKey("SOFTWARE\\QVSoft\\qvtest", "Postion", "Setting", "WzdFile", "RecentFile");
        ASSERT_TRUE(QDir(folder.Path()).mkpath("Log"));
        core::gDftPathWork = work.path();
        core::SysIniFile().SpecifyIni(core::SysIniPath(), true); // as start-up binds it
        core::gDbSys = OpenFile(folder.DataFile("qvcfg.sys"));
        shell::InstallChooserGridServices(); // the toolkit, as the program has it
        startup::SetAccountSetHost({[this](long& softId) {
                                        openedSoftIds.push_back(softId);
                                        return true;
                                    },
                                    [] { return static_cast<QWidget*>(nullptr); }});
        controls::SetModalRunner([this](QDialog& dialog) {
            shownDialogs.push_back(dialog.objectName());
            const auto handler = players.find(dialog.objectName());
            if (handler != players.end())
                handler->second(dialog);
            else
                dialog.reject();
        });
    }
    void TearDown() override {
        controls::ResetModalRunner();
        startup::ResetChooserGridServices();
        grid::ResetGridDispCache();
        mdlGridEx::ResetGridEx();
        startup::ResetAccountSetConnection();
        startup::ResetAccountSetEditing();
        startup::ResetUserLogin();
        core::ResetConnections();
        core::ResetRunGlobals();
        core::ResetSysIni();
        core::ResetUserOptions();
        mdlReg::ResetRegState();
        core::SetProgramExitHandler({});
        qunsetenv("QV_REGISTRY_DIR");
    }

    static std::unique_ptr<platform::db::DbGate11> OpenFile(const QString& path) {
        auto db = std::make_unique<platform::db::DbGate11>();
        db->DataSource = path;
        db->OpenDB();
        return db;
    }

    // Plays the dialog of this objectName (its class name) when it is shown.
    template <typename Dialog>
    void Play(const QString& objectName, std::function<void(Dialog&)> play) {
        players[objectName] = [play](QDialog& dialog) { play(dynamic_cast<Dialog&>(dialog)); };
    }

    TestProgramFolder folder;
    QTemporaryDir registry;
    QTemporaryDir work;
    platform::ui::ScriptedUi ui;
    std::vector<long> openedSoftIds;
    QStringList shownDialogs;
    std::map<QString, std::function<void(QDialog&)>> players;
};

} // namespace testsupport
