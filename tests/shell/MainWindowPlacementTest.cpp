/*
 * Checks how FirstRunNormalPlace fits the designed window rectangle to its content and then to the
 * screen. Each row of the parameter list runs as a test of its own, named in the failure message
 * by its text.
 */
#include "shell/MainWindowPlacement.h"

#include <gtest/gtest.h>

namespace {

// The designed place: 1000, 1000 twips and 10000 × 7000 twips.
const QRect kDesigned(67, 67, 667, 467);
const QRect kScreen(0, 0, 1440, 900);

struct PlaceCase {
    const char* what;
    QSize content;
    QRect screen;
    QRect expected;
};

class FirstRunNormalPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FirstRunNormalPlaceTest, GrowsToTheContentAndStaysOnTheScreen) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(shell::FirstRunNormalPlace(kDesigned, c.content, c.screen), c.expected) << c.what;
}

// Content 1000 wide scales the height to 1000 * 467 / 667 = 700. At 1400 the height would be 980
// and is cut to 900; the left edge moves from 67 to 1440 - 1400 = 40. An empty QRect as the screen
// sets no limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstRunNormalPlaceTest,
    ::testing::Values(
        PlaceCase{"content that fits keeps the designed place", QSize(400, 300), kScreen, kDesigned},
        PlaceCase{"a wider toolbar widens it in the designed proportions", QSize(1000, 300), kScreen,
                  QRect(67, 67, 1000, 700)},
        PlaceCase{"a taller content makes it taller only", QSize(600, 520), kScreen, QRect(67, 67, 667, 520)},
        PlaceCase{"too big for the screen from the designed corner: moved onto it", QSize(1400, 300), kScreen,
                  QRect(40, 0, 1400, 900)},
        PlaceCase{"wider than the screen: the screen's width", QSize(2000, 300), kScreen, QRect(0, 0, 1440, 900)},
        PlaceCase{"a screen that starts elsewhere", QSize(400, 300), QRect(1440, 0, 1024, 768),
                  QRect(1440, 67, 667, 467)},
        PlaceCase{"no screen known: only grown", QSize(1000, 300), QRect(), QRect(67, 67, 1000, 700)}));

} // namespace
