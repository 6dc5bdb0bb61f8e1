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

// The window in front lies on the screen whole and cuts none of its trees'
// entries; with a picture folder and a picture name, its picture is saved
// there, reduced to 256 colours to keep the file small.
void LookAtWindow(User& user, const QString& title, const QString& pictureName = QString()) {
    user.WaitForWindow(title);
    const QRect place = user.WindowPlace();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(place)) << title.toStdString() << " lies outside the screen: " << place.x() << ","
                                        << place.y() << " " << place.width() << "×" << place.height();
    EXPECT_EQ(user.CutTreeEntries(), QStringList()) << title.toStdString() << " cuts these tree entries";
    const QString folder = FirstLookPictureFolder();
    if (folder.isEmpty() || pictureName.isEmpty())
        return;
    const QImage picture = user.Picture().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(QDir(folder).filePath(pictureName + QStringLiteral(".png")), "PNG", 0))
        << pictureName.toStdString();
}

// What a new user sees first: the main window with the contract list, a
// client list, the contract form, a bill, an analysis and the goods, each
// whole on the screen with its trees' entries whole, and the main window
// still on the screen once the analysis has been open; the contract list and
// the analysis open with columns that show their captions and values whole.
TEST_P(FirstLookJourney, MainWindowListFormBillAndAnalysis) {
    session->Run([&](User& user) {
        LookAtWindow(user, QStringLiteral("合同管理"), QStringLiteral("main-window"));
        // Columns open wide enough for their captions and first values.
        user.WaitForGrid(QStringLiteral("合同编号"), [](const Grid& g) { return g.DataRowCount() > 0; });
        EXPECT_EQ(user.CutGridTexts(), QStringList()) << "the contract list cuts these texts";

        user.Menu(QStringLiteral("操作/增加"));
        LookAtWindow(user, QStringLiteral("合同资料_增加"), QStringLiteral("input-form"));
        user.Click(QStringLiteral("取消"));
        user.WaitForWindow(QStringLiteral("合同管理"));

        user.Click(QStringLiteral("甲方单位"));
        LookAtWindow(user, QStringLiteral("客户管理"), QStringLiteral("list"));
        user.Click(QStringLiteral("退出"));
        user.WaitForWindow(QStringLiteral("合同管理"));

        user.Menu(QStringLiteral("单据/采购入库单"));
        LookAtWindow(user, QStringLiteral("采购入库单"), QStringLiteral("bill"));
        user.Click(QStringLiteral("退出"));

        user.Click(QStringLiteral("统计报表"));
        user.WaitForWindow(QStringLiteral("报表统计"));
        user.Click(QStringLiteral("合同登记明细"));
        user.Fill(QStringLiteral("起始日期"), QStringLiteral("2026-01-01 00:00:00"));
        user.Click(QStringLiteral("查询"));
        user.WaitForGrid(QStringLiteral("合同编号"), [](const Grid& g) { return g.DataRowCount() > 0; });
        LookAtWindow(user, QStringLiteral("报表统计"), QStringLiteral("analysis"));
        EXPECT_EQ(user.CutGridTexts(), QStringList()) << "the analysis cuts these texts";

        // The stock reports sit at the foot of the tree: choosing their group
        // brings them into view.
        user.Click(QStringLiteral("进销存报表"));
        const QStringList inView = user.TreeEntriesInView();
        for (const QString& report : {QStringLiteral("库存统计"), QStringLiteral("库存统计（按仓库）"),
                                      QStringLiteral("库存结构分析")})
            EXPECT_TRUE(inView.contains(report)) << report.toStdString() << " is out of view: "
                                                 << inView.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(inView.contains(QStringLiteral("进销存报表")));
        user.Click(QStringLiteral("退出"));
        LookAtWindow(user, QStringLiteral("合同管理"));

        user.Menu(QStringLiteral("单据/商品管理"));
        LookAtWindow(user, QStringLiteral("商品管理"));
        EXPECT_TRUE(user.TreeEntriesInView().contains(QStringLiteral("01|办公用品")))
            << user.TreeEntriesInView().join(QLatin1Char(' ')).toStdString();
        user.Click(QStringLiteral("退出"));
    });
}

QV_ON_BOTH_ENGINES(Journey, FirstLookJourney);

} // namespace
} // namespace testsupport::journeys
