#include "JourneyOnEngines.h"

#include "support/journeys/GuiThread.h"

// The server drops the program's connection while the user types (the
// server restarted, say, while the PC stood idle): the next save behaves as
// any other and stores what the form shows, its group included.
namespace testsupport::journeys {
namespace server_reconnect_journey {

// Ends every session of the program on the account set's database, as a
// restart of the server does.
void DropTheProgramsConnections(JourneySession& session) {
    const QList<QStringList> ended = session.Rows(
        QStringLiteral("Select pg_terminate_backend(pid) From pg_stat_activity "
                       "Where datname = current_database() And pid <> pg_backend_pid()"));
    if (ended.isEmpty())
        throw JourneyFailure(QStringLiteral("the program had no connection to drop"));
}

TEST(ServerReconnectJourney, TheFirstSaveAfterTheConnectionDroppedStoresTheClient) {
    QV_SKIP_WITHOUT_PG_SERVER();
    JourneySession session(Engine::Network);
    ASSERT_TRUE(session.IsReady());
    struct Case {
        QString client;
        bool dropBeforeTheGroupIsChosen;
    };
    const QList<Case> cases = {{QStringLiteral("断线后选分组的客户"), true},
                               {QStringLiteral("选好分组后断线的客户"), false}};
    session.Run([&](User& user) {
        user.Click(QStringLiteral("甲方单位"));
        user.WaitForWindow(QStringLiteral("客户管理"));
        int listed = 3;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.client.toStdString());
            user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("类似"));
            user.WaitForWindow(QStringLiteral("客户资料_增加"));
            user.Fill(QStringLiteral("客户名称"), c.client);
            if (c.dropBeforeTheGroupIsChosen)
                DropTheProgramsConnections(session);
            user.Choose(QStringLiteral("客户分组"), QStringLiteral("一般客户"));
            if (!c.dropBeforeTheGroupIsChosen)
                DropTheProgramsConnections(session);

            user.Click(QStringLiteral("确定"));
            user.WaitForWindow(QStringLiteral("客户管理"));
            ++listed;
            const Grid list = user.WaitForGrid(QStringLiteral("客户名称"),
                                               [&](const Grid& g) { return g.DataRowCount() == listed; });
            EXPECT_EQ(list.RowsWhere(QStringLiteral("客户名称"), c.client).size(), 1) << list.Text().toStdString();
            EXPECT_EQ(session.Rows(QStringLiteral("Select G.Name From Pub_Customer C Inner Join Pub_CusGroup G "
                                                  "On C.GroupID=G.ID Where C.Name='%1'")
                                       .arg(c.client)),
                      (QList<QStringList>{{QStringLiteral("一般客户")}}));
        }
        user.ClickOnBar(QStringLiteral("退出"), QStringLiteral("类似"));
    });
}

} // namespace server_reconnect_journey
} // namespace testsupport::journeys
