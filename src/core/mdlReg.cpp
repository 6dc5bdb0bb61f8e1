/*
 * Keeps named settings in the per-user registry or, once SetRegIni has run, in an INI file, and
 * turns variants into the form each place can hold. The functions share the one RegState behind
 * State(): InitRegKey fills in the key paths, SetRegIni and SetRegDB switch the modes, and reads
 * and writes consult it on each call. A write asks UseIni for the place, then takes its text from
 * TextOf for the INI or its kind from KindOf for the registry. InitRegKey must run before the
 * option and placement functions, because until then their key paths are empty.
 */
#include "mdlReg.h"

#include "clsIniFile.h"
#include "platform/base/Variant.h"
#include "platform/settings/RegistryStore.h"

#include <QDateTime>
#include <QLocale>

#include <memory>
#include <optional>

namespace mdlReg {

namespace {

struct RegState {
    QString keyPostion;
    QString keySetting;
    QString keyWzdFile;
    QString keyRecentFile;
    std::unique_ptr<clsIniFile> ini; // set in the INI mode
    // Kept apart from db on purpose of meaning: SetRegDB(nullptr) turns the mode on without a
    // connection, so RegUseDB() being true does not promise that RegDB() is non-null.
    bool useDb = false;
    platform::db::DbGate11* db = nullptr; // borrowed; the table mode may hold none
};

// The local static is built on first use, so callers do not depend on the start order of other
// static objects.
RegState& State() {
    static RegState state;
    return state;
}

// The INI mode has no flag of its own; holding an ini object is the mode.
bool UseIni(bool forceRegistry) { return !forceRegistry && State().ini != nullptr; }

// A value as text the way the system turns a variant into a string: flags
// as True/False, numbers without a trailing ".0", dates in the regional
// short form. A Null, a list or an object has no text (nullopt); Empty is
// the empty text.
std::optional<QString> TextOf(const QVariant& value) {
    // Null and Empty must stay distinct: in the INI mode a Null stops the write, while an Empty is
    // written as an empty text.
    if (platform::IsNull(value))
        return std::nullopt;
    if (!value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        // Fifteen significant digits hide binary rounding: 5.0 gives "5" and 0.1 + 0.2 gives
        // "0.3". Upper case affects only the exponent, so 1e+20 becomes "1E+20".
        return QString::number(value.toDouble(), 'g', 15).toUpper();
    case QMetaType::Float:
        return QString::number(value.toFloat(), 'g', 7).toUpper();
    case QMetaType::QDate:
        return QLocale::system().toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime:
        return QLocale::system().toString(value.toDateTime(), QLocale::ShortFormat);
    case QMetaType::QTime:
        return QLocale::system().toString(value.toTime(), QLocale::LongFormat);
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap:
        return std::nullopt;
    default:
        // 64-bit integers arrive here and become text, so the INI mode keeps them although KindOf
        // refuses them for the registry.
        if (value.canConvert<QString>())
            return value.toString();
        return std::nullopt;
    }
}

// How the registry keeps a variant: the kinds a REG_DWORD holds, the kinds
// written as REG_SZ text, and the rest, which is not written at all.
enum class RegKindOf { DWord, Text, NotStored };

// Decides by the variant's type, not by its content: the text "12" is stored as text and the int
// 12 as a number.
RegKindOf KindOf(const QVariant& value) {
    if (platform::IsNullOrEmpty(value))
        return RegKindOf::NotStored;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
        return RegKindOf::DWord;
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
    case QMetaType::QString:
        return RegKindOf::Text;
    default:
        // 64-bit integers (the currency kind), lists, objects.
        return RegKindOf::NotStored;
    }
}

qint32 DWordOf(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    // Only the low 32 bits are kept, so the unsigned value 4294967295 is stored as -1, the same
    // bit pattern.
    return static_cast<qint32>(value.toLongLong());
}

} // namespace

void InitRegKey(const QString& basePath, const QString& postion, const QString& setting, const QString& wzdFile,
                const QString& recentFile) {
    // With basePath "A\B" and setting "C" the options key becomes "A\B\C"; the caller passes the
    // parts without a separator between them.
    const QString base = basePath + QLatin1Char('\\');
    State().keyPostion = base + postion;
    State().keySetting = base + setting;
    State().keyWzdFile = base + wzdFile;
    State().keyRecentFile = base + recentFile;
}

void SetRegIni(const QString& iniPath) {
    auto ini = std::make_unique<clsIniFile>();
    // The new object is set up before it replaces the old one, so an exception here leaves the
    // previous mode and file in force.
    ini->SpecifyIni(iniPath, true);
    State().ini = std::move(ini);
}

void SetRegDB(platform::db::DbGate11* db) {
    State().useDb = true;
    State().db = db;
}

QVariant GetKeyValue(RegRoot, const QString& subKey, const QString& valueName, const QVariant& defaultValue,
                     bool forceRegistry) {
    try {
        if (UseIni(forceRegistry)) {
            const std::optional<QString> defaultText = TextOf(defaultValue);
            // ReadStringEx needs a text default. A default without one is handed back at once, and
            // the INI is not read at all.
            if (!defaultText)
                return defaultValue;
            return State().ini->ReadStringEx(subKey, valueName, *defaultText);
        }
        const std::optional<platform::settings::RegValue> stored =
            platform::settings::RegistryStore().Value(subKey, valueName);
        if (!stored)
            return defaultValue;
        switch (stored->kind) {
        case platform::settings::RegValueKind::String: {
            const QString text = stored->data.toString();
            // Registry text may carry characters after a NUL; "ab", NUL, "cd" is answered as "ab".
            const qsizetype nul = text.indexOf(QChar(0));
            return nul < 0 ? text : text.left(nul);
        }
        case platform::settings::RegValueKind::DWord:
            return QVariant(static_cast<int>(stored->data.toInt()));
        default:
            return defaultValue;
        }
    } catch (...) {
        return defaultValue;
    }
}

void SetKeyValue(RegRoot, const QString& subKey, const QString& valueName, const QVariant& value, bool forceRegistry) {
    try {
        if (UseIni(forceRegistry)) {
            // A value without text skips the write, so an entry already in the INI keeps its old
            // value.
            if (const std::optional<QString> text = TextOf(value))
                State().ini->WriteString(subKey, valueName, *text);
            return;
        }
        platform::settings::RegistryStore store;
        switch (KindOf(value)) {
        case RegKindOf::DWord:
            store.WriteDWord(subKey, valueName, DWordOf(value));
            break;
        case RegKindOf::Text:
            store.WriteString(subKey, valueName, TextOf(value).value_or(QString()));
            break;
        case RegKindOf::NotStored:
            break;
        }
    } catch (...) {
        // A write that fails is lost silently.
    }
}

QVariant GetRegSetting(const QString& valueName, const QVariant& defaultValue) {
    return GetKeyValue(RegRoot::CurrentUser, State().keySetting, valueName, defaultValue, false);
}

void SaveRegSetting(const QString& valueName, const QVariant& value) {
    SetKeyValue(RegRoot::CurrentUser, State().keySetting, valueName, value, false);
}

// Goes straight to the registry, even in the INI mode.
qint32 GetDwordValue(const QString& keyPath, const QString& valueName, qint32 defaultValue) {
    try {
        return platform::settings::RegistryStore().ReadDWord(keyPath, valueName, defaultValue);
    } catch (...) {
        return defaultValue;
    }
}

// Works on the registry key alone; options held in the INI stay as they are.
void DelSettingKey() {
    try {
        platform::settings::RegistryStore().DeleteKey(State().keySetting);
    } catch (...) {
    }
}

void DelFormPosKey() { DelRegKeyTree(RegRoot::CurrentUser, State().keyPostion); }

bool DelRegKeyTree(RegRoot, const QString& subKey) {
    try {
        return platform::settings::RegistryStore().DeleteKeyTree(subKey);
    } catch (...) {
        return false;
    }
}

// These getters return references into the shared state: a later InitRegKey or ResetRegState
// changes the text behind them, so copy a path that must outlive such a call.
const QString& RegKeyPostion() { return State().keyPostion; }
const QString& RegKeySetting() { return State().keySetting; }
const QString& RegKeyWzdFile() { return State().keyWzdFile; }
const QString& RegKeyRecentFile() { return State().keyRecentFile; }
bool RegUseIni() { return State().ini != nullptr; }
bool RegUseDB() { return State().useDb; }
platform::db::DbGate11* RegDB() { return State().db; }

// Assigning a fresh state destroys the INI object but merely forgets the database pointer, since
// the connection is borrowed.
void ResetRegState() { State() = RegState(); }

} // namespace mdlReg
