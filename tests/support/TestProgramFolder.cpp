/*
 * Builds a temporary program folder and points QV_PROGRAM_DIR at it while the object lives. The
 * constructor fills the settings map, copies the built data folder, writes qvsys.ini and sets the
 * variable last, only if mError is still empty. Later changes go into the same map, from which the
 * whole INI is written again.
 */
#include "TestProgramFolder.h"

#include "BuiltDataFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace testsupport {

// qgetenv returns an empty array both for an unset and for an empty variable, so the flag tells
// the destructor which of the two to restore.
TestProgramFolder::TestProgramFolder()
    : mPreviousProgramDir(qgetenv("QV_PROGRAM_DIR")), mHadProgramDir(qEnvironmentVariableIsSet("QV_PROGRAM_DIR")) {
    // The data folder is "Data" under the program folder (RunInfo 0), and a
    // test never runs the first-run handling.
    mSysIni[QStringLiteral("SysInfo")] = {{QStringLiteral("RunInfo"), QStringLiteral("0")},
                                          {QStringLiteral("FirstRun"), QStringLiteral("0")},
                                          {QStringLiteral("ShowDebug"), QStringLiteral("0")}};
    mSysIni[QStringLiteral("DBSet")] = {{QStringLiteral("DBType"), QStringLiteral("0")}};

    const QString built = BuiltDataFolder(&mError);
    if (!mDir.isValid())
        mError = QStringLiteral("no temporary directory: %1").arg(mDir.errorString());
    else if (!built.isEmpty())
        CopyDataFolder(built, DataPath(), &mError);
    if (mError.isEmpty())
        WriteSysIni();
    if (!mError.isEmpty()) {
        ADD_FAILURE() << "TestProgramFolder: " << mError.toStdString();
        return;
    }
    qputenv("QV_PROGRAM_DIR", QFile::encodeName(Path()));
}

TestProgramFolder::~TestProgramFolder() {
    if (mHadProgramDir)
        qputenv("QV_PROGRAM_DIR", mPreviousProgramDir);
    else
        qunsetenv("QV_PROGRAM_DIR");
}

QString TestProgramFolder::Path() const { return mDir.path(); }

QString TestProgramFolder::DataPath() const { return mDir.filePath(QStringLiteral("Data")); }

QString TestProgramFolder::DataFile(const QString& name) const { return QDir(DataPath()).filePath(name); }

QString TestProgramFolder::SysIniPath() const { return mDir.filePath(QStringLiteral("qvsys.ini")); }

// A section or key not yet in the map is created by the assignment.
void TestProgramFolder::SetSysIniValue(const QString& section, const QString& key, const QString& value) {
    mSysIni[section][key] = value;
    WriteSysIni();
}

// The map sorts by name, so DBSet comes before SysInfo whatever the order of the calls.
void TestProgramFolder::WriteSysIni() {
    QByteArray text;
    for (const auto& [section, keys] : mSysIni) {
        text += '[' + section.toLatin1() + "]\r\n";
        for (const auto& [key, value] : keys)
            text += key.toLatin1() + '=' + value.toLatin1() + "\r\n";
    }
    QFile file(SysIniPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        mError = QStringLiteral("%1: cannot write").arg(SysIniPath());
}

} // namespace testsupport
