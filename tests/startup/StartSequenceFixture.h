#pragma once

#include "ProgramFolderFixture.h"

#include "startup/mdlMain.h"
#include "startup/mdlSoftParm.h"

#include "core/Connections.h"
#include "platform/sys/CodePage.h"

#include <QFile>
#include <QStringList>

namespace testsupport {

// The lines of the error log of a program folder, oldest first.
inline QStringList ErrorLogLines(const QString& programFolder) {
    QFile file(programFolder + QStringLiteral("/Log/ErrorOper.log"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return platform::sys::DecodeText(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Starts of the program's start-up sequence on a program folder of its own.
// Each StartSequence() is a fresh start: the globals of the one before are
// forgotten, the files stay, so a test can see what the next start finds.
class StartSequenceFixture : public ProgramFolderFixture {
protected:
    void TearDown() override {
        startup::ResetSoftParm();
        ProgramFolderFixture::TearDown();
    }

    void StartSequence() {
        ResetCoreGlobals();
        startup::ResetSoftParm();
        mdlSoftParm::InitSoftID();
        mdlSystem::InitSysInfo();
    }

    QStringList LogLines() const { return ErrorLogLines(folder.Path()); }
};

} // namespace testsupport
