/*
 * Walks the client list through its window and checks the outcome in the grid, the record count
 * label and the Pub_Customer table. The first test depends on three clients being stored at the
 * start and removes the one it adds, so the count goes 3, 4, 3 and a second run of the program
 * must find 3 again. The second test sets one client's address by SQL and follows what is handed
 * to the desktop when a mail is asked for.
 */
#include "JourneyOnEngines.h"

namespace testsupport::journeys {
namespace {

// Adds nothing to the base; TEST_P needs a fixture type, and its name becomes the name of the test
// suite.
class ClientsJourney : public JourneyOnEngines {};

const QString kClientName = QStringLiteral("北京华远科技有限公司");

// Builds the texts "1" to count in order, so Numbered(3) is 1, 2, 3 and a count of 0 gives an
// empty list. Compared with the column that has no heading, it catches gaps and wrong order in the
// row numbers.
QStringList Numbered(int count) {
    QStringList numbers;
    for (int n = 1; n <= count; ++n)
        numbers << QString::number(n);
    return numbers;
}

// The clients of a contract office: add one, find it by its initials, change
// it, delete it, and find the whole list again when the window is reopened
// and after the program is started again.
TEST_P(ClientsJourney, AddFindEditDeleteAndReopen) {
    session->Run([&](User& user) {
        user.Click(QStringLiteral("甲方单位"));
        user.WaitForWindow(QStringLiteral("客户管理"));
        EXPECT_EQ(user.ReadGrid(QStringLiteral("客户名称")).DataRowCount(), 3);
        EXPECT_TRUE(user.LabelContaining(QStringLiteral("共[")).endsWith(QStringLiteral("共[3]条记录")));

        // Add.
        user.ClickOnBar(QStringLiteral("增加"), QStringLiteral("类似"));
        user.WaitForWindow(QStringLiteral("客户资料_增加"));
        user.Fill(QStringLiteral("客户名称"), kClientName);
        user.Fill(QStringLiteral("联系人"), QStringLiteral("刘洋"));
        user.Choose(QStringLiteral("客户分组"), QStringLiteral("一般客户"));
        user.Fill(QStringLiteral("电话"), QStringLiteral("010-66668888"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("客户管理"));
        Grid grid = user.WaitForGrid(QStringLiteral("客户名称"), [](const Grid& g) { return g.DataRowCount() == 4; });
        // The test never fills 简码: the program derives it from the name, one pinyin initial for
        // each character, so 北京华远 begins it with BJHY. The SQL checks below use this code to find
        // the client.
        EXPECT_EQ(grid.Cell(QStringLiteral("客户名称"), kClientName, QStringLiteral("简码")), QStringLiteral("BJHYKJYXGS"));
        EXPECT_EQ(grid.ColumnTexts(QString()), Numbered(4)) << grid.Text().toStdString();
        EXPECT_TRUE(user.LabelContaining(QStringLiteral("共[")).endsWith(QStringLiteral("共[4]条记录")));
        EXPECT_EQ(session->Value(QStringLiteral("Select LinkMan From Pub_Customer Where SName='BJHYKJYXGS'")),
                  QStringLiteral("刘洋"));

        // Find by the initials of the name.
        user.Choose(QStringLiteral("查询字段"), QStringLiteral("简码"));
        // Four of the code's ten letters are enough, so the search must match on part of the
        // field.
        user.Fill(QStringLiteral("查询条件"), QStringLiteral("BJHY"));
        user.Click(QStringLiteral("查询"));
        grid = user.WaitForGrid(QStringLiteral("客户名称"), [](const Grid& g) { return g.DataRowCount() == 1; });
        EXPECT_EQ(grid.ColumnTexts(QStringLiteral("客户名称")), QStringList{kClientName}) << grid.Text().toStdString();

        // Edit: the row shows the change at once.
        user.ClickCell(QStringLiteral("客户名称"), kClientName, QStringLiteral("联系人"));
        user.ClickOnBar(QStringLiteral("修改"), QStringLiteral("类似"));
        user.WaitForWindow(QStringLiteral("客户资料"));
        user.Fill(QStringLiteral("联系人"), QStringLiteral("周明"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("客户管理"));
        // The filtered list has one row before and after the edit, so the wait looks for the new
        // contact and not for a row count.
        grid = user.WaitForGrid(QStringLiteral("客户名称"), [](const Grid& g) {
            return g.ColumnTexts(QStringLiteral("联系人")).contains(QStringLiteral("周明"));
        });
        EXPECT_EQ(grid.Cell(QStringLiteral("客户名称"), kClientName, QStringLiteral("联系人")), QStringLiteral("周明"));
        EXPECT_EQ(session->Value(QStringLiteral("Select LinkMan From Pub_Customer Where SName='BJHYKJYXGS'")),
                  QStringLiteral("周明"));

        // Back to every client, then delete the new one: asked first.
        user.Choose(QStringLiteral("查询条件"), QStringLiteral("所有"));
        // The list stays narrowed to one client until the query is run again; the wait for four
        // rows shows that the filter is gone before a row is chosen for deletion.
        user.Click(QStringLiteral("查询"));
        user.WaitForGrid(QStringLiteral("客户名称"), [](const Grid& g) { return g.DataRowCount() == 4; });
        user.ClickCell(QStringLiteral("客户名称"), kClientName, QStringLiteral("联系人"));
        user.ClickOnBar(QStringLiteral("删除"), QStringLiteral("类似"));
        EXPECT_TRUE(user.Answer(QStringLiteral("是")).contains(QStringLiteral("删除")));
        grid = user.WaitForGrid(QStringLiteral("客户名称"), [](const Grid& g) { return g.DataRowCount() == 3; });
        EXPECT_FALSE(grid.ColumnTexts(QStringLiteral("客户名称")).contains(kClientName));
        // The remaining rows are numbered 1 to 3 without a gap.
        EXPECT_EQ(grid.ColumnTexts(QString()), Numbered(3)) << grid.Text().toStdString();
        EXPECT_TRUE(user.LabelContaining(QStringLiteral("共[")).endsWith(QStringLiteral("共[3]条记录")));
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From Pub_Customer Where SName='BJHYKJYXGS'")),
                  QStringLiteral("0"));

        // Closed and opened again: the whole list.
        user.ClickOnBar(QStringLiteral("退出"), QStringLiteral("类似"));
        user.Click(QStringLiteral("甲方单位"));
        user.WaitForWindow(QStringLiteral("客户管理"));
        EXPECT_EQ(user.WaitForGrid(QStringLiteral("客户名称"), [](const Grid& g) { return g.DataRowCount() == 3; })
                      .DataRowCount(),
                  3);
        user.ClickOnBar(QStringLiteral("退出"), QStringLiteral("类似"));
    });
    // The next start of the program lists every client too.
    session->Run([&](User& user) {
        user.Click(QStringLiteral("甲方单位"));
        user.WaitForWindow(QStringLiteral("客户管理"));
        const Grid grid = user.WaitForGrid(QStringLiteral("客户名称"), [](const Grid& g) { return g.DataRowCount() == 3; });
        EXPECT_EQ(grid.DataRowCount(), 3) << grid.Text().toStdString();
    });
}

// A mail to a client from the client list's menu: the client's address goes
// to the mail program; a client without one is refused with a warning.
TEST_P(ClientsJourney, MailToTheChosenClient) {
    const QString code = QStringLiteral("客户编码");
    const QString name = QStringLiteral("客户名称");
    session->Run([&](User& user) {
        // Written before the window is opened, so the list already has the address when it loads.
        // C002 is left as stored, and the refusal below depends on its having no address.
        session->Execute(QStringLiteral("Update Pub_Customer Set Email='zhaomin@hxjs.cn' Where Code='C001'"));
        user.Click(QStringLiteral("甲方单位"));
        user.WaitForWindow(QStringLiteral("客户管理"));
        const Grid grid = user.WaitForGrid(name, [](const Grid& g) { return g.DataRowCount() == 3; });
        EXPECT_EQ(grid.Cell(code, QStringLiteral("C001"), QStringLiteral("电子邮件")), QStringLiteral("zhaomin@hxjs.cn"));

        user.ClickCell(code, QStringLiteral("C001"), name);
        user.RightClickCell(code, QStringLiteral("C001"), name);
        user.Click(QStringLiteral("发送Email"));
        EXPECT_EQ(session->HandedToDesktop(), QStringList{QStringLiteral("mailto:zhaomin@hxjs.cn")});

        user.ClickCell(code, QStringLiteral("C002"), name);
        user.RightClickCell(code, QStringLiteral("C002"), name);
        user.Click(QStringLiteral("发送Email"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("在选定的用户中没有Email，请重新选择！"));
        // The list of handed-over links still holds the one from C001, so a size of 1 means that
        // the refused mail added nothing.
        EXPECT_EQ(session->HandedToDesktop().size(), 1);
    });
}

QV_ON_BOTH_ENGINES(Journey, ClientsJourney);

} // namespace
} // namespace testsupport::journeys
