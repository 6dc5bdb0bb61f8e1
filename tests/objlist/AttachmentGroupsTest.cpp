/*
 * Drives the attachment tab of a list window on both engines and reads back the group strip and
 * the thumbnail list. The test looks at the tab before any group exists, then inserts groups with
 * SQL and opens the tab anew, and last filters the files by choosing groups on the strip.
 */
#include "ListTestWindows.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include "objlist/dlgCustomer.h"

#include <QListWidget>
#include <QTabBar>

#include <gtest/gtest.h>

// The attachment groups above the thumbnails of a record's attachment tab.
namespace attachmentgroups_test {

using objlist::dlgCustomer;

QStringList TabTexts(const QTabBar& tabs) {
    QStringList texts;
    for (int i = 0; i < tabs.count(); ++i)
        texts << tabs.tabText(i);
    return texts;
}

QStringList Thumbnails(const QListWidget& list) {
    QStringList names;
    for (int i = 0; i < list.count(); ++i)
        names << list.item(i)->text();
    return names;
}

class AttachmentGroups : public testsupport::MainWindowOnEngines {};

QV_ON_BOTH_ENGINES(BothEngines, AttachmentGroups);

TEST_P(AttachmentGroups, TheStripOffersEveryFileAndEachGroup) {
    dlgCustomer* window = listtest::StartWindow(*session);
    ASSERT_NE(window, nullptr);
    auto* tabs = window->findChild<QTabBar*>(QStringLiteral("TabPropEx"));
    auto* groups = window->findChild<QTabBar*>(QStringLiteral("TabLstPic"));
    auto* thumbnails = window->findChild<QListWidget*>(QStringLiteral("lstProp"));
    ASSERT_TRUE(tabs && groups && thumbnails);

    // Without groups the strip stays hidden and every file shows.
    tabs->setCurrentIndex(3); // 附件
    EXPECT_TRUE(groups->isHidden());
    EXPECT_EQ(Thumbnails(*thumbnails), QStringList({"合同正本.pdf", "施工图纸.dwg"}));

    // Only the children of 3001 become tabs, after a leading 全部. OrderNo puts 合同文本 (1) before 图纸
    // (2), although its ID is the higher one.
    core::gDbAdo->ExecSql(QStringLiteral("Insert Into HT_FileGroup (ID, ParentID, Name, OrderNo) Values (3001, 0, '附件分类', 0)"));
    core::gDbAdo->ExecSql(QStringLiteral("Insert Into HT_FileGroup (ID, ParentID, Name, OrderNo) Values (3002, 3001, '图纸', 2)"));
    core::gDbAdo->ExecSql(QStringLiteral("Insert Into HT_FileGroup (ID, ParentID, Name, OrderNo) Values (3003, 3001, '合同文本', 1)"));
    core::gDbAdo->ExecSql(QStringLiteral("Update HT_File Set GroupID=3002 Where FileName='施工图纸.dwg'"));
    // QTabBar signals only a change of index, so the test leaves for tab 0 and returns; choosing 3
    // while it is current would not load the new groups.
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(3);
    EXPECT_FALSE(groups->isHidden());
    EXPECT_EQ(TabTexts(*groups), QStringList({"全部", "合同文本", "图纸"}));
    EXPECT_EQ(Thumbnails(*thumbnails).size(), 2);

    // Index 2 is 图纸, which holds the one file moved to group 3002. Index 1 is 合同文本, which has no
    // file.
    groups->setCurrentIndex(2);
    EXPECT_EQ(Thumbnails(*thumbnails), QStringList({"施工图纸.dwg"}));
    groups->setCurrentIndex(1);
    EXPECT_TRUE(Thumbnails(*thumbnails).isEmpty());
    // The chosen group is kept when the tab is shown again.
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(3);
    EXPECT_EQ(groups->currentIndex(), 1);
    EXPECT_TRUE(session->Ui().Messages().isEmpty()) << session->Ui().Messages().join('|').toStdString();
}

} // namespace attachmentgroups_test
