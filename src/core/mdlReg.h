#pragma once

#include <QString>
#include <QVariant>

namespace platform::db {
class DbGate11;
}

// The settings store: one interface over three places.
//  - the per-user registry, below a base key named after the maker and the
//    program ("SOFTWARE\QVSoft\qvbiz");
//  - the configuration INI qvcfg.ini, which takes the options once the store
//    is switched to its INI mode (SetRegIni); the options' section is named
//    after the options key path;
//  - table RegPostion of the configuration database, which takes the window
//    placements once the store is switched to its table mode (SetRegDB; see
//    FormPlacement.h).
// Start-up switches both modes on, so after it the options live in the INI,
// the placements in the table and only the combo-box histories in the
// registry. The "WzdFile" and "RecentFile" paths are kept but nothing reads
// or writes below them.
//
// Reads never fail towards the caller: anything missing or unreadable gives
// the caller's default. Writes fail silently. Nothing here logs or shows a
// message.
namespace mdlReg {

// A registry root. The system only ever uses the current user's.
enum class RegRoot : quint32 { CurrentUser = 0x80000001u };

// Start-up: the base path and the four sub-key names (placements, options,
// chooser, recent files).
void InitRegKey(const QString& basePath, const QString& postion, const QString& setting, const QString& wzdFile,
                const QString& recentFile);
// Options go to this INI file from now on (the file need not exist yet).
void SetRegIni(const QString& iniPath);
// Placements go to table RegPostion of this database from now on. The
// connection is borrowed: the caller keeps it open for the rest of the run.
void SetRegDB(platform::db::DbGate11* db);

// A value below root\subKey. In the INI mode (unless forceRegistry) the
// subKey names the INI section and the answer is text: the stored value
// trimmed, or the default's text when the value is missing or empty. In the
// registry the answer is a text (REG_SZ, up to a NUL) or a number
// (REG_DWORD); any other kind gives the default unchanged.
QVariant GetKeyValue(RegRoot root, const QString& subKey, const QString& valueName, const QVariant& defaultValue,
                     bool forceRegistry = false);
// Writes a value. In the INI mode (unless forceRegistry) as text; a Null
// writes nothing. In the registry 16/32-bit integers, bytes and flags become
// REG_DWORD (True is -1), floating numbers, dates and texts REG_SZ, and any
// other kind (Empty, Null, 64-bit integers, lists, objects) nothing.
void SetKeyValue(RegRoot root, const QString& subKey, const QString& valueName, const QVariant& value,
                 bool forceRegistry = false);

// One option: GetKeyValue / SetKeyValue on the options key.
QVariant GetRegSetting(const QString& valueName, const QVariant& defaultValue);
void SaveRegSetting(const QString& valueName, const QVariant& value);

// A REG_DWORD value of a key; the default when it is missing or of another kind.
qint32 GetDwordValue(const QString& keyPath, const QString& valueName, qint32 defaultValue);

// First run: clear the registry part of the store. DelSettingKey removes the
// options key only when it has no sub-keys; DelFormPosKey removes every
// placement and combo-box history kept in the registry.
void DelSettingKey();
void DelFormPosKey();
// Removes a key with everything below it; true when it is gone, false when
// it could not be opened or deleted.
bool DelRegKeyTree(RegRoot root, const QString& subKey);

// The module's state, for the placement operations and for tests.
const QString& RegKeyPostion();
const QString& RegKeySetting();
const QString& RegKeyWzdFile();
const QString& RegKeyRecentFile();
bool RegUseIni();
bool RegUseDB();
platform::db::DbGate11* RegDB();

// Back to the start state: no paths, both modes off.
void ResetRegState();

} // namespace mdlReg
