#pragma once

#include "platform/settings/RegValue.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The in-memory form of the registry store: keys with sub-keys and named
// values, names compared without regard to case and kept in the case they
// were created with, and its JSON form on disk. RegistryStore loads, edits
// and saves it; nothing else uses it.
namespace platform::settings {

class RegistryKey {
public:
    explicit RegistryKey(QString name = {});

    const QString& Name() const { return mName; }

    // The key at a path of names below this one; null when one is missing.
    const RegistryKey* Find(const QStringList& path) const;
    RegistryKey* Find(const QStringList& path);
    // The key at the path, created with every missing key on the way.
    RegistryKey& FindOrCreate(const QStringList& path);

    // In alphabetical order, as Windows lists sub-keys.
    QStringList SubKeyNames() const;
    bool HasSubKeys() const { return !mSubKeys.empty(); }
    bool RemoveSubKey(const QString& name);

    // In the order the values were first written.
    QStringList ValueNames() const;
    std::optional<RegValue> Value(const QString& name) const;
    void SetValue(const QString& name, const RegValue& value);
    bool RemoveValue(const QString& name);

    QJsonObject ToJson() const;
    static RegistryKey FromJson(const QString& name, const QJsonObject& json);

private:
    // The index of the sub-key or value of that name, or -1.
    qsizetype SubKeyIndex(const QString& name) const;
    qsizetype ValueIndex(const QString& name) const;

    QString mName;
    std::vector<std::unique_ptr<RegistryKey>> mSubKeys;
    std::vector<std::pair<QString, RegValue>> mValues;
};

// A key path "SOFTWARE\QVSoft\Vexo" as its names; empty parts are dropped.
QStringList SplitKeyPath(const QString& path);

} // namespace platform::settings
