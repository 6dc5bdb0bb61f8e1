// The shared toolbar pictures reach the windows a user opens from the main
// window: each keyed button shows its key's picture beside or above its
// caption, and stays on its bar.
#include "shell/DialogToolBars.h"

#include "support/mainwindow/MainWindowSession.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The keyed button of the window's toolbars, with its picture and caption
// as shown.
struct ShownButton {
    bool found = false;
    bool pictured = false;
    bool captioned = false;
    bool inSight = false; // on the bar, not pushed into its overflow menu
};

ShownButton ButtonOf(QWidget& window, const QString& key) {
    for (QToolBar* bar : window.findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            if (action->objectName() == key) {
                const bool captionShown = bar->toolButtonStyle() != Qt::ToolButtonIconOnly;
                const QWidget* shown = bar->widgetForAction(action);
                return {true, !action->icon().isNull(), captionShown && !action->text().isEmpty(),
                        shown && shown->isVisible()};
            }
    return {};
}

TEST(WindowToolBarPictures, TheBillBrowserAndTheReportWindowShowThem) {
    testsupport::MainWindowSession session;
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    ASSERT_FALSE(shell::ToolBarPicture(QStringLiteral("Save")).isNull());
    struct Case {
        long command;
        const char* window;
        QStringList keys;
    } cases[] = {
        {1404, "dlgFindOrder", {"Export", "PrintPreview", "Exit"}}, // 应收管理, the bill browser
        {1077, "frmReport", {"Find", "Export", "Exit"}},          // 统计报表
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(session.Pick(c.command)) << c.window;
        QWidget* window = testsupport::MainWindowSession::OpenWindow(QString::fromLatin1(c.window));
        ASSERT_NE(window, nullptr) << c.window;
        for (const QString& key : c.keys) {
            const ShownButton button = ButtonOf(*window, key);
            EXPECT_TRUE(button.found) << c.window << " " << key.toStdString();
            EXPECT_TRUE(button.pictured) << c.window << " " << key.toStdString();
            EXPECT_TRUE(button.captioned) << c.window << " " << key.toStdString();
            EXPECT_TRUE(button.inSight) << c.window << " " << key.toStdString();
        }
        window->close();
        testsupport::MainWindowSession::Settle();
    }
}

} // namespace
