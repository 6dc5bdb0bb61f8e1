/*
 * Checks how named report periods turn into a begin and an end time, from month lengths up to the
 * widgets that offer the periods. MenuPeriod and DropDownPeriod get the current time as an
 * argument, so their tests use fixed dates, while the widget tests work out their expected values
 * from the real current date. The menu click tests also need a program folder and a registry
 * folder of their own, because the day start comes from a stored option and failures go to a log
 * file.
 */
#include "core/DatePeriods.h"

#include "core/mdlReg.h"
#include "support/ScopedEnv.h"
#include "support/TestProgramFolder.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

#include <optional>

namespace {

QDateTime At(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

TEST(MonthLength, LastDayAndDaysOfAMonth) {
    EXPECT_EQ(mdlSystem::GetDaysOfMonth(2024, 2), 29);
    EXPECT_EQ(mdlSystem::GetDaysOfMonth(2023, 2), 28);
    // 1900 divides by 100 but not by 400, so it is no leap year; 2000 divides by 400 and is one.
    EXPECT_EQ(mdlSystem::GetDaysOfMonth(1900, 2), 28);
    EXPECT_EQ(mdlSystem::GetDaysOfMonth(2000, 2), 29);
    EXPECT_EQ(mdlSystem::GetDaysOfMonth(2024, 4), 30);
    EXPECT_EQ(mdlSystem::GetDaysOfMonth(2024, 12), 31);
    // A month outside 1 to 12 gives 0 days here; it is not carried into another year, as
    // GetMonthLastDay does below.
    EXPECT_EQ(mdlSystem::GetDaysOfMonth(2024, 13), 0);
    EXPECT_EQ(mdlSystem::GetDaysOfMonth(2024, 0), 0);

    EXPECT_EQ(mdlSystem::GetMonthLastDay(2024, 2), 29);
    EXPECT_EQ(mdlSystem::GetMonthLastDay(2023, 2), 28);
    EXPECT_EQ(mdlSystem::GetMonthLastDay(2024, 11), 30);
    EXPECT_EQ(mdlSystem::GetMonthLastDay(2024, 12), 31);
    // The month runs on into the neighbouring years: 13 is January 2025, 0 is December 2023, and
    // -10 is February 2023, which has 28 days although February 2024 has 29.
    EXPECT_EQ(mdlSystem::GetMonthLastDay(2024, 13), 31);
    EXPECT_EQ(mdlSystem::GetMonthLastDay(2024, 14), 28) << "February of 2025";
    EXPECT_EQ(mdlSystem::GetMonthLastDay(2024, 0), 31);
    EXPECT_EQ(mdlSystem::GetMonthLastDay(2024, -10), 28) << "February of 2023";
}

TEST(MenuPeriod, EveryEntryOfTheMenu) {
    // Wednesday 2024-03-13, 15:20; business days start at 08:00.
    const QDateTime now = At(2024, 3, 13, 15, 20, 5);
    const QTime eight(8, 0);
    struct Case {
        const char* key;
        QDateTime begin;
        QDateTime end;
    };
    // A business day runs from 08:00 to 07:59:59 the next morning, so an end is a day start less
    // one second. thisweek and lastweek begin at midnight on a Monday instead, and lastweek also
    // ends at midnight less a second. week counts seven business days, 7 to 13 March. The half
    // years are whole ones, so their ends lie after now, whereas year and monthcur stop with the
    // current business day.
    const Case cases[] = {
        {"daycur", At(2024, 3, 13, 8), At(2024, 3, 14, 7, 59, 59)},
        {"DayPre", At(2024, 3, 12, 8), At(2024, 3, 13, 7, 59, 59)},
        {"dayprepre", At(2024, 3, 11, 8), At(2024, 3, 12, 7, 59, 59)},
        {"daythree", At(2024, 3, 11, 8), At(2024, 3, 14, 7, 59, 59)},
        {"thisweek", At(2024, 3, 11), At(2024, 3, 14, 7, 59, 59)},
        {"lastweek", At(2024, 3, 4), At(2024, 3, 10, 23, 59, 59)},
        {"week", At(2024, 3, 7, 8), At(2024, 3, 14, 7, 59, 59)},
        {"monthcur", At(2024, 3, 1, 8), At(2024, 3, 14, 7, 59, 59)},
        {"monthone", At(2024, 2, 1, 8), At(2024, 3, 1, 7, 59, 59)},
        {"halfyear", At(2024, 1, 1, 8), At(2024, 7, 1, 7, 59, 59)},
        {"halfyearnext", At(2024, 7, 1, 8), At(2025, 1, 1, 7, 59, 59)},
        {"year", At(2024, 1, 1, 8), At(2024, 3, 14, 7, 59, 59)},
        {"alldate", At(2000, 1, 1, 8), At(2024, 3, 14, 7, 59, 59)},
    };
    for (const Case& c : cases) {
        // The mixed-case key DayPre in the table has to be found too, so the lookup must not
        // depend on letter case.
        const auto period = core::MenuPeriod(QString::fromLatin1(c.key), now, eight);
        // ASSERT ends the test on an empty result, which the next two lines would otherwise
        // dereference.
        ASSERT_TRUE(period) << c.key;
        EXPECT_EQ(period->begin, c.begin) << c.key;
        EXPECT_EQ(period->end, c.end) << c.key;
    }
    EXPECT_FALSE(core::MenuPeriod("fortnight", now, eight));
}

TEST(MenuPeriod, WeeksAndMonthsAtTheirEdges) {
    const QTime midnight(0, 0);
    // Picked on a Monday.
    auto period = core::MenuPeriod("lastweek", At(2024, 3, 11, 9), midnight);
    // The week starts on Monday, so on a Monday last week ended the day before and began seven
    // days back.
    EXPECT_EQ(period->begin, At(2024, 3, 4));
    EXPECT_EQ(period->end, At(2024, 3, 10, 23, 59, 59));
    period = core::MenuPeriod("thisweek", At(2024, 3, 11, 9), midnight);
    EXPECT_EQ(period->begin, At(2024, 3, 11));
    // Picked on a Sunday: the week began six days before.
    period = core::MenuPeriod("thisweek", At(2024, 3, 17, 9), midnight);
    EXPECT_EQ(period->begin, At(2024, 3, 11));
    // Last month, picked in January.
    period = core::MenuPeriod("monthone", At(2024, 1, 20), QTime(6, 30));
    // The day start applies to both ends of the month, so December closes one second before 06:30
    // on 1 January.
    EXPECT_EQ(period->begin, At(2023, 12, 1, 6, 30));
    EXPECT_EQ(period->end, At(2024, 1, 1, 6, 29, 59));
}

// QTime() is invalid, so a period that needs the day start comes back empty. thisweek is one of
// them although it begins at midnight, because its end is the next day start less a second;
// lastweek uses midnight at both ends.
TEST(MenuPeriod, AnInvalidDayStartSparesOnlyLastWeek) {
    EXPECT_FALSE(core::MenuPeriod("daycur", At(2024, 3, 13), QTime()));
    EXPECT_FALSE(core::MenuPeriod("thisweek", At(2024, 3, 13), QTime()));
    EXPECT_TRUE(core::MenuPeriod("lastweek", At(2024, 3, 13), QTime()));
}

TEST(DropDownPeriod, EntriesOfTheDropDown) {
    const QDateTime now = At(2024, 3, 13, 15, 20, 5);
    // 所有 and 自定义 end one second before now, 15:20:05 giving 15:20:04, while the two to-date
    // entries run to the last second of the current day.
    EXPECT_EQ(core::DropDownPeriod("所有", now)->begin, At(1900, 1, 1));
    EXPECT_EQ(core::DropDownPeriod("所有", now)->end, At(2024, 3, 13, 15, 20, 4));
    EXPECT_EQ(core::DropDownPeriod("自定义", now)->end, At(2024, 3, 13, 15, 20, 4));
    EXPECT_EQ(core::DropDownPeriod("本年至今", now)->begin, At(2024, 1, 1));
    EXPECT_EQ(core::DropDownPeriod("本年至今", now)->end, At(2024, 3, 13, 23, 59, 59));
    EXPECT_EQ(core::DropDownPeriod("本月至今", now)->begin, At(2024, 3, 1));
    EXPECT_EQ(core::DropDownPeriod("本月至今", now)->end, At(2024, 3, 13, 23, 59, 59));
    EXPECT_FALSE(core::DropDownPeriod("上月", now));
}

TEST(PeriodDropDown, FillsAfterExistingEntriesAndSetsThePickers) {
    QComboBox cmb;
    cmb.addItem(QStringLiteral("已有"));
    mdlSystem::LoadCmbPeriod(&cmb);
    // The entry added beforehand keeps index 0, so the four periods follow at 1 to 4.
    ASSERT_EQ(cmb.count(), 5);
    const QStringList texts = {"已有", "所有", "本年至今", "本月至今", "自定义"};
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(cmb.itemText(i), texts[i]);
        // Indexes 1, 2, 3 and 4 read as 0, 1, 2 and 0. The number cannot tell 所有 from 自定义, so code
        // that needs the difference has to use the text.
        EXPECT_EQ(cmb.itemData(i).toInt(), i == 4 ? 0 : i - 1);
    }

    QDateTimeEdit begin(At(2020, 5, 5)), end(At(2020, 5, 6));
    cmb.setCurrentIndex(2);
    mdlSystem::GetPeriodDate(&cmb, &begin, &end);
    EXPECT_EQ(begin.dateTime(), At(QDate::currentDate().year(), 1, 1));
    EXPECT_EQ(end.dateTime(), QDateTime(QDate::currentDate(), QTime(23, 59, 59)));

    // Index 0 is the foreign entry, whose text names no period: the call throws before it touches
    // the begin picker.
    cmb.setCurrentIndex(0);
    begin.setDateTime(At(2020, 5, 5));
    EXPECT_ANY_THROW(mdlSystem::GetPeriodDate(&cmb, &begin, &end));
    EXPECT_EQ(begin.dateTime(), At(2020, 5, 5));
}

TEST(PeriodMenu, IsBuiltOnceAndSwitchedWithTheColumnKind) {
    QToolButton button;
    mdlSystem::InitTbrButtonMenu(&button, 0);
    // A second call with the other menu kind must find the menu in place and not append another
    // thirteen entries.
    mdlSystem::InitTbrButtonMenu(&button, 1);
    ASSERT_TRUE(button.menu());
    EXPECT_EQ(button.popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(button.property("Tag").toString(), "1");
    const QList<QAction*> entries = button.menu()->actions();
    ASSERT_EQ(entries.size(), 13);
    EXPECT_EQ(entries.first()->objectName(), "daycur");
    EXPECT_EQ(entries.first()->text(), "当日报表");
    EXPECT_EQ(entries.last()->objectName(), "alldate");
    EXPECT_EQ(entries.last()->text(), "建账至今");

    // Kind 2 takes the menu off the button but leaves Tag at "1"; going back to kind 0 must show
    // 13 entries again, not 26.
    mdlSystem::InitTbrButtonMenu(&button, 2);
    EXPECT_FALSE(button.menu()) << "a plain button";
    EXPECT_EQ(button.property("Tag").toString(), "1");
    mdlSystem::InitTbrButtonMenu(&button, 0);
    ASSERT_TRUE(button.menu());
    EXPECT_EQ(button.menu()->actions().size(), 13);
}

// The day start is a user option; the settings store reads it from the registry of a fresh program folder.
class PeriodMenuClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid());
        // Logging does not create this folder, so without it the log checks below would find no
        // text.
        ASSERT_TRUE(QDir(folder.Path()).mkpath("Log"));
        // The registry folder has to be in the environment before InitRegKey runs, and state from
        // an earlier test has to be reset before that as well.
        registryEnv.emplace("QV_REGISTRY_DIR", QDir(folder.Path()).filePath("registry"));
        mdlReg::ResetRegState();
        mdlReg::InitRegKey("SOFTWARE\\QVSoft\\qvtest", "FormPos", "Setting", "WzdFile", "RecentFile");
        mdlSystem::InitTbrButtonMenu(&button, 0);
    }
    void TearDown() override {
        // The registry state is reset while QV_REGISTRY_DIR still points to this test's folder;
        // the variable is released after that.
        mdlReg::ResetRegState();
        registryEnv.reset();
    }
    // An entry's objectName carries its period key, and the search is exact, so the key must be
    // spelled as in the menu; a wrong one gives null.
    QAction* Entry(const char* key) { return button.menu()->findChild<QAction*>(QString::fromLatin1(key)); }
    // A log that does not exist reads as empty text, the same as a log without lines.
    QString Log() {
        QFile f(folder.Path() + "/Log/ErrorOper.log");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Declared first and so destroyed last, after the environment override that holds a path
    // inside it.
    testsupport::TestProgramFolder folder;
    std::optional<testsupport::ScopedEnv> registryEnv;
    QToolButton button;
    // Both pickers start on dates that the tested periods do not give, so an untouched picker can
    // be told from a written one.
    QDateTimeEdit begin{At(2020, 5, 5)};
    QDateTimeEdit end{At(2020, 5, 6)};
};

TEST_F(PeriodMenuClickTest, DayPeriodsStartAtTheConfiguredTime) {
    mdlReg::SaveRegSetting("DayTimeStart", "08:00:00");
    const QDate today = QDate::currentDate();
    mdlSystem::TbrButtonMenuClick(Entry("daycur"), &begin, &end);
    EXPECT_EQ(begin.dateTime(), QDateTime(today, QTime(8, 0)));
    EXPECT_EQ(end.dateTime(), QDateTime(today.addDays(1), QTime(7, 59, 59)));
    mdlSystem::TbrButtonMenuClick(Entry("daypre"), &begin, &end);
    EXPECT_EQ(begin.dateTime(), QDateTime(today.addDays(-1), QTime(8, 0)));
    EXPECT_EQ(end.dateTime(), QDateTime(today, QTime(7, 59, 59)));
    EXPECT_EQ(Log(), "");
}

TEST_F(PeriodMenuClickTest, WithoutTheOptionDaysStartAtMidnight) {
    mdlSystem::TbrButtonMenuClick(Entry("daycur"), &begin, &end);
    EXPECT_EQ(begin.dateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
}

// Two clicks fail, one for its object name and one for a day start that is no time, so the log
// must hold two Err(5) lines. The failure stays inside TbrButtonMenuClick: nothing is thrown to
// the caller.
TEST_F(PeriodMenuClickTest, AnUnknownKeyOrDayStartIsLoggedAndChangesNothing) {
    QAction other(QStringLiteral("其它"));
    other.setObjectName("fortnight");
    mdlSystem::TbrButtonMenuClick(&other, &begin, &end);
    mdlReg::SaveRegSetting("DayTimeStart", "8点");
    mdlSystem::TbrButtonMenuClick(Entry("daycur"), &begin, &end);
    EXPECT_EQ(begin.dateTime(), At(2020, 5, 5));
    EXPECT_EQ(end.dateTime(), At(2020, 5, 6));
    EXPECT_EQ(Log().count("mdlSystemTbrButtonMenuClick() Err(5)"), 2) << Log().toStdString();

    mdlSystem::TbrButtonMenuClick(Entry("lastweek"), &begin, &end);
    EXPECT_NE(begin.dateTime(), At(2020, 5, 5)) << "last week does not use the day start";
}

} // namespace
