#pragma once

#include <QDate>
#include <QString>
#include <functional>

// The main window's two one-minute timers: the minute count that brings
// the reminder list and, once a day, the web page; and the single-login
// check of network mode.
namespace shell {

struct RemindOptions {
    long showRemind = 0;    // 1: the reminder list one minute after opening
    long repeatFlag = 0;    // 1: again every `minutes` minutes
    long minutes = 10;
};

// The reminder list is due at this minute of the run (counted from 1).
bool IsReminderDue(long minute, const RemindOptions& options);

// The daily web page is due when the stored date is another calendar day
// than today, or no date at all.
bool IsWebPageDue(const QString& storedDate, const QDate& today);

// Opens gURL when the stored "ShowDate" is due, and stores today.
void OpenDailyWebPage(const QDate& today);

// The minute count of the account set, from its first opening on: every
// tick may show the reminders; the third opens the daily web page. A
// failing step is skipped.
class MinuteSchedule {
public:
    struct Actions {
        std::function<RemindOptions()> options;
        std::function<void()> showReminders;
        std::function<void()> openWebPage;
    };
    explicit MinuteSchedule(Actions actions) : mActions(std::move(actions)) {}
    void Tick();
    long Minutes() const { return mMinutes; }

private:
    Actions mActions;
    long mMinutes = 0;
};

// The single-login rule: when the check finds the user logged in elsewhere,
// this run's login row is closed and the program asked to end from the
// event loop, so no save is cut off halfway. A check that is still open (its
// message waits for the user under a later tick) makes the later ticks skip:
// one message at a time.
class SingleLoginGuard {
public:
    struct Actions {
        std::function<bool()> stillAlone;   // false: a newer login from another address
        std::function<void()> closeLogin;
        std::function<void()> endProgram;
    };
    explicit SingleLoginGuard(Actions actions) : mActions(std::move(actions)) {}
    void Tick();
    bool Ended() const { return mEnded; }

private:
    Actions mActions;
    bool mChecking = false;
    bool mEnded = false;
};

} // namespace shell
