#pragma once

#include "startup/AccountSetConnection.h"
#include "startup/ChooserGridServices.h"
#include "startup/UserLogin.h"
#include "startup/dlgWzdFile.h"

#include "ProgramFolderFixture.h"

#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/SysIni.h"
#include "core/mdlReg.h"
#include "grid/GridDispCache.h"
#include "grid/mdlGridExState.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/MsgBoxStyle.h"
#include "app/ServiceWiring.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <typeinfo>

namespace testsupport {

// A program folder, registry and work folder of their own (see
// ProgramFolderFixture), the configuration database open, the grid toolkit
// and toolbar pictures installed for the chooser as the program installs
// them, a main window host
// that records its calls, and a modal runner that plays each dialog class
// with the test's handler (a dialog without one is closed as by its close
// box and counted).
class AccountSetChooserFixture : public ProgramFolderFixture {
protected:
    void SetUp() override {
        ProgramFolderFixture::SetUp();
        if (HasFatalFailure())
            return;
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
        ProgramFolderFixture::TearDown();
    }

    // Plays the dialog of this objectName (its class name) when it is shown.
    template <typename Dialog>
    void Play(const QString& objectName, std::function<void(Dialog&)> play) {
        players[objectName] = [play](QDialog& dialog) { play(dynamic_cast<Dialog&>(dialog)); };
    }

    std::vector<long> openedSoftIds;
    QStringList shownDialogs;
    std::map<QString, std::function<void(QDialog&)>> players;
};

} // namespace testsupport
