#include "JourneyOnEngines.h"

#include "support/XlsFixtureWriter.h"
#include "support/journeys/ProgramInput.h"

#include <QDir>
#include <QTemporaryDir>

// Importing clients from a workbook into the clients list: every row of the
// sheet is stored as it stands, the closing message counts them, and the
// import window says which group the records go to.
namespace testsupport::journeys {
namespace client_import_journey {

const QString kClientsButton = QStringLiteral("甲方单位");
const QString kClientsWindow = QStringLiteral("客户管理");
const QString kImportWindow = QStringLiteral("导入记录");
const QString kGroupPrompt = QStringLiteral("请选择导入组");
const QString kCodeColumn = QStringLiteral("客户编码");
const QString kNameColumn = QStringLiteral("客户名称");

// The clients list (all groups shown), then 导入 on its toolbar.
void OpenImport(User& user) {
    user.Click(kClientsButton);
    user.WaitForWindow(kClientsWindow);
    user.WaitForGrid(kNameColumn, [](const Grid& g) { return g.DataRowCount() == 3; });
    user.ClickOnBar(QStringLiteral("导入"), QStringLiteral("类似"));
    user.WaitForWindow(kImportWindow);
}

// The workbook picked through the window's own file dialog.
void PickFile(User& user, const QString& xls) {
    user.ClickFieldButton(QStringLiteral("从文件导入"));
    user.Fill(QStringLiteral("文件名"), QDir::toNativeSeparators(xls));
    user.Click(QStringLiteral("打开"));
    user.WaitForWindow(kImportWindow);
}

// 导入, and the message it ends with.
QString PressImport(User& user) {
    user.ClickOnBar(QStringLiteral("导入"), QStringLiteral("退出"));
    const QString message = user.Answer(QStringLiteral("确定"));
    user.WaitForWindow(kImportWindow);
    return message;
}

XlsSheet ClientSheet(const QStringList& heading, const QList<QStringList>& rows) {
    XlsSheet sheet{QStringLiteral("客户"), {}};
    for (const QStringList& row : QList<QStringList>{heading} + rows)
    {
        std::vector<QVariant> cells;
        for (const QString& text : row)
            cells.push_back(text.isEmpty() ? QVariant() : QVariant(text));
        sheet.rows.push_back(cells);
    }
    return sheet;
}

class ClientImportJourney : public JourneyOnEngines {};

// The clients exported as they stand plus one new client, imported with the
// options as they come: every row is stored, the listed clients a second
// time, and the list shows the seven records.
TEST_P(ClientImportJourney, ReimportingListedClientsStoresEveryRowAgain) {
    QTemporaryDir files;
    const QString xls = files.filePath(QStringLiteral("客户管理.xls"));
    session->Run([&](User& user) {
        QList<QStringList> rows = session->Rows(QStringLiteral("Select Code, Name From Pub_Customer Order By Code"));
        ASSERT_EQ(rows.size(), 3);
        rows << QStringList{QStringLiteral("Y010"), QStringLiteral("新来的客户")};
        ASSERT_TRUE(WriteXls(xls, {ClientSheet({kCodeColumn, kNameColumn}, rows)}));
        const QStringList group = session->Rows(QStringLiteral("Select ID, Name From Pub_CusGroup Order By ID")).value(0);
        ASSERT_EQ(group.size(), 2);

        OpenImport(user);
        user.Choose(kGroupPrompt, group[1]);
        PickFile(user, xls);
        EXPECT_EQ(PressImport(user), QStringLiteral("已成功导入4记录！对于重复记录系统会自动加上后缀字母"));
        EXPECT_EQ(session->Rows(QStringLiteral("Select Code, Count(*) From Pub_Customer Group By Code Order By Code")),
                  (QList<QStringList>{{rows[0][0], QStringLiteral("2")},
                                      {rows[1][0], QStringLiteral("2")},
                                      {rows[2][0], QStringLiteral("2")},
                                      {QStringLiteral("Y010"), QStringLiteral("1")}}));
        EXPECT_EQ(session->Value(QStringLiteral("Select GroupID From Pub_Customer Where Code='Y010'")), group[0]);

        user.ClickOnBar(QStringLiteral("退出"), QStringLiteral("导入"));
        user.WaitForWindow(kClientsWindow);
        const Grid list = user.WaitForGrid(kNameColumn, [](const Grid& g) { return g.DataRowCount() == 7; });
        EXPECT_EQ(list.RowsWhere(kCodeColumn, rows[0][0]).size(), 2) << list.Text().toStdString();
        EXPECT_EQ(list.Cell(kCodeColumn, QStringLiteral("Y010"), kNameColumn), QStringLiteral("新来的客户"));
        user.ClickOnBar(QStringLiteral("退出"), QStringLiteral("类似"));
    });
}

// Headings that name no field (编码, 名称) beside one that does (电话): the
// preview leaves the first two unmapped, their own names standing in the
// mapping row, and the import stores the client with its phone only. With the headings right, a row without a name comes in too.
TEST_P(ClientImportJourney, RowsWithoutCodeOrNameAreStoredAsTheyAre) {
    QTemporaryDir files;
    const QString loose = files.filePath(QStringLiteral("编码名称.xls"));
    ASSERT_TRUE(WriteXls(loose, {ClientSheet({QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("电话")},
                                             {{QStringLiteral("Z001"), QStringLiteral("没有对上列的客户"),
                                               QStringLiteral("010-1234")}})}));
    const QString gap = files.filePath(QStringLiteral("缺名称.xls"));
    ASSERT_TRUE(WriteXls(gap, {ClientSheet({kCodeColumn, kNameColumn}, {{QStringLiteral("Z002"), QStringLiteral("有名称的客户")},
                                                                        {QStringLiteral("Z003"), QString()}})}));
    session->Run([&](User& user) {
        const QString countSql = QStringLiteral("Select Count(*) From Pub_Customer");
        const QString before = session->Value(countSql);
        OpenImport(user);
        user.Choose(kGroupPrompt, session->Value(QStringLiteral("Select Name From Pub_CusGroup Order By ID")));
        PickFile(user, loose);
        const Grid preview = user.ReadGrid(QStringLiteral("编码"));
        EXPECT_EQ(preview.ColumnTexts(QStringLiteral("编码")).value(0), QStringLiteral("编码")) << preview.Text().toStdString();
        EXPECT_EQ(preview.ColumnTexts(QStringLiteral("名称")).value(0), QStringLiteral("名称")) << preview.Text().toStdString();
        EXPECT_EQ(preview.ColumnTexts(QStringLiteral("电话")).value(0), QStringLiteral("电话")) << preview.Text().toStdString();
        EXPECT_EQ(PressImport(user), QStringLiteral("已成功导入1记录！对于重复记录系统会自动加上后缀字母"));
        EXPECT_EQ(session->Value(countSql).toInt(), before.toInt() + 1);
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From Pub_Customer Where Phone='010-1234'")),
                  QStringLiteral("1"));

        PickFile(user, gap);
        EXPECT_EQ(PressImport(user), QStringLiteral("已成功导入2记录！对于重复记录系统会自动加上后缀字母"));
        EXPECT_EQ(session->Rows(QStringLiteral("Select Code From Pub_Customer Where Code Like 'Z%' Order By Code")),
                  (QList<QStringList>{{QStringLiteral("Z002")}, {QStringLiteral("Z003")}}));
        user.ClickOnBar(QStringLiteral("退出"), QStringLiteral("导入"));
        user.WaitForWindow(kClientsWindow);
        user.ClickOnBar(QStringLiteral("退出"), QStringLiteral("类似"));
    });
}

// A sheet of six rows: a code already stored in other letters (c001 beside
// C001), one stored as it stands, a row without a code, one without a name,
// a new client and the same code again in other letters further down. Each
// row is stored with its code as written, and the list shows them all.
TEST_P(ClientImportJourney, EveryRowOfTheSheetIsStoredWithItsCodeAsWritten) {
    QTemporaryDir files;
    const QString xls = files.filePath(QStringLiteral("六行.xls"));
    session->Run([&](User& user) {
        const QList<QStringList> stored = session->Rows(QStringLiteral("Select Code, Name From Pub_Customer Order By Code"));
        ASSERT_GE(stored.size(), 2);
        ASSERT_EQ(stored[0][0], QStringLiteral("C001"));
        ASSERT_TRUE(WriteXls(xls, {ClientSheet({kCodeColumn, kNameColumn},
                                               {{QStringLiteral("c001"), QStringLiteral("小写编码的客户")},
                                                {stored[1][0], stored[1][1]},
                                                {QString(), QStringLiteral("没有编码的客户")},
                                                {QStringLiteral("Y040"), QString()},
                                                {QStringLiteral("Y041"), QStringLiteral("新客户甲")},
                                                {QStringLiteral("y041"), QStringLiteral("新客户乙")}})}));
        const QString countSql = QStringLiteral("Select Count(*) From Pub_Customer");
        const int before = session->Value(countSql).toInt();

        OpenImport(user);
        user.Choose(kGroupPrompt, session->Value(QStringLiteral("Select Name From Pub_CusGroup Order By ID")));
        PickFile(user, xls);
        EXPECT_EQ(PressImport(user), QStringLiteral("已成功导入6记录！对于重复记录系统会自动加上后缀字母"));
        EXPECT_EQ(session->Value(countSql).toInt(), before + 6);
        EXPECT_EQ(session->Value(QStringLiteral("Select Code From Pub_Customer Where Name='新客户乙'")),
                  QStringLiteral("y041"));

        user.ClickOnBar(QStringLiteral("退出"), QStringLiteral("导入"));
        user.WaitForWindow(kClientsWindow);
        const Grid list = user.WaitForGrid(kNameColumn, [&](const Grid& g) { return g.DataRowCount() == before + 6; });
        EXPECT_EQ(list.RowsWhere(kCodeColumn, QStringLiteral("C001")).size(), 1) << list.Text().toStdString();
        EXPECT_EQ(list.RowsWhere(kCodeColumn, QStringLiteral("c001")).size(), 1) << list.Text().toStdString();
        user.ClickOnBar(QStringLiteral("退出"), QStringLiteral("类似"));
    });
}

// Opened on all groups the import window asks for a group; for a merge it
// says that the clients keep their groups, and once a group is picked, that
// they move into it, which they do.
TEST_P(ClientImportJourney, TheWindowSaysWhichGroupTheClientsGoTo) {
    QTemporaryDir files;
    const QString xls = files.filePath(QStringLiteral("客户.xls"));
    session->Run([&](User& user) {
        const QList<QStringList> groups = session->Rows(QStringLiteral("Select ID, Name From Pub_CusGroup Order By ID"));
        ASSERT_GE(groups.size(), 2);
        const QStringList first = session->Rows(QStringLiteral("Select Code, GroupID From Pub_Customer Order By Code")).value(0);
        ASSERT_EQ(first.size(), 2);
        // The group the client is not in.
        const QStringList target = groups[0][0] == first[1] ? groups[1] : groups[0];
        ASSERT_TRUE(WriteXls(xls, {ClientSheet({kCodeColumn, kNameColumn}, {{first[0], QStringLiteral("改过名的客户")},
                                                                            {QStringLiteral("Y020"), QStringLiteral("新客户")}})}));
        const QString countSql = QStringLiteral("Select Count(*) From Pub_Customer");
        const QString before = session->Value(countSql);

        OpenImport(user);
        EXPECT_TRUE(user.Sees(QStringLiteral("请选择导入组：新记录放入所选的组。")));
        PickFile(user, xls);
        EXPECT_EQ(session->Value(countSql), before);

        user.Click(QStringLiteral("编码相同时合并导入内容"));
        EXPECT_TRUE(user.Sees(QStringLiteral("合并的记录保留原来的分组。")));
        user.Choose(kGroupPrompt, target[1]);
        EXPECT_TRUE(user.Sees(QStringLiteral("合并的记录将移到所选的组[%1]。").arg(target[1])));
        EXPECT_EQ(PressImport(user), QStringLiteral("已成功导入1记录！对于重复记录系统会自动加上后缀字母"));
        EXPECT_EQ(session->Rows(QStringLiteral("Select Name, GroupID From Pub_Customer Where Code='%1'").arg(first[0])),
                  (QList<QStringList>{{QStringLiteral("改过名的客户"), target[0]}}));

        user.Click(QStringLiteral("编码相同时合并导入内容"));
        EXPECT_TRUE(user.Sees(QStringLiteral("新记录放入所选的组[%1]。").arg(target[1])));
        EXPECT_EQ(PressImport(user), QStringLiteral("已成功导入2记录！对于重复记录系统会自动加上后缀字母"));
        EXPECT_EQ(session->Value(QStringLiteral("Select GroupID From Pub_Customer Where Code='Y020'")), target[0]);
        user.ClickOnBar(QStringLiteral("退出"), QStringLiteral("导入"));
        user.WaitForWindow(kClientsWindow);
        user.ClickOnBar(QStringLiteral("退出"), QStringLiteral("类似"));
    });
}

QV_ON_BOTH_ENGINES(Journey, ClientImportJourney);

} // namespace client_import_journey
} // namespace testsupport::journeys
