#include "JourneyOnEngines.h"

#include "support/XlsFixtureWriter.h"
#include "support/journeys/ProgramInput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// What a user types or picks never changes or loses data without a word: a
// restore refuses a file that is no backup, typed amounts are read whole or
// refused, an export writes the window it was pressed in, a merge import
// keeps the records' groups.
namespace testsupport::journeys {
namespace safe_input_journey {

const QString kClientsButton = QStringLiteral("甲方单位");
const QString kClientsWindow = QStringLiteral("客户管理");
const QString kClientNameColumn = QStringLiteral("客户名称");

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// 恢复数据 from the 文件 menu up to the restore window with the chosen file
// picked through its own file dialog, then 恢复; answers the message shown.
QString RestoreFrom(User& user, const QString& file) {
    user.Menu(QStringLiteral("文件/恢复数据"));
    EXPECT_TRUE(user.Answer(QStringLiteral("是")).contains(QStringLiteral("恢复")));
    user.WaitForWindow(QStringLiteral("备份恢复"));
    user.ClickFieldButton(QStringLiteral("备份库"));
    user.WaitForWindow(QStringLiteral("选用备份文件"));
    user.Fill(QStringLiteral("文件名"), QDir::toNativeSeparators(file));
    user.Click(QStringLiteral("打开"));
    user.WaitForWindow(QStringLiteral("备份恢复"));
    EXPECT_EQ(user.FieldText(QStringLiteral("备份库")), QDir::toNativeSeparators(file));
    user.Click(QStringLiteral("恢复"));
    return user.Answer(QStringLiteral("确定"));
}

QString ClientsWithCode(JourneySession& session, const QString& code) {
    return session.Value(QStringLiteral("Select Count(*) From Pub_Customer Where Code='%1'").arg(code));
}

} // namespace safe_input_journey

namespace {

using namespace safe_input_journey;

class SafeInputJourney : public JourneyOnEngines {};
// The server's restore ends every connection to the account set, the
// journey's own reading one too; the server's restore is tested in the
// shell's restore tests.
class SafeRestoreJourney : public JourneyOnEngines {};

// A backup made from the menu, a client added after it, then 恢复数据 with a
// text file named like a backup: refused in Chinese, the account set left as
// it was and still at work. The good backup then restores: the program ends,
// and the next start opens the account set as it was backed up.
TEST_P(SafeRestoreJourney, RestoreRefusesATextFileAndPutsAGoodBackupInPlace) {
    QTemporaryDir files;
    const QString bad = files.filePath(QStringLiteral("bad.bak"));
    ASSERT_TRUE(WriteBytes(bad, "这不是帐套备份\r\nnot a backup of an account set\r\n"));
    const QString lateCode = QStringLiteral("LATE01");

    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.Menu(QStringLiteral("文件/备份数据"));
        user.WaitForWindow(QStringLiteral("备份恢复"));
        const QString backup = QDir(user.FieldText(QStringLiteral("文件夹"))).filePath(user.FieldText(QStringLiteral("备份库")));
        user.Click(QStringLiteral("备份"));
        EXPECT_TRUE(user.Answer(QStringLiteral("确定")).contains(QStringLiteral("备份成功")));
        user.Click(QStringLiteral("关闭"));
        ASSERT_TRUE(QFile::exists(backup)) << backup.toStdString();

        // A client entered after the backup.
        session->Execute(QStringLiteral("Insert Into Pub_Customer (Code, Name) Values ('%1', '备份后的客户')").arg(lateCode));

        const QString refused = RestoreFrom(user, bad);
        EXPECT_EQ(refused, QStringLiteral("所选文件不是有效的帐套备份文件，恢复已取消。"));
        user.WaitForWindow(QStringLiteral("备份恢复"));
        user.Click(QStringLiteral("关闭"));
        EXPECT_FALSE(ProgramEndRequested());

        // Untouched and at work: the clients list shows the client entered
        // after the backup.
        user.Click(kClientsButton);
        user.WaitForWindow(kClientsWindow);
        const Grid clients = user.WaitForGrid(kClientNameColumn, [](const Grid& g) { return g.DataRowCount() == 4; });
        EXPECT_TRUE(clients.ColumnTexts(kClientNameColumn).contains(QStringLiteral("备份后的客户"))) << clients.Text().toStdString();
        user.ClickOnBar(QStringLiteral("退出"), QStringLiteral("类似"));
        EXPECT_EQ(ClientsWithCode(*session, lateCode), QStringLiteral("1"));

        // The good backup restores and ends the program.
        EXPECT_TRUE(RestoreFrom(user, backup).contains(QStringLiteral("恢复成功")));
        EXPECT_TRUE(ProgramEndRequested());
    });

    // The next start opens the account set as it was backed up.
    session->Run([&](User& user) {
        user.Click(kClientsButton);
        user.WaitForWindow(kClientsWindow);
        const Grid clients = user.WaitForGrid(kClientNameColumn, [](const Grid& g) { return g.DataRowCount() == 3; });
        EXPECT_FALSE(clients.ColumnTexts(kClientNameColumn).contains(QStringLiteral("备份后的客户"))) << clients.Text().toStdString();
        EXPECT_EQ(ClientsWithCode(*session, lateCode), QStringLiteral("0"));
        EXPECT_EQ(session->Value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    });
}

// 导出 pressed in the clients window while the contracts window lies behind
// it (both lists have a grid of the same name): the file holds the clients.
TEST_P(SafeInputJourney, ExportWritesTheWindowItWasPressedIn) {
    QTemporaryDir out;
    const QString csv = out.filePath(QStringLiteral("甲方单位名单.csv"));
    QStringList clientNames;
    QStringList contractCodes;
    session->Run([&](User& user) {
        user.WaitForWindow(QStringLiteral("合同管理"));
        contractCodes = user.WaitForGrid(QStringLiteral("合同编号"), [](const Grid& g) { return g.DataRowCount() > 0; })
                            .ColumnTexts(QStringLiteral("合同编号"));
        user.Click(kClientsButton);
        user.WaitForWindow(kClientsWindow);
        clientNames = user.WaitForGrid(kClientNameColumn, [](const Grid& g) { return g.DataRowCount() == 3; }).ColumnTexts(kClientNameColumn);

        user.ClickOnBar(QStringLiteral("导出"), QStringLiteral("类似"));
        user.WaitForWindow(QStringLiteral("导出向导"));
        user.Click(QStringLiteral("导出到 CSV 文件"));
        user.Fill(QStringLiteral("文件名称"), QStringLiteral("甲方单位名单"));
        // The folder, picked in the program's folder dialog.
        user.ClickFieldButton(QStringLiteral("文件路径"));
        user.Fill(QStringLiteral("文件名"), QDir::toNativeSeparators(out.path()));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("导出向导"));
        EXPECT_EQ(QDir::cleanPath(user.FieldText(QStringLiteral("文件路径"))), QDir::cleanPath(out.path()));
        user.Click(QStringLiteral("确定"));
        EXPECT_TRUE(user.Answer(QStringLiteral("否")).contains(QStringLiteral("已成功导出")));
        user.WaitForWindow(kClientsWindow);
    });

    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << csv.toStdString();
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + clientNames.size()) << text.toStdString();
    EXPECT_TRUE(lines.front().split(QLatin1Char(',')).contains(kClientNameColumn)) << lines.front().toStdString();
    for (const QString& name : clientNames)
        EXPECT_TRUE(text.contains(name)) << name.toStdString() << " in\n" << text.toStdString();
    for (const QString& code : contractCodes)
        EXPECT_FALSE(text.contains(code)) << code.toStdString() << " in\n" << text.toStdString();
}

// A merge import into the clients list with no group picked: the merged
// clients take the file's names and keep their own groups, a code the list
// does not hold is passed over and said so, and the list shows the merged
// names in place. Then, with the box cleared, a plain import adds its client
// and the list shows the new row at once.
TEST_P(SafeInputJourney, MergeImportKeepsEachClientsGroupAndListsTheRows) {
    QTemporaryDir files;
    const QString merged = files.filePath(QStringLiteral("客户更新.xls"));
    ASSERT_TRUE(WriteXls(merged, {{QStringLiteral("客户"),
                                   {{QStringLiteral("客户编码"), kClientNameColumn},
                                    {QStringLiteral("C001"), QStringLiteral("华信建设集团有限公司")},
                                    {QStringLiteral("C003"), QStringLiteral("城南物业服务有限公司")},
                                    {QStringLiteral("Y001"), QStringLiteral("合并时不存在的客户")}}}}));
    const QString added = files.filePath(QStringLiteral("新客户.xls"));
    ASSERT_TRUE(WriteXls(added, {{QStringLiteral("客户"),
                                  {{QStringLiteral("客户编码"), kClientNameColumn},
                                   {QStringLiteral("Y002"), QStringLiteral("新来的客户")}}}}));
    const QString groupsSql = QStringLiteral("Select Code, GroupID, ObjID From Pub_Customer Where Code In ('C001','C003') "
                                             "Order By Code");
    session->Run([&](User& user) {
        const QList<QStringList> groupsBefore = session->Rows(groupsSql);
        ASSERT_EQ(groupsBefore.size(), 2);
        ASSERT_NE(groupsBefore[0][1], groupsBefore[1][1]) << "two clients of different groups";

        user.Click(kClientsButton);
        user.WaitForWindow(kClientsWindow);
        user.WaitForGrid(kClientNameColumn, [](const Grid& g) { return g.DataRowCount() == 3; });
        user.ClickOnBar(QStringLiteral("导入"), QStringLiteral("类似"));
        user.WaitForWindow(QStringLiteral("导入记录"));
        const auto importFrom = [&](const QString& xls) {
            user.ClickFieldButton(QStringLiteral("从文件导入"));
            user.Fill(QStringLiteral("文件名"), QDir::toNativeSeparators(xls));
            user.Click(QStringLiteral("打开"));
            user.WaitForWindow(QStringLiteral("导入记录"));
            user.ClickOnBar(QStringLiteral("导入"), QStringLiteral("退出"));
            const QString summary = user.Answer(QStringLiteral("确定"));
            user.WaitForWindow(QStringLiteral("导入记录"));
            return summary;
        };

        user.Click(QStringLiteral("编码相同时合并导入内容"));
        const QString mergeSummary = importFrom(merged);
        EXPECT_EQ(mergeSummary, QStringLiteral("已成功导入2记录！对于重复记录系统会自动加上后缀字母"));
        EXPECT_EQ(session->Rows(groupsSql), groupsBefore) << "merged clients keep their groups";
        EXPECT_EQ(session->Rows(QStringLiteral("Select Code, Name From Pub_Customer Where Code In ('C001','C003','Y001') "
                                               "Order By Code")),
                  (QList<QStringList>{{QStringLiteral("C001"), QStringLiteral("华信建设集团有限公司")},
                                      {QStringLiteral("C003"), QStringLiteral("城南物业服务有限公司")}}));

        // The box cleared, a plain import adds its row to the group picked.
        user.Click(QStringLiteral("编码相同时合并导入内容"));
        user.Choose(QStringLiteral("请选择导入组"),
                    session->Value(QStringLiteral("Select Name From Pub_CusGroup Order By ID")));
        const QString addSummary = importFrom(added);
        EXPECT_EQ(addSummary, QStringLiteral("已成功导入1记录！对于重复记录系统会自动加上后缀字母"));
        EXPECT_EQ(ClientsWithCode(*session, QStringLiteral("Y002")), QStringLiteral("1"));
        user.ClickOnBar(QStringLiteral("退出"), QStringLiteral("导入"));
        user.WaitForWindow(kClientsWindow);

        const Grid list = user.WaitForGrid(kClientNameColumn, [](const Grid& g) { return g.DataRowCount() == 4; });
        EXPECT_EQ(list.Cell(QStringLiteral("客户编码"), QStringLiteral("C001"), kClientNameColumn),
                  QStringLiteral("华信建设集团有限公司"));
        EXPECT_EQ(list.Cell(QStringLiteral("客户编码"), QStringLiteral("C003"), kClientNameColumn),
                  QStringLiteral("城南物业服务有限公司"));
        EXPECT_EQ(list.Cell(QStringLiteral("客户编码"), QStringLiteral("Y002"), kClientNameColumn), QStringLiteral("新来的客户"));
        EXPECT_EQ(list.RowsWhere(QStringLiteral("客户编码"), QStringLiteral("C001")).size(), 1)
            << "a merged client is listed once\n"
            << list.Text().toStdString();
        user.ClickOnBar(QStringLiteral("退出"), QStringLiteral("类似"));
    });
}

QV_ON_BOTH_ENGINES(Journey, SafeInputJourney);
INSTANTIATE_TEST_SUITE_P(Journey, SafeRestoreJourney, ::testing::Values(Engine::StandAlone), EngineTestName);

} // namespace
} // namespace testsupport::journeys
