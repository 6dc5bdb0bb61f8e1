/*
 * Checks where a test process keeps its files: the standard folders must resolve inside the root
 * given by OwnFolders, and writes through a default RegistryStore must leave the user's own store
 * file unchanged. Nothing here sets up the redirection, so it has to be in force before these
 * tests run. The second test compares the state of the user's file before and after its writes.
 */
#include "platform/settings/RegistryStore.h"
#include "support/OwnFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

// A test process reads and writes in folders of its own: never the user's
// settings store (their window placements live there), never another
// process's files.
namespace ownfolderstests {

using platform::settings::RegistryStore;
using testsupport::OwnFolders;

namespace {

// Compares cleaned path texts and does not resolve symbolic links. The added "/" keeps siblings
// apart: "/tmp/ab" is not inside "/tmp/a". Only the path is made absolute, so the folder must be
// passed as an absolute one.
bool Inside(const QString& path, const QString& folder) {
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString root = QDir::cleanPath(folder);
    return clean == root || clean.startsWith(root + QLatin1Char('/'));
}

// What a file holds and when it last changed; absent reads as empty.
struct FileState {
    bool exists;
    QByteArray bytes;
    QDateTime modified;
    // Compares all three fields, so a file rewritten with the same bytes still counts as changed
    // if its time moved.
    bool operator==(const FileState&) const = default;
};

// A file that cannot be opened counts as absent, so a store missing both before and after the
// writes compares as unchanged.
FileState StateOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, {}, {}};
    return {true, file.readAll(), QFileInfo(path).lastModified()};
}

} // namespace

TEST(OwnFoldersTest, EveryFolderAProcessWritesLiesInItsOwnFolder) {
    const QString root = OwnFolders::Root();
    // Stops here on an empty root, because Inside would then compare against "/" alone and accept
    // any absolute Unix path.
    ASSERT_FALSE(root.isEmpty());
    EXPECT_FALSE(Inside(OwnFolders::UserSettingsFolder(), root)) << OwnFolders::UserSettingsFolder().toStdString();
    const struct {
        const char* what;
        QString path;
    } folders[] = {
        {"home", QDir::homePath()},
        {"temporary files", QDir::tempPath()},
        {"settings store", RegistryStore::DefaultFolder()},
        {"configuration", QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)},
        {"data", QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)},
        {"program data", QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)},
        {"cache", QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)},
    };
    for (const auto& folder : folders)
        EXPECT_TRUE(Inside(folder.path, root)) << folder.what << ": " << folder.path.toStdString() << " outside "
                                               << root.toStdString();
}

TEST(OwnFoldersTest, SettingsWrittenByATestLeaveTheUsersStoreAsItWas) {
    const QString userStore = QDir(OwnFolders::UserSettingsFolder()).filePath(QStringLiteral("HKEY_CURRENT_USER.json"));
    // Must be taken before the first write below, or a change to the user's file would already be
    // part of the reference state.
    const FileState before = StateOf(userStore);

    RegistryStore store;
    const QString placement = QStringLiteral("SOFTWARE\\QVSoft\\qvbiz\\Postion\\frmMain");
    ASSERT_TRUE(store.WriteDWord(placement, QStringLiteral("Left"), 1005));
    ASSERT_TRUE(store.WriteString(QStringLiteral("SOFTWARE\\QVSoft\\qvbiz\\Setting"), QStringLiteral("LastUser"),
                                  QStringLiteral("测试")));

    // Reads through a second object, so the number has to come from the storage that default
    // stores share and not from the object that wrote it.
    EXPECT_EQ(RegistryStore().ReadDWord(placement, QStringLiteral("Left"), 0), 1005);
    EXPECT_TRUE(Inside(store.FilePath(), OwnFolders::Root())) << store.FilePath().toStdString();
    EXPECT_TRUE(StateOf(userStore) == before) << userStore.toStdString() << " changed";
}

} // namespace ownfolderstests
