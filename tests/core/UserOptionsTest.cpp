/*
 * Checks how LoadSysSetting fills the option globals from the settings store. Each case saves some
 * options, runs the load, and compares the globals, the folders on disk, the store or the error
 * log with what was expected. The fixture keeps options and log in one temporary program folder
 * and points HOME at another, below which the work folders appear. The globals outlive a load, so
 * the cases that load twice depend on what the first load or the case itself left in them.
 */
#include "core/UserOptions.h"

#include "SettingsTestSupport.h"
#include "core/Edition.h"
#include "platform/ui/ActiveUi.h"
#include "platform/ui/ScriptedUi.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace core;

// The order of the members matters: home and program have to exist before homeEnv and programEnv
// take their paths, and they are destroyed after them.
class UserOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid() && program.isValid());
        // These values return in the expectations: 4 ends the names of the reminder keys, and D
        // with the title T makes the work folder D/T below HOME.
        gSoftID = 4;
        gSoftCorpDir = QStringLiteral("D");
        platform::ui::SetApplicationTitle(QStringLiteral("T"));
        mdlReg::InitRegKey("SOFTWARE\\QVSoft\\Vexo", "Postion", "Setting", "WzdFile", "RecentFile");
        // From here on options are text lines of this INI, so even the numbers the cases save
        // reach the load as text and have to be converted.
        mdlReg::SetRegIni(program.filePath("qvcfg.ini"));
        QDir(program.path()).mkdir("Log"); // the logger's folder, so failures can be seen
    }
    void TearDown() override { ResetEdition(); }

    QString Home(const QString& relative) { return home.path() + "/" + relative; }
    QString ErrorLog() { return settingstest::FileText(program.filePath("Log/ErrorOper.log")); }

    settingstest::SettingsSandbox sandbox;
    platform::ui::ScriptedUi ui; // restores the application title
    QTemporaryDir home;
    QTemporaryDir program;
    settingstest::ScopedEnv homeEnv{"HOME", home.path()};
    settingstest::ScopedEnv programEnv{"QV_PROGRAM_DIR", program.path()};
};

TEST_F(UserOptionsTest, AnEmptyStoreGivesTheDefaultsAndMakesTheWorkingFolders) {
    // A fixed printer name keeps the case independent of the machine it runs on; both printer
    // globals fall back to it.
    SetDefaultPrinterSource([] { return QStringLiteral("P"); });
    mdlSystem::LoadSysSetting();

    for (const char* folder : {"D", "D/T", "D/T/Data", "D/T/Image", "D/T/Price", "D/T/Output", "D/T/Backup"})
        EXPECT_TRUE(QFileInfo(Home(folder)).isDir()) << folder;
    EXPECT_TRUE(QFileInfo(program.filePath("Log")).isDir());
    EXPECT_FALSE(QFileInfo::exists(program.filePath("Report"))) << "the report folder is not made";

    EXPECT_EQ(gDftPathWork, Home("D/T"));
    EXPECT_EQ(gDftPathPhoto, Home("D/T/Image"));
    EXPECT_EQ(gDftPathLog, program.path() + "/Log");
    EXPECT_EQ(gDftPathRpt, program.path() + "/Report");
    EXPECT_EQ(gRemindMinutes, 10);
    EXPECT_EQ(gShowSysIcon, 1);
    EXPECT_EQ(gKeyEnter, 0);
    EXPECT_EQ(gSkinType, 0) << "a 64-bit build";
    EXPECT_EQ(gSkinFile, 1);
    EXPECT_EQ(gSkinColor, "Blue");
    EXPECT_EQ(gSysFontSize, "NormalSize");
    EXPECT_EQ(gVisualTheme, 2);
    EXPECT_EQ(gShowIconSize, 1);
    EXPECT_EQ(gAutoLog, 1);
    EXPECT_EQ(gAutoCKTip, 1);
    EXPECT_EQ(gImgBrowMode, 1);
    EXPECT_EQ(gPrinterDftNamePre, "P");
    EXPECT_EQ(gPrinterDftNameAfter, "P");
    EXPECT_EQ(ErrorLog(), "") << "nothing failed";
}

TEST_F(UserOptionsTest, AStoredWorkFolderMovesTheFoldersBelowIt) {
    const QString work = home.path() + "/elsewhere";
    ASSERT_TRUE(QDir().mkdir(work));
    mdlReg::SaveRegSetting("DftPathWork", work);
    mdlReg::SaveRegSetting("DftPathPhoto", home.path() + "/photos");
    mdlSystem::LoadSysSetting();
    // Folders without a stored value are derived from the work folder, so home/elsewhere gives
    // home/elsewhere/Price and home/elsewhere/Backup instead of paths below D/T.
    EXPECT_EQ(gDftPathWork, work);
    EXPECT_EQ(gDftPathMtl, work + "/Price");
    EXPECT_EQ(gDftPathBackup, work + "/Backup");
    EXPECT_TRUE(QFileInfo(work + "/Data").isDir());
    EXPECT_EQ(gDftPathPhoto, home.path() + "/photos") << "stored itself, it stays";
}

TEST_F(UserOptionsTest, RemindersAreReadUnderTheEditionNumber) {
    // The key is the option's name followed by gSoftID. With 4 set, RemindMinutes4 is found, while
    // ShowRemind5 would need the number 5.
    mdlReg::SaveRegSetting("RemindMinutes4", 25);
    mdlReg::SaveRegSetting("ShowRemind5", 1);
    mdlSystem::LoadSysSetting();
    EXPECT_EQ(gRemindMinutes, 25);
    EXPECT_EQ(gShowRemind, 0) << "another edition's option is not read";
}

TEST_F(UserOptionsTest, ABadWholeNumberKeepsItsGlobalAndIsLoggedOnce) {
    // The first load must give a value other than the default 0; otherwise the second load could
    // not show whether a bad text keeps the global or resets it.
    mdlReg::SaveRegSetting("KeyEnter", "2");
    mdlReg::SaveRegSetting("DftPriceType", "3 价格");
    mdlSystem::LoadSysSetting();
    EXPECT_EQ(gKeyEnter, 2);
    EXPECT_EQ(gDftPriceType, 3) << "a number option takes the leading number";

    mdlReg::SaveRegSetting("KeyEnter", "next column");
    mdlReg::SaveRegSetting("VisualTheme", "xp");
    mdlReg::SaveRegSetting("AutoLog", "off");
    mdlReg::SaveRegSetting("ImgBrowMode", "big");
    mdlSystem::LoadSysSetting();
    EXPECT_EQ(gKeyEnter, 2) << "kept from the earlier load";
    EXPECT_EQ(gVisualTheme, 2);
    EXPECT_EQ(gAutoLog, 0) << "a number option without a leading number is 0";
    EXPECT_EQ(gImgBrowMode, 1);
    EXPECT_EQ(gRemindMinutes, 10) << "the other steps ran";

    const QString log = ErrorLog();
    // Three options could not be converted (KeyEnter, VisualTheme, ImgBrowMode), yet one load
    // writes one line.
    EXPECT_EQ(log.count("\r\n"), 1) << log.toStdString();
    EXPECT_TRUE(log.endsWith(QStringLiteral(" mdlMain.LoadSysSetting() Err(13):类型不匹配\"\r\n"))) << log.toStdString();
}

TEST_F(UserOptionsTest, ACompanyFolderMadeAgainStoresTheWorkFolder) {
    mdlSystem::LoadSysSetting();
    EXPECT_EQ(mdlReg::GetRegSetting("DftPathWork", "none"), QVariant("none")) << "a default is not stored";

    // An earlier load of this run left a work folder outside the company
    // folder, and the company folder has gone since.
    ASSERT_TRUE(QDir().mkpath(Home("work")));
    gDftPathWork = Home("work");
    // With D gone the load has to make it again, and in that case it writes the work folder held
    // in the global to the store.
    ASSERT_TRUE(QDir(Home("D")).removeRecursively());
    mdlSystem::LoadSysSetting();
    EXPECT_TRUE(QFileInfo(Home("D")).isDir());
    EXPECT_EQ(mdlReg::GetRegSetting("DftPathWork", "none"), QVariant(Home("work")));
    EXPECT_EQ(gDftPathWork, Home("work"));
}

} // namespace
