/*
 * Checks the settings layer in both of its modes. After InitRegKey alone, options live in the
 * registry below the base path; SetRegIni sends them to an INI file, while a force flag still
 * reaches the registry. The cases write through mdlReg and look at RegistryStore or the file's
 * text directly, or prepare the registry and read through mdlReg. Each case starts in the registry
 * mode, with UseIni as the switch.
 */
#include "core/mdlReg.h"

#include "SettingsTestSupport.h"
#include "platform/base/Variant.h"
#include "platform/settings/RegistryStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using mdlReg::RegRoot;
using platform::settings::RegistryStore;
using platform::settings::RegValue;

using settingstest::kBase;
// The same text serves as registry key and as the name of the INI section.
const QString kSetting = kBase + QStringLiteral("\\Setting");

class mdlRegTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        iniPath = dir.filePath("qvcfg.ini");
        mdlReg::InitRegKey(kBase, "Postion", "Setting", "WzdFile", "RecentFile");
    }
    void UseIni() { mdlReg::SetRegIni(iniPath); }

    settingstest::SettingsSandbox sandbox;
    QTemporaryDir dir;
    QString iniPath;
};

TEST_F(mdlRegTest, KeyPathsHangBelowTheBasePath) {
    EXPECT_EQ(mdlReg::RegKeyPostion(), kBase + "\\Postion");
    EXPECT_EQ(mdlReg::RegKeySetting(), kSetting);
    EXPECT_EQ(mdlReg::RegKeyWzdFile(), kBase + "\\WzdFile");
    EXPECT_EQ(mdlReg::RegKeyRecentFile(), kBase + "\\RecentFile");
    EXPECT_FALSE(mdlReg::RegUseIni());
    EXPECT_FALSE(mdlReg::RegUseDB());
}

TEST_F(mdlRegTest, InTheIniModeOptionsAreTextLinesOfTheSettingSection) {
    UseIni();
    const QVariant missing = mdlReg::GetRegSetting("PageSize", 5);
    // The registry mode gives the default back as the number 5, so code that works in both modes
    // has to convert what it reads.
    EXPECT_EQ(missing.typeId(), QMetaType::QString) << "the default's text, not the number";
    EXPECT_EQ(missing.toString(), "5");

    mdlReg::SaveRegSetting("Remember", true);
    mdlReg::SaveRegSetting("Ratio", 2.5);
    mdlReg::SaveRegSetting("Money", qint64(1234)); // the currency kind
    // A Null writes no line at all, which is why the file below has three options and not four.
    mdlReg::SaveRegSetting("Gone", platform::Null());
    EXPECT_EQ(settingstest::FileText(iniPath),
              "[" + kSetting + "]\r\nRemember=True\r\nRatio=2.5\r\nMoney=1234\r\n");
    EXPECT_EQ(mdlReg::GetRegSetting("Remember", false), QVariant("True"));

    // The INI cannot tell an empty value from a missing one; the registry can, as the Empty row of
    // the next case shows.
    mdlReg::SaveRegSetting("Remember", QString());
    EXPECT_EQ(mdlReg::GetRegSetting("Remember", "dft"), QVariant("dft")) << "an empty value gives the default";
    EXPECT_FALSE(RegistryStore().KeyExists(kSetting)) << "the registry is not touched";
}

TEST_F(mdlRegTest, InTheRegistryValuesKeepTheirKind) {
    const QVariant missing = mdlReg::GetRegSetting("PageSize", 5);
    EXPECT_EQ(missing.typeId(), QMetaType::Int);
    EXPECT_EQ(missing.toInt(), 5);

    // True is stored as -1 and comes back as that number, so a reader should test for non-zero and
    // not for 1. A fraction has no DWORD form and becomes text. Where stored has no value, nothing
    // was written and the read falls back to its default.
    const struct {
        const char* name;
        QVariant value;
        std::optional<RegValue> stored;
        QVariant readBack;
    } cases[] = {
        {"Flag", true, RegValue::DWord(-1), -1},
        {"Count", 42, RegValue::DWord(42), 42},
        {"Short", QVariant::fromValue<short>(-3), RegValue::DWord(-3), -3},
        {"Ratio", 2.5, RegValue::String("2.5"), "2.5"},
        {"Name", QStringLiteral("仓库"), RegValue::String(QStringLiteral("仓库")), QStringLiteral("仓库")},
        {"Empty", QString(), RegValue::String(""), ""},
        {"Money", qint64(1234), std::nullopt, "dft"},
        {"Nothing", platform::Null(), std::nullopt, "dft"},
    };
    for (const auto& c : cases) {
        mdlReg::SaveRegSetting(c.name, c.value);
        // Looking into the store as well shows what was written, apart from any conversion the
        // read does.
        EXPECT_EQ(RegistryStore().Value(kSetting, c.name), c.stored) << c.name;
        EXPECT_EQ(mdlReg::GetRegSetting(c.name, "dft"), c.readBack) << c.name;
    }
}

TEST_F(mdlRegTest, RegistryReadsGiveTheDefaultForWhatTheyCannotRead) {
    RegistryStore store;
    // The text has a zero character inside, and the read ends there: "before" comes back without
    // "after".
    store.WriteValue(kSetting, "Cut", RegValue::String(QStringLiteral("before") + QChar(0) + "after"));
    store.WriteValue(kSetting, "Bytes", RegValue::Binary("\x01\x02"));
    store.WriteValue(kSetting, "Expand", RegValue::ExpandString("%TEMP%"));
    EXPECT_EQ(mdlReg::GetRegSetting("Cut", "dft"), QVariant("before"));
    // These two values exist, but GetRegSetting gives neither binary data nor expandable text, so
    // the caller sees the default as if they were missing.
    EXPECT_EQ(mdlReg::GetRegSetting("Bytes", "dft"), QVariant("dft"));
    EXPECT_EQ(mdlReg::GetRegSetting("Expand", "dft"), QVariant("dft"));
    EXPECT_EQ(mdlReg::GetKeyValue(RegRoot::CurrentUser, "No\\Such\\Key", "X", 7), QVariant(7));
    EXPECT_EQ(mdlReg::GetDwordValue(kSetting, "Cut", 9), 9) << "a text is no DWORD";
}

TEST_F(mdlRegTest, TheForceFlagGoesToTheRegistryWhileOptionsGoToTheIni) {
    UseIni();
    const QString key = kBase + "\\Postion\\dlgBackRestore";
    mdlReg::SetKeyValue(RegRoot::CurrentUser, key, "cmbPath", "C:\\a\r", true);
    EXPECT_EQ(RegistryStore().ReadString(key, "cmbPath"), "C:\\a\r");
    EXPECT_EQ(mdlReg::GetKeyValue(RegRoot::CurrentUser, key, "cmbPath", 0, true), QVariant("C:\\a\r"));
    // The key is absent from the INI, so the default 0 comes back, as text like other INI answers.
    EXPECT_EQ(mdlReg::GetKeyValue(RegRoot::CurrentUser, key, "cmbPath", 0, false), QVariant("0"))
        << "without the flag the INI answers";
    // The forced write went past the INI, and the unforced read did not create it.
    EXPECT_FALSE(QFile::exists(iniPath));
}

TEST_F(mdlRegTest, DeletingKeysClearsTheRegistryPartOfTheStore) {
    RegistryStore store;
    const QString postion = kBase + "\\Postion";
    // The branch below frmMain has a key two levels down and a second child, so a delete that
    // handles only direct, childless sub-keys would fail. dlgLogin is the neighbour that must
    // survive.
    for (const char* sub : {"\\frmMain", "\\frmMain\\A", "\\frmMain\\A\\B", "\\frmMain\\C", "\\dlgLogin"})
        store.WriteDWord(postion + sub, "State", 2);
    store.WriteDWord(kSetting, "X", 1);
    // The INI mode is on during the deletes, which shows that they work on the registry whatever
    // the mode.
    UseIni();
    mdlReg::SaveRegSetting("InIni", 1);

    EXPECT_TRUE(mdlReg::DelRegKeyTree(RegRoot::CurrentUser, postion + "\\frmMain"));
    EXPECT_FALSE(store.KeyExists(postion + "\\frmMain"));
    EXPECT_TRUE(store.KeyExists(postion + "\\dlgLogin"));
    EXPECT_FALSE(mdlReg::DelRegKeyTree(RegRoot::CurrentUser, postion + "\\frmMain")) << "already gone";

    // Postion still holds dlgLogin here, so this call takes sub-keys along; DelSettingKey does
    // not.
    mdlReg::DelFormPosKey();
    mdlReg::DelSettingKey();
    EXPECT_FALSE(store.KeyExists(postion));
    EXPECT_FALSE(store.KeyExists(kSetting));
    EXPECT_EQ(mdlReg::GetRegSetting("InIni", 0), QVariant("1")) << "the INI keeps its options";

    // The options key goes only when it has no sub-keys.
    store.WriteDWord(kSetting + "\\Sub", "X", 1);
    mdlReg::DelSettingKey();
    EXPECT_TRUE(store.KeyExists(kSetting));
}

} // namespace
