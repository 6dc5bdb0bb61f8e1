/*
 * Holds the key tree in memory and turns it into JSON and back. Each key owns its sub-keys and its
 * values in two lists, which SubKeyIndex and ValueIndex scan from the front for the first name
 * that matches. Find and FindOrCreate go down one level for each name of a path. ToJson and
 * FromJson recurse over the same tree and share the member and kind names below, so a change to
 * one of those names makes stored data unreadable.
 */
#include "platform/settings/RegistryTree.h"

#include <QJsonArray>
#include <QJsonValue>

namespace platform::settings {

namespace {

const QLatin1String kKeys("keys");
const QLatin1String kValues("values");
const QLatin1String kName("name");
const QLatin1String kKind("kind");
const QLatin1String kData("data");

bool SameRegistryName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString KindName(RegValueKind kind) {
    switch (kind) {
    case RegValueKind::String: return QStringLiteral("REG_SZ");
    case RegValueKind::ExpandString: return QStringLiteral("REG_EXPAND_SZ");
    case RegValueKind::Binary: return QStringLiteral("REG_BINARY");
    case RegValueKind::DWord: return QStringLiteral("REG_DWORD");
    }
    // Reached only for a number outside the enumeration; ValueFromJson knows no kind with an empty
    // name.
    return {};
}

QJsonObject ValueToJson(const QString& name, const RegValue& value) {
    QJsonValue data;
    switch (value.kind) {
    case RegValueKind::String:
    case RegValueKind::ExpandString: data = value.data.toString(); break;
    // JSON has no type for raw bytes, so they are stored as Base64 text.
    case RegValueKind::Binary: data = QString::fromLatin1(value.data.toByteArray().toBase64()); break;
    case RegValueKind::DWord: data = value.data.toInt(); break;
    }
    return {{kName, name}, {kKind, KindName(value.kind)}, {kData, data}};
}

std::optional<RegValue> ValueFromJson(const QJsonObject& json) {
    const QString kind = json.value(kKind).toString();
    const QJsonValue data = json.value(kData);
    if (kind == KindName(RegValueKind::String))
        return RegValue::String(data.toString());
    if (kind == KindName(RegValueKind::ExpandString))
        return RegValue::ExpandString(data.toString());
    if (kind == KindName(RegValueKind::Binary))
        return RegValue::Binary(QByteArray::fromBase64(data.toString().toLatin1()));
    if (kind == KindName(RegValueKind::DWord))
        return RegValue::DWord(qint32(data.toInteger()));
    // FromJson leaves an entry of an unknown kind out of the tree.
    return std::nullopt;
}

} // namespace

// "\A\\B\" gives A and B. An empty path gives an empty list, which Find and FindOrCreate take as
// the key they are called on.
QStringList SplitKeyPath(const QString& path) {
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

RegistryKey::RegistryKey(QString name) : mName(std::move(name)) {}

qsizetype RegistryKey::SubKeyIndex(const QString& name) const {
    for (size_t i = 0; i < mSubKeys.size(); ++i) {
        if (SameRegistryName(mSubKeys[i]->mName, name))
            return qsizetype(i);
    }
    return -1;
}

qsizetype RegistryKey::ValueIndex(const QString& name) const {
    for (size_t i = 0; i < mValues.size(); ++i) {
        if (SameRegistryName(mValues[i].first, name))
            return qsizetype(i);
    }
    return -1;
}

const RegistryKey* RegistryKey::Find(const QStringList& path) const {
    const RegistryKey* key = this;
    for (const QString& name : path) {
        const qsizetype index = key->SubKeyIndex(name);
        if (index < 0)
            return nullptr;
        key = key->mSubKeys[size_t(index)].get();
    }
    return key;
}

RegistryKey* RegistryKey::Find(const QStringList& path) {
    // as_const selects the const overload; without it this method would call itself without end.
    // Casting const away is allowed because this object is not const here.
    return const_cast<RegistryKey*>(std::as_const(*this).Find(path));
}

// With only A present, the path A, B, C adds B and then C below it. The reference stays good when
// more sub-keys are added, since the lists hold pointers and the keys themselves do not move; it
// ends when the key or one above it is removed.
RegistryKey& RegistryKey::FindOrCreate(const QStringList& path) {
    RegistryKey* key = this;
    for (const QString& name : path) {
        const qsizetype index = key->SubKeyIndex(name);
        if (index >= 0) {
            key = key->mSubKeys[size_t(index)].get();
        } else {
            key->mSubKeys.push_back(std::make_unique<RegistryKey>(name));
            key = key->mSubKeys.back().get();
        }
    }
    return *key;
}

QStringList RegistryKey::SubKeyNames() const {
    QStringList names;
    for (const auto& subKey : mSubKeys)
        names.append(subKey->mName);
    // Sorts the copied names only; mSubKeys keeps its own order.
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool RegistryKey::RemoveSubKey(const QString& name) {
    const qsizetype index = SubKeyIndex(name);
    if (index < 0)
        return false;
    // Destroys the key and everything below it, so pointers from Find into that part are no longer
    // valid.
    mSubKeys.erase(mSubKeys.begin() + index);
    return true;
}

QStringList RegistryKey::ValueNames() const {
    QStringList names;
    for (const auto& [name, value] : mValues)
        names.append(name);
    return names;
}

std::optional<RegValue> RegistryKey::Value(const QString& name) const {
    const qsizetype index = ValueIndex(name);
    if (index < 0)
        return std::nullopt;
    return mValues[size_t(index)].second;
}

// An existing value keeps its place and the spelling of its name; its kind and data are both
// replaced.
void RegistryKey::SetValue(const QString& name, const RegValue& value) {
    const qsizetype index = ValueIndex(name);
    if (index >= 0)
        mValues[size_t(index)].second = value;
    else
        mValues.emplace_back(name, value);
}

bool RegistryKey::RemoveValue(const QString& name) {
    const qsizetype index = ValueIndex(name);
    if (index < 0)
        return false;
    mValues.erase(mValues.begin() + index);
    return true;
}

// A key's own name is not in its object: the parent uses it as the member name. Empty lists are
// left out, so a key with nothing in it becomes {} and still exists after loading.
QJsonObject RegistryKey::ToJson() const {
    QJsonObject json;
    if (!mSubKeys.empty()) {
        QJsonObject keys;
        for (const auto& subKey : mSubKeys)
            keys.insert(subKey->mName, subKey->ToJson());
        json.insert(kKeys, keys);
    }
    if (!mValues.empty()) {
        // An array keeps the values in the order they were first written.
        QJsonArray values;
        for (const auto& [name, value] : mValues)
            values.append(ValueToJson(name, value));
        json.insert(kValues, values);
    }
    return json;
}

RegistryKey RegistryKey::FromJson(const QString& name, const QJsonObject& json) {
    RegistryKey key(name);
    // A missing member reads as an empty object or array, so {} gives a key without sub-keys and
    // values.
    const QJsonObject keys = json.value(kKeys).toObject();
    for (auto it = keys.begin(); it != keys.end(); ++it)
        key.mSubKeys.push_back(std::make_unique<RegistryKey>(FromJson(it.key(), it.value().toObject())));
    for (const QJsonValue& item : json.value(kValues).toArray()) {
        const QJsonObject entry = item.toObject();
        if (auto value = ValueFromJson(entry))
            key.mValues.emplace_back(entry.value(kName).toString(), *value);
    }
    return key;
}

} // namespace platform::settings
