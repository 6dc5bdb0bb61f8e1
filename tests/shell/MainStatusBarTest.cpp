/*
 * Drives a MainStatusBar built over a real QMainWindow's status bar and reads back the progress
 * value, the panel captions and a panel width. The fixture makes a new window and bar for each
 * test, so no progress or caption carries over from one test to the next.
 */
#include "shell/MainStatusBar.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

using shell::MainStatusBar;

class MainStatusBarTest : public ::testing::Test {
protected:
    QMainWindow window;
    // Declared after window, because members are built in declaration order and this one takes
    // window's status bar.
    MainStatusBar* status = new MainStatusBar(*window.statusBar());
};

// The bar's value after a start value and one call, at the edges the
// callers reach (values past 100, below 0, steps that overshoot).
TEST_F(MainStatusBarTest, ProgressValuesAndStepsStayInRange) {
    struct Case {
        const char* what;
        long start;
        bool step;
        long argument;
        long expected;
    };
    const Case cases[] = {
        {"a value", 0, false, 40, 40},
        {"past 100", 0, false, 150, 100},
        {"below 0 is refused", 30, false, -5, 30},
        {"a step", 40, true, 10, 50},
        {"a step past 100", 95, true, 10, 100},
        {"a step below 0 is refused", 5, true, -10, 5},
    };
    status->ProgressOn(QStringLiteral("正在加载数据"));
    for (const Case& c : cases) {
        // Each row sets its own start, so the refused -5 must leave 30 and not the 100 of the row
        // before.
        status->ProgressValue(c.start);
        if (c.step)
            status->ProgressStep(c.argument);
        else
            status->ProgressValue(c.argument);
        EXPECT_EQ(status->ProgressValueNow(), c.expected) << c.what;
    }
}

TEST_F(MainStatusBarTest, ProgressShowsTheStatusBarAndLeavesTheCaptionEmpty) {
    window.statusBar()->hide();
    status->SetText(MainStatusBar::kCaption, QStringLiteral("就绪..."));
    status->ProgressValue(70);
    // The 70 was set while the progress was off; ProgressOn starts again at 0.
    status->ProgressOn(QString());
    EXPECT_FALSE(window.statusBar()->isHidden()) << "a hidden status bar comes back for the progress";
    EXPECT_TRUE(status->ProgressVisible());
    EXPECT_EQ(status->ProgressValueNow(), 0);
    EXPECT_TRUE(status->PanelLabel(MainStatusBar::kCaption)->text().isEmpty());
    status->SetText(MainStatusBar::kCaption, QStringLiteral("正在进行商品计算分析"));
    status->ProgressOff();
    EXPECT_FALSE(status->ProgressVisible());
    EXPECT_TRUE(status->PanelLabel(MainStatusBar::kCaption)->text().isEmpty());
}

TEST_F(MainStatusBarTest, TheSupportPanelIsAsWideAsItsText) {
    status->SetSupportText(QStringLiteral("技术支持电话：13900000000"));
    // The text has 18 characters, 7 up to the colon and 11 digits: 18 * 150 / 15 = 180.
    EXPECT_EQ(status->PanelLabel(MainStatusBar::kSupport)->width(), 18 * 150 / 15);
}

} // namespace
