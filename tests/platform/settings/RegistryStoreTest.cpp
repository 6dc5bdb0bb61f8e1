/*
 * Tests a store that keeps typed values under registry-like key paths in a file of a given folder.
 * The fixture hands each test a fresh folder with a store on it, and some tests open further
 * stores on the same or another folder to see what was saved. Paths are split at backslashes and
 * compare without case. Reads answer with the caller's default when they find nothing suitable,
 * while writes and deletions report success as a bool.
 */
#include "platform/settings/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace registrystoretests {

using platform::settings::RegistryStore;
using platform::settings::RegValue;

namespace {

// The two paths are siblings under "qvbiz", four levels deep each.
const QString kSetting = QStringLiteral("SOFTWARE\\QVSoft\\qvbiz\\Setting");
const QString kPostion = QStringLiteral("SOFTWARE\\QVSoft\\qvbiz\\Postion");

class RegistryStoreTest : public ::testing::Test {
protected:
    QTemporaryDir mDir;
    // Has to stay declared after mDir: members are initialized in the order of declaration, and
    // the store is built from the folder's path.
    RegistryStore mStore{mDir.path()};
};

} // namespace

TEST_F(RegistryStoreTest, StoresTextAndNumbersUnderKeyPaths) {
    EXPECT_TRUE(mStore.WriteString(kSetting, QStringLiteral("LastUser"), QStringLiteral("张三")));
    EXPECT_TRUE(mStore.WriteDWord(kPostion + QStringLiteral("\\frmMain"), QStringLiteral("Left"), -1200));
    EXPECT_TRUE(mStore.WriteDWord(kSetting, QStringLiteral("Flag"), -1)); // True as the system stores it

    const RegistryStore again(mDir.path()); // a later run reads what an earlier one wrote
    EXPECT_EQ(again.ReadString(kSetting, QStringLiteral("LastUser")), QStringLiteral("张三"));
    EXPECT_EQ(again.ReadDWord(kPostion + QStringLiteral("\\frmMain"), QStringLiteral("Left"), 0), -1200);
    EXPECT_EQ(again.ReadDWord(kSetting, QStringLiteral("Flag"), 0), -1);
    // Value returns the kind along with the content, so this also checks that the number was saved
    // as a DWord.
    EXPECT_EQ(again.Value(kSetting, QStringLiteral("Flag")), RegValue::DWord(-1));
}

TEST_F(RegistryStoreTest, ReadsNeverFailAndOtherKindsGiveTheDefault) {
    mStore.WriteValue(kSetting, QStringLiteral("Bin"), RegValue::Binary(QByteArray("\x01\x02", 2)));
    mStore.WriteValue(kSetting, QStringLiteral("Expand"), RegValue::ExpandString(QStringLiteral("%TEMP%")));
    mStore.WriteDWord(kSetting, QStringLiteral("Number"), 5);
    mStore.WriteString(kSetting, QStringLiteral("Text"), QStringLiteral("5"));
    mStore.WriteString(kSetting, QStringLiteral("Blank"), QString());

    const QString d = QStringLiteral("<d>");
    // A read matches only its own kind and converts nothing: the number 5 is not read as text, the
    // text "5" is not read as a number, and an expandable string is not taken for a plain one.
    // Value still returns such entries as they were stored.
    EXPECT_EQ(mStore.ReadString(kSetting, QStringLiteral("Bin"), d), d);
    EXPECT_EQ(mStore.ReadString(kSetting, QStringLiteral("Expand"), d), d);
    EXPECT_EQ(mStore.ReadString(kSetting, QStringLiteral("Number"), d), d);
    EXPECT_EQ(mStore.ReadDWord(kSetting, QStringLiteral("Text"), 9), 9);
    EXPECT_EQ(mStore.ReadString(kSetting, QStringLiteral("Blank"), d), QString()) << "an empty text is a value";
    EXPECT_EQ(mStore.ReadString(kSetting, QStringLiteral("Missing"), d), d);
    EXPECT_EQ(mStore.ReadString(QStringLiteral("SOFTWARE\\Nowhere"), QStringLiteral("Text"), d), d);
    EXPECT_EQ(mStore.Value(kSetting, QStringLiteral("Bin")), RegValue::Binary(QByteArray("\x01\x02", 2)));

    // This folder has never been created; reading from it gives defaults just like a missing key.
    const RegistryStore empty(mDir.filePath(QStringLiteral("never-written")));
    EXPECT_EQ(empty.ReadDWord(kSetting, QStringLiteral("Number"), 3), 3);
    EXPECT_FALSE(empty.KeyExists(kSetting));
}

TEST_F(RegistryStoreTest, NamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
    mStore.WriteString(kSetting, QStringLiteral("FontSize"), QStringLiteral("9"));
    // Differs from the first write only in case, so it replaces the text and adds neither a key
    // nor a value. The listings below keep the spelling of the first write.
    mStore.WriteString(QStringLiteral("software\\qvsoft\\QVBIZ\\setting"), QStringLiteral("FONTSIZE"), QStringLiteral("12"));
    EXPECT_EQ(mStore.ReadString(kSetting.toUpper(), QStringLiteral("fontsize")), QStringLiteral("12"));
    EXPECT_EQ(mStore.ValueNames(kSetting), QStringList{QStringLiteral("FontSize")});
    // Lists direct children only, so "Setting", one level further down, does not appear.
    EXPECT_EQ(mStore.SubKeyNames(QStringLiteral("SOFTWARE\\QVSOFT")), QStringList{QStringLiteral("qvbiz")});
    // Stray backslashes do not make new keys.
    EXPECT_EQ(mStore.ReadString(QStringLiteral("\\SOFTWARE\\\\QVSoft\\qvbiz\\Setting\\"), QStringLiteral("FontSize")),
              QStringLiteral("12"));
}

TEST_F(RegistryStoreTest, ListsSubKeysAndValues) {
    // Written out of order and in mixed case on purpose. Sub-keys are listed sorted without regard
    // to case, so "frmLogin" comes before "FRMLOGIN2"; a sort that minds case would put the
    // capitals first.
    for (const char* window : {"frmMain", "dlgBackRestore", "FRMLOGIN2", "frmLogin"})
        mStore.WriteDWord(kPostion + QLatin1Char('\\') + QLatin1String(window), QStringLiteral("State"), 0);
    mStore.WriteString(kPostion + QStringLiteral("\\frmMain"), QStringLiteral("Width"), QStringLiteral("9000"));
    // Sorted by name, "cmbPath" would lead the value list. It is written last and has to be listed
    // last.
    mStore.WriteString(kPostion + QStringLiteral("\\frmMain"), QStringLiteral("cmbPath"), QStringLiteral("C:\\a\r"));
    EXPECT_EQ(mStore.SubKeyNames(kPostion),
              (QStringList{QStringLiteral("dlgBackRestore"), QStringLiteral("frmLogin"), QStringLiteral("FRMLOGIN2"),
                           QStringLiteral("frmMain")}));
    EXPECT_EQ(mStore.ValueNames(kPostion + QStringLiteral("\\frmMain")),
              (QStringList{QStringLiteral("State"), QStringLiteral("Width"), QStringLiteral("cmbPath")}))
        << "values keep the order they were written in";
    EXPECT_TRUE(mStore.SubKeyNames(QStringLiteral("SOFTWARE\\None")).isEmpty());
}

TEST_F(RegistryStoreTest, KeepsTextsWithControlCharactersIntact) {
    // The null character is joined in separately in the middle of the text. Everything after it
    // has to survive, so the length may not be taken from a terminator, and the quotes must not
    // end the stored text early.
    const QString text = QStringLiteral("C:\\a\rD:\\b\r\r") + QChar(0) + QStringLiteral("tail\"'");
    mStore.WriteString(kPostion, QStringLiteral("History"), text);
    EXPECT_EQ(mStore.ReadString(kPostion, QStringLiteral("History")), text);
}

TEST_F(RegistryStoreTest, DeletesValuesAndKeys) {
    mStore.WriteString(kSetting, QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_TRUE(mStore.DeleteValue(kSetting, QStringLiteral("a")));
    // Unlike the INI file's DeleteKey, a second deletion answers false because there is nothing
    // left to delete.
    EXPECT_FALSE(mStore.DeleteValue(kSetting, QStringLiteral("a")));
    EXPECT_TRUE(mStore.KeyExists(kSetting)) << "deleting a value keeps its key";

    // Like RegDeleteKey: a key with sub-keys stays.
    mStore.WriteDWord(kPostion + QStringLiteral("\\frmMain"), QStringLiteral("State"), 2);
    // The key for kPostion exists only because its sub-key was written, and that sub-key is what
    // blocks the deletion. kSetting has no sub-keys and can go, even though its path shares three
    // levels with kPostion.
    EXPECT_FALSE(mStore.DeleteKey(kPostion));
    EXPECT_TRUE(mStore.KeyExists(kPostion + QStringLiteral("\\frmMain")));
    EXPECT_TRUE(mStore.DeleteKey(kSetting));
    EXPECT_FALSE(mStore.KeyExists(kSetting));
    EXPECT_FALSE(mStore.DeleteKey(kSetting));
    EXPECT_FALSE(mStore.DeleteKey(QString())) << "the root stays";
}

TEST_F(RegistryStoreTest, DeletesAWholeTree) {
    // Three levels with several keys at each.
    for (const char* path : {"A\\B1\\C1", "A\\B1\\C2", "A\\B2\\C1", "A\\B2\\C2\\D"})
        mStore.WriteDWord(kPostion + QLatin1Char('\\') + QLatin1String(path), QStringLiteral("V"), 1);
    mStore.WriteDWord(kPostion, QStringLiteral("Beside"), 1);

    // The lower-case "a" must find the key written as "A". The second call at the end answers
    // false, since the tree is gone.
    EXPECT_TRUE(mStore.DeleteKeyTree(kPostion + QStringLiteral("\\a")));
    EXPECT_FALSE(mStore.KeyExists(kPostion + QStringLiteral("\\A")));
    EXPECT_EQ(mStore.ReadDWord(kPostion, QStringLiteral("Beside"), 0), 1) << "the parent keeps its own values";
    EXPECT_FALSE(mStore.DeleteKeyTree(kPostion + QStringLiteral("\\A")));
}

TEST_F(RegistryStoreTest, WritesThatCannotBeSavedAnswerFalse) {
    QFile blocker(mDir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // A regular file stands where the path needs a folder, so the store's folder cannot be
    // created.
    RegistryStore unwritable(blocker.fileName() + QStringLiteral("/store"));
    EXPECT_FALSE(unwritable.WriteString(kSetting, QStringLiteral("A"), QStringLiteral("1")));
    // The refused value must not linger in memory either: reading it back gives the default, in
    // line with what is on disk.
    EXPECT_EQ(unwritable.ReadString(kSetting, QStringLiteral("A"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST_F(RegistryStoreTest, AnUnreadableStoreReadsAsEmptyAndIsReplacedByTheNextWrite) {
    QFile file(mStore.FilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    // Closing flushes the broken content to disk; without it the store might still see an empty
    // file.
    file.close();
    EXPECT_EQ(mStore.ReadDWord(kSetting, QStringLiteral("A"), 4), 4);
    EXPECT_TRUE(mStore.WriteDWord(kSetting, QStringLiteral("A"), 1));
    EXPECT_EQ(mStore.ReadDWord(kSetting, QStringLiteral("A"), 4), 1);
}

TEST(RegistryStoreLocation, EnvironmentVariableNamesTheFolder) {
    const QByteArray previous = qgetenv("QV_REGISTRY_DIR");
    // Kept apart from the old value because an empty value and an unset variable are different
    // states, and the restoring step must bring back the right one.
    const bool wasSet = qEnvironmentVariableIsSet("QV_REGISTRY_DIR");
    QTemporaryDir dir;
    qputenv("QV_REGISTRY_DIR", dir.path().toUtf8());
    // The results are collected while the variable is set and compared only after it is restored,
    // so a failed check cannot leave the changed environment to later tests.
    const QString filePath = RegistryStore().FilePath();
    const QString defaultFolder = RegistryStore::DefaultFolder();
    qunsetenv("QV_REGISTRY_DIR");
    const QString withoutOverride = RegistryStore::DefaultFolder();
    if (wasSet)
        qputenv("QV_REGISTRY_DIR", previous);

    EXPECT_EQ(defaultFolder, dir.path());
    EXPECT_EQ(QFileInfo(filePath).absolutePath(), dir.path());
    EXPECT_TRUE(withoutOverride.endsWith(QStringLiteral("/QVSoft")));
}

} // namespace registrystoretests
