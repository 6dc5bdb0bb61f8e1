#include "JourneyOnEngines.h"

#include <QFileInfo>

// 打开帐套 on a stand-alone PC: the chooser lists the sets of the management
// file only (not the one the program opened at start), so on a fresh PC it
// offers to make the first; 取消 returns to the set the user was in; a set
// added there may take a Chinese code.
namespace testsupport::journeys {
namespace account_set_chooser_journey {

const QString kChooser = QStringLiteral("帐套选择");
const QString kNameColumn = QStringLiteral("帐套名称");

const QString kFirstRunQuestion = QStringLiteral("系统检测到您可能是第一次运行，还未创建帐套数据！单击确定将自动创建一个新的帐套！");

// 打开帐套; with windows open it asks first to close them. The management
// file of a fresh PC lists no set: the chooser asks to make one, the answer
// is `firstRunAnswer`.
void OpenChooser(User& user, bool windowsOpen, const QString& firstRunAnswer) {
    user.Menu(QStringLiteral("文件/打开帐套"));
    if (windowsOpen) {
        EXPECT_EQ(user.Answer(QStringLiteral("是")), QStringLiteral("打开新的帐套必须关闭当前帐套？单击是关闭"));
    }
    EXPECT_EQ(user.Answer(firstRunAnswer), kFirstRunQuestion);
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

TEST(AccountSetChooserJourney, TheStartSetIsNotListedAndCancelReturnsToIt) {
    JourneySession session(Engine::StandAlone);
    ASSERT_TRUE(session.IsReady());
    session.Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        OpenChooser(user, true, QStringLiteral("取消"));
        user.WaitForWindow(kChooser);
        const Grid sets = user.ReadGrid(kNameColumn);
        EXPECT_EQ(sets.DataRowCount(), 0) << sets.Text().toStdString();

        // 取消: back in the main window, on the same account set.
        user.Click(QStringLiteral("取消"));
        EXPECT_TRUE(user.Sees(QStringLiteral("单机版")));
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
        // 确定 on the first-run question makes the first set at once.
        OpenChooser(user, true, QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("新建帐套"));
        user.Fill(QStringLiteral("代号"), code);
        user.Fill(QStringLiteral("名称"), name);
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(kChooser);
        const Grid sets = user.WaitForGrid(kNameColumn, [](const Grid& g) { return g.DataRowCount() == 1; });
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
