/*
 * Creates dock panes by id in a main window and follows them from the event that fills them to
 * closing and destruction.
 */
#include "platform/cmdbars/DockingPanes.h"

#include <QDockWidget>
#include <QLabel>
#include <gtest/gtest.h>

namespace dockingpanestests {

namespace {

using platform::cmdbars::DockingPanes;

TEST(DockingPanesTest, PanesAreCreatedAttachedFoundAndClosedById) {
    QMainWindow window;
    DockingPanes panes(&window);
    // Connected before the first CreatePane, because a pane is expected to have its contents by
    // the time that call returns.
    QObject::connect(&panes, &DockingPanes::AttachPane, &panes, [](long id, QDockWidget* pane) {
        if (id == 2)
            pane->setWidget(new QLabel(QStringLiteral("导航")));
    });
    QDockWidget* navigation = panes.CreatePane(2, QStringLiteral("导航"));
    ASSERT_NE(navigation, nullptr);
    EXPECT_NE(qobject_cast<QLabel*>(navigation->widget()), nullptr) << "the attach event gave it its contents";
    EXPECT_EQ(window.dockWidgetArea(navigation), Qt::LeftDockWidgetArea);
    EXPECT_EQ(panes.CreatePane(2, QStringLiteral("另一个")), navigation) << "one pane per id";

    QDockWidget* tip = panes.CreatePane(4, QStringLiteral("提示"), Qt::RightDockWidgetArea);
    EXPECT_FALSE(tip->isHidden());
    // Closing hides the pane but keeps the object, so tip can still be read afterwards. An id
    // without a pane answers false.
    EXPECT_TRUE(panes.ClosePane(4));
    EXPECT_TRUE(tip->isHidden());
    EXPECT_FALSE(panes.ClosePane(5));
    EXPECT_EQ(panes.FindPane(5), nullptr);

    delete navigation;  // a pane the window destroyed is no longer found
    EXPECT_EQ(panes.FindPane(2), nullptr);
}

} // namespace

} // namespace dockingpanestests
