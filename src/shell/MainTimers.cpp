#include "MainTimers.h"

#include "core/PassOver.h"
#include "core/ShellHelpers.h"
#include "core/SysIni.h"
#include "core/mdlReg.h"

namespace shell {

bool IsReminderDue(long minute, const RemindOptions& options) {
    if (options.showRemind == 1 && minute == 1)
        return true;
    return options.repeatFlag == 1 && options.minutes != 0 && minute > 1 && minute % options.minutes == 0;
}

bool IsWebPageDue(const QString& storedDate, const QDate& today) {
    const QDate shown = QDate::fromString(storedDate.trimmed(), Qt::ISODate);
    return !shown.isValid() || shown.daysTo(today) != 0;
}

void OpenDailyWebPage(const QDate& today) {
    const QString shown = mdlReg::GetRegSetting(QStringLiteral("ShowDate"), QStringLiteral("2010-10-01")).toString();
    if (!IsWebPageDue(shown, today))
        return;
    QString url = core::gURL;
    mdlSystem::GoWebURL(url);
    mdlReg::SaveRegSetting(QStringLiteral("ShowDate"), today.toString(Qt::ISODate));
}

void MinuteSchedule::Tick() {
    ++mMinutes;
    // Each step on its own, its failure unreported: a failing reminder
    // display does not keep the web page from opening, neither stops the
    // timer, and the next tick tries again.
    core::PassOver([this] {
        if (mActions.options && mActions.showReminders && IsReminderDue(mMinutes, mActions.options()))
            mActions.showReminders();
    });
    if (mMinutes != 3)
        return;
    core::PassOver([this] {
        if (mActions.openWebPage)
            mActions.openWebPage();
    });
}

void SingleLoginGuard::Tick() {
    if (mChecking || mEnded)
        return;
    mChecking = true;
    bool alone = true;
    // A check that cannot be made counts as alone: the next tick checks again.
    core::PassOver([this, &alone] { alone = mActions.stillAlone(); });
    mChecking = false;
    if (alone)
        return;
    mEnded = true;
    // A login row that cannot be closed is no reason to stay: the program ends anyway.
    core::PassOver([this] { mActions.closeLogin(); });
    mActions.endProgram();
}

} // namespace shell
