#pragma once

#include "core/FormPlacement.h"
#include "core/ProgramExit.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "support/ScopedEnv.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Shared set-up of the settings tests: a registry of its own, every settings
// module in its start state, and an end of the program that unwinds to the
// test instead of ending the process.
namespace settingstest {

// The registry key the settings tests start mdlReg with.
inline const QString kBase = QStringLiteral("SOFTWARE\\QVSoft\\Vexo");

// Thrown by the test's program-exit handler.
struct ProgramEnded {
    int exitCode = 0;
};

using testsupport::ScopedEnv;

// A fresh registry and fresh settings modules for one test.
class SettingsSandbox {
public:
    SettingsSandbox() : mRegistry("QV_REGISTRY_DIR", mRegistryDir.path()) {
        ResetAll();
        core::SetProgramExitHandler([](int code) { throw ProgramEnded{code}; });
    }
    ~SettingsSandbox() {
        ResetAll();
        core::SetProgramExitHandler(nullptr);
    }
    SettingsSandbox(const SettingsSandbox&) = delete;
    SettingsSandbox& operator=(const SettingsSandbox&) = delete;

private:
    static void ResetAll() {
        mdlReg::ResetRegState();
        core::ResetWindowCaptionServices();
        core::ResetSysIni();
        core::ResetUserOptions();
    }

    QTemporaryDir mRegistryDir;
    ScopedEnv mRegistry;
};

inline QString FileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace settingstest
