/*
 * Checks that nested FixedClock scopes override core::Now and core::Today, the innermost winning,
 * and that leaving a scope brings back the clock in force before it.
 */
#include "core/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, FixedClocksNestAndRestore) {
    const QDateTime outer(QDate(2019, 1, 31), QTime(0, 0));
    const QDateTime inner(QDate(2020, 2, 29), QTime(23, 59, 59));
    {
        core::FixedClock fixOuter(outer);
        EXPECT_EQ(core::Now(), outer);
        {
            core::FixedClock fixInner(inner);
            EXPECT_EQ(core::Today(), QDate(2020, 2, 29));
        }
        EXPECT_EQ(core::Now(), outer);
    }
    EXPECT_LE(qAbs(core::Now().secsTo(QDateTime::currentDateTime())), 5);
}
