#include "JourneyOnEngines.h"

namespace testsupport::journeys {
namespace {

const QString kContractOnServer = QStringLiteral("网络版第一份合同");

// A stand-alone PC joins the office's server: the user switches it to
// network mode in the system options (the connection test told him it takes
// effect at the next start), starts the program again, picks the account set on the server and
// saves a contract there. The server's project database and account set are
// made beforehand, as whoever set the server up would have.
TEST(NetworkSwitchJourney, SwitchToTheServerInTheOptionsAndSaveAContractThere) {
    QV_SKIP_WITHOUT_PG_SERVER();
    JourneySession session(Engine::StandAlone);
    ASSERT_TRUE(session.IsReady());
    const std::optional<JourneySession::ServerSettings> server = session.PrepareServer();
    ASSERT_TRUE(server);

    session.Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_TRUE(user.Sees(QStringLiteral("单机版")));
        user.Menu(QStringLiteral("工具/系统选项"));
        user.WaitForWindow(QStringLiteral("系统选项"));
        user.Click(QStringLiteral("版本设置"));
        user.Click(QStringLiteral("网络版(PostgreSQL服务器)"));
        user.Fill(QStringLiteral("数据库服务器"), server->server);
        user.Fill(QStringLiteral("用户名"), server->user);
        user.Fill(QStringLiteral("项目库"), server->projectDatabase);
        user.Click(QStringLiteral("测试连接"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")),
                  QStringLiteral("连接服务器和数据库成功!如果要应用新的连接设置，则必须重新启动程序！"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_TRUE(user.Sees(QStringLiteral("单机版"))) << "this run stays on its file";
    });

    // The next start connects to the server and offers its account sets.
    session.Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_TRUE(user.Sees(QStringLiteral("网络版")));
        user.Menu(QStringLiteral("操作/增加"));
        user.WaitForWindow(QStringLiteral("合同资料_增加"));
        const QString code = user.FieldText(QStringLiteral("合同编号"));
        user.Fill(QStringLiteral("合同名称"), kContractOnServer);
        user.Choose(QStringLiteral("合同分组"), QStringLiteral("销售类"));
        user.Fill(QStringLiteral("合同金额"), QStringLiteral("120000"));
        user.Click(QStringLiteral("保存"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        const Grid list = user.WaitForGrid(QStringLiteral("合同编号"), [&](const Grid& g) {
            return !g.RowsWhere(QStringLiteral("合同编号"), code).isEmpty();
        });
        EXPECT_EQ(list.Cell(QStringLiteral("合同编号"), code, QStringLiteral("合同名称")), kContractOnServer);
        EXPECT_EQ(session.Rows(QStringLiteral("Select Name, TotalPrice From HTB Where Code='%1'").arg(code)),
                  (QList<QStringList>{{kContractOnServer, QStringLiteral("120000")}}));
    });
}

} // namespace
} // namespace testsupport::journeys
