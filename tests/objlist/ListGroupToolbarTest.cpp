#include "ListTestWindows.h"
#include "support/mainwindow/MainWindowOnEngines.h"
#include "support/mainwindow/MainWindowSession.h"

#include "objlist/dlgCustomer.h"

#include "controls/dlgInputDB.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

// The group toolbar's 删除 of the contracts list as a clerk uses it: the
// clerk's right to delete groups decides, not whether the clerk may manage
// users.
namespace grouptoolbar_test {

using objlist::dlgCustomer;

class ListGroupToolbar : public testsupport::MainWindowOnEngines {};

QV_ON_BOTH_ENGINES(BothEngines, ListGroupToolbar);

TEST_P(ListGroupToolbar, DeletingAGroupAnswersToTheGroupDeleteRightOnly) {
    const struct {
        const char* groupRights; // the clerk's operations on the group tree
        bool deleted;
    } cases[] = {{"AAAAAAAA", true}, {"AAAXAAAA", false}};
    int round = 0;
    for (const auto& c : cases) {
        dlgCustomer* window = listtest::StartWindow(*session);
        ASSERT_NE(window, nullptr);
        platform::tree::TreeView& tree = *window->treeGroup();
        ASSERT_TRUE(tree.Nodes().Exists(QStringLiteral("1K")));

        // A sub-group of the first group, added by the administrator.
        const QString name = QStringLiteral("待删分组") + QString::number(++round);
        tree.SetSelectedItem(tree.Nodes().Item(QStringLiteral("1K")));
        session->OnNextModal([&](QDialog& dialog) {
            auto& input = dynamic_cast<dlgInputDB&>(dialog);
            input.txtCode->setText(QStringLiteral("T") + QString::number(round));
            input.txtName->setText(name);
            input.cmdOK_Click();
        });
        window->ToolButton(-1, QStringLiteral("GroupAddChild"))->trigger();
        const QString id = listtest::Scalar(QStringLiteral("Select ID From HT_Group Where Name=?"), {name}).toString();
        ASSERT_FALSE(id.isEmpty());
        ASSERT_EQ(tree.SelectedItem().Key(), id + QLatin1Char('K'));

        // A clerk who may not manage users, with or without the group delete right.
        listtest::SetPermission(1073, "XXXXXXXX");
        listtest::SetPermission(1034, c.groupRights);
        session->Ui().Reset();
        session->Ui().AnswerMsgBox(platform::ui::vbOK);
        window->ToolButton(-1, QStringLiteral("GroupDel"))->trigger();

        const QStringList messages = session->Ui().Messages();
        EXPECT_EQ(tree.Nodes().Exists(id + QLatin1Char('K')), !c.deleted) << c.groupRights;
        EXPECT_EQ(listtest::Scalar(QStringLiteral("Select Count(*) From HT_Group Where ID=?"), {id}).toLongLong(),
                  c.deleted ? 0 : 1)
            << c.groupRights;
        ASSERT_FALSE(messages.isEmpty()) << c.groupRights;
        if (c.deleted)
            EXPECT_TRUE(messages.first().startsWith(QStringLiteral("确实要删除分组："))) << messages.join('|').toStdString();
        else
            EXPECT_TRUE(messages.first().contains(QStringLiteral("没有对该操作的权限"))) << messages.join('|').toStdString();
        security::gDicPerm.clear();
    }
}

} // namespace grouptoolbar_test
