/*
 * Runs the start-up sequence that fills the program's settings, opens its configuration database
 * and prepares definitions and login data. The steps share global state and build on one another,
 * so their order matters. An ordinary failure is logged and answered with false, while a request
 * to end the program is passed on to the caller.
 */
#include "mdlMain.h"

#include "ProgramEnd.h"
#include "DefinitionRefresh.h"
#include "SystemDatabases.h"
#include "mdlSoftParm.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/MachineSystemInfo.h"
#include "core/RunGlobals.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "platform/sys/ProgramInfo.h"

#include <QDateTime>

namespace mdlSystem {

namespace {

std::function<void()>& GridDefinitionLoader() {
    static std::function<void()> loader;
    return loader;
}

} // namespace

void SetGridDefinitionLoader(std::function<void()> loader) { GridDefinitionLoader() = std::move(loader); }

bool InitSysInfo() {
    try {
        core::gStrAudit = QStringLiteral("审核");
        core::gStrUnAudit = QStringLiteral("反审");
        mdlReg::InitRegKey(QStringLiteral("SOFTWARE\\QVSoft\\") + platform::sys::ProgramName(),
                           QStringLiteral("Postion"), QStringLiteral("Setting"), QStringLiteral("WzdFile"),
                           QStringLiteral("RecentFile"));
        mdlReg::SetRegIni(platform::sys::ProgramDir() + QStringLiteral("/qvcfg.ini"));
        InitIniInfo();
        InitDBSetInfo();
        LoadSysSetting();
        InitDbSys();
        mdlReg::SetRegDB(core::gDbSys.get());
        mdlSoftParm::InitSoftParm();
        // DBSysInit works on core::gDbSys and takes the definition file's name from
        // startup::gDftCfgFile, so both must be set by now.
        DBSysInit();
        if (GridDefinitionLoader())
            GridDefinitionLoader()();
        core::InitMachineGlobals();
        // This text becomes part of the key of the run's login row in Sys_Log. CheckUserLogin also
        // compares it as text, which follows time order only because the format has a fixed width
        // with the year first.
        core::gLoginTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return true;
    } catch (const startup::ProgramEndRequest&) {
        // Without this handler the one below would swallow the request and the program would go on
        // starting.
        throw;
    } catch (...) {
        // The first failure skips the rest of the sequence; the main window
        // still loads.
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("InitSysInfo"), QString(), core::CurrentError().Description);
        return false;
    }
}

} // namespace mdlSystem
