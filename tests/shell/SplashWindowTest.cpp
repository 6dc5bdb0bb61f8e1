#include "shell/frmSplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The splash stands centred on the screen; a double-click on its picture,
// also over one of its texts, closes it at once.
TEST(SplashWindow, ADoubleClickOnThePictureClosesTheSplash) {
    for (const bool onText : {false, true}) {
        SCOPED_TRACE(onText ? "over a text" : "on the picture");
        frmSplash splash;
        const QRect area = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(splash.pos(), QPoint(area.x() + (area.width() - splash.width()) / 2,
                                       area.y() + (area.height() - splash.height()) / 2));
        splash.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
        QWidget* target = onText ? static_cast<QWidget*>(splash.lblTilte) : &splash;
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, onText ? QPoint(2, 2) : QPoint(5, splash.height() / 2));
        EXPECT_FALSE(splash.isVisible());
    }
}

} // namespace
