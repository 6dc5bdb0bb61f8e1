#include "support/OwnFolders.h"

#include "platform/settings/RegistryStore.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

namespace testsupport {

namespace {

QString gRoot;
QString gUserSettingsFolder;

} // namespace

OwnFolders::OwnFolders() {
    gUserSettingsFolder = platform::settings::RegistryStore::DefaultFolder();
    // A short name: the temporary files' paths show in grids whose columns
    // some tests measure, as they are on a user's machine.
    QTemporaryDir made(QDir(QDir::tempPath()).filePath(QStringLiteral("qv-XXXXXX")));
    if (!made.isValid())
        return;
    made.setAutoRemove(false);
    const QDir root(made.path());
    // The temporary files lie in the folder itself, beside the home.
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_STATE_HOME", "home/.local/state"},
        {"QV_REGISTRY_DIR", "home/.config/QVSoft"},
        {"TMPDIR", "."},
    };
    for (const auto& entry : folders) {
        const QString path = QDir::cleanPath(root.filePath(QString::fromLatin1(entry.folder)));
        if (!root.mkpath(path)) {
            QDir(root).removeRecursively();
            return;
        }
        qputenv(entry.variable, QDir::toNativeSeparators(path).toUtf8());
    }
    mRoot = root.path();
    gRoot = mRoot;
}

OwnFolders::~OwnFolders() {
    if (mRoot.isEmpty())
        return;
    QDir(mRoot).removeRecursively();
    gRoot.clear();
}

QString OwnFolders::Root() { return gRoot; }

QString OwnFolders::UserSettingsFolder() { return gUserSettingsFolder; }

} // namespace testsupport
