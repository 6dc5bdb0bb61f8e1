/*
 * Answers each call from a key tree read afresh from one JSON file, so the file path is the only
 * state an object holds. Readers take the tree from Load, walk it by the names SplitKeyPath gives
 * and copy the answer out before the tree goes away. Writers hand Edit a function that changes the
 * tree. Edit loads, changes and saves under one lock file, and saves only when that function
 * answers true.
 */
#include "platform/settings/RegistryStore.h"

#include "platform/settings/RegistryTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform::settings {

namespace {

const QLatin1String kStoreFileName("HKEY_CURRENT_USER.json");
constexpr int kLockWaitMs = 5000;

} // namespace

RegistryStore::RegistryStore() : RegistryStore(DefaultFolder()) {}

// Only the path is worked out here; Edit makes the folder, so a store that is only read leaves
// nothing on disk.
RegistryStore::RegistryStore(const QString& folder) : mFilePath(QDir(folder).filePath(kStoreFileName)) {}

QString RegistryStore::DefaultFolder() {
    const QString overridden = qEnvironmentVariable("QV_REGISTRY_DIR");
    if (!overridden.trimmed().isEmpty())
        return overridden.trimmed();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("QVSoft"));
}

// Takes no lock: the commit in Edit puts a finished file in place of the old one, so a reader gets
// either text whole.
RegistryKey RegistryStore::Load() const {
    QFile file(mFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return RegistryKey();
    // An unreadable store reads as empty; the next write replaces it.
    return RegistryKey::FromJson({}, QJsonDocument::fromJson(file.readAll()).object());
}

bool RegistryStore::Edit(const std::function<bool(RegistryKey& root)>& change) {
    // The lock file lies in the same folder, so the folder must exist before the lock is tried.
    if (!QDir().mkpath(QFileInfo(mFilePath).absolutePath()))
        return false;
    // The lock is released when this object goes out of scope, on every return below. A change
    // must not call a writing method of the same store: that call would wait for this lock and
    // fail after kLockWaitMs.
    QLockFile lock(mFilePath + QLatin1String(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return false;
    // Loaded only once the lock is held; a tree read earlier could miss another process's change,
    // and saving it would undo that change.
    RegistryKey root = Load();
    if (!change(root))
        return false;
    QSaveFile file(mFilePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(root.ToJson()).toJson(QJsonDocument::Indented));
    // A failed write above also makes commit answer false, and the old file then stays.
    return file.commit();
}

bool RegistryStore::KeyExists(const QString& keyPath) const {
    return Load().Find(SplitKeyPath(keyPath)) != nullptr;
}

QStringList RegistryStore::SubKeyNames(const QString& keyPath) const {
    // The tree needs a name here because key points into it.
    const RegistryKey root = Load();
    const RegistryKey* key = root.Find(SplitKeyPath(keyPath));
    return key ? key->SubKeyNames() : QStringList();
}

QStringList RegistryStore::ValueNames(const QString& keyPath) const {
    const RegistryKey root = Load();
    const RegistryKey* key = root.Find(SplitKeyPath(keyPath));
    return key ? key->ValueNames() : QStringList();
}

std::optional<RegValue> RegistryStore::Value(const QString& keyPath, const QString& name) const {
    const RegistryKey root = Load();
    const RegistryKey* key = root.Find(SplitKeyPath(keyPath));
    return key ? key->Value(name) : std::nullopt;
}

QString RegistryStore::ReadString(const QString& keyPath, const QString& name, const QString& defaultValue) const {
    const std::optional<RegValue> value = Value(keyPath, name);
    return value && value->kind == RegValueKind::String ? value->data.toString() : defaultValue;
}

qint32 RegistryStore::ReadDWord(const QString& keyPath, const QString& name, qint32 defaultValue) const {
    const std::optional<RegValue> value = Value(keyPath, name);
    return value && value->kind == RegValueKind::DWord ? value->data.toInt() : defaultValue;
}

bool RegistryStore::CreateKey(const QString& keyPath) {
    return Edit([&](RegistryKey& root) {
        root.FindOrCreate(SplitKeyPath(keyPath));
        return true;
    });
}

bool RegistryStore::WriteValue(const QString& keyPath, const QString& name, const RegValue& value) {
    return Edit([&](RegistryKey& root) {
        root.FindOrCreate(SplitKeyPath(keyPath)).SetValue(name, value);
        return true;
    });
}

bool RegistryStore::WriteString(const QString& keyPath, const QString& name, const QString& text) {
    return WriteValue(keyPath, name, RegValue::String(text));
}

bool RegistryStore::WriteDWord(const QString& keyPath, const QString& name, qint32 number) {
    return WriteValue(keyPath, name, RegValue::DWord(number));
}

bool RegistryStore::DeleteValue(const QString& keyPath, const QString& name) {
    return Edit([&](RegistryKey& root) {
        RegistryKey* key = root.Find(SplitKeyPath(keyPath));
        return key && key->RemoveValue(name);
    });
}

bool RegistryStore::DeleteKey(const QString& keyPath) {
    QStringList path = SplitKeyPath(keyPath);
    if (path.isEmpty())
        return false;
    // For "A\B\C" the parent path is A, B and the name is C; for "A" the parent path is empty and
    // Find gives the root.
    const QString name = path.takeLast();
    return Edit([&](RegistryKey& root) {
        RegistryKey* parent = root.Find(path);
        const RegistryKey* key = parent ? parent->Find({name}) : nullptr;
        // RemoveSubKey comes last because it destroys what key points to.
        return key && !key->HasSubKeys() && parent->RemoveSubKey(name);
    });
}

bool RegistryStore::DeleteKeyTree(const QString& keyPath) {
    QStringList path = SplitKeyPath(keyPath);
    if (path.isEmpty())
        return false;
    const QString name = path.takeLast();
    return Edit([&](RegistryKey& root) {
        RegistryKey* parent = root.Find(path);
        return parent && parent->RemoveSubKey(name);
    });
}

} // namespace platform::settings
