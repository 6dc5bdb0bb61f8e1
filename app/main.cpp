#include "core/Connections.h"
#include "shell/Application.h"
#include "shell/MainWindowHost.h"
#include "app/ServiceWiring.h"
#include "startup/ProgramEnd.h"
#include "startup/mdlMain.h"
#include "platform/sys/SingleInstanceGuard.h"

#include <QScopeGuard>

int main(int argc, char** argv) {
    shell::Application app(argc, argv);
    // The run's connections close while the application and its database
    // drivers still exist: left to the end of the process they would be
    // destroyed after them, and the program would crash on its way out.
    const auto closeConnections = qScopeGuard([] { core::ResetConnections(); });
    startup::InstallProgramEndHandler();
    shell::InstallLayerServices();
    const platform::sys::SingleInstanceGuard guard;
    try {
        auto mainWindow = mdlMain::Main(app.arguments().mid(1), shell::MakeStartWindows(), guard);
        if (!mainWindow)
            return 0;
        return app.exec();
    } catch (const startup::ProgramEndRequest& end) {
        return end.exitCode;
    }
}
