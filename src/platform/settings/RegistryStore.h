#pragma once

#include "platform/settings/RegValue.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The per-user "registry": what Windows keeps under HKEY_CURRENT_USER, here
// one file per user. Keys are paths of names separated by backslashes
// ("SOFTWARE\QVSoft\qvbiz\Postion"), below the root that stands for
// HKEY_CURRENT_USER; key and value names compare without regard to case.
//
// Reads never fail towards the caller: a missing store, key or value, or a
// value of another kind, gives the default. Writes answer false when the
// store cannot be written and otherwise lose nothing. Every call reads the
// file afresh; writes are atomic and serialised between processes.
namespace platform::settings {

class RegistryKey;

class RegistryStore {
public:
    // The current user's store: the folder the environment variable
    // QV_REGISTRY_DIR names, else "QVSoft" in the user's configuration folder.
    RegistryStore();
    // A store in the given folder (tests use a temporary one).
    explicit RegistryStore(const QString& folder);

    static QString DefaultFolder();
    const QString& FilePath() const { return mFilePath; }

    bool KeyExists(const QString& keyPath) const;
    // In alphabetical order, as Windows lists them.
    QStringList SubKeyNames(const QString& keyPath) const;
    // In the order the values were first written.
    QStringList ValueNames(const QString& keyPath) const;

    // The value of any kind; nullopt when the key or the value is missing.
    std::optional<RegValue> Value(const QString& keyPath, const QString& name) const;
    // A REG_SZ value's text; the default for a missing value or another kind.
    QString ReadString(const QString& keyPath, const QString& name, const QString& defaultValue = {}) const;
    // A REG_DWORD value; the default for a missing value or another kind.
    qint32 ReadDWord(const QString& keyPath, const QString& name, qint32 defaultValue = 0) const;

    // Creates the key with every missing key above it.
    bool CreateKey(const QString& keyPath);
    // Set a value, creating its key as needed; an empty name is the key's
    // default value.
    bool WriteValue(const QString& keyPath, const QString& name, const RegValue& value);
    bool WriteString(const QString& keyPath, const QString& name, const QString& text);
    bool WriteDWord(const QString& keyPath, const QString& name, qint32 number);

    // False when the value or the key is missing.
    bool DeleteValue(const QString& keyPath, const QString& name);
    // Deletes a key that has no sub-keys, as Windows does; false when it is
    // missing or still has sub-keys, and for the root.
    bool DeleteKey(const QString& keyPath);
    // Deletes a key with everything below it; false when it is missing.
    bool DeleteKeyTree(const QString& keyPath);

private:
    RegistryKey Load() const;
    // Runs one change on the stored tree under the store's lock and saves the
    // tree when the change answers true.
    bool Edit(const std::function<bool(RegistryKey& root)>& change);

    QString mFilePath;
};

} // namespace platform::settings
