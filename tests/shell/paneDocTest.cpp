/*
 * Drives a paneDoc without a main window and checks how its shortcut bar, navigation trees and
 * expand menu move together. A module's id ties them: the same number names the bar group, the
 * tree shown for it and the value handed to the host's open callback. Selecting a group therefore
 * shows one tree and then reaches OpenFile, which records the id and can be told to throw. The
 * expand menu runs through a popup runner that stands in for the user, so a test sets its choice
 * before pressing the button.
 */
#include "shell/paneDoc.h"

#include "support/ErrorLogWatch.h"

#include "core/Edition.h"
#include "platform/base/AppError.h"
#include "platform/cmdbars/CommandBarControl.h"
#include "platform/cmdbars/CommandBars.h"
#include "platform/cmdbars/ShortcutBar.h"
#include "platform/sys/CodePage.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/ScriptedUi.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::cmdbars::CommandBarControl;
using platform::cmdbars::CommandBars;
using platform::cmdbars::ShortcutBar;
using platform::cmdbars::ShortcutBarGroup;

// What the expand button's menu showed: its lines in order ("-" for a
// separator) and whether each command id could be chosen.
struct ShownMenu {
    QStringList lines;
    // Separators get no entry. A lookup with value() yields false for an id that was never shown,
    // so an absent command reads the same as a disabled one.
    QHash<long, bool> enabled;
};

// The id belongs to the control that owns the action, so it is read from the parent. An action
// without such a parent gives 0, which is also the choice meaning that nothing is picked.
long IdOf(const QAction* action) {
    const auto* control = qobject_cast<const CommandBarControl*>(action->parent());
    return control ? control->Id() : 0;
}

class PaneDocTest : public ::testing::Test {
protected:
    // The runner lambda holds this fixture's pointer and writes its members during the press,
    // before PressExpand returns.
    void SetUp() override {
        // The user plays the expand menu: records it and picks `choice`.
        platform::cmdbars::SetPopupRunner([this](QMenu& menu, const QPoint&) -> QAction* {
            ++menusShown;
            // Only the latest menu is kept; menusShown is what counts across several presses.
            shown = {};
            QAction* picked = nullptr;
            for (QAction* action : menu.actions()) {
                // Hidden actions are left out because a user could neither see nor pick them.
                if (!action->isVisible())
                    continue;
                shown.lines << (action->isSeparator() ? QStringLiteral("-") : action->text());
                if (action->isSeparator())
                    continue;
                shown.enabled.insert(IdOf(action), action->isEnabled());
                // The enabled state is deliberately not looked at, so a test can pick a disabled
                // entry and check that the count still holds at its limit.
                if (IdOf(action) == choice)
                    picked = action;
            }
            return picked;
        });
        pane = std::make_unique<paneDoc>(shell::NavigationHost{bars, [this](long softID) { OpenFile(softID); }});
    }
    // The runner is global and captures this fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { platform::cmdbars::ResetPopupRunner(); }

    // The main window's part: records what it was asked to open.
    void OpenFile(long softID) {
        // Recorded before the throw, so a failed open still counts as an attempt.
        opened.push_back(softID);
        if (failOpen)
            throw platform::AppError(5, QStringLiteral("无法打开模块"));
    }
    ShortcutBar& Bar() { return pane->wndShortcutBar(); }
    void Select(long id) { Bar().SetSelected(Bar().FindGroup(id)); }
    long SelectedId() { return Bar().Selected() ? Bar().Selected()->Id() : 0; }
    // The indexes of the trees not hidden.
    std::vector<int> ShownTrees() {
        std::vector<int> trees;
        // isHidden() reports only an explicit hide. isVisible() would be false for every tree
        // here, since most tests never show the pane itself.
        for (int i = 0; i < paneDoc::kTreeCount; ++i)
            if (!pane->treeNavigate(i).isHidden())
                trees.push_back(i);
        return trees;
    }
    long PressExpand(long pick) {
        // The runner reads choice while the button press is running, so it has to be set first;
        // the count is read only after the pick has taken effect.
        choice = pick;
        Bar().PressExpandButton();
        return Bar().ExpandedLinesCount();
    }

    platform::ui::ScriptedUi ui;
    CommandBars bars;
    std::vector<long> opened;
    bool failOpen = false;
    long choice = 0;
    int menusShown = 0;
    ShownMenu shown;
    // Declared last and so destroyed first, while the bars and the list its callback writes to
    // still exist.
    std::unique_ptr<paneDoc> pane;
};

TEST_F(PaneDocTest, LoadingBuildsTheSevenModulesAndStartsOnTheMemberModule) {
    EXPECT_EQ(pane->objectName(), QStringLiteral("paneDoc"));
    QStringList captions;
    std::vector<long> ids;
    for (const auto& group : Bar().Groups()) {
        captions << group->Caption();
        ids.push_back(group->Id());
        // The group id doubles as the tree index: group 3 must have treeNavigate(3) as its client.
        EXPECT_EQ(group->Client(), &pane->treeNavigate(int(group->Id()))) << group->Id();
        EXPECT_FALSE(group->Hidden()) << "nine expanded lines show all seven";
    }
    EXPECT_EQ(captions, (QStringList{"客户管理", "会员管理", "合同管理", "资产管理", "设备管理", "人事管理", "工资管理"}));
    EXPECT_EQ(ids, (std::vector<long>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(SelectedId(), 3);
    EXPECT_EQ(Bar().ExpandedLinesCount(), 9);
    EXPECT_TRUE(opened.empty()) << "the pane's own first selection opens no module";
    EXPECT_EQ(ShownTrees(), (std::vector<int>{3}));
    EXPECT_EQ(pane->palette().color(QPalette::Window), bars.ThemeColor(55));
    EXPECT_EQ(pane->treeNavigate(0).objectName(), QStringLiteral("treeNavigate(0)"));
    for (long id : ids) {
        const auto* button = Bar().findChild<QToolButton*>(QStringLiteral("ShortcutBarGroup%1").arg(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_FALSE(button->icon().isNull()) << "module " << id << " has a picture";
    }
}

// The member module the pane starts on is not open: its button, pressed,
// opens it as another module's would; pressed again, it opens it again
// (the main window keeps the one list window).
TEST_F(PaneDocTest, TheStartModulesOwnButtonOpensIt) {
    auto* button = Bar().findChild<QToolButton*>(QStringLiteral("ShortcutBarGroup3"));
    ASSERT_NE(button, nullptr);
    // Module 3 is already selected, so this click changes no selection; the open has to come from
    // the button press itself.
    button->click();
    EXPECT_EQ(opened, (std::vector<long>{3}));
    EXPECT_TRUE(button->isChecked());
    button->click();
    EXPECT_EQ(opened, (std::vector<long>{3, 3}));
    EXPECT_EQ(SelectedId(), 3);
}

TEST_F(PaneDocTest, ThePaneStartsOnTheMemberModuleWhateverTheEdition) {
    // The contract edition included: its own module is open already, the
    // pane still starts on 会员管理.
    const long saved = core::gSoftID;
    for (const long edition : {4L, 2L, 1L, 0L}) {
        // The edition is set before the pane is constructed, because the start module is already
        // settled when the constructor returns.
        core::gSoftID = edition;
        paneDoc started(shell::NavigationHost{bars, [this](long softID) { OpenFile(softID); }});
        const ShortcutBarGroup* selected = started.wndShortcutBar().Selected();
        ASSERT_NE(selected, nullptr) << edition;
        EXPECT_EQ(selected->Id(), 3) << edition;
        EXPECT_FALSE(started.treeNavigate(3).isHidden()) << edition;
        EXPECT_TRUE(started.treeNavigate(4).isHidden()) << edition;
    }
    core::gSoftID = saved;
}

TEST_F(PaneDocTest, SelectingAModuleShowsOnlyItsTreeAndOpensIt) {
    Select(2);
    EXPECT_EQ(ShownTrees(), (std::vector<int>{2})) << "trees 0 and 1 stay hidden too";
    EXPECT_EQ(opened.back(), 2);
    Select(8);
    EXPECT_EQ(ShownTrees(), (std::vector<int>{8}));
    EXPECT_EQ(opened.back(), 8);
}

// Select(5) reaches OpenFile(5), which throws inside the selection handler. The exception must end
// there as one log line, with module 5 and its tree still in place.
TEST_F(PaneDocTest, AFailedOpenIsLoggedWithTheModuleCaptionAndThePaneKeepsItsState) {
    testsupport::ErrorLogWatch log;
    failOpen = true;
    Select(5);
    const QStringList lines = log.Lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("paneDoc.wndShortcutBar_SelectedChanged"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("资产管理"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("无法打开模块"))) << lines[0].toStdString();
    EXPECT_TRUE(ui.Messages().isEmpty()) << "the user is not told";
    EXPECT_EQ(SelectedId(), 5);
    EXPECT_EQ(ShownTrees(), (std::vector<int>{5}));
    EXPECT_EQ(Bar().ExpandedLinesCount(), 9);
}

TEST_F(PaneDocTest, TheExpandButtonShowsThePanesMenuInsteadOfTheBars) {
    bool cancel = false;
    // The signal carries cancel by reference and it is read right after the emit, so the pane's
    // slot has to run synchronously and set it.
    emit Bar().ExpandButton(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(menusShown, 1);
}

TEST_F(PaneDocTest, WithNothingHiddenTheMenuHoldsOnlyTheTwoCountEntries) {
    PressExpand(0);
    EXPECT_EQ(shown.lines, (QStringList{"显示更多按钮", "显示更少按钮"}));
}

TEST_F(PaneDocTest, HiddenModulesFollowTheCountEntriesBehindOneSeparator) {
    // Four lines show the modules with ids 2 to 5, which leaves 6, 7 and 8 for the menu, in the
    // order of the bar.
    Bar().SetExpandedLinesCount(4);
    PressExpand(0);
    EXPECT_EQ(shown.lines,
              (QStringList{"显示更多按钮", "显示更少按钮", "-", "设备管理", "人事管理", "工资管理"}));
}

TEST_F(PaneDocTest, TheCountEntriesChangeTheExpandedLinesWithinOneToNine) {
    struct Case {
        int lines;
        long pick;
        int expected;
        bool moreEnabled;
        bool fewerEnabled;
    };
    // The enabled flags are recorded when the menu opens, so they describe the count before the
    // pick. In {9, 301, 8} the "more" entry is disabled although the count ends at 8.
    const Case cases[] = {
        {9, 0, 9, false, true},    // closed without a choice
        {9, 301, 8, false, true},
        {9, 300, 9, false, true},  // picked although disabled: the count stays at the top
        {5, 300, 6, true, true},
        {5, 301, 4, true, true},
        {1, 300, 2, true, false},
        {1, 301, 1, true, false},  // picked although disabled: the count stays at the bottom
    };
    for (const Case& c : cases) {
        Bar().SetExpandedLinesCount(c.lines);
        const size_t openedBefore = opened.size();
        EXPECT_EQ(PressExpand(c.pick), c.expected) << c.lines << " " << c.pick;
        EXPECT_EQ(shown.enabled.value(300), c.moreEnabled) << c.lines;
        EXPECT_EQ(shown.enabled.value(301), c.fewerEnabled) << c.lines;
        // This holds even with one line, where only module 2 keeps a line and the selected module
        // 3 is itself hidden.
        EXPECT_EQ(SelectedId(), 3) << "the selection stays";
        EXPECT_EQ(opened.size(), openedBefore) << "nothing opens";
    }
}

TEST_F(PaneDocTest, AHiddenModuleChosenFromTheMenuBecomesTheSelectedModule) {
    Bar().SetExpandedLinesCount(2);
    // A hidden module's menu entry carries the module's own id, so picking 6 selects group 6. With
    // two lines only modules 2 and 3 are expanded, and the pick does not raise that count.
    PressExpand(6);
    EXPECT_EQ(SelectedId(), 6);
    EXPECT_EQ(ShownTrees(), (std::vector<int>{6}));
    EXPECT_EQ(opened.back(), 6);
    EXPECT_EQ(Bar().ExpandedLinesCount(), 2);
}

TEST_F(PaneDocTest, CommandMessagesHaveNoEffect) {
    // The list includes ids that do act elsewhere, 2 as a module and 300 and 301 as menu entries,
    // to show that WinCmdMsg does not route them.
    const long ids[] = {0, -1, 2, 300, 301, 1134, 57600};
    for (long id : ids) {
        pane->WinCmdMsg(id);
        pane->WinCmdMsg(id, QStringLiteral("12"), 5);
    }
    EXPECT_EQ(SelectedId(), 3);
    EXPECT_EQ(Bar().ExpandedLinesCount(), 9);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(menusShown, 0);
}

TEST_F(PaneDocTest, TheBarFillsThePane) {
    pane->resize(240, 520);
    // Qt holds back resize events for a hidden widget until it is shown, so the geometry is
    // checked only after show(). The second resize then reaches the bar at once.
    pane->show();
    EXPECT_EQ(Bar().geometry(), QRect(0, 0, 240, 520));
    pane->resize(180, 300);
    EXPECT_EQ(Bar().geometry(), QRect(0, 0, 180, 300));
}

} // namespace
