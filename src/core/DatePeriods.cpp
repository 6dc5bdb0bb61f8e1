/*
 * Works out begin and end times for query conditions and puts them into a pair of date pickers.
 * Two routes lead there: a toolbar menu, whose actions carry a key looked up in one table of
 * rules, and a drop-down box, which is matched by its shown text. Menu periods mostly follow the
 * user's start of the business day, while drop-down periods use midnight. Both routes find the
 * whole period before touching a picker, so a failed lookup changes nothing.
 */
#include "DatePeriods.h"

#include "ErrorLog.h"
#include "mdlReg.h"
#include "platform/base/AppError.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QMenu>
#include <QToolButton>

namespace core {

namespace {

using DateRule = QDate (*)(const QDate& today);

// One end of a period: a date found from today, at midnight or at the start
// of the business day.
struct Bound {
    DateRule date;
    // False means midnight whatever the user's day start is.
    bool atDayStart;
};

struct MenuEntry {
    // Must be lower case, because the lookup lowers the key it is given before comparing. It also
    // becomes the object name of the menu action.
    const char* key;
    const char* caption;
    Bound begin;
    Bound end; // exclusive: one second is taken off
};

// dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Thursday goes back 3 days and a Sunday 6.
QDate Monday(const QDate& day) { return day.addDays(1 - day.dayOfWeek()); }

// The order of the rows is the order of the menu. Ends name the first moment after the period, so
// adjoining periods such as "daypre" and "daycur" share a boundary without overlapping.
const MenuEntry kMenuEntries[] = {
    {"daycur", "当日报表", {[](const QDate& d) { return d; }, true}, {[](const QDate& d) { return d.addDays(1); }, true}},
    {"daypre", "昨日报表", {[](const QDate& d) { return d.addDays(-1); }, true}, {[](const QDate& d) { return d; }, true}},
    {"dayprepre", "前日报表", {[](const QDate& d) { return d.addDays(-2); }, true},
     {[](const QDate& d) { return d.addDays(-1); }, true}},
    {"daythree", "近三日报表", {[](const QDate& d) { return d.addDays(-2); }, true},
     {[](const QDate& d) { return d.addDays(1); }, true}},
    {"thisweek", "本周至今", {[](const QDate& d) { return Monday(d); }, false},
     {[](const QDate& d) { return d.addDays(1); }, true}},
    {"lastweek", "上周报表", {[](const QDate& d) { return Monday(d.addDays(-7)); }, false},
     {[](const QDate& d) { return Monday(d); }, false}},
    {"week", "最近一周", {[](const QDate& d) { return d.addDays(-6); }, true},
     {[](const QDate& d) { return d.addDays(1); }, true}},
    {"monthcur", "本月至今", {[](const QDate& d) { return QDate(d.year(), d.month(), 1); }, true},
     {[](const QDate& d) { return d.addDays(1); }, true}},
    {"monthone", "上月", {[](const QDate& d) { return QDate(d.year(), d.month(), 1).addMonths(-1); }, true},
     {[](const QDate& d) { return QDate(d.year(), d.month(), 1); }, true}},
    {"halfyear", "上半年", {[](const QDate& d) { return QDate(d.year(), 1, 1); }, true},
     {[](const QDate& d) { return QDate(d.year(), 7, 1); }, true}},
    {"halfyearnext", "下半年", {[](const QDate& d) { return QDate(d.year(), 7, 1); }, true},
     {[](const QDate& d) { return QDate(d.year() + 1, 1, 1); }, true}},
    {"year", "本年至今", {[](const QDate& d) { return QDate(d.year(), 1, 1); }, true},
     {[](const QDate& d) { return d.addDays(1); }, true}},
    {"alldate", "建账至今", {[](const QDate&) { return QDate(2000, 1, 1); }, true},
     {[](const QDate& d) { return d.addDays(1); }, true}},
};

std::optional<QDateTime> At(const Bound& bound, const QDate& today, const QTime& dayStart) {
    // Midnight bounds return before the day start is checked, which is why "lastweek" works even
    // when the day start is invalid.
    if (!bound.atDayStart)
        return QDateTime(bound.date(today), QTime(0, 0));
    if (!dayStart.isValid())
        return std::nullopt;
    return QDateTime(bound.date(today), dayStart);
}

const QDateTime kEarliest(QDate(1900, 1, 1), QTime(0, 0));

} // namespace

// Only the date part of now is used. With 06:00 as day start, "daycur" on 15 May runs from 15 May
// 06:00:00 to 16 May 05:59:59.
std::optional<Period> MenuPeriod(const QString& key, const QDateTime& now, const QTime& dayStart) {
    const QString lowered = key.toLower();
    for (const MenuEntry& entry : kMenuEntries) {
        if (lowered != QLatin1String(entry.key))
            continue;
        const std::optional<QDateTime> begin = At(entry.begin, now.date(), dayStart);
        const std::optional<QDateTime> end = At(entry.end, now.date(), dayStart);
        if (!begin || !end)
            return std::nullopt;
        return Period{*begin, end->addSecs(-1)};
    }
    return std::nullopt;
}

std::optional<Period> DropDownPeriod(const QString& text, const QDateTime& now) {
    // One second before the next midnight, that is 23:59:59 today; the user's day start plays no
    // part in the drop-down periods.
    const QDateTime endOfToday = QDateTime(now.date().addDays(1), QTime(0, 0)).addSecs(-1);
    if (text == QStringLiteral("所有") || text == QStringLiteral("自定义"))
        return Period{kEarliest, now.addSecs(-1)};
    if (text == QStringLiteral("本年至今"))
        return Period{QDateTime(QDate(now.date().year(), 1, 1), QTime(0, 0)), endOfToday};
    if (text == QStringLiteral("本月至今"))
        return Period{QDateTime(QDate(now.date().year(), now.date().month(), 1), QTime(0, 0)), endOfToday};
    return std::nullopt;
}

QTime DayTimeStart() {
    const QString text =
        mdlReg::GetRegSetting(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00")).toString().trimmed();
    // The form with seconds is tried first, then the one without, so "6:30" is read as 06:30:00.
    for (const char* format : {"H:m:s", "H:m"}) {
        const QTime time = QTime::fromString(text, QString::fromLatin1(format));
        if (time.isValid())
            return time;
    }
    // An invalid time rather than midnight, so that MenuPeriod answers nothing for the periods
    // that depend on it.
    return QTime();
}

} // namespace core

namespace mdlSystem {

namespace {

// Set to "1" on the button once its menu is filled, so that later calls do not fill it again.
constexpr char kTagProperty[] = "Tag";
constexpr char kMenuName[] = "ButtonMenus";

void SetPickers(const core::Period& period, QDateTimeEdit* dtpBegin, QDateTimeEdit* dtpEnd) {
    dtpBegin->setDateTime(period.begin);
    dtpEnd->setDateTime(period.end);
}

[[noreturn]] void RaiseInvalidArgument() {
    throw platform::AppError(5, QStringLiteral("无效的过程调用或参数"));
}

// The button's menu of entries, made on first use and kept as its child.
QMenu* ButtonMenus(QToolButton* button) {
    // The search stops at the button's own children, so a menu of the same name deeper down is not
    // taken.
    QMenu* menu = button->findChild<QMenu*>(QString::fromLatin1(kMenuName), Qt::FindDirectChildrenOnly);
    if (!menu) {
        menu = new QMenu(button); // owned by the button
        menu->setObjectName(QString::fromLatin1(kMenuName));
    }
    return menu;
}

} // namespace

int GetMonthLastDay(int year, int month) {
    // Both arguments are cut to 16 bits, so values outside -32768 to 32767 wrap round.
    const int y = qint16(year);
    const int m = qint16(month);
    // The first day of the following month, counted in months from year 0.
    const int months = y * 12 + m; // month m + 1, zero-based
    // Integer division rounds towards zero, so negative counts are shifted by 11 to round down: -1
    // gives year -1 and month 12. For February 2024 the count is 24290, giving year 2024 and month
    // 3; the day before 1 March is the 29th.
    const int nextYear = months >= 0 ? months / 12 : (months - 11) / 12;
    const int nextMonth = months - nextYear * 12 + 1;
    return QDate(nextYear, nextMonth, 1).addDays(-1).day();
}

int GetDaysOfMonth(int year, int month) {
    switch (month) {
    case 2:
        return QDate::isLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        // Months outside 1 to 12 also land here and give 0, unlike GetMonthLastDay, which carries
        // them into another year.
        return month >= 1 && month <= 12 ? 31 : 0;
    }
}

void LoadCmbPeriod(QComboBox* cmb) {
    if (!cmb)
        return;
    // The texts must match those DropDownPeriod compares, since the choice is read back by text;
    // the item data could not tell the first entry from the last, as both hold 0. Entries are
    // added to whatever the box already holds.
    cmb->addItem(QStringLiteral("所有"), 0);
    cmb->addItem(QStringLiteral("本年至今"), 1);
    cmb->addItem(QStringLiteral("本月至今"), 2);
    cmb->addItem(QStringLiteral("自定义"), 0);
}

void GetPeriodDate(QComboBox* cmb, QDateTimeEdit* dtpBegin, QDateTimeEdit* dtpEnd) {
    if (!cmb || !dtpBegin || !dtpEnd)
        RaiseInvalidArgument();
    // The period is complete before either picker is set, so an unknown text raises with both
    // still unchanged.
    const std::optional<core::Period> period = core::DropDownPeriod(cmb->currentText(), QDateTime::currentDateTime());
    if (!period)
        RaiseInvalidArgument();
    SetPickers(*period, dtpBegin, dtpEnd);
}

void InitTbrButtonMenu(QToolButton* button, int kind) {
    if (!button)
        return;
    if (kind != 0 && kind != 1) {
        button->setMenu(nullptr); // the menu itself stays, as the button's child, for a later call
        button->setPopupMode(QToolButton::DelayedPopup);
        return;
    }
    QMenu* menu = ButtonMenus(button);
    // The menu is attached before the tag is looked at, so a button made plain earlier gets its
    // filled menu back without a rebuild.
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    if (button->property(kTagProperty).toString() == QLatin1String("1"))
        return;
    menu->clear();
    for (const core::MenuEntry& entry : core::kMenuEntries) {
        QAction* action = menu->addAction(QString::fromUtf8(entry.caption));
        // TbrButtonMenuClick finds the period by this name, not by the caption, so captions can
        // change freely but keys must match the table.
        action->setObjectName(QString::fromLatin1(entry.key));
    }
    button->setProperty(kTagProperty, QStringLiteral("1"));
}

void TbrButtonMenuClick(const QAction* buttonMenu, QDateTimeEdit* dtpBegin, QDateTimeEdit* dtpEnd) {
    // Errors raised for missing arguments or an unknown period are thrown inside this block, so
    // they end in the log and do not reach the caller, unlike those of GetPeriodDate.
    try {
        if (!buttonMenu || !dtpBegin || !dtpEnd)
            RaiseInvalidArgument();
        const std::optional<core::Period> period =
            core::MenuPeriod(buttonMenu->objectName(), QDateTime::currentDateTime(), core::DayTimeStart());
        if (!period)
            RaiseInvalidArgument();
        SetPickers(*period, dtpBegin, dtpEnd);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", "TbrButtonMenuClick");
    }
}

} // namespace mdlSystem
