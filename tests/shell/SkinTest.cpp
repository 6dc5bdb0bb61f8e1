/*
 * Tests how the stored skin choice becomes the skin in force and how the options window changes
 * it. SkinTest builds a temporary program folder with skins and settings and fills the option
 * globals in core, which mdlSkin::LoadAppSkin reads to pick a scheme. OptionWindowTest opens
 * frmOption over the same state, works its controls and then looks at the command bars, the skin
 * framework, the globals and the store. The globals outlive a test, so the fixture sets them
 * before each one and resets them after it.
 */
#include "shell/frmOption.h"
#include "shell/mdlSkin.h"

#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "platform/cmdbars/CommandBars.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"
#include "support/ScopedEnv.h"
#include "support/SkinFolderWriter.h"
#include "support/SourceFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::cmdbars::kSkinApplyColors;
using platform::cmdbars::kSkinApplyFrame;
using platform::cmdbars::kSkinApplyMetrics;
using testsupport::ScopedEnv;
using testsupport::WriteSkin;

QStringList Items(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

QStringList Items(const QListWidget& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    return items;
}

// A program folder with two local skins (the second with a colour scheme
// listed twice) and one system skin a level down, the options in its
// qvcfg.ini.
class SkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A QTemporaryDir that could not be made has an empty path, and the skins below would then
        // be written relative to the working folder.
        ASSERT_TRUE(program.isValid() && home.isValid());
        mdlReg::InitRegKey(QStringLiteral("SOFTWARE\\QVSoft\\qvbiz"), QStringLiteral("Postion"),
                           QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
        // From here on the saved choices go to the temporary folder's INI file, where Stored()
        // finds them.
        mdlReg::SetRegIni(Path("qvcfg.ini"));
        // A scheme is a colour, a font size and an INI file. Skins are chosen by their place in
        // the list: here Amber is 0 and Classic is 1.
        WriteSkin(Path("Skin/Amber"), QStringLiteral("琥珀"), {{"Blue", "NormalSize", "Amber.ini"}});
        WriteSkin(Path("Skin/Classic"), QStringLiteral("蓝色经典"),
                  {{"Blue", "NormalSize", "Blue.ini"},
                   {"Silver", "NormalSize", "Silver.ini"},
                   {"Blue", "NormalSize", "Blue2.ini"},
                   {"Blue", "LargeSize", "BlueLarge.ini"}});
        WriteSkin(Path("system/group/Plain"), QStringLiteral("系统素色"), {{"Blue", "NormalSize", "Plain.ini"}});
        core::SysIniFile().SpecifyIni(core::SysIniPath(), false);
        // Leads the search for system skins to the temporary folder and away from the default one.
        core::SysIniFile().WriteString(QStringLiteral("SysInfo"), QStringLiteral("SystemSkinDir"), Path("system"));
        // The choices are set in memory only and not saved, so Stored() answers "(none)" until a
        // window writes them.
        core::gSkinType = mdlSkin::kLocalSkins;
        core::gSkinFile = 1;
        core::gSkinColor = QStringLiteral("Blue");
        core::gSkinFontSize = QStringLiteral("NormalSize");
        core::gSysFontSize = QStringLiteral("NormalSize");
        core::gVisualTheme = 2;
    }
    void TearDown() override {
        // These states belong to the process and not to the fixture; left as they are, they would
        // reach the next test.
        core::ResetSysIni();
        core::ResetUserOptions();
        mdlReg::ResetRegState();
        mdlSkin::ResetSkinState();
    }

    QString Path(const QString& relative) const { return QDir(program.path()).filePath(relative); }
    // The default "(none)" tells a setting that was never saved from one saved as 0 or as empty
    // text.
    QString Stored(const QString& name) const {
        return mdlReg::GetRegSetting(name, QStringLiteral("(none)")).toString();
    }

    // The folders come before the ScopedEnv members, whose initialisers read their paths. The
    // variables are thus set before SetUp() runs.
    QTemporaryDir program;
    QTemporaryDir home;
    ScopedEnv programEnv{"QV_PROGRAM_DIR", program.path()};
    ScopedEnv registryEnv{"QV_REGISTRY_DIR", program.path() + QStringLiteral("/registry")};
    ScopedEnv homeEnv{"HOME", home.path()};
    // Answers message boxes from a script and records them, so no test waits for a user.
    platform::ui::ScriptedUi ui;
    QWidget form;
    platform::cmdbars::SkinFramework skin;
};

TEST_F(SkinTest, TheLoaderTakesTheLastMatchingSchemeOfTheChosenSkinOrNone) {
    struct Case {
        long skinType;
        long skinFile;
        const char* color;
        const char* fontSize;
        const char* loaded;  // the scheme in force afterwards, "" for no skin
        long skinTypeAfter;
    };
    // Skin type 0 means the local skins, 1 the system skins and 2 no skin; the second number is
    // the place in the list. With {0, 1, "Blue", "NormalSize"} Classic matches at Blue.ini and
    // again at Blue2.ini, and the later one wins.
    const Case cases[] = {
        {0, 1, "Blue", "NormalSize", "Blue2.ini", 0},  // two matches: the last stays
        {0, 1, "Silver", "NormalSize", "Silver.ini", 0},
        {0, 1, "Blue", "LargeSize", "BlueLarge.ini", 0},
        {0, 0, "Blue", "NormalSize", "Amber.ini", 0},
        {0, 1, "Blue", "MiddleSize", "", 0},  // the pair is no scheme of the skin
        {0, 1, "blue", "NormalSize", "", 0},  // names compare exactly
        {0, 2, "Blue", "NormalSize", "", 0},  // outside the list
        {0, -1, "Blue", "NormalSize", "", 0},
        {1, 0, "Blue", "NormalSize", "Plain.ini", 1},  // system skins, sub-folders searched
        {2, 1, "Blue", "NormalSize", "", 2},
        {7, 1, "Blue", "NormalSize", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3/%4").arg(c.skinType).arg(c.skinFile).arg(c.color, c.fontSize).toStdString());
        // A new framework for each row, so the apply options start from their defaults and metrics
        // added by one row do not show in the next.
        platform::cmdbars::SkinFramework fresh;
        ASSERT_TRUE(fresh.LoadSkin(Path("Skin/Classic"), "Silver.ini"));  // what a miss must remove
        core::gSkinType = c.skinType;
        core::gSkinFile = c.skinFile;
        core::gSkinColor = c.color;
        core::gSkinFontSize = c.fontSize;

        mdlSkin::LoadAppSkin(form, fresh);

        EXPECT_EQ(fresh.HasSkin() ? fresh.IniFileName() : QString(), QString::fromLatin1(c.loaded));
        // A type that is not known is written back as 2, so 7 goes in and 2 comes out.
        EXPECT_EQ(core::gSkinType, c.skinTypeAfter);
        // A skin source gets the apply options with metrics added; no skin leaves them.
        EXPECT_EQ(fresh.ApplyOptions(), c.skinTypeAfter == 2 ? kSkinApplyFrame | kSkinApplyColors
                                                             : kSkinApplyFrame | kSkinApplyColors | kSkinApplyMetrics);
        // The list is filled even when the choice misses: place 2 lies outside it, yet the two
        // local skins are there.
        EXPECT_EQ(mdlSkin::gSkinList.size(), c.skinType == 0 ? 2u : c.skinType == 1 ? 1u : 0u);
    }
}

TEST_F(SkinTest, AMissingSkinFolderGivesNoSkin) {
    ASSERT_TRUE(QDir(Path("Skin")).removeRecursively());
    // Loaded from the system folder, which is still there, so that the loader has a skin to
    // remove.
    ASSERT_TRUE(skin.LoadSkin(Path("system/group/Plain"), "Plain.ini"));
    mdlSkin::LoadAppSkin(form, skin);
    EXPECT_FALSE(skin.HasSkin());
    EXPECT_TRUE(mdlSkin::gSkinList.empty());

    core::ResetSysIni();  // no system INI: the system skins' default folder
    EXPECT_EQ(core::SystemSkinDir(), "/usr/share/qvbiz/Skin");
}

// The boxes saved from the options window are written only: the loader adds
// metrics to what the skin control applies, whatever was saved.
TEST_F(SkinTest, TheLoaderReadsNoSavedApplyOptions) {
    mdlReg::SaveRegSetting(QStringLiteral("SkinOption0"), 0);
    mdlReg::SaveRegSetting(QStringLiteral("SkinOption2"), 0);
    // Colours alone go in, colours and metrics come out. The saved zeros do not clear anything,
    // and the frame bit stays off.
    skin.SetApplyOptions(kSkinApplyColors);
    mdlSkin::LoadAppSkin(form, skin);
    EXPECT_EQ(skin.ApplyOptions(), kSkinApplyColors | kSkinApplyMetrics);
}

// Global because qInstallMessageHandler takes a plain function, which cannot capture a list.
QStringList gStyleWarnings;

// Keeps the messages that mention a style; while this handler is installed the others are dropped.
void CollectStyleWarnings(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.contains(QStringLiteral("style"), Qt::CaseInsensitive))
        gStyleWarnings << message;
}

TEST_F(SkinTest, TheShippedSkinsLoadAndTheDefaultOptionsFindAScheme) {
    // Replaces the fixture's program folder for this test, so the skins listed come from the data
    // folder in the source tree.
    ScopedEnv shippedProgram{"QV_PROGRAM_DIR", testsupport::SourcePath(QStringLiteral("data"))};
    const platform::cmdbars::SkinList shipped = mdlSkin::EnumerateSkins(mdlSkin::kLocalSkins);
    // Stands before the handler is installed: an ASSERT leaves the test, and after that point it
    // would leave the handler in place.
    ASSERT_GE(shipped.size(), 2u);
    gStyleWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CollectStyleWarnings);
    skin.SetApplyOptions(kSkinApplyMetrics | kSkinApplyFrame | kSkinApplyColors);
    for (const auto& entry : shipped)
        for (const auto& scheme : entry.schemes) {
            EXPECT_TRUE(skin.LoadSkin(entry.path, scheme.iniFileName)) << entry.name.toStdString();
            QMainWindow probe;
            // Polishing makes the window take on the style without being shown, so warnings given
            // at that moment reach the handler.
            probe.ensurePolished();
        }
    // Restored before the check, so that the test's later messages go the usual way again.
    qInstallMessageHandler(previous);
    EXPECT_EQ(gStyleWarnings.join(QLatin1Char('\n')).toStdString(), "");

    // A first start: local skins, the second one, "Blue" / "NormalSize".
    mdlSkin::LoadAppSkin(form, skin);
    // Place 1 is the gSkinFile value set in SetUp().
    EXPECT_EQ(mdlSkin::gSkinList[1].name, "蓝色经典");
    EXPECT_TRUE(skin.HasSkin());
    EXPECT_EQ(skin.IniFileName(), "Blue.ini");
}

class OptionWindowTest : public SkinTest {
protected:
    // Opens the window and notes each finished() result in the list, so a test can tell accepted,
    // rejected and still open apart. The window reads the globals as it opens, so a test must set
    // them first.
    frmOption& Open() {
        window = std::make_unique<frmOption>(nullptr, bars, skin);
        QObject::connect(window.get(), &QDialog::finished, [this](int result) { finished.push_back(result); });
        return *window;
    }

    // Declared before window, so the window is destroyed before the command bars it was given.
    platform::cmdbars::CommandBars bars;
    std::unique_ptr<frmOption> window;
    std::vector<int> finished;
};

// The skin and the options are the stored ones; the scheme lists open at
// their first entries and the apply boxes ticked, whatever was stored.
TEST_F(OptionWindowTest, OpeningShowsTheStoredChoicesAndAppliesTheStoredTheme) {
    core::gSkinColor = QStringLiteral("Silver");
    core::gSysFontSize = QStringLiteral("MiddleSize");
    core::gSkinSaveToolBar = 1;
    core::gVisualTheme = 3;
    skin.SetApplyOptions(kSkinApplyColors);
    frmOption& w = Open();

    EXPECT_EQ(w.windowTitle(), "界面方案");
    EXPECT_EQ(bars.CurrentTheme(), 3);
    EXPECT_TRUE(w.optCommandBarTheme[3]->isChecked());
    EXPECT_TRUE(w.optLocalSkins->isChecked());
    EXPECT_EQ(Items(*w.lstSkins), (QStringList{"琥珀", "蓝色经典"}));
    EXPECT_EQ(w.lstSkins->currentRow(), 1);
    EXPECT_EQ(Items(*w.cboColorScheme), (QStringList{"Blue", "Silver"}));  // Blue listed once
    // The four schemes of Classic hold NormalSize three times; it too is listed once.
    EXPECT_EQ(Items(*w.cboFontSize), (QStringList{"NormalSize", "LargeSize"}));
    EXPECT_EQ(w.cboColorScheme->currentText(), "Blue");  // the first, not the stored scheme
    EXPECT_EQ(w.cboFontSize->currentText(), "NormalSize");
    // cboFontSize holds the sizes of the skin's schemes; cmbFontSize is the separate system font
    // size, shown by name: the stored "MiddleSize" reads "中号字体".
    EXPECT_EQ(Items(*w.cmbFontSize), (QStringList{"标准字体", "中号字体", "大号字体"}));
    EXPECT_EQ(w.cmbFontSize->currentText(), "中号字体");
    EXPECT_TRUE(w.chkSaveToolBar->isChecked());
    for (QCheckBox* box : {w.chkApplyFrameSkin, w.chkApplyMetrics, w.chkApplyColors})
        EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
    EXPECT_EQ(skin.ApplyOptions(), kSkinApplyColors) << "opening changes no option in force";
    EXPECT_TRUE(w.cboFontSize->isEnabled());
    EXPECT_FALSE(skin.HasSkin());  // opening applies no skin
}

TEST_F(OptionWindowTest, OpeningWithoutASkinSourceListsNothing) {
    core::gSkinType = 2;
    frmOption& w = Open();
    EXPECT_TRUE(w.optSkinType->isChecked());
    EXPECT_EQ(w.lstSkins->count(), 0);

    // Choosing a source lists its skins with none chosen.
    w.optSystemSkins->click();
    EXPECT_EQ(Items(*w.lstSkins), QStringList{"系统素色"});
    EXPECT_EQ(w.lstSkins->currentRow(), -1);
    // The schemes belong to a chosen skin, so with no row chosen there are none to list.
    EXPECT_EQ(w.cboColorScheme->count(), 0);
}

TEST_F(OptionWindowTest, ThemeAndApplyOptionsActAtOnceAndSurviveCancel) {
    frmOption& w = Open();
    EXPECT_EQ(bars.CurrentTheme(), 2);

    w.optCommandBarTheme[0]->click();
    EXPECT_EQ(bars.CurrentTheme(), 0);
    EXPECT_EQ(core::gVisualTheme, 0);
    // 5 is no theme the window takes: the call changes nothing and the theme stays 0.
    w.ApplyTheme(5);
    EXPECT_EQ(bars.CurrentTheme(), 0);

    const int before = skin.ApplyOptions();
    w.chkApplyColors->click();
    // Each box changes its own bit and leaves the other bits as they were.
    EXPECT_EQ(skin.ApplyOptions(), before & ~kSkinApplyColors);
    w.chkApplyMetrics->click();
    EXPECT_EQ(skin.ApplyOptions(), before & ~kSkinApplyColors & ~kSkinApplyMetrics);
    // The scheme's font size can be chosen only while metrics are applied, so the list follows
    // that box.
    EXPECT_FALSE(w.cboFontSize->isEnabled());
    w.chkApplyMetrics->click();
    EXPECT_EQ(skin.ApplyOptions(), (before & ~kSkinApplyColors) | kSkinApplyMetrics);
    EXPECT_TRUE(w.cboFontSize->isEnabled());

    w.cmdCancel->click();
    EXPECT_EQ(finished, std::vector<int>{QDialog::Rejected});
    // Cancel neither takes the theme back nor saves it: it stays 0 for this run, while the store
    // still has no entry.
    EXPECT_EQ(bars.CurrentTheme(), 0);
    EXPECT_EQ(Stored("VisualTheme"), "(none)");
    EXPECT_EQ(Stored("SkinType"), "(none)");
}

TEST_F(OptionWindowTest, OkAppliesTheChosenSkinAndStoresEveryChoice) {
    frmOption& w = Open();
    w.lstSkins->setCurrentRow(1);
    w.cboColorScheme->setCurrentText(QStringLiteral("Silver"));
    w.cmbFontSize->setCurrentText(QStringLiteral("大号字体"));
    w.chkSaveToolBar->setChecked(true);
    w.chkApplyFrameSkin->click();
    w.optCommandBarTheme[4]->click();

    // One click has to apply the skin, save the choices, read them back into the globals and close
    // the window; the checks below take these one by one.
    w.cmdOK->click();

    EXPECT_EQ(finished, std::vector<int>{QDialog::Accepted});
    EXPECT_TRUE(skin.HasSkin());
    EXPECT_EQ(skin.IniFileName(), "Silver.ini");
    EXPECT_EQ(bars.CurrentTheme(), 4);
    // The values are compared as text. SkinOption0 belongs to the frame box, unticked above, so it
    // is 0; the other two boxes keep the tick they open with and give 1. "大号字体" is saved as
    // "LargeSize".
    const std::pair<const char*, const char*> stored[] = {
        {"SkinType", "0"},        {"SkinFile", "1"},    {"SkinColor", "Silver"},  {"SkinFontSize", "NormalSize"},
        {"SysFontSize", "LargeSize"}, {"SkinOption0", "0"}, {"SkinOption1", "1"}, {"SkinOption2", "1"},
        {"SkinSaveToolBar", "1"}, {"VisualTheme", "4"},
    };
    for (const auto& [name, value] : stored)
        EXPECT_EQ(Stored(name), value) << name;
    // The user options were read again.
    EXPECT_EQ(core::gSkinColor, "Silver");
    EXPECT_EQ(core::gSysFontSize, "LargeSize");
    EXPECT_EQ(core::gSkinSaveToolBar, 1);
    EXPECT_EQ(core::gVisualTheme, 4);
    // A save that worked shows no message.
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(OptionWindowTest, NoSkinAppliedRemovesTheSkinAndKeepsTheWindowOpen) {
    ASSERT_TRUE(skin.LoadSkin(Path("Skin/Classic"), "Blue.ini"));
    frmOption& w = Open();
    w.optSkinType->click();
    // Apply saves and acts as OK does but sends no finished(), so the list of results stays empty.
    w.cmdApply->click();
    EXPECT_FALSE(skin.HasSkin());
    EXPECT_EQ(Stored("SkinType"), "2");
    EXPECT_EQ(core::gSkinType, 2);
    EXPECT_TRUE(finished.empty());
}

// With no skin chosen the skin on screen stays for this run, but the store
// says none was chosen and the next start runs without one.
TEST_F(OptionWindowTest, SavingWithNoSkinChosenKeepsTheSkinOnScreenAndStartsTheNextRunWithout) {
    // An earlier choice is put in the store, so the test can see that the save writes over it.
    mdlReg::SaveRegSetting(QStringLiteral("SkinFile"), 1);
    mdlReg::SaveRegSetting(QStringLiteral("SkinColor"), QStringLiteral("Blue"));
    ASSERT_TRUE(skin.LoadSkin(Path("Skin/Classic"), "Blue2.ini"));
    frmOption& w = Open();
    w.optLocalSkins->click();  // lists the skins again, none chosen
    ASSERT_EQ(w.lstSkins->currentRow(), -1);
    w.cmbFontSize->setCurrentText(QStringLiteral("大号字体"));

    w.cmdOK->click();

    EXPECT_EQ(skin.IniFileName(), "Blue2.ini");
    EXPECT_EQ(Stored("SkinType"), "0");
    // -1 is the current row of a list with nothing chosen, saved as it is.
    EXPECT_EQ(Stored("SkinFile"), "-1");
    EXPECT_NE(Stored("SkinColor"), "Blue") << "the old scheme is not kept";
    EXPECT_EQ(Stored("SysFontSize"), "LargeSize");
    EXPECT_EQ(finished, std::vector<int>{QDialog::Accepted});

    platform::cmdbars::SkinFramework nextStart;
    // Plays the next start with a new framework: place -1 lies outside the list, so no skin is
    // loaded.
    mdlSkin::LoadAppSkin(form, nextStart);
    EXPECT_EQ(core::gSkinFile, -1);
    EXPECT_FALSE(nextStart.HasSkin());
}

TEST_F(OptionWindowTest, AStoreThatKeepsNothingIsReportedAndOkKeepsTheWindowOpen) {
    // The folder does not exist, so the INI file cannot be written.
    mdlReg::SetRegIni(Path("no-such-folder/qvcfg.ini"));
    frmOption& w = Open();
    // The answer has to be ready before the click, because the message box opens and closes inside
    // it.
    ui.AnswerMsgBox(platform::ui::vbOK);
    w.cmdOK->click();
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, "界面方案未能保存，请检查配置文件是否可以写入。");
    // The window stays open, so the user's choices are not lost with the failed save.
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(ui.ScriptProblems(), "");
}

TEST_F(OptionWindowTest, TheOptionWindowOpensOnceOverTheMainWindow) {
    QMainWindow mainWindow;
    shell::ShowOptionWindow(&mainWindow, bars, skin);
    // The second call must come back to the window already open; a second frmOption under the main
    // window would make the count 2.
    shell::ShowOptionWindow(&mainWindow, bars, skin);
    const auto windows = mainWindow.findChildren<frmOption*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_FALSE(windows[0]->isModal());
    // The window is read again after this click, so closing may hide it but must not delete it on
    // the spot.
    windows[0]->cmdCancel->click();
    EXPECT_FALSE(windows[0]->isVisible());
}

} // namespace
