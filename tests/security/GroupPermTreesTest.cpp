/*
 * Checks that the ticks in a group tree are saved as one permission row such as |3|12|, read back
 * from it, and changed in bulk. SetUp builds two trees in memory beside the account set: the node
 * selected in the user tree decides whose row is meant, and the group tree holds the ticks. The
 * tests set selection and ticks, call the mdlIndex functions, and compare node keys, the stored
 * row and the messages shown.
 */
#include "AccountSetFixture.h"

#include "security/GroupPermTrees.h"
#include "security/PermTree.h"

namespace grouppermtreestests {

namespace {

using platform::tree::Node;
using securitytest::Engine;
namespace pt = security::permtree;

// A user tree (group "系统管理员" holding 李四) and a group tree 1..3, 12.
class GroupCheckTrees : public securitytest::AccountSetTest {
protected:
    void SetUp() override {
        OpenAccountSet(Engine::File);
        Exec("Insert Into Sys_Users (ID,Name,ParentID) Values (3,'李四',1)");
        const Node group = pt::AddNode(users, Node(), "1K", "系统管理员", 1);
        // The number in a node key is the record's id: 3K stands for user 3, the owner of the row
        // that StoredRow reads.
        lisi = pt::AddNode(users, group, "3K", "李四", 2);
        const Node root = pt::AddNode(groups, Node(), "1K", "所有", 1);
        for (const int id : {2, 3, 12})
            pt::AddNode(groups, root, QStringLiteral("%1K").arg(id), QStringLiteral("分组%1").arg(id), 2);
        groups.SetCheckBoxes(true);
    }
    // Keys come in tree order, so expected lists must be written in that order too.
    QStringList Ticked() {
        QStringList keys;
        for (const Node& node : pt::NodesInOrder(groups))
            if (node.Checked())
                keys << node.Key();
        return keys;
    }
    void Tick(const QStringList& keys) {
        // Every node is set, so keys missing from the list are unticked and an empty list clears
        // the tree. The loop variable is a copy, but it refers to the same tree node, so the
        // change reaches the tree.
        for (Node node : pt::NodesInOrder(groups))
            node.SetChecked(keys.contains(node.Key()));
    }
    QString StoredRow() {
        return Scalar("Select PermString From Sys_Permission Where UserID=3 And RoleID=120004").toString();
    }
    platform::tree::TreeView users;
    platform::tree::TreeView groups;
    Node lisi;
};

TEST_F(GroupCheckTrees, SaveAndLoadExactGroups) {
    users.SetSelectedItem(lisi);
    Tick({"3K", "12K"});
    mdlIndex::SaveUserGroupPerm(users, groups, 120000, -1);
    EXPECT_EQ(StoredRow(), QStringLiteral("|3|12|"));
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("已经成功保存！")});
    // A different tick is set before loading, so the load has to clear 2K as well as tick 3K and
    // 12K.
    Tick({"2K"});
    mdlIndex::LoadUserGroupPerm(users, groups, 120000, 0);
    EXPECT_EQ(Ticked(), QStringList({"3K", "12K"})); // 2 is not matched inside 12
    // Saving again changes the same row.
    Tick({});
    mdlIndex::SaveUserGroupPerm(users, groups, 120000, 3);
    EXPECT_EQ(StoredRow(), QStringLiteral("|"));
    EXPECT_EQ(Count("Select Count(*) From Sys_Permission Where UserID=3 And RoleID=120004"), 1);
}

TEST_F(GroupCheckTrees, ClickOnAGroupOrNothingLeavesTheTicks) {
    Tick({"2K"});
    mdlIndex::LoadUserGroupPerm(users, groups, 120000, 0); // nothing selected
    users.SetSelectedItem(users.Nodes().Item("1K"));
    mdlIndex::LoadUserGroupPerm(users, groups, 120000, 0); // a node with users
    EXPECT_EQ(Ticked(), QStringList{"2K"});
    mdlIndex::SaveUserGroupPerm(users, groups, 120000, 0);
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("请选定要授权的用户")});
    // A user without a row: every group unticked.
    users.SetSelectedItem(lisi);
    // The tick on 2K must go. If it stayed, the next save would store it as this user's right.
    mdlIndex::LoadUserGroupPerm(users, groups, 120000, 0);
    EXPECT_TRUE(Ticked().isEmpty());
}

TEST_F(GroupCheckTrees, SelectionModes) {
    Tick({"2K", "12K"});
    // Each node is inverted by itself, the root included: 2K and 12K were ticked, so 1K and 3K are
    // now.
    mdlIndex::SelectTree(groups, QStringLiteral("UnSel"));
    EXPECT_EQ(Ticked(), QStringList({"1K", "3K"}));
    // An unknown mode changes nothing.
    mdlIndex::SelectTree(groups, QStringLiteral("other"));
    EXPECT_EQ(Ticked(), QStringList({"1K", "3K"}));
    mdlIndex::SelectTree(groups, QStringLiteral("selall"));
    EXPECT_EQ(Ticked().size(), 4);
    mdlIndex::SelectTree(groups, QStringLiteral("unselall"));
    EXPECT_TRUE(Ticked().isEmpty());
}

} // namespace

} // namespace grouppermtreestests
