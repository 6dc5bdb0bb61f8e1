/*
 * Checks that a WaitCursor object sets the application's override pointer while it lives and
 * restores the previous one at its end.
 */
#include "platform/ui/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace waitcursortests {

using platform::ui::WaitCursor;

TEST(WaitCursor, ShowsTheBusyPointerForItsScopeAndNests) {
    // An override left behind earlier would make the final check for nullptr meaningless.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WaitCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            WaitCursor inner(Qt::BusyCursor);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        }
        // Qt keeps override pointers on a stack, so removing the inner one uncovers the outer.
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace waitcursortests
