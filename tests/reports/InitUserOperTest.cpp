// The monthly log rows of the users who did not log in, on both engines.
#include "ReportEnginesFixture.h"

#include "reports/frmReport.h"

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
}

REPORT_ENGINES(InitUserOperTest);

} // namespace
