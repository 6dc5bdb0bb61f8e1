#include "JourneyOnEngines.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

namespace testsupport::journeys {
namespace {

class FirstLookJourney : public JourneyOnEngines {};

// Where the pictures of the tour go: the folder QV_SCREENSHOT_DIR names (the
// README's pictures), or nowhere.
QString FirstLookPictureFolder() { return qEnvironmentVariable("QV_SCREENSHOT_DIR"); }

// The window in front (a form or a bill: one that opens at its own size)
// lies on the screen whole; with a picture folder, its picture is saved
// there, reduced to 256 colours to keep the file small.
void LookAtWindow(User& user, const QString& title, const QString& pictureName, bool opensAtItsOwnSize = false) {
    user.WaitForWindow(title);
    const QRect place = user.WindowPlace();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (opensAtItsOwnSize) {
        EXPECT_TRUE(screen.contains(place)) << title.toStdString() << " lies outside the screen: " << place.x() << ","
                                            << place.y() << " " << place.width() << "×" << place.height();
    }
    const QString folder = FirstLookPictureFolder();
    if (folder.isEmpty())
        return;
    const QImage picture = user.Picture().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(QDir(folder).filePath(pictureName + QStringLiteral(".png")), "PNG", 0))
        << pictureName.toStdString();
}

// What a new user sees first: the main window with the contract list, a
// client list, the contract form, a bill and an analysis, each whole on the
// screen.
TEST_P(FirstLookJourney, MainWindowListFormBillAndAnalysis) {
    session->Run([&](User& user) {
        LookAtWindow(user, QStringLiteral("合同管理"), QStringLiteral("main-window"));

        user.Menu(QStringLiteral("操作/增加"));
        LookAtWindow(user, QStringLiteral("合同资料_增加"), QStringLiteral("input-form"), true);
        user.Click(QStringLiteral("取消"));
        user.WaitForWindow(QStringLiteral("合同管理"));

        user.Click(QStringLiteral("甲方单位"));
        LookAtWindow(user, QStringLiteral("客户管理"), QStringLiteral("list"));
        user.Click(QStringLiteral("退出"));
        user.WaitForWindow(QStringLiteral("合同管理"));

        user.Menu(QStringLiteral("单据/采购入库单"));
        LookAtWindow(user, QStringLiteral("采购入库单"), QStringLiteral("bill"), true);
        user.Click(QStringLiteral("退出"));

        user.Click(QStringLiteral("统计报表"));
        user.WaitForWindow(QStringLiteral("报表统计"));
        user.Click(QStringLiteral("合同登记明细"));
        user.Fill(QStringLiteral("起始日期"), QStringLiteral("2026-01-01 00:00:00"));
        user.Click(QStringLiteral("查询"));
        user.WaitForGrid(QStringLiteral("合同编号"), [](const Grid& g) { return g.DataRowCount() > 0; });
        LookAtWindow(user, QStringLiteral("报表统计"), QStringLiteral("analysis"));
    });
}

QV_ON_BOTH_ENGINES(Journey, FirstLookJourney);

} // namespace
} // namespace testsupport::journeys
