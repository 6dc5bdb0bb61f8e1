// The monthly log rows of the users who did not log in, on both engines.
#include "ReportEnginesFixture.h"

#include "reports/frmReport.h"
#include "support/ErrorLogWatch.h"

namespace {

class InitUserOperTest : public reportstest::ReportEngines {
protected:
    QStringList LoggedUsers(long year, long month) {
        return Column(QStringLiteral("Select LoginUserName From Sys_Log Where TJYear=%1 And TJMonth=%2 "
                                     "Order By LoginUserName")
                          .arg(year)
                          .arg(month));
    }
};

TEST_P(InitUserOperTest, EveryUserWithoutARowInTheMonthGetsOne) {
    Exec(QStringLiteral("Delete From Sys_Log"));
    Exec(QStringLiteral("Delete From Sys_Users"));
    for (const char* name : {"甲", "乙", "丙", "用户组"})
        Exec(QStringLiteral("Insert Into Sys_Users (Name, IsGroup) Values (?, 0)"), {QString::fromUtf8(name)});
    // 乙 has only an operation row in March: he already counts.
    Exec(QStringLiteral("Insert Into Sys_Log (LoginUserName, TJYear, TJMonth, FlagL, FlagO) Values ('乙', 2026, 3, 0, 1)"));
    Exec(QStringLiteral("Insert Into Sys_Log (LoginUserName, TJYear, TJMonth, FlagL, FlagO) Values ('甲', 2026, 2, 1, 0)"));

    mdlRpt::InitUserOper(2026, 0, QString());
    EXPECT_EQ(Column(QStringLiteral("Select Count(*) From Sys_Log")), QStringList{QStringLiteral("2")}) << "month 0";

    mdlRpt::InitUserOper(2026, 3, QStringLiteral(" and ignored"));
    QStringList expected{QStringLiteral("丙"), QStringLiteral("乙"), QStringLiteral("用户组"), QStringLiteral("甲")};
    expected.sort();
    QStringList march = LoggedUsers(2026, 3);
    march.sort();
    EXPECT_EQ(march, expected);
    const auto added = core::gDbAdo->OpenRs(
        QStringLiteral("Select OccurTime, FlagL From Sys_Log Where LoginUserName='丙' And TJMonth=3"));
    ASSERT_TRUE(added && !added->Eof());
    EXPECT_EQ(added->Value(0).toDateTime().date(), QDate(2026, 3, 1));
    EXPECT_EQ(added->Value(1).toInt(), 0);

    mdlRpt::InitUserOper(2026, 3, QString());
    EXPECT_EQ(LoggedUsers(2026, 3).size(), 4) << "a second run adds nothing";

    // A row the log refuses ends the run with a log line; the row before it stays.
    // (One row a day: the second user's row of 1 April is refused.)
    Exec(QStringLiteral("Delete From Sys_Log Where TJMonth=3"));
    Exec(QStringLiteral("Create Unique Index UX_Test_LogDay On Sys_Log (TJYear, TJMonth, OccurTime)"));
    const testsupport::ErrorLogWatch log;
    mdlRpt::InitUserOper(2026, 4, QString());
    EXPECT_EQ(LoggedUsers(2026, 4).size(), 1);
    ASSERT_EQ(log.Lines().size(), 1);
    EXPECT_TRUE(log.Lines()[0].contains(QStringLiteral("InitUserOper"))) << log.Lines()[0].toStdString();
}

REPORT_ENGINES(InitUserOperTest);

} // namespace
