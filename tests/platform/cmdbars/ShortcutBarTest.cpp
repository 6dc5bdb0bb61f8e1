/*
 * Checks which groups of a shortcut bar stay visible for a given number of lines, how a selection
 * brings up a group's client widget, and how a window can answer the expand button itself.
 */
#include "platform/cmdbars/ShortcutBar.h"

#include <QLabel>
#include <QStackedWidget>
#include <gtest/gtest.h>

#include <vector>

namespace shortcutbartests {

namespace {

using namespace platform::cmdbars;

TEST(ShortcutBarTest, GroupsBeyondTheExpandedLinesAreHiddenAndSelectionShowsTheClient) {
    ShortcutBar bar;
    std::vector<long> selected;
    QObject::connect(&bar, &ShortcutBar::SelectedChanged, &bar,
                     [&selected](ShortcutBarGroup* group) { selected.push_back(group ? group->Id() : 0); });
    auto* customers = new QLabel(QStringLiteral("客户"));
    auto* goods = new QLabel(QStringLiteral("商品"));
    bar.AddGroup(4, QStringLiteral("客户管理"), customers);
    bar.AddGroup(8, QStringLiteral("商品管理"), goods);
    bar.AddGroup(12, QStringLiteral("合同管理"), nullptr);
    // Nine lines are the default, more than the three groups need, so none is hidden yet.
    EXPECT_EQ(bar.ExpandedLinesCount(), 9);
    EXPECT_FALSE(bar.FindGroup(12)->Hidden());

    // Lines go to groups in the order they were added: one line keeps 4 and hides 8 and 12.
    bar.SetExpandedLinesCount(1);
    EXPECT_FALSE(bar.FindGroup(4)->Hidden());
    EXPECT_TRUE(bar.FindGroup(8)->Hidden());
    EXPECT_TRUE(bar.FindGroup(12)->Hidden());
    // A negative count is raised to 0.
    bar.SetExpandedLinesCount(-3);
    EXPECT_EQ(bar.ExpandedLinesCount(), 0);

    // Group 8 is hidden at this point and can still be selected.
    bar.SetSelected(bar.FindGroup(8));
    bar.SetSelected(bar.FindGroup(8));  // no change, no event
    EXPECT_EQ(selected, std::vector<long>{8});
    EXPECT_EQ(bar.findChild<QStackedWidget*>()->currentWidget(), goods);
    EXPECT_EQ(bar.FindGroup(99), nullptr);
}

TEST(ShortcutBarTest, TheExpandButtonCanBeTakenOverByTheWindow) {
    ShortcutBar bar;
    bar.AddGroup(4, QStringLiteral("客户管理"), nullptr);
    int asked = 0;
    QObject::connect(&bar, &ShortcutBar::ExpandButton, &bar,
                     [&asked](bool& cancel) {
                         // cancel refers to the emitter's own variable, which is why the
                         // connection must be direct.
                         ++asked;
                         cancel = true;
                     },
                     Qt::DirectConnection);
    bar.PressExpandButton();  // cancelled: the bar shows no menu of its own (and the test does not wait on one)
    EXPECT_EQ(asked, 1);
}

} // namespace

} // namespace shortcutbartests
