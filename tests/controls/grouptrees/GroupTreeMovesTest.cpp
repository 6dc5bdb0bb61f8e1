/*
 * Runs group moves against a tree and its group table, and checks both, since a move must leave
 * the two in agreement. A test loads the tree, selects a node and calls the move, which acts on
 * the selection; the outline then shows the tree and ParentID or OrderNo shows the rows. Node keys
 * are the row ID followed by K. Dropping grid rows on a group and listing the IDs of a subtree are
 * covered as well.
 */
#include "GroupTreeFixture.h"

#include "controls/GroupTreeLoad.h"
#include "controls/GroupTreeMoves.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QTreeWidget>

namespace grouptreetests {

using platform::tree::Node;

class GroupTreeMovesTest : public GroupTreeFixture {
protected:
    // Everything read, 华东 selected.
    void LoadAll(const QString& selected = "2K") {
        mdlIndex::LoadIndexAll(tree, db, Node(), 0, false, QString());
        tree.SetImageList({QIcon(), QIcon()});
        tree.Nodes().Item(selected).SetSelected(true);
    }
    // Rows come in ID order, so with IDs 1 to 7 the position is the ID: "0,1,1,2,2,3,1" puts 4 and
    // 5 under 2, and 6 under 3.
    QString Parents() { return Column("Select ParentID From Pub_CusGroup Order By ID"); }
};

TEST_F(GroupTreeMovesTest, MovingInPutsTheGroupUnderItsPreviousSiblingWithItsSubtree) {
    LoadAll("3K");
    mdlIndex::IndexMove(tree, db, 0);
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(2K 华东(4K 上海, 5K 杭州, 3K 华北(6K 北京)), 7K 华南)"));
    // Only the third value changes, from 1 to 2. Row 6 still names 3 as its parent, so the subtree
    // needs no update of its own.
    EXPECT_EQ(Parents(), "0,1,2,2,2,3,1");
    const Node moved = tree.SelectedItem();
    EXPECT_EQ(moved.Key(), "3K");
    EXPECT_EQ(moved.Tag(), QVariant(3.0)) << "keeps its Tag";
    EXPECT_EQ(moved.SelectedImage(), 2);
    EXPECT_EQ(tree.Nodes().Item("6K").SelectedImage(), 0) << "copies carry no selected image";
    EXPECT_EQ(tree.Nodes().Item("6K").Tag(), QVariant(4.0));
    // Group 3 now stands third under 2 but keeps the OrderNo it had under 1.
    EXPECT_EQ(Column("Select OrderNo From Pub_CusGroup Where ID=3"), "2") << "OrderNo is not rewritten";
}

TEST_F(GroupTreeMovesTest, MovingOutPlacesTheGroupRightAfterItsParent) {
    mdlIndex::LoadIndexAll(tree, db, Node(), 0, false, QString());
    tree.Nodes().Item("4K").SetSelected(true);
    mdlIndex::IndexMove(tree, db, 1);
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(2K 华东(5K 杭州), 4K 上海, 3K 华北(6K 北京), 7K 华南)"));
    // The second move relies on 4K still being selected after the first. Its parent is now 1K, so
    // it lands beside 1K at the top level, where ParentID is 0.
    mdlIndex::IndexMove(tree, db, 1);
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(2K 华东(5K 杭州), 3K 华北(6K 北京), 7K 华南), 4K 上海"));
    EXPECT_EQ(Column("Select ParentID From Pub_CusGroup Where ID=4"), "0");
}

TEST_F(GroupTreeMovesTest, MovesWithoutATargetChangeNothingAndAreLogged) {
    LoadAll();
    // This node exists in the tree but not in the table. Added after the load, it has 1K as its
    // previous sibling, so its cases stay without effect because of the node itself, not for want
    // of a neighbour.
    tree.Nodes().Add("0K", "虚");
    // 4K is the first child of 2K and 5K the last, so neither has a neighbour on the side asked
    // for; 1K has no parent to move out of.
    const struct {
        const char* key;
        int kind; // 0 in, 1 out, 2 up, 3 down
        const char* logged; // the procedure whose failure is logged; none for the root
    } cases[] = {{"4K", 0, "IndexMove"}, {"1K", 1, "IndexMove"},       {"0K", 0, nullptr},
                 {"0K", 2, nullptr},     {"4K", 2, "IndexMoveUpDown"}, {"5K", 3, "IndexMoveUpDown"}};
    const QString before = Outline();
    for (const auto& c : cases) {
        // The log grows over the loop, so its length is taken first and only the text added by
        // this case is examined.
        const qsizetype logged = LogText().size();
        tree.Nodes().Item(c.key).SetSelected(true);
        if (c.kind < 2)
            mdlIndex::IndexMove(tree, db, c.kind == 0 ? 0 : 1);
        else
            mdlIndex::IndexMoveUpDown(tree, db, c.kind == 2 ? 0 : 1);
        EXPECT_EQ(Outline(), before) << c.key << ' ' << c.kind;
        const QString added = LogText().mid(logged);
        if (c.logged)
            EXPECT_TRUE(added.contains(QString::fromUtf8(c.logged))) << c.key << ' ' << c.kind << ' ' << added.toStdString();
        else
            EXPECT_TRUE(added.isEmpty()) << c.key << ' ' << c.kind << ' ' << added.toStdString();
    }
    EXPECT_EQ(Parents(), "0,1,1,2,2,3,1");
}

TEST_F(GroupTreeMovesTest, MovingUpOrDownRenumbersTheSiblings) {
    // Both rows go in before the load, so that the tree holds them as siblings when the
    // renumbering runs.
    Exec("Insert Into Pub_CusGroup (ID, ParentID, Name, OrderNo) Values (8, 2, '南京', 3)");
    Exec("Insert Into Pub_CusGroup (ID, ParentID, Name, OrderNo) Values (9, 0, '外部', 2)");
    LoadAll("5K");
    mdlIndex::IndexMoveUpDown(tree, db, 0);
    EXPECT_EQ(Column("Select ID From Pub_CusGroup Where ParentID=2 Order By OrderNo"), "5,4,8");
    // The whole sibling list is rewritten from 0 without gaps: group 8 had OrderNo 3 and now has
    // 2.
    EXPECT_EQ(Column("Select OrderNo From Pub_CusGroup Where ParentID=2 Order By OrderNo"), "0,1,2");
    EXPECT_EQ(tree.SelectedItem().Key(), "5K");

    tree.Nodes().Item("1K").SetSelected(true);
    mdlIndex::IndexMoveUpDown(tree, db, 1);
    // Top-level groups are numbered from 1, whereas the children of 2 above start at 0.
    EXPECT_EQ(Column("Select ID & ':' & OrderNo From Pub_CusGroup Where ParentID=0 Order By OrderNo"), "9:1,1:2");
    // Five characters cover exactly the first entry of the outline.
    EXPECT_EQ(Outline().left(5), QStringLiteral("9K 外部"));
    EXPECT_EQ(tree.Nodes().Item("4K").Parent().Key(), "2K") << "the subtree came along";
}

TEST_F(GroupTreeMovesTest, AMovedUnreadGroupStillLoadsItsChildren) {
    LoadLazily();
    tree.Nodes().Item("1K").SetExpanded(true);
    tree.Nodes().Item("3K").SetSelected(true);
    mdlIndex::IndexMoveUpDown(tree, db, 0);
    // The (+) marks a group whose children are not read yet. It has to travel with 3K, or
    // expanding the moved node would no longer read 6K.
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(3K 华北(+), 2K 华东(+), 7K 华南)"));
    tree.Nodes().Item("3K").SetExpanded(true);
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(3K 华北(6K 北京), 2K 华东(+), 7K 华南)"));
    EXPECT_EQ(Column("Select OrderNo From Pub_CusGroup Where ID=1"), "1") << "the placeholder is not a row";
}

TEST_F(GroupTreeMovesTest, MovesNeedTheGroupChangeRight) {
    LoadAll("3K");
    RefuseGroupRight(3);
    // The answer is queued before the move, because the refusal message is shown during the call.
    ui.AnswerMsgBox(platform::ui::vbOK);
    mdlIndex::IndexMove(tree, db, 0);
    EXPECT_EQ(ui.Shown().at(0).text,
              QStringLiteral("用户张三没有对该操作的权限，请联系管理员为您开通权限,需要有分组管理修改权限！\r\r"
                             "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"));
    EXPECT_EQ(Parents(), "0,1,1,2,2,3,1");
}

TEST_F(GroupTreeMovesTest, DraggedGridRowsMayDropOnOtherGroupNodes) {
    // The tree needs a size and must be shown so that its items have real rectangles to aim at.
    tree.resize(300, 400);
    tree.show();
    // Added before the load, so 0K is top-level item 0 and 1K is item 1; the lookup in centre
    // depends on this order.
    tree.Nodes().Add("0K", "未分组");
    LoadAll("2K");
    platform::grid::GridControl grid;
    grid.SetRows(3);
    // One fixed row makes row 0 a heading and row 2 a data row that may be dragged.
    grid.SetFixedRows(1);
    grid.SetRow(2);
    QTreeWidget* widget = tree.Widget();
    auto centre = [&](const QString& key) {
        QTreeWidgetItem* item = widget->topLevelItem(0);
        if (key == "1K") item = widget->topLevelItem(1);
        if (key == "3K") item = widget->topLevelItem(1)->child(1);
        if (key == "2K") item = widget->topLevelItem(1)->child(0);
        return widget->visualItemRect(item).center();
    };

    // 7 is neither of the results 0 and 2, so an untouched effect can be told from a decided one.
    long effect = 7;
    const QPoint empty(150, 390);
    mdlIndex::IndexDragOver(tree, centre("3K").x(), centre("3K").y(), effect);
    EXPECT_EQ(effect, 7) << "no drag under way: nothing changes";
    EXPECT_TRUE(tree.DropHighlight().IsNothing());

    mdlIndex::gDragSource = &grid;
    // Effect 2 accepts the drop and highlights the node, 0 refuses it and clears the highlight.
    // The cases share one tree, so the refusals after the first case also show that an earlier
    // highlight is removed.
    const struct {
        const char* what;
        QPoint at;
        long effect;
    } cases[] = {
        {"another group", centre("3K"), 2},
        {"the selected group", centre("2K"), 0},
        {"the node 0K", centre("0K"), 0},
        {"empty space", empty, 0},
        {"the top group", centre("1K"), 2},
    };
    for (const auto& c : cases) {
        mdlIndex::IndexDragOver(tree, c.at.x(), c.at.y(), effect);
        EXPECT_EQ(effect, c.effect) << c.what;
        EXPECT_EQ(tree.DropHighlight().IsNothing(), c.effect == 0) << c.what;
    }

    grid.SetRow(0);
    mdlIndex::IndexDragOver(tree, centre("3K").x(), centre("3K").y(), effect);
    EXPECT_EQ(effect, 0) << "a drag from a fixed row";
    QWidget other;
    mdlIndex::gDragSource = &other;
    // Back on a data row, so that the refusal can only come from the kind of source.
    grid.SetRow(2);
    mdlIndex::IndexDragOver(tree, centre("3K").x(), centre("3K").y(), effect);
    EXPECT_EQ(effect, 0) << "a source that is not a grid";
}

TEST_F(GroupTreeMovesTest, SubtreeIDsListEachBranchBeforeItsNode) {
    mdlIndex::LoadIndexAll(tree, db, Node(), 0, false, QString());
    // Children come before their parent at every depth: 4,5 then 2, 6 then 3, then 7, and the
    // starting node 1 last.
    EXPECT_EQ(mdlIndex::GetNodeChildIndexS(tree.Nodes().Item("1K")), "4,5,2,6,3,7,1");
    EXPECT_EQ(mdlIndex::GetNodeChildIndexS(tree.Nodes().Item("2K")), "4,5,2");
    EXPECT_EQ(mdlIndex::GetNodeChildIndexS(tree.Nodes().Item("7K")), "7");
}

} // namespace grouptreetests
