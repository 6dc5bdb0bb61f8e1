/*
 * Checks the rules behind the main window's timers without waiting for a clock: the tests call
 * Tick() themselves and hand in lambdas in place of the real actions. IsReminderDue and
 * IsWebPageDue are asked directly, while MinuteSchedule and SingleLoginGuard are run through
 * several ticks to see what they remember between them. The last test checks the version and
 * support texts.
 */
#include "shell/MainTimers.h"
#include "shell/ProgramVersion.h"
#include "shell/frmAbout.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

using shell::RemindOptions;

// Collects the due minutes from 1 to upTo, so a whole schedule compares as one list; minute 0 is
// not asked.
QList<long> ReminderMinutes(const RemindOptions& options, long upTo) {
    QList<long> minutes;
    for (long minute = 1; minute <= upTo; ++minute)
        if (shell::IsReminderDue(minute, options))
            minutes.append(minute);
    return minutes;
}

TEST(MainTimersTest, ReminderScheduleFollowsTheOptions) {
    struct Case { RemindOptions options; QList<long> minutes; };
    // The first number gives a reminder at minute 1, the second repeats it at the multiples of the
    // third. So {1, 1, 15} is due at 1, 15 and 30, and an interval of 0 is never due.
    const Case cases[] = {
        {{1, 0, 10}, {1}},
        {{0, 1, 10}, {10, 20, 30}},
        {{0, 1, 0}, {}},
        {{1, 1, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                     26, 27, 28, 29, 30}},
        {{1, 1, 15}, {1, 15, 30}},
        {{0, 0, 10}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReminderMinutes(c.options, 30), c.minutes)
            << c.options.showRemind << "/" << c.options.repeatFlag << "/" << c.options.minutes;
}

TEST(MainTimersTest, TheWebPageOpensOnceACalendarDay) {
    const QDate today(2024, 3, 5);
    EXPECT_FALSE(shell::IsWebPageDue(QStringLiteral("2024-03-05"), today));
    EXPECT_TRUE(shell::IsWebPageDue(QStringLiteral("2024-03-04"), today));
    EXPECT_TRUE(shell::IsWebPageDue(QStringLiteral("2010-10-01"), today));
    EXPECT_TRUE(shell::IsWebPageDue(QStringLiteral("昨天"), today)) << "no date counts as another day";
}

TEST(MainTimersTest, TheMinuteCountOpensTheWebPageAtMinuteThreeOnlyAndSurvivesFailures) {
    int reminders = 0;
    QList<long> webPageAt;
    // The web page lambda needs the schedule it is passed to, so it goes through a pointer that is
    // set after construction and before the first tick.
    shell::MinuteSchedule* schedulePtr = nullptr;
    shell::MinuteSchedule schedule({[] { return RemindOptions{1, 1, 2}; },
                                    [&] {
                                        ++reminders;
                                        // The exception must stay inside Tick(): if it came out at
                                        // minute 1, the tick loop below would end there and minute
                                        // 3 would not be reached.
                                        throw std::runtime_error("the reminder list failed");
                                    },
                                    [&] { webPageAt.append(schedulePtr->Minutes()); }});
    schedulePtr = &schedule;
    for (int tick = 0; tick < 6; ++tick)
        schedule.Tick();
    EXPECT_EQ(schedule.Minutes(), 6);
    EXPECT_EQ(reminders, 4) << "minutes 1, 2, 4 and 6";
    // The callback reads 3, so the minute is counted before the actions run.
    EXPECT_EQ(webPageAt, QList<long>{3});
}

// The check's message waits for the user while later ticks arrive: they do
// not check again, and the program is asked to end once, after the login
// row was closed.
TEST(MainTimersTest, TheSingleLoginCheckRunsOneAtATimeAndEndsOnce) {
    QStringList events;
    shell::SingleLoginGuard* guardPtr = nullptr;
    shell::SingleLoginGuard guard({[&] {
                                       events << QStringLiteral("check");
                                       // This call comes while the check is still running. If the
                                       // guard let it through, the check would call itself without
                                       // end.
                                       guardPtr->Tick(); // a tick under the open message box
                                       guardPtr->Tick();
                                       return false;
                                   },
                                   [&] { events << QStringLiteral("close login"); },
                                   [&] { events << QStringLiteral("end"); }});
    guardPtr = &guard;
    guard.Tick();
    // A tick after the end: another check would add a second "check" to the events.
    guard.Tick();
    EXPECT_EQ(events, (QStringList{QStringLiteral("check"), QStringLiteral("close login"), QStringLiteral("end")}));
    EXPECT_TRUE(guard.Ended());
}

TEST(MainTimersTest, ASingleLoginThatHoldsKeepsTheProgramRunning) {
    int checks = 0;
    bool ended = false;
    shell::SingleLoginGuard guard({[&] { ++checks; return true; }, [] {}, [&] { ended = true; }});
    guard.Tick();
    guard.Tick();
    // A check that holds frees the guard again, so the second tick checks too.
    EXPECT_EQ(checks, 2);
    EXPECT_FALSE(ended);
}

TEST(ProgramIdentityTest, VersionAndSupportTexts) {
    EXPECT_EQ(shell::VersionText(2, 1, 35), QStringLiteral("版本：2.1.35"));
    EXPECT_EQ(shell::VersionText(3, 0, 0), QStringLiteral("版本：3.0.0"));
    EXPECT_EQ(shell::SupportContactText({}, {}), QStringLiteral("技术支持电话： 手机："));
    EXPECT_EQ(shell::SupportContactText(QStringLiteral("010-1234"), QStringLiteral("139")),
              QStringLiteral("技术支持电话：010-1234 手机：139"));
}

} // namespace
