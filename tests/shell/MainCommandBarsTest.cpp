/*
 * Tests the main window's menus, toolbar and command states, mostly on a CommandBars object
 * without any window. A test loads the design, lets frmMain or mdlSystem adjust it, and then
 * compares ids, captions, separators and icon sizes. Options, edition and icon size are
 * process-wide state, so the fixture points them at a temporary program folder and resets them
 * afterwards. Dialogs and program starts are recorded by a scripted UI and read back from there.
 * The last test runs the same commands through a real main window, up to the layout written when
 * it closes.
 */
#include "shell/DialogToolBars.h"
#include "shell/MainCommandBars.h"
#include "shell/MainCommandStates.h"
#include "shell/OutsidePrograms.h"
#include "shell/frmMain.h"

#include "core/Edition.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "platform/cmdbars/BarDesign.h"
#include "platform/cmdbars/CommandBars.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"
#include "support/ScopedEnv.h"

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QSet>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

using namespace platform::cmdbars;

// Keeps the order of the controls, so comparing with a list checks positions as well as
// membership.
QList<long> IdsOf(const CommandBar& bar) {
    QList<long> ids;
    for (const auto& control : bar.Controls())
        ids << control->Id();
    return ids;
}

// Lists the controls that begin a group, which means that the separator stands before the id named
// here.
QList<long> SeparatedIdsOf(const CommandBar& bar) {
    QList<long> ids;
    for (const auto& control : bar.Controls())
        if (control->BeginGroup())
            ids << control->Id();
    return ids;
}

// The main window's bars as designed, in a program folder of their own with
// the options in its qvcfg.ini and the system INI beside them.
class MainCommandBarsTest : public ::testing::Test {
protected:
    // Both environment variables are set before the registry key and the options file are chosen,
    // so that the paths looked up from then on lie in this test's own folder.
    void SetUp() override {
        ASSERT_TRUE(program.isValid());
        programEnv.emplace("QV_PROGRAM_DIR", program.path());
        registryEnv.emplace("QV_REGISTRY_DIR", program.filePath(QStringLiteral("registry")));
        mdlReg::InitRegKey(QStringLiteral("SOFTWARE\\QVSoft\\qvbiz"), QStringLiteral("Postion"),
                           QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
        mdlReg::SetRegIni(program.filePath(QStringLiteral("qvcfg.ini")));
    }
    // The cached state is dropped while the environment still names the temporary folder, and only
    // then are the variables released. Otherwise the next test could start with options read for
    // this one.
    void TearDown() override {
        core::ResetSysIni();
        core::ResetUserOptions();
        core::ResetEdition();
        mdlReg::ResetRegState();
        registryEnv.reset();
        programEnv.reset();
    }

    // Bar 1 is the menu bar and bar 2 the toolbar, counted from 1. Neither the control nor its sub
    // bar is checked for null, so a test may ask only for a menu that the loaded design still has.
    CommandBar& Menu(long id) { return *bars.Bar(1)->FindControl(id)->SubBar(); }
    CommandBar& Toolbar() { return *bars.Bar(2); }
    platform::settings::IniFile SysIni() { return platform::settings::IniFile(core::SysIniPath()); }

    // Declared first and therefore destroyed last, so the folder outlives the members that were
    // set up with its path.
    QTemporaryDir program;
    std::optional<testsupport::ScopedEnv> programEnv;
    std::optional<testsupport::ScopedEnv> registryEnv;
    CommandBars bars;
    platform::ui::ScriptedUi ui;
};

TEST_F(MainCommandBarsTest, TheDesignHoldsEightMenusTheToolbarAndTheCommandList) {
    shell::LoadMainCommandDesign(bars);
    ASSERT_EQ(bars.Count(), 2);
    QStringList menus;
    for (const auto& menu : bars.Bar(1)->Controls())
        menus << menu->Caption();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("文件(&F)"), QStringLiteral("编辑(&E)"), QStringLiteral("视图(&V)"),
                                  QStringLiteral("操作"), QStringLiteral("工具(&T)"), QStringLiteral("单据(&B)"), QStringLiteral("窗口(&W)"),
                                  QStringLiteral("帮助(&H)")}));
    EXPECT_EQ(Toolbar().Title(), QStringLiteral("标准"));
    EXPECT_EQ(IdsOf(Toolbar()), (QList<long>{57635, 57634, 57637, 57603, 1041, 1042, 1069, 1066, 1067, 1068, 1094,
                                             1077, 1029, 1021, 57664}));
    EXPECT_EQ(Menu(0).FindControl(57602)->DescriptionText().isEmpty(), false);
    EXPECT_EQ(bars.FindControl(57634)->ShortcutText(), QStringLiteral("Ctrl+C"));

    // Every designed id, once: menus, toolbar and the command list together.
    std::set<long> ids;
    const QString folder = shell::CommandDesignFolder();
    // A command can stand in several tables, and the set counts its id once. Rows without a
    // positive id are left out.
    for (const char* table : {"/menus.tsv", "/toolbar.tsv", "/catalogue.tsv"})
        for (const DesignRow& row : ReadDesignTable(folder + QString::fromLatin1(table)))
            if (row.id > 0)
                ids.insert(row.id);
    EXPECT_EQ(ids.size(), 250u);
    std::set<QString> categories;
    for (const CatalogueCommand& command : bars.Catalogue())
        categories.insert(command.category);
    EXPECT_TRUE(categories.contains(QStringLiteral("Hotel")));
    EXPECT_TRUE(categories.contains(QStringLiteral("BookMark")));
}

TEST_F(MainCommandBarsTest, EveryToolbarCommandHasAnIcon) {
    shell::LoadMainCommandDesign(bars);
    frmMain::InitToolBarTherme(bars, 1);
    for (const auto& control : Toolbar().Controls())
        EXPECT_FALSE(control->Icon().isNull()) << control->Id();
    // A key with a shared picture and one without: "ZCJT" gives a null icon, which the toolbar
    // tests further down rely on.
    EXPECT_FALSE(shell::ToolBarPicture(QStringLiteral("AddNew")).isNull());
    EXPECT_TRUE(shell::ToolBarPicture(QStringLiteral("ZCJT")).isNull());
}

TEST_F(MainCommandBarsTest, MenuAdjustmentAddsRecordCommandsAndUserPrograms) {
    // The entry at index i gets the id 1651 + i and needs a text after the bar to reach the menu.
    // Of the five, only index 1 (1652) and index 4 (1655) have one. The path without a caption,
    // the one with an empty caption and the empty entry are skipped, and their ids stay unused.
    core::gExternExe = {QStringLiteral("C:\\Tools\\no-caption.exe"), QStringLiteral("C:\\Tools\\calc.exe|计算"),
                        QStringLiteral("C:\\Tools\\empty.exe|"), QString(), QStringLiteral("/usr/bin/gedit|编辑器")};
    shell::LoadMainCommandDesign(bars);
    frmMain::InitMenuTheme(bars);

    EXPECT_EQ(IdsOf(Menu(1025)), (QList<long>{1026, 1185, 1030, 1191, 1029, 1303, 1308, 1652, 1655}));
    EXPECT_EQ(Menu(1025).FindControl(1191)->Caption(), QStringLiteral("单位资料"));
    EXPECT_EQ(Menu(1025).FindControl(1652)->Caption(), QStringLiteral("计算"));
    EXPECT_EQ(IdsOf(Menu(1079)),
              (QList<long>{1035, 1036, 1037, 1038, 1041, 1042, 1431, 1434, 1435, 1134, 1135, 1136, 1137, 1138, 1156, 1159,
                           1092, 1031}));
    // The ids before which a separator stands, so the five marks split the operate menu into six
    // groups.
    EXPECT_EQ(SeparatedIdsOf(Menu(1079)), (QList<long>{1041, 1431, 1134, 1136, 1137}));
    EXPECT_EQ(Menu(1079).FindControl(1135)->Caption(), QStringLiteral("复制增加"));
}

TEST_F(MainCommandBarsTest, MenuAdjustmentStopsWithoutTheOperateMenuAndGoesOnWithoutTools) {
    shell::LoadMainCommandDesign(bars);
    bars.Bar(1)->DeleteById(1079);
    frmMain::InitMenuTheme(bars);
    // The adjustment normally takes 1028 out of the tools menu. Finding it still there shows that
    // the adjustment ended at the missing operate menu, before it reached the tools menu.
    EXPECT_NE(Menu(1025).FindControl(1028), nullptr) << "nothing below the operate menu's test ran";

    CommandBars other;
    shell::LoadMainCommandDesign(other);
    // The opposite case: with the tools menu gone, the operate menu must still get its record
    // commands, such as 1134.
    other.Bar(1)->DeleteById(1025);
    frmMain::InitMenuTheme(other);
    EXPECT_NE(other.Bar(1)->FindControl(1079)->SubBar()->FindControl(1134), nullptr);
}

TEST_F(MainCommandBarsTest, ToolbarConstructionKeepsOptionsAndAddsTheRunTimeButtons) {
    shell::LoadMainCommandDesign(bars);
    // Of the fifteen designed buttons, only 1029, 1077 and 57664 appear again among the sixteen
    // that result. The second argument is the icon size: 2 gives 32 by 32 pixels and is also kept
    // in the global and in the stored setting.
    frmMain::InitToolBarTherme(bars, 2);
    EXPECT_EQ(IdsOf(Toolbar()), (QList<long>{1029, 1182, 1213, 1189, 1220, 1191, 1134, 1135, 1136, 1137, 1076, 1075,
                                             1077, 1156, 1159, 57664}));
    EXPECT_EQ(SeparatedIdsOf(Toolbar()), (QList<long>{1136, 1137, 1159}));
    EXPECT_EQ(Toolbar().FindControl(1077)->Caption(), QStringLiteral("统计报表"));
    EXPECT_EQ(Toolbar().IconSize(), QSize(32, 32));
    EXPECT_EQ(core::gShowIconSize, 2);
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("ShowIconSize"), 1).toInt(), 2);
}

TEST_F(MainCommandBarsTest, TheSavedToolbarComesBackOnlyWhenTheUserKeepsIt) {
    platform::settings::IniFile ini = SysIni();
    ini.WriteString(QStringLiteral("ToolBar"), QStringLiteral("ToolBarCount"), QStringLiteral("2"));
    // An entry reads id|group_shown{caption. "1182|1_0{类别维护" is therefore button 1182, which
    // begins a group and is hidden, with the caption after the brace.
    ini.WriteString(QStringLiteral("ToolBar"), QStringLiteral("ToolBar1"), QStringLiteral("1182|1_0{类别维护"));
    ini.WriteString(QStringLiteral("ToolBar"), QStringLiteral("ToolBar2"), QStringLiteral("1029|0_1{选项"));

    // With the option off the saved entries must have no effect: the toolbar begins with 1029 and
    // has its usual sixteen buttons.
    core::gSkinSaveToolBar = 0;
    shell::LoadMainCommandDesign(bars);
    frmMain::InitToolBarTherme(bars, 1);
    EXPECT_EQ(IdsOf(Toolbar()).first(), 1029);
    EXPECT_EQ(Toolbar().Count(), 16);

    core::gSkinSaveToolBar = 1;
    // A second set of bars, because the first has already been rebuilt and would hide what the
    // saved layout changes.
    CommandBars kept;
    shell::LoadMainCommandDesign(kept);
    frmMain::InitToolBarTherme(kept, 1);
    CommandBar& toolbar = *kept.Bar(2);
    // The count stays at sixteen although two entries were saved, since 1182 and 1029 are already
    // among the built buttons. They now stand at positions 15 and 16, in the order in which they
    // were saved.
    ASSERT_EQ(toolbar.Count(), 16);
    EXPECT_EQ(toolbar.Item(15)->Id(), 1182);
    EXPECT_TRUE(toolbar.Item(15)->BeginGroup());
    EXPECT_FALSE(toolbar.Item(15)->IsShown());
    EXPECT_EQ(toolbar.Item(16)->Caption(), QStringLiteral("选项"));

    // Written at exit whatever the option says, and read back the same.
    frmMain::SaveToolBar(kept);
    EXPECT_EQ(SysIni().ReadString(QStringLiteral("ToolBar"), QStringLiteral("ToolBarCount")), QStringLiteral("16"));
    // Button 1182 was read from ToolBar1 and is written as ToolBar15, because the number in the
    // key is the position on the bar. The flags and the caption survive the round trip.
    EXPECT_EQ(SysIni().ReadString(QStringLiteral("ToolBar"), QStringLiteral("ToolBar15")),
              QStringLiteral("1182|1_0{类别维护"));
}

TEST_F(MainCommandBarsTest, AnUnknownIconSizeKeepsTheIconsButIsStored) {
    shell::LoadMainCommandDesign(bars);
    // Size 0 leaves the icons at 16 by 16, and so does the unknown size 3 below, though 3 is still
    // stored as the setting.
    frmMain::InitToolBarTherme(bars, 0);
    EXPECT_EQ(Toolbar().IconSize(), QSize(16, 16));
    mdlSystem::SetToolBarIconSize(bars, 3);
    EXPECT_EQ(Toolbar().IconSize(), QSize(16, 16));
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("ShowIconSize"), 1).toInt(), 3);
    // These are the three icon size commands. None of them stands for size 3, so no check mark may
    // appear.
    for (long id : {1097L, 1100L, 1103L}) {
        CommandBarControl* control = bars.FindControl(id);
        shell::UpdateMainCommandState(*control, {});
        EXPECT_FALSE(control->Checked()) << id;
    }
    mdlSystem::SetToolBarIconSize(bars, 1);
    EXPECT_EQ(Toolbar().IconSize(), QSize(24, 24));
}

TEST_F(MainCommandBarsTest, CommandStatesFollowEditionModeAndWindow) {
    struct Case {
        long id;
        long softID;
        long dbType;
        long showDebug;
        bool childActive;
        bool visible;
        const char* caption;  // nullptr: unchanged
    };
    // One row per rule, often paired with a row that differs in a single value. Command 1188 is
    // visible with database type 0 and hidden with 1, and 1193 shows only with the debug flag set.
    // Command 1078 changes its caption once a child window is active, except in edition 21, where
    // it is hidden instead.
    const Case cases[] = {
        {1023, 4, 0, 0, false, false, nullptr},
        {1030, 4, 0, 0, false, false, nullptr},
        {1063, 21, 0, 0, false, false, nullptr},
        {1142, 22, 0, 0, false, false, nullptr},
        {1142, 4, 0, 0, false, true, nullptr},
        {1075, 95, 0, 0, false, false, nullptr},
        {1076, 4, 0, 0, false, true, nullptr},
        {1158, 95, 0, 0, false, true, nullptr},
        {1078, 4, 0, 0, false, true, "用户登录"},
        {1078, 4, 0, 0, true, true, "切换用户"},
        {1078, 21, 0, 0, false, true, "用户登录"},
        {1078, 21, 0, 0, true, false, "用户登录"},
        {1188, 4, 0, 0, false, true, nullptr},
        {1188, 4, 1, 0, false, false, nullptr},
        {1193, 4, 0, 0, false, false, nullptr},
        {1193, 4, 0, 1, false, true, nullptr},
        {1029, 21, 1, 0, true, true, nullptr},
    };
    for (const Case& c : cases) {
        core::gSoftID = c.softID;
        core::gDBType = c.dbType;
        core::gShowDebug = c.showDebug;
        // The update overwrites caption and tooltip, so each case gets a new control. A reused one
        // would carry the texts of the case before.
        CommandBars fresh;
        CommandBarControl* control =
            fresh.AddToolBar(QStringLiteral("标准"))->Add(ControlType::Button, c.id, QStringLiteral("设计"));
        control->SetTooltipText(QStringLiteral("Design"));
        // The state holds the theme, whether a child window is active, and whether the status bar
        // is shown, in that order.
        shell::UpdateMainCommandState(*control, {0, c.childActive, true});
        EXPECT_EQ(control->Visible(), c.visible) << c.id << " edition " << c.softID;
        EXPECT_EQ(control->Caption(), c.caption ? QString::fromUtf8(c.caption) : QStringLiteral("设计")) << c.id;
        // The tooltip starts as "Design" and must end as "设计" in both branches. Where the caption
        // is unchanged it equals the current caption, and where it changed it holds the earlier
        // one.
        EXPECT_EQ(control->TooltipText(), c.caption ? QStringLiteral("设计") : control->Caption())
            << "the tooltip is the caption the control had";
        EXPECT_TRUE(control->Enabled()) << "nothing is disabled";
    }
}

TEST_F(MainCommandBarsTest, CheckMarksFollowThemeIconSizeAndStatusBar) {
    struct Case {
        long id;
        int theme;
        long iconSize;
        bool statusBar;
        bool checked;
    };
    // The theme commands compare with the theme in the state: 1062 is checked for theme 3 and not
    // for 4. The size commands 1097, 1100 and 1103 belong to sizes 2, 1 and 0, and 59393 follows
    // the status bar.
    const Case cases[] = {
        {1058, 1, 1, true, true},  {1058, 0, 1, true, false}, {1060, 2, 1, true, true},  {1061, 0, 1, true, true},
        {1062, 3, 1, true, true},  {1062, 4, 1, true, false}, {1097, 0, 2, true, true},  {1100, 0, 2, true, false},
        {1100, 0, 1, true, true},  {1103, 0, 0, true, true},  {59393, 0, 1, true, true}, {59393, 0, 1, false, false},
    };
    for (const Case& c : cases) {
        // The icon size is read from this global and is not part of the state passed in, so it has
        // to be set before the update.
        core::gShowIconSize = c.iconSize;
        CommandBars fresh;
        CommandBarControl* control = fresh.AddToolBar(QStringLiteral("标准"))->Add(ControlType::Button, c.id, {});
        shell::UpdateMainCommandState(*control, {c.theme, false, c.statusBar});
        EXPECT_EQ(control->Checked(), c.checked) << c.id << " theme " << c.theme << " size " << c.iconSize;
    }
}

TEST_F(MainCommandBarsTest, UserProgramsOpenTheirFilePart) {
    core::gExternExe = {QString(), QStringLiteral("C:\\Tools\\calc.exe|计算"), QStringLiteral("/opt/report.sh"),
                        QString(), QString()};
    mdlSystem::RunExternExe(1651);  // empty entry
    mdlSystem::RunExternExe(1652);
    mdlSystem::RunExternExe(1653);  // no caption: not on the menu, but still runs from a toolbar button
    // The five entries cover the ids 1651 to 1655. 1656 is one past the end and 1650 one before
    // the start, and neither may open anything or read outside the list.
    mdlSystem::RunExternExe(1656);
    mdlSystem::RunExternExe(1650);
    const auto opened = ui.ShownOf(platform::ui::DialogKind::ShellOpen);
    // Five calls lead to two openings, with the caption after the bar cut off the path.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].text, QStringLiteral("C:\\Tools\\calc.exe"));
    EXPECT_EQ(opened[1].text, QStringLiteral("/opt/report.sh"));
}

TEST_F(MainCommandBarsTest, TheToolProgramStartsWithTheCommandsArgumentOrIsReportedMissing) {
    const QString path = shell::ToolProgramPath();
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("qvtools"));
    // The program file does not exist yet. Even 4242, which is not among the commands started
    // below, gives the message, so the file is looked for before the id matters.
    mdlSystem::RunToolProgram(1030);
    mdlSystem::RunToolProgram(4242);
    EXPECT_EQ(ui.Messages(), QStringList(2, QStringLiteral("文件[") + path + QStringLiteral("]丢失，请重装或者修复后再运行！")))
        << "missing whatever the id";
    EXPECT_EQ(ui.Shown().front().style, platform::ui::vbExclamation | platform::ui::vbOKOnly);

    // An empty file is enough, because the start is only recorded and the program itself does not
    // run.
    QFile tool(path);
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    // Clears the two messages from above, so that the check at the end sees only what the starts
    // below produce.
    ui.Reset();
    for (long id : {1104L, 1027L, 1030L, 1028L, 1160L, 1029L})
        mdlSystem::RunToolProgram(id);
    QStringList arguments;
    for (const auto& started : ui.ShownOf(platform::ui::DialogKind::StartProgram)) {
        EXPECT_EQ(started.text, path);
        arguments << started.arguments;
    }
    // Six ids lead to five starts, so one of them starts nothing, and it does so without a
    // message.
    EXPECT_EQ(arguments, (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(ui.Messages().isEmpty());
}

TEST_F(MainCommandBarsTest, ToolbarPicturesGoToKeyedButtonsOnly) {
    QToolBar toolbar;
    QAction* add = toolbar.addAction(QStringLiteral("增加"));
    // The object name serves as the button's key, by which its picture is found.
    add->setObjectName(QStringLiteral("AddNew"));
    QAction* separator = toolbar.addSeparator();
    QAction* del = toolbar.addAction(QStringLiteral("删除"));
    del->setObjectName(QStringLiteral("Delete"));
    QPixmap own(16, 16);
    own.fill(Qt::red);
    QAction* plain = toolbar.addAction(QIcon(own), QStringLiteral("无键"));
    QAction* asset = toolbar.addAction(QStringLiteral("资产计提"));
    asset->setObjectName(QStringLiteral("ZCJT"));
    // QIcon has no equality operator, so the cache key taken before the call shows afterwards
    // whether the icon was replaced.
    const qint64 ownKey = plain->icon().cacheKey();

    mdlSystem::InitToolBarImage(toolbar);
    EXPECT_FALSE(add->icon().isNull());
    EXPECT_FALSE(del->icon().isNull());
    EXPECT_TRUE(separator->icon().isNull());
    EXPECT_EQ(plain->icon().cacheKey(), ownKey) << "an empty key keeps its picture";
    EXPECT_TRUE(asset->icon().isNull()) << "no shared picture for that key";
}

TEST_F(MainCommandBarsTest, GridType5076ChangesTheListWindowsToolbars) {
    // Turns a toolbar into a list of keys with "-" for a separator, so order and separators can be
    // compared in one step.
    auto keysOf = [](const QToolBar& toolbar) {
        QStringList keys;
        for (const QAction* action : toolbar.actions())
            keys << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        return keys;
    };
    auto make = [](QToolBar& toolbar, const QStringList& keys) {
        for (const QString& key : keys) {
            if (key == QLatin1String("-"))
                toolbar.addSeparator();
            else
                toolbar.addAction(key)->setObjectName(key);
        }
    };
    QToolBar first, second, other1, other2;
    make(first, {"Refresh", "Find"});
    make(second, {"Add", "-", "Edit", "DelNull", "Export"});  // no "AddLike"
    // Grid type 5076 puts "ZCJT" in the place of "Refresh" and takes "Add" and "DelNull" away. The
    // missing "AddLike" must not stop the other removals, and the separator stays although it now
    // comes first.
    mdlSystem::InitGridTypeToolBar(5076, first, second);
    EXPECT_EQ(keysOf(first), (QStringList{"ZCJT", "Find"}));
    EXPECT_EQ(first.actions().first()->text(), QStringLiteral("资产计提"));
    EXPECT_EQ(keysOf(second), (QStringList{"-", "Edit", "Export"}));

    make(other1, {"Refresh"});
    make(other2, {"Add"});
    // Any change here would mean that the rule reaches beyond its own type, as 5075 is the
    // neighbouring number.
    mdlSystem::InitGridTypeToolBar(5075, other1, other2);
    EXPECT_EQ(keysOf(other1), QStringList{"Refresh"});
    EXPECT_EQ(keysOf(other2), QStringList{"Add"});
}

TEST_F(MainCommandBarsTest, TheMainWindowInstallsItsBarsAndAnswersEveryCommand) {
    frmMain window;
    // The earlier tests call the design and adjustment functions themselves, whereas here loading
    // the window has to install and adjust the bars.
    window.LoadWindow();
    CommandBars& cmdBars = window.CmdBars();
    ASSERT_EQ(cmdBars.Count(), 2);
    EXPECT_EQ(cmdBars.Bar(1)->Count(), 8);
    CommandBar& file = *cmdBars.Bar(1)->Item(1)->SubBar();
    EXPECT_EQ(file.Item(1)->Id(), 57601) << "the earlier system menu's commands stay";
    EXPECT_NE(file.FindControl(1906), nullptr);
    EXPECT_NE(cmdBars.Bar(1)->FindControl(1079)->SubBar()->FindControl(1134), nullptr);
    EXPECT_EQ(cmdBars.Bar(2)->Item(1)->Id(), 1029);

    cmdBars.FindControl(1035)->Action()->trigger();  // a group command: only a document window serves it
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join('|').toStdString();

    ui.Reset();
    cmdBars.FindControl(1026)->Action()->trigger();
    ASSERT_EQ(ui.ShownOf(platform::ui::DialogKind::StartProgram).size(), 1u);
    // The start is checked through the recorded request, including the window state asked for, so
    // the calculator need not be installed.
    EXPECT_EQ(ui.ShownOf(platform::ui::DialogKind::StartProgram)[0].text, QStringLiteral("gnome-calculator"));
    EXPECT_EQ(ui.ShownOf(platform::ui::DialogKind::StartProgram)[0].programWindow,
              platform::ui::ProgramWindow::MinimisedFocused);
    cmdBars.FindControl(1097)->Action()->trigger();
    EXPECT_EQ(cmdBars.Bar(2)->IconSize(), QSize(32, 32));
    cmdBars.FindControl(59393)->Action()->trigger();
    // isHidden() tells whether the bar itself was hidden. isVisible() would also be false whenever
    // the window is not on screen.
    EXPECT_TRUE(window.statusBar()->isHidden());
    EXPECT_TRUE(ui.Messages().isEmpty());

    // The update handler sees the window: no child window yet.
    cmdBars.UpdateControls(&file);
    EXPECT_EQ(file.FindControl(1078)->Caption(), QStringLiteral("用户登录"));

    // Exit writes the toolbar layout.
    ui.AnswerMsgBox(platform::ui::vbOK);
    // close() returns true only if the window accepted the close event, so a refused exit fails
    // here and not at the layout check below.
    EXPECT_TRUE(window.close());
    EXPECT_EQ(SysIni().ReadString(QStringLiteral("ToolBar"), QStringLiteral("ToolBar1")),
              QStringLiteral("1029|0_1{系统选项"));
}

} // namespace
