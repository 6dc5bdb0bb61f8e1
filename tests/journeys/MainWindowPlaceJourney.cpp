#include "JourneyOnEngines.h"

#include <QGuiApplication>
#include <QScreen>

namespace testsupport::journeys {
namespace {

class MainWindowPlaceJourney : public JourneyOnEngines {};

// Buttons of the main toolbar that no list window carries; the last one
// stands at its far end.
const QStringList kToolbarButtons = {QStringLiteral("类别维护"), QStringLiteral("甲方单位"), QStringLiteral("项目设置"),
                                     QStringLiteral("统计报表"), QStringLiteral("提醒显示"), QStringLiteral("关于")};

QStringList ButtonsOutOfSight(User& user) {
    QStringList hidden;
    for (const QString& button : kToolbarButtons)
        if (!user.Sees(button, std::chrono::milliseconds(200)))
            hidden << button;
    return hidden;
}

// A first start opens the main window over the whole screen with its
// toolbar whole; restored, it stands at its designed place and size (1000,
// 1000 and 10000 × 7000 twips); the next start opens where the user left it.
TEST_P(MainWindowPlaceJourney, FirstStartShowsTheWholeToolbarAndTheNextStartKeepsTheUsersPlace) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect restored;
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_EQ(user.WindowPlace(), screen) << "maximised at the first start";
        EXPECT_EQ(ButtonsOutOfSight(user), QStringList());

        user.Restore();
        restored = user.WindowPlace();
        // 15 twips a pixel.
        EXPECT_EQ(restored, QRect(67, 67, 667, 467)) << "the designed place and size";

        user.CloseWindow();
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("确定要退出系统吗？"));
    });
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_EQ(user.WindowPlace(), restored) << "where the user left it";
    });
}

QV_ON_BOTH_ENGINES(Journey, MainWindowPlaceJourney);

} // namespace
} // namespace testsupport::journeys
