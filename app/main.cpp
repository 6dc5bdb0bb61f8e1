#include "shell/Application.h"
#include "shell/MainWindowHost.h"
#include "shell/ServiceWiring.h"
#include "startup/ProgramEnd.h"
#include "startup/mdlMain.h"
#include "platform/sys/SingleInstanceGuard.h"

int main(int argc, char** argv) {
    shell::Application app(argc, argv);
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
