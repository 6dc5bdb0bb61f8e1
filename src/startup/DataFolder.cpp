/*
 * Locates the data folder and reads the file passwords from a settings file in it. Each password
 * getter goes through FilePasswordSetting and DataFile, so a change of the folder rule also moves
 * where passwords are looked up.
 */
#include "DataFolder.h"

#include "core/FilePaths.h"
#include "core/SysIni.h"
#include "platform/settings/IniFile.h"
#include "platform/sys/ProgramInfo.h"

namespace startup {

namespace {

// Opens the settings file anew on each call; nothing is cached here.
QString FilePasswordSetting(const QString& key) {
    const platform::settings::IniFile keys(DataFile(QStringLiteral("qvkeys.ini")));
    return keys.ReadString(QStringLiteral("Files"), key);
}

} // namespace

QString DataFolder() {
    const QString base = core::gRunInfo == 1 ? mdlFile::GetParentPath() : platform::sys::ProgramDir();
    return mdlFile::CombinePath(base, QStringLiteral("Data"));
}

QString DataFile(const QString& name) { return mdlFile::CombinePath(DataFolder(), name); }

QString SystemFilePassword() { return FilePasswordSetting(QStringLiteral("SystemFile")); }

QString DataFilePassword() { return FilePasswordSetting(QStringLiteral("DataFile")); }

QString SectionedFileKey() { return FilePasswordSetting(QStringLiteral("SectionedFile")); }

} // namespace startup
