/*
 * Gives start-up the factories for the splash and the main window, and wraps frmMain as a
 * MainWindowPort. While the wrapper lives, it is also the registered account set host.
 */
#include "MainWindowHost.h"

#include "frmMain.h"
#include "frmSplash.h"
#include "startup/AccountSetConnection.h"

namespace shell {

namespace {

class MainWindowHost final : public startup::MainWindowPort {
public:
    MainWindowHost() {
        startup::SetAccountSetHost({[this](long& softID) { return mWindow.OpenFile(softID); },
                                    [this] { return static_cast<QWidget*>(&mWindow); }});
    }
    // The registered lambdas hold this, so they are withdrawn here, before mWindow is destroyed.
    ~MainWindowHost() override { startup::SetAccountSetHost({}); }

    void LoadWindow() override { mWindow.LoadWindow(); }
    void ShowWindow() override { mWindow.show(); }
    QWidget* Widget() override { return &mWindow; }

private:
    frmMain mWindow;
};

} // namespace

startup::StartWindows MakeStartWindows() {
    return {[] { return std::make_unique<frmSplash>(); }, [] { return std::make_unique<MainWindowHost>(); }};
}

} // namespace shell
