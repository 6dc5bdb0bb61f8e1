#pragma once

#include "clsIniFile.h"

#include <QString>
#include <QVariant>

#include <array>
#include <memory>

// The system INI qvsys.ini in the program folder: section SysInfo (support
// contacts, web addresses, data-folder and debug modes, outside programs,
// the first-run flag, the language flags) and section DBSet (how to reach
// the database server). Start-up reads both once, after the settings store
// has its key paths and INI mode and before the user options; DBSet is read
// again whenever a dialog has written it.
namespace core {

// The one shared object on the system INI, created on first use; every
// reader and writer of SysInfo and DBSet goes through it.
extern std::unique_ptr<clsIniFile> gSysIniFile;
clsIniFile& SysIniFile();

// program folder/qvsys.ini
QString SysIniPath();

// SysInfo.
extern QString gTelePhone;
extern QString gMobile;
extern QString gQQ;
extern QString gEmail;  // "mailto:" followed by the stored address
extern QString gURL;
extern QString gURLAdv;
extern long gRunInfo;   // 1: the data folder lies below the parent of the program folder
extern long gShowDebug; // 1: debug mode
extern long gFirstRun;  // 1: first run after installation (never seen past start-up)
extern long gHTProjName;
extern long gAnitCodeMode;
// The outside programs offered by the main window, "path|caption";
// entry n (1 to 5) is gExternExe[n - 1].
extern std::array<QString, 5> gExternExe;
// The language flags, each a floating-point number.
extern QVariant gLanMul;
extern QVariant gLanDebug;
extern QVariant gLanKind;

// The captions of the audit and un-audit actions in every window.
extern QString gStrAudit;
extern QString gStrUnAudit;

// DBSet.
extern QString gDBSource; // server address (stand-alone mode puts the account-set file here)
extern long gDBType;      // 0 stand-alone (file databases), 1 network (database server)
extern QString gDBUser;
extern QString gDBPwd;    // decoded; the file keeps the encoded password text
extern QString gDBProj;   // name of the server's management database

// The folder of the system-wide skins: SysInfo key "SystemSkinDir",
// "/usr/share/qvbiz/Skin" when it is not set. Read at every call.
QString SystemSkinDir();

// Back to the start values (tests).
void ResetSysIni();

} // namespace core

namespace mdlSystem {

// Reads SysInfo into its globals. A missing file is reported once and made
// empty, so every key takes its default; a read-only file is made writable.
// A first run (FirstRun 1) clears the registry part of the settings store,
// writes FirstRun 0, runs RegisterControls, tells the user to start again
// and ends the program. Any failure runs RegisterControls and ends the
// program.
void InitIniInfo();

// Reads DBSet into the connection globals, the password decoded. Traps
// nothing: a DBType that is not a number raises to the caller's trap.
void InitDBSetInfo();

// The control-registration step of a first run and of a failed start: it
// explains the step, opens the program folder and its read-me, starts the
// registration batch files beside the program, counts its runs in SysInfo
// RegTimes and, from its second run on, gives the hint with the system's name
// and ends the program.
void RegisterControls();

} // namespace mdlSystem
