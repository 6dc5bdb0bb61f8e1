#include "JourneyOnEngines.h"

#include <QFileInfo>

// 打开帐套 on a stand-alone PC: the chooser lists the account set the
// program opened at start, 取消 returns to it, and choosing it opens it
// again after the login; a set added there may take a Chinese code.
namespace testsupport::journeys {
namespace account_set_chooser_journey {

const QString kChooser = QStringLiteral("帐套选择");
const QString kNameColumn = QStringLiteral("帐套名称");

// 打开帐套; with windows open it asks first to close them.
void OpenChooser(User& user, bool windowsOpen) {
    user.Menu(QStringLiteral("文件/打开帐套"));
    if (windowsOpen) {
        EXPECT_EQ(user.Answer(QStringLiteral("是")), QStringLiteral("打开新的帐套必须关闭当前帐套？单击是关闭"));
    }
    user.WaitForWindow(kChooser);
}

// The clients of the account set, seen through its list.
void SeeTheClients(User& user, JourneySession& session) {
    user.Click(QStringLiteral("甲方单位"));
    user.WaitForWindow(QStringLiteral("客户管理"));
    const Grid clients = user.WaitForGrid(QStringLiteral("客户名称"), [](const Grid& g) { return g.DataRowCount() == 3; });
    EXPECT_EQ(clients.Cell(QStringLiteral("客户编码"), QStringLiteral("C001"), QStringLiteral("客户名称")),
              session.Value(QStringLiteral("Select Name From Pub_Customer Where Code='C001'")));
}

// Logs in as Admin with the empty password.
void LogIn(User& user) {
    user.WaitForWindow(QStringLiteral("登录"));
    user.Fill(QStringLiteral("用户名"), QStringLiteral("Admin"));
    user.Fill(QStringLiteral("密码"), QString());
    user.Click(QStringLiteral("确定"));
}

TEST(AccountSetChooserJourney, TheDefaultSetIsListedAndCancelReturnsToIt) {
    JourneySession session(Engine::StandAlone);
    ASSERT_TRUE(session.IsReady());
    session.Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        OpenChooser(user, true);
        const Grid sets = user.WaitForGrid(kNameColumn, [](const Grid& g) { return g.DataRowCount() > 0; });
        EXPECT_EQ(sets.ColumnTexts(kNameColumn), QStringList{QStringLiteral("默认帐套")}) << sets.Text().toStdString();
        EXPECT_TRUE(sets.ColumnTexts(QStringLiteral("数据位置")).value(0).endsWith(QStringLiteral("Data.sys")))
            << sets.Text().toStdString();

        // 取消: back in the main window, on the same account set.
        user.Click(QStringLiteral("取消"));
        EXPECT_TRUE(user.Sees(QStringLiteral("单机版")));
        SeeTheClients(user, session);
        user.ClickOnBar(QStringLiteral("退出"), QStringLiteral("类似"));

        // Chosen and logged in to, the set opens its start window again.
        OpenChooser(user, false);
        user.WaitForGrid(kNameColumn, [](const Grid& g) { return g.DataRowCount() > 0; });
        user.ClickCell(kNameColumn, QStringLiteral("默认帐套"), kNameColumn);
        user.Click(QStringLiteral("确定"));
        LogIn(user);
        user.WaitForWindow(QStringLiteral("合同管理"));
        SeeTheClients(user, session);
    });
}

// A stand-alone set's code names its file only: Chinese and a blank are fine.
TEST(AccountSetChooserJourney, ASetAddedWithAChineseCodeOpens) {
    JourneySession session(Engine::StandAlone);
    ASSERT_TRUE(session.IsReady());
    const QString code = QStringLiteral("分公司 甲-2");
    const QString name = QStringLiteral("北方分公司");
    session.Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        OpenChooser(user, true);
        user.WaitForGrid(kNameColumn, [](const Grid& g) { return g.DataRowCount() > 0; });
        user.Click(QStringLiteral("增加"));
        user.WaitForWindow(QStringLiteral("新建帐套"));
        user.Fill(QStringLiteral("代号"), code);
        user.Fill(QStringLiteral("名称"), name);
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(kChooser);
        const Grid sets = user.WaitForGrid(kNameColumn, [](const Grid& g) { return g.DataRowCount() == 2; });
        const QString file = sets.Cell(kNameColumn, name, QStringLiteral("数据位置"));
        EXPECT_TRUE(file.endsWith(code + QStringLiteral(".sys"))) << sets.Text().toStdString();
        EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();

        user.ClickCell(kNameColumn, name, kNameColumn);
        user.Click(QStringLiteral("确定"));
        LogIn(user);
        user.WaitForWindow(name);
        EXPECT_TRUE(user.WindowTitle().contains(QStringLiteral("合同管理") + name)) << user.WindowTitle().toStdString();
    });
}

} // namespace account_set_chooser_journey
} // namespace testsupport::journeys
