#include "support/mainwindow/MainWindowSession.h"

#include "platform/tree/TreeView.h"

#include "shell/ProgramVersion.h"
#include "shell/frmAbout.h"
#include "shell/frmMain.h"
#include "shell/frmOption.h"
#include "shell/paneDoc.h"

#include "core/RunGlobals.h"
#include "core/ShellHelpers.h"
#include "core/mdlReg.h"
#include "bills/frmGridDemo.h"
#include "platform/cmdbars/CommandBars.h"
#include "platform/cmdbars/DockingPanes.h"
#include "platform/cmdbars/ShortcutBar.h"
#include "platform/grid/GridControl.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/ActiveUi.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>
#include <set>

// Every command of the main window's menus and toolbar, picked the way a
// user picks it in the running program: the real start, Admin logged in, the
// real main window, its command handler and the windows it opens; only the
// dialogs are scripted. The account-set commands (rights, password, clearing,
// lock, user switch, another account set, compaction) are in
// MainMenuAccountSetCommandsTest.cpp, on both engines.
namespace {

using platform::cmdbars::CommandBar;
using platform::cmdbars::CommandBarControl;
using platform::cmdbars::ControlType;
using platform::ui::DialogKind;
using testsupport::MainWindowSession;

// An entry a user can click: where it sits and its control.
struct MenuEntry {
    QString path;
    CommandBarControl* control;
};

void Walk(platform::cmdbars::CommandBars& bars, CommandBar& bar, const QString& path, std::vector<MenuEntry>& entries) {
    bars.UpdateControls(&bar); // what the update handler does before the bar shows
    for (const auto& control : bar.Controls()) {
        if (!control->IsShown() || control->Type() == ControlType::ToolbarList ||
            control->Type() == ControlType::WindowList)
            continue;
        const QString here = path + QLatin1Char('/') + control->Caption();
        if (CommandBar* sub = control->SubBar())
            Walk(bars, *sub, here, entries);
        else
            entries.push_back({here, control.get()});
    }
}

// Every command entry of the menu bar and the toolbar as the user sees them:
// shown buttons, sub-menus walked; the lists of toolbars and windows hold no
// commands of their own and have a test of their own.
std::vector<MenuEntry> ReachableEntries(frmMain& window) {
    std::vector<MenuEntry> entries;
    platform::cmdbars::CommandBars& bars = window.CmdBars();
    Walk(bars, *bars.Bar(1), QStringLiteral("菜单"), entries);
    Walk(bars, *bars.Bar(2), QStringLiteral("工具栏"), entries);
    return entries;
}

std::vector<MenuEntry> EntriesOf(frmMain& window, long commandID) {
    std::vector<MenuEntry> found;
    for (const MenuEntry& entry : ReachableEntries(window))
        if (entry.control->Id() == commandID)
            found.push_back(entry);
    return found;
}

// A click on the entry, then the event loop runs once, as after a real click.
void Click(const MenuEntry& entry) {
    entry.control->Action()->trigger();
    MainWindowSession::Settle();
}

std::string Text(const QStringList& texts) { return texts.join(QStringLiteral(" | ")).toStdString(); }

// What each command shows while no document window is open (the user has
// closed the start window): a command only a document window serves does
// nothing, and the list and report commands open their window.
const std::map<long, QStringList>& ShownWithoutADocument() {
    static const std::map<long, QStringList> table{
        {1077, {}},
        {1156, {}},
        {1175, {}},
        {1189, {}},
        {1213, {}},
        {1220, {}},
        {1431, {}},
        {1434, {}},
        {1435, {}},
        {1035, {}},
        {1036, {}},
        {1037, {}},
        {1038, {}},
        {1041, {}},
        {1042, {}},
        {1066, {}},
        {1067, {}},
        {1068, {}},
        {1069, {}},
        {1075, {}},
        {1076, {}},
        {1092, {}},
        {1134, {}},
        {1135, {}},
        {1136, {}},
        {1137, {}},
        {1138, {}},
        {1142, {}},
        {1158, {}},
        {1159, {}},
        // Select all and the arrangements act on windows that are not there.
        {1064, {}},
        {57649, {}},
        {57650, {}},
        {57651, {}},
    };
    return table;
}

// Commands that open a top-level list window.
const std::set<long> kListCommands{1189, 1213, 1220, 1431, 1434, 1435};

// Commands that open the report window (the report list, the reminders).
const std::set<long> kReportCommands{1077, 1156};
// The goods catalogue opens its own window.
constexpr long kGoodsCommand = 1175;

// Commands that hand a program or an address to the system.
const std::set<long> kOutsideCommands{1020, 1021, 1022, 1026, 1118, 1185, 1651};

// Commands with a test of their own in this file or in
// MainMenuAccountSetCommandsTest.cpp.
const std::set<long> kFocusedCommands{
    1064, 1073, 1074, 1078, 1093, 1097, 1100, 1103, 1184, 1188, 1906,
    57601, 57602, 57649, 57650, 57651, 57664, 59393,
};

// Backup and restore, and cut, copy and paste, are tested through the main
// window with the windows they act on, beside those windows; the new-bill
// commands of the 单据 menu with the bill editor they open.
// Tested with their windows: the bill editor's menu entries in the bill
// editor tests, the log viewer (1031), the company information (1191) and
// the system options (1029) in the admin tests; the receivables and payables
// lists (1404, 1405) in the bill browser tests.
const std::set<long> kTestedElsewhere{
    1404, 1405, 1186, 1187, 1381, 1090, 1088, 1221, 1268, 1382, 1400, 1401, 1402, 1403, 1474, 1475, 1485, 1601, 1602,
    1603, 1604, 1605, 1611, 1612, 1613, 28002, 28033, 28035, 28036, 28041, 28042, 28043, 28044, 28052, 28053, 28054,
    28055, 28057, 28058, 28061, 28062, 28063, 28071, 28081, 33101, 57634, 57635, 57637, 1031, 1191, 1029,
    // The type-list editor, the salary account sets and the month-end in the dictionaries tests.
    1182, 1303, 1308,
    // Printing the list in front, in the print journey.
    57607};

// The session with a user program in the tools menu and the addresses of the
// help menu set, as an installation configures them in qvsys.ini.
class ConfiguredSession {
public:
    ConfiguredSession() : session(testsupport::Engine::StandAlone, false) {
        testsupport::TestProgramFolder& folder = session.Folder();
        folder.SetSysIniValue(QStringLiteral("SysInfo"), QStringLiteral("Email"), QStringLiteral("sales@example.com"));
        folder.SetSysIniValue(QStringLiteral("SysInfo"), QStringLiteral("URL"), QStringLiteral("http://www.example.com/"));
        folder.SetSysIniValue(QStringLiteral("SysInfo"), QStringLiteral("URLAdv"),
                              QStringLiteral("http://www.example.com/notice.html"));
        userProgram = QDir(session.HomePath()).filePath(QStringLiteral("备忘.txt"));
        platform::settings::IniFile(folder.SysIniPath())
            .WriteString(QStringLiteral("SysInfo"), QStringLiteral("ExternExe1"), userProgram + QStringLiteral("|备忘录"));
        session.Start();
    }
    MainWindowSession session;
    QString userProgram;
};

// The menus and the toolbar offer exactly the commands this suite knows, so
// a command added to them without a test fails here.
TEST(MainMenuCommands, EveryCommandOnTheMenusAndToolbarHasATest) {
    ConfiguredSession configured;
    MainWindowSession& session = configured.session;
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    std::set<long> known = kOutsideCommands;
    for (const auto& [id, shown] : ShownWithoutADocument())
        known.insert(id);
    known.insert(kFocusedCommands.begin(), kFocusedCommands.end());
    known.insert(kTestedElsewhere.begin(), kTestedElsewhere.end());

    std::set<long> reachable;
    for (const MenuEntry& entry : ReachableEntries(session.Window())) {
        reachable.insert(entry.control->Id());
        EXPECT_TRUE(known.count(entry.control->Id())) << "no test picks " << entry.path.toStdString() << " ("
                                                      << entry.control->Id() << ")";
    }
    for (long id : known)
        EXPECT_TRUE(reachable.count(id)) << id << " is tested but no longer on the menus or the toolbar";
}

TEST(MainMenuCommands, WithoutADocumentWindowEachCommandShowsWhatIsMissingOrNothing) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    frmMain& window = session.Window();
    window.MdiArea()->closeAllSubWindows();
    MainWindowSession::Settle();
    ASSERT_TRUE(window.MdiArea()->subWindowList().isEmpty());
    const QStringList modals = session.ModalsShown();
    for (const auto& [id, expected] : ShownWithoutADocument()) {
        const std::vector<MenuEntry> entries = EntriesOf(window, id);
        ASSERT_FALSE(entries.empty()) << id;
        for (const MenuEntry& entry : entries) {
            session.Ui().Reset();
            Click(entry);
            EXPECT_EQ(session.Ui().Messages(), expected) << entry.path.toStdString() << ": "
                                                         << Text(session.Ui().Messages());
            for (const platform::ui::ShownDialog& shown : session.Ui().Shown())
                EXPECT_EQ(shown.style & 0x70, platform::ui::vbInformation) << entry.path.toStdString();
            EXPECT_EQ(session.ModalsShown(), modals) << entry.path.toStdString();
            if (kListCommands.count(id) || kReportCommands.count(id) || id == kGoodsCommand) {
                QWidget* list = MainWindowSession::OpenWindow(
                    kReportCommands.count(id) ? QStringLiteral("frmReport")
                    : id == kGoodsCommand     ? QStringLiteral("frmGoods")
                                              : QStringLiteral("dlgCustomer"));
                EXPECT_NE(list, nullptr) << entry.path.toStdString();
                if (list)
                    list->close();
                MainWindowSession::Settle();
            }
            EXPECT_EQ(MainWindowSession::OpenWindowNames(), QStringList{QStringLiteral("frmMain")})
                << entry.path.toStdString();
            EXPECT_TRUE(window.MdiArea()->subWindowList().isEmpty()) << entry.path.toStdString();
        }
    }
    EXPECT_TRUE(window.isVisible());
}

// With the start window open the same commands also reach it (the main
// window hands them on): each is served or ignored there, none ends it.
TEST(MainMenuCommands, WithTheStartWindowOpenEachCommandReachesItAndLeavesItOpen) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    frmMain& window = session.Window();
    QWidget* start = window.GetActiveDocEx(4, 0, 0);
    ASSERT_NE(start, nullptr);
    // Adding, copy-adding and editing open the contract in the input form,
    // re-coding asks for its options, exporting and importing open their
    // windows, and a subgroup is asked for under the first group when none
    // is chosen; each is closed at once.
    const std::map<long, QString> modalOf{{1036, QStringLiteral("dlgInputDB")},
                                          {1134, QStringLiteral("dlgInputEx")},
                                          {1135, QStringLiteral("dlgInputEx")},
                                          {1136, QStringLiteral("dlgInputEx")},
                                          {1159, QStringLiteral("dlgReCode")},
                                          {1075, QStringLiteral("dlgExport")},
                                          {1076, QStringLiteral("dlgImpData")}};
    for (const auto& [id, expected] : ShownWithoutADocument()) {
        if (id == 57649 || id == 57650 || id == 57651)
            continue; // the arrangements move the window, which is theirs to test
        for (const MenuEntry& entry : EntriesOf(window, id)) {
            // No group chosen: the other group commands have nothing to act on.
            if (auto* groups = start->findChild<platform::tree::TreeView*>(QStringLiteral("treeGroup")))
                groups->SetSelectedItem(platform::tree::Node());
            const qsizetype modalsBefore = session.ModalsShown().size();
            const auto modal = modalOf.find(id);
            const bool opensModal = modal != modalOf.end();
            if (opensModal)
                session.OnNextModal([](QDialog& dialog) { dialog.reject(); });
            Click(entry);
            if (QWidget* list = MainWindowSession::OpenWindow(QStringLiteral("dlgCustomer")))
                list->close();
            MainWindowSession::Settle();
            EXPECT_EQ(window.GetActiveDocEx(4, 0, 0), start) << entry.path.toStdString();
            EXPECT_EQ(session.ModalsShown().mid(modalsBefore),
                      opensModal ? QStringList{modal->second} : QStringList())
                << entry.path.toStdString();
        }
    }
}

// Outside programs are started and addresses opened through the system's
// shell; the script records them instead of starting anything.
TEST(MainMenuCommands, OutsideProgramsAndAddressesAreHandedToTheSystem) {
    ConfiguredSession configured;
    MainWindowSession& session = configured.session;
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    struct Case {
        long id;
        DialogKind kind;
        QString target;
    };
    const std::vector<Case> cases{
        {1026, DialogKind::StartProgram, QStringLiteral("gnome-calculator")},
        {1185, DialogKind::StartProgram, QStringLiteral("gedit")},
        {1020, DialogKind::ShellOpen, QStringLiteral("mailto:sales@example.com")},
        {1021, DialogKind::ShellOpen, QStringLiteral("http://www.example.com/")},
        {1118, DialogKind::ShellOpen, QStringLiteral("http://www.example.com/notice.html")},
        {1651, DialogKind::ShellOpen, configured.userProgram},
    };
    for (const Case& c : cases) {
        session.Ui().Reset();
        ASSERT_TRUE(session.Pick(c.id)) << c.id << " is on a menu";
        ASSERT_EQ(session.Ui().Shown().size(), 1u) << c.id << ": " << Text(session.Ui().Messages());
        EXPECT_EQ(session.Ui().Shown()[0].kind, c.kind) << c.id;
        EXPECT_EQ(session.Ui().Shown()[0].text, c.target) << c.id;
        EXPECT_TRUE(session.Ui().Shown()[0].arguments.isEmpty()) << c.id;
    }
    const std::vector<MenuEntry> userPrograms = EntriesOf(session.Window(), 1651);
    ASSERT_EQ(userPrograms.size(), 1u);
    EXPECT_EQ(userPrograms[0].path, QStringLiteral("菜单/工具(&T)/备忘录"));
}

TEST(MainMenuCommands, HelpOpensTheManualOrSaysWhyNot) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    const QString manual = mdlSystem::HelpFilePath();
    EXPECT_EQ(manual, QDir(session.Folder().Path()).filePath(platform::ui::ApplicationTitle() +
                                                                  QStringLiteral("软件操作手册.CHM")));
    session.Pick(shell::Command::HelpManual);
    EXPECT_EQ(session.Ui().Messages(), QStringList{QStringLiteral("无法显示帮助文件[") + manual +
                                                   QStringLiteral("]，该工程没有相关联的帮助。")});

    QFile file(manual);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    session.Ui().Reset();
    session.Pick(shell::Command::HelpManual);
    ASSERT_EQ(session.Ui().ShownOf(DialogKind::ShellOpen).size(), 1u);
    EXPECT_EQ(session.Ui().ShownOf(DialogKind::ShellOpen)[0].text, manual);
    EXPECT_TRUE(session.Ui().Messages().isEmpty());

    session.Ui().Reset();
    session.Ui().SetShellActionsSucceed(false);
    session.Pick(shell::Command::HelpManual);
    EXPECT_EQ(session.Ui().Messages(),
              QStringList{QStringLiteral("没有可以打开帮助文件「") + manual + QStringLiteral("」的程序。")});
}

TEST(MainMenuCommands, TheAboutBoxOpensOverTheMainWindowFromTheMenuAndTheToolbar) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    const std::vector<MenuEntry> entries = EntriesOf(session.Window(), 57664);
    ASSERT_EQ(entries.size(), 2u) << "帮助 menu and toolbar";
    for (const MenuEntry& entry : entries) {
        QString caption, version;
        QWidget* owner = nullptr;
        session.OnNextModal([&](QDialog& dialog) {
            auto* about = qobject_cast<frmAbout*>(&dialog);
            ASSERT_NE(about, nullptr) << dialog.objectName().toStdString();
            caption = about->windowTitle();
            version = about->lblVersion->text();
            owner = about->parentWidget();
            about->cmdClose->click();
        });
        Click(entry);
        EXPECT_EQ(session.ModalsShown().last(), QStringLiteral("frmAbout")) << entry.path.toStdString();
        EXPECT_EQ(caption, QStringLiteral("关于 ") + platform::ui::ApplicationTitle());
        EXPECT_EQ(version, shell::ProgramVersionText() + QLatin1Char(' '));
        EXPECT_EQ(owner, &session.Window());
    }
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << Text(session.Ui().Messages());
}

// 界面方案 is modeless and opens once; the theme chosen in it reaches the
// main window's bars at once and is kept as a user option on 确  定.
TEST(MainMenuCommands, TheAppearanceOptionsOpenOnceAndKeepTheChosenTheme) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    ASSERT_TRUE(session.Pick(shell::Command::Scheme));
    auto* options = MainWindowSession::OpenWindowOf<frmOption>(QStringLiteral("frmOption"));
    ASSERT_NE(options, nullptr) << Text(MainWindowSession::OpenWindowNames());
    EXPECT_EQ(options->windowTitle(), QStringLiteral("界面方案"));
    EXPECT_EQ(options->parentWidget(), &session.Window());
    EXPECT_FALSE(options->isModal());
    session.Pick(shell::Command::Scheme);
    EXPECT_EQ(MainWindowSession::OpenWindowNames(), (QStringList{QStringLiteral("frmMain"), QStringLiteral("frmOption")}));

    options->optCommandBarTheme[2]->click();
    EXPECT_EQ(session.Window().CmdBars().CurrentTheme(), 2);
    options->cmdOK->click();
    MainWindowSession::Settle();
    EXPECT_EQ(MainWindowSession::OpenWindow(QStringLiteral("frmOption")), nullptr);
    EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("VisualTheme"), QVariant()).toInt(), 2);
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << Text(session.Ui().Messages());
}

TEST(MainMenuCommands, TheStatusBarEntryHidesAndShowsTheStatusBarWithItsCheckMark) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    frmMain& window = session.Window();
    const std::vector<MenuEntry> entries = EntriesOf(window, 59393);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, QStringLiteral("菜单/视图(&V)/状态条"));
    EXPECT_TRUE(entries[0].control->Checked());
    for (bool visible : {false, true}) {
        Click(entries[0]);
        EXPECT_EQ(window.statusBar()->isVisible(), visible);
        EXPECT_EQ(EntriesOf(window, 59393)[0].control->Checked(), visible);
    }
    EXPECT_EQ(window.StatusPanel(5)->text(), QStringLiteral("当前用户：Admin"));
}

TEST(MainMenuCommands, IconSizeEntriesResizeTheToolbarAndKeepTheChoice) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    frmMain& window = session.Window();
    struct Case {
        long id;
        int pixels;
        long option;
    };
    for (const Case& c : {Case{1097, 32, 2}, Case{1103, 16, 0}, Case{1100, 24, 1}}) {
        ASSERT_TRUE(session.Pick(c.id));
        auto* toolbar = qobject_cast<QToolBar*>(window.CmdBars().Bar(2)->Widget());
        ASSERT_NE(toolbar, nullptr);
        EXPECT_EQ(toolbar->iconSize(), QSize(c.pixels, c.pixels)) << c.id;
        EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << c.id;
        EXPECT_EQ(mdlReg::GetRegSetting(QStringLiteral("ShowIconSize"), QVariant()).toInt(), c.option) << c.id;
        for (long entry : {1097L, 1100L, 1103L})
            EXPECT_EQ(EntriesOf(window, entry)[0].control->Checked(), entry == c.id) << c.id << " " << entry;
    }
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << Text(session.Ui().Messages());
}

// The window commands arrange the document windows (two trial bills; the
// start window is closed first).
TEST(MainMenuCommands, TheWindowMenuArrangesTheChildWindows) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    frmMain& window = session.Window();
    window.MdiArea()->closeAllSubWindows();
    MainWindowSession::Settle();
    window.showNormal();
    window.resize(1000, 700);
    bills::ShowGridDemo(*window.MdiArea());
    bills::ShowGridDemo(*window.MdiArea());
    const QList<QMdiSubWindow*> frames = window.MdiArea()->subWindowList();
    ASSERT_EQ(frames.size(), 2);
    for (QMdiSubWindow* frame : frames) {
        EXPECT_EQ(frame->widget()->objectName(), QStringLiteral("frmGridDemo"));
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("商品选择演示"));
    }

    session.Pick(shell::Command::ArrangeIcons); // side by side
    EXPECT_EQ(frames[0]->y(), frames[1]->y());
    EXPECT_NE(frames[0]->x(), frames[1]->x());
    EXPECT_EQ(frames[0]->height(), window.MdiArea()->viewport()->height());
    session.Pick(shell::Command::Tile); // one above the other
    EXPECT_EQ(frames[0]->x(), frames[1]->x());
    EXPECT_NE(frames[0]->y(), frames[1]->y());
    EXPECT_EQ(frames[0]->width(), window.MdiArea()->viewport()->width());
    session.Pick(shell::Command::Cascade); // cascaded: each one lower and further right
    EXPECT_NE(frames[0]->x(), frames[1]->x());
    EXPECT_NE(frames[0]->y(), frames[1]->y());
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << Text(session.Ui().Messages());
}

// 全选 selects the whole text of the focused box of the active window, and
// every line of its grid when the grid has the focus.
TEST(MainMenuCommands, SelectAllSelectsTheFocusedBoxOrTheWholeGrid) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    bills::ShowGridDemo(*session.Window().MdiArea());
    QMdiSubWindow* frame = session.Window().MdiArea()->activeSubWindow();
    ASSERT_NE(frame, nullptr);
    auto* bill = qobject_cast<frmGridDemo*>(frame->widget());
    ASSERT_NE(bill, nullptr);

    bill->txtCustomer().setText(QStringLiteral("东方建设公司"));
    bill->txtCustomer().setFocus();
    ASSERT_EQ(frame->focusWidget(), &bill->txtCustomer());
    session.Pick(shell::Command::SelectAll);
    EXPECT_EQ(bill->txtCustomer().selectedText(), QStringLiteral("东方建设公司"));

    platform::grid::GridControl& grid = bill->grdLines();
    QWidget* inner = grid.focusProxy() ? grid.focusProxy() : &grid;
    inner->setFocus();
    ASSERT_EQ(frame->focusWidget(), inner);
    session.Pick(shell::Command::SelectAll);
    EXPECT_EQ(grid.Row(), grid.FixedRows());
    EXPECT_EQ(grid.Col(), grid.FixedCols());
    EXPECT_EQ(grid.RowSel(), grid.Rows() - 1);
    EXPECT_EQ(grid.ColSel(), grid.Cols() - 1);
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << Text(session.Ui().Messages());
}

// The lists in the menus: 视图 → 工具条 names the toolbar with its check
// mark and hides or shows it; 窗口 lists the open windows and brings the
// chosen one to the front.
TEST(MainMenuCommands, TheToolbarAndWindowListsOfTheMenus) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    frmMain& window = session.Window();
    // The window list starts empty once the start window is closed.
    window.MdiArea()->closeAllSubWindows();
    MainWindowSession::Settle();
    platform::cmdbars::CommandBars& bars = window.CmdBars();
    const auto listEntries = [&](long listID) {
        CommandBar* menu = bars.FindControl(listID)->Parent();
        emit menu->Menu()->aboutToShow();
        QList<QAction*> entries;
        for (QAction* action : menu->Menu()->actions())
            if (action->objectName() == QLatin1String("cmdbarsListEntry"))
                entries << action;
        return entries;
    };

    QList<QAction*> toolbars = listEntries(59392);
    ASSERT_EQ(toolbars.size(), 1);
    EXPECT_EQ(toolbars[0]->text(), QStringLiteral("标准"));
    EXPECT_TRUE(toolbars[0]->isChecked());
    toolbars[0]->trigger();
    EXPECT_FALSE(bars.Bar(2)->Widget()->isVisible());
    toolbars = listEntries(59392);
    EXPECT_FALSE(toolbars[0]->isChecked());
    toolbars[0]->trigger();
    EXPECT_TRUE(bars.Bar(2)->Widget()->isVisible());

    EXPECT_TRUE(listEntries(35000).isEmpty());
    bills::ShowGridDemo(*window.MdiArea());
    bills::ShowGridDemo(*window.MdiArea());
    QList<QAction*> windows = listEntries(35000);
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->text(), QStringLiteral("&1 商品选择演示"));
    EXPECT_EQ(windows[1]->text(), QStringLiteral("&2 商品选择演示"));
    EXPECT_TRUE(windows[1]->isChecked()) << "the window opened last is the active one";
    windows[0]->trigger();
    EXPECT_EQ(window.MdiArea()->activeSubWindow(), window.MdiArea()->subWindowList().first());
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << Text(session.Ui().Messages());
}

// A group of the navigation pane opens that module's list window; a module
// the edition does not define opens nothing and says nothing.
TEST(MainMenuCommands, TheNavigationPaneOpensTheModulesTheEditionDefines) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    QDockWidget* pane = session.Window().DockingPaneManager().FindPane(2);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->windowTitle(), QStringLiteral("功能导航"));
    auto* navigation = qobject_cast<paneDoc*>(pane->widget());
    ASSERT_NE(navigation, nullptr);
    platform::cmdbars::ShortcutBar& bar = navigation->wndShortcutBar();
    ASSERT_EQ(bar.Groups().size(), 7u);
    for (const auto& group : bar.Groups()) {
        session.Ui().Reset();
        if (bar.Selected() == group.get())
            continue; // the pane opens on 会员管理 without opening it
        bar.SetSelected(group.get());
        MainWindowSession::Settle();
        EXPECT_TRUE(session.Ui().Messages().isEmpty()) << group->Id() << ": " << Text(session.Ui().Messages());
    }
    for (long defined : {2L, 4L, 7L})
        EXPECT_NE(session.Window().GetActiveDocEx(defined, 0, 0), nullptr) << defined << " has its list";
    EXPECT_EQ(core::gUserName, QStringLiteral("Admin"));
}

// 数据库升级 is offered only in the debugging set-up; it asks first and
// offers the backup that should come before an upgrade.
TEST(MainMenuCommands, TheUpgradeEntryAppearsWhenDebuggingAndOffersTheBackupFirst) {
    {
        MainWindowSession session;
        ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
        EXPECT_TRUE(EntriesOf(session.Window(), 1193).empty()) << "hidden outside debugging";
    }
    MainWindowSession session(testsupport::Engine::StandAlone, false);
    session.Folder().SetSysIniValue(QStringLiteral("SysInfo"), QStringLiteral("ShowDebug"), QStringLiteral("1"));
    ASSERT_TRUE(session.Start()) << session.ErrorText().toStdString();
    ASSERT_EQ(EntriesOf(session.Window(), 1193).size(), 1u);
    const QString question = QStringLiteral("数据库升级可能会导致意外的失败，建议您在升级之前做好数据库备份！\r\r"
                                            "单击是备份数据库后再升级，单击否则直接升级数据库，取消则退出升级！");
    const QStringList modals = session.ModalsShown();
    session.Ui().AnswerMsgBox(platform::ui::vbCancel);
    session.Pick(shell::Command::UpgradeDatabase);
    EXPECT_EQ(session.Ui().Messages(), QStringList{question});
    EXPECT_EQ(session.ModalsShown(), modals);

    session.Ui().Reset();
    session.Ui().AnswerMsgBox(platform::ui::vbYes);
    session.OnNextModal([](QDialog& dialog) { dialog.reject(); });
    session.Pick(shell::Command::UpgradeDatabase);
    EXPECT_EQ(session.Ui().Messages().value(0), question);
    EXPECT_EQ(session.ModalsShown().mid(modals.size()), QStringList{QStringLiteral("dlgBackRestore")});
}

// 退出: Cancel keeps everything; OK closes the open windows with the main
// window and records the logout.
TEST(MainMenuCommands, ExitAsksFirstAndClosesEveryWindow) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    frmMain& window = session.Window();
    bills::ShowGridDemo(*window.MdiArea());
    session.Ui().AnswerMsgBox(platform::ui::vbCancel);
    ASSERT_TRUE(session.Pick(shell::Command::Exit));
    EXPECT_EQ(session.Ui().Messages(), QStringList{QStringLiteral("确定要退出系统吗？")});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.MdiArea()->subWindowList().size(), 2) << "the start window and the trial bill";

    session.Ui().AnswerMsgBox(platform::ui::vbOK);
    session.Pick(shell::Command::Exit);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(platform::settings::IniFile(session.Folder().SysIniPath())
                  .ReadString(QStringLiteral("ToolBar"), QStringLiteral("ToolBar1")),
              QStringLiteral("1029|0_1{系统选项"))
        << "the toolbar layout is kept at exit";
}

} // namespace
