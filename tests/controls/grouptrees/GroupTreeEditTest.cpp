/*
 * Checks adding, deleting, hiding and renaming groups from the selected node, comparing the table
 * row, the tree node and the user's messages after each call. A test usually loads the fixture's
 * groups, selects a node and queues the dialog or message answers, and only then calls into
 * mdlIndex, which asks its questions before it returns. Row and Column read the database while
 * Outline and Tag show the tree, so a test can see the two drift apart. Failures surface in two
 * ways: deleting and hiding throw AppError, while adding and renaming write to the log file.
 */
#include "GroupTreeFixture.h"

#include "controls/GroupTreeEdit.h"
#include "controls/GroupTreeLoad.h"
#include "platform/base/AppError.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/UserPermissions.h"

namespace grouptreetests {

using platform::tree::Node;
using namespace platform::ui;

// Node keys are the row's ID followed by K, so the keys used below rest on the IDs that SetUp
// inserts.
class GroupTreeEditTest : public GroupTreeFixture {
protected:
    // The tree read down to 华东's children, with 华东 selected.
    void LoadAndSelect(const QString& key = "2K") {
        // This connects the Expand handler, so it has to come before the expansions. 1K is opened
        // before 2K because the node 2K exists only after the children of 1K have been read.
        LoadLazily();
        tree.Nodes().Item("1K").SetExpanded(true);
        tree.Nodes().Item("2K").SetExpanded(true);
        tree.Nodes().Item(key).SetSelected(true);
    }
    // An item refers to its group twice, by GroupID and by a copied GroupName. Deleting a group
    // has to reset the first, renaming it has to refresh the second.
    void CreateItems() {
        Exec("Create Table TestItems (ID int, GroupID int, GroupName varchar(50))");
        Exec("Insert Into TestItems Values (1, 5, '杭州')");
        Exec("Insert Into TestItems Values (2, 4, '上海')");
        Exec("Insert Into TestItems Values (3, 6, '杭州')"); // another group's item with the same name
    }
    // Joins the stored columns for one comparison. Row 5 as loaded reads "2|0102|杭州|,1,2,5|2":
    // parent 2, its code and name, the path of IDs down to itself, and its place among the
    // siblings.
    QString Row(long id) {
        return Column(QStringLiteral("Select ParentID & '|' & Code & '|' & Name & '|' & RelKey & '|' & OrderNo "
                                     "From Pub_CusGroup Where ID=%1")
                          .arg(id));
    }
};

// Tail of the message for a missing right. Its two carriage returns set it off from the sentence
// that names the user.
const QString kRightHint = QStringLiteral("\r\r您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");

TEST_F(GroupTreeEditTest, TheFirstAddToAnEmptyTableMakesOnlyTheRoot) {
    Exec("Delete From Pub_CusGroup");
    // No dialog answer is scripted. With no row in the table the call writes the root by itself,
    // although lType 1 asks for a child.
    mdlIndex::IndexAdd(tree, db, 1);
    EXPECT_EQ(Column("Select Name & '|' & ParentID & '|' & Code From Pub_CusGroup"), QStringLiteral("所有|0|"));
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有"));
    EXPECT_EQ(tree.Nodes().Item("1K").Tag(), QVariant(0));
    EXPECT_TRUE(proposed.isEmpty()) << "no dialog for the root";

    AnswerCodeAndName("A", QStringLiteral("华东"));
    mdlIndex::IndexAdd(tree, db, 1); // nothing selected: under the first node
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(2K 华东)"));
    // The path is ",2" alone: under a root made this way it lacks the ",1" that the fixture's own
    // rows carry. The first child gets OrderNo 0.
    EXPECT_EQ(Row(2), QStringLiteral("1|A|华东|,2|0"));
    // A new child's Tag is its parent's plus one: 0 gives 1 here, and under 2K, whose Tag is 2,
    // the next test gets 3.
    EXPECT_EQ(tree.Nodes().Item("2K").Tag(), QVariant(1.0));
    EXPECT_EQ(tree.SelectedItem().Key(), "2K");
}

TEST_F(GroupTreeEditTest, AddsAChildWithTheParentsCodeProposedAndItsPathStored) {
    LoadAndSelect();
    // A row under another parent, unknown to the tree, raises the highest ID to 20. The new group
    // then has to become 21, which shows that IDs are counted over the whole table and not over
    // the siblings or the loaded nodes.
    Exec("Insert Into Pub_CusGroup (ID, ParentID, Name) Values (20, 3, '高号')");
    AnswerCodeAndName("0103", QStringLiteral("南京"));
    mdlIndex::IndexAdd(tree, db, 1);
    EXPECT_EQ(proposed, (QStringList{QStringLiteral("分组维护"), "01", ""}));
    // The parent's path ",1,2" is extended by the new ID to ",1,2,21".
    EXPECT_EQ(Row(21), QStringLiteral("2|0103|南京|,1,2,21|2"));
    // Adding also renumbers the siblings from 0: groups 4 and 5 had 1 and 2, now have 0 and 1, and
    // the new one takes 2.
    EXPECT_EQ(Column("Select OrderNo From Pub_CusGroup Where ParentID=2 Order By ID"), "0,1,2");
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(2K 华东(4K 上海, 5K 杭州, 21K 南京), 3K 华北(+), 7K 华南)"));
    EXPECT_EQ(tree.Nodes().Item("21K").Tag(), QVariant(3.0));
    EXPECT_EQ(tree.SelectedItem().Key(), "21K");

    // A sibling: beside the selected group; an apostrophe stays in the name.
    AnswerCodeAndName("0104", QStringLiteral("O'Neil 店"));
    // lType 0 adds beside the selection. The add above left 21K selected, so the new group shares
    // its parent 2.
    mdlIndex::IndexAdd(tree, db, 0);
    EXPECT_EQ(Row(22), QStringLiteral("2|0104|O'Neil 店|,1,2,22|3"));

    // Only plain blanks are cut from the ends: a full-width blank typed
    // before the name stays, as the dialog kept it.
    AnswerCodeAndName(" 0105 ", QStringLiteral("\u3000分部 "));
    mdlIndex::IndexAdd(tree, db, 0);
    EXPECT_EQ(Row(23), QStringLiteral("2|0105|\u3000分部|,1,2,23|4"));
}

TEST_F(GroupTreeEditTest, AddingIsRefusedWithItsMessage) {
    LoadAndSelect("1K");
    // The order of the cases matters: a refused right stays in force until ResetPermissions, so
    // that case comes last. A scripted dialog answer likewise stays until the next one replaces
    // it.
    const struct {
        const char* what;
        std::function<void()> prepare;
        long lType;
        QString message;
    } cases[] = {
        {"a sibling of the top level", [] {}, 0, QStringLiteral("该节点为根节点，不能增加同级节点！")},
        {"a name used anywhere in the table", [&] { AnswerCodeAndName("9", QStringLiteral("北京")); }, 1,
         QStringLiteral("分组[北京]已经存在，请重新输入！")},
        {"a name of blanks", [&] { AnswerCodeAndName("9", "   "); }, 1, QStringLiteral("分组名称不能为空！")},
        {"no group right", [&] { RefuseGroupRight(2); }, 1,
         QStringLiteral("用户张三没有对该操作的权限，请联系管理员为您开通权限！") + kRightHint},
    };
    for (const auto& c : cases) {
        c.prepare();
        // The warning is raised inside IndexAdd, so its answer has to be waiting beforehand.
        ui.AnswerMsgBox(vbOK);
        mdlIndex::IndexAdd(tree, db, c.lType);
        ASSERT_FALSE(ui.Shown().empty()) << c.what;
        EXPECT_EQ(ui.Shown().back().text, c.message) << c.what;
        EXPECT_EQ(ui.Shown().back().style, vbExclamation);
    }
    EXPECT_EQ(Column("Select Count(*) From Pub_CusGroup"), "7");

    // A cancelled dialog and a parent without a row change nothing, silently.
    security::ResetPermissions();
    CancelCodeAndName();
    mdlIndex::IndexAdd(tree, db, 1);
    // This node exists in the tree only: the table has no row with ID 0.
    tree.Nodes().Add("0K", "虚");
    tree.Nodes().Item("0K").SetSelected(true);
    mdlIndex::IndexAdd(tree, db, 1);
    EXPECT_EQ(Column("Select Count(*) From Pub_CusGroup"), "7");
    // The four boxes are those of the four cases, so neither of the two calls since has shown one.
    EXPECT_EQ(ui.Shown().size(), 4u);
}

// A tree that shows one node "0K" above all its groups takes groups at the
// top of the table under that node, and beside a group at the top.
TEST_F(GroupTreeEditTest, UnderANodeStandingForTheTopAGroupGoesToTheTopOfTheTable) {
    Node top = tree.Nodes().Add("0K", QStringLiteral("全部"));
    // The Tag is set by hand to the value LoadIndex gives a top-level group. The node above has
    // none, which counts as 0 when a child is added.
    tree.Nodes().Add(top, platform::tree::tvwChild, "1K", QStringLiteral("所有")).SetTag(1);
    top.SetSelected(true);
    AnswerCodeAndName("09", QStringLiteral("华西"));
    mdlIndex::IndexAddEx(tree, db, 1, mdlIndex::ZeroNode::TopLevel);
    EXPECT_EQ(proposed, (QStringList{QStringLiteral("分组维护"), "", ""})) << "no parent code to propose";
    // The highest ID was 7, so this is 8. ParentID 0 puts it at the top, its path starts afresh as
    // ",8", and OrderNo 1 follows the one group already there.
    EXPECT_EQ(Row(8), QStringLiteral("0|09|华西|,8|1"));
    EXPECT_EQ(tree.Nodes().Item("8K").Tag(), QVariant(1.0));

    tree.Nodes().Item("1K").SetSelected(true);
    AnswerCodeAndName("10", QStringLiteral("西南"));
    // The selected 1K hangs under 0K, so a group beside it gets ParentID 0 as well, though it was
    // not added through 0K itself.
    mdlIndex::IndexAdd(tree, db, 0, mdlIndex::ZeroNode::TopLevel);
    EXPECT_EQ(Row(9), QStringLiteral("0|10|西南|,9|2"));
    EXPECT_EQ(Outline(), QStringLiteral("0K 全部(1K 所有, 8K 华西, 9K 西南)"));
    EXPECT_EQ(tree.SelectedItem().Key(), "9K");

    // With nothing selected there is nothing to add beside: logged, no change.
    tree.SetSelectedItem(Node());
    // In the first test an add with lType 1 and no selection fell back to the first node. An add
    // beside the selection has no such fallback.
    mdlIndex::IndexAdd(tree, db, 0, mdlIndex::ZeroNode::TopLevel);
    EXPECT_TRUE(LogText().contains(QStringLiteral("IndexAdd"))) << LogText().toStdString();
    EXPECT_EQ(Column("Select Count(*) From Pub_CusGroup"), "9");

    // The node itself has no siblings.
    top.SetSelected(true);
    ui.AnswerMsgBox(vbOK);
    mdlIndex::IndexAdd(tree, db, 0, mdlIndex::ZeroNode::TopLevel);
    ASSERT_FALSE(ui.Shown().empty());
    EXPECT_EQ(ui.Shown().back().text, QStringLiteral("该节点为根节点，不能增加同级节点！"));
    EXPECT_EQ(Column("Select Count(*) From Pub_CusGroup"), "9");
}

TEST_F(GroupTreeEditTest, DeletingALeafMovesItsItemsToNoGroup) {
    CreateItems();
    LoadAndSelect("5K");
    ui.AnswerMsgBox(vbOK);
    mdlIndex::IndexDel(tree, db, "TestItems", true, false);
    EXPECT_EQ(ui.Shown().at(0).text,
              QStringLiteral("确实要删除分组：\r\r杭州吗？删除后该分组所属的信息将会转移到所有分组下！"));
    EXPECT_FALSE(tree.Nodes().Exists("5K"));
    EXPECT_EQ(Column("Select Count(*) From Pub_CusGroup Where ID=5"), "0");
    // Only item 1 belonged to group 5 and drops to 0. The items of groups 4 and 6 stay where they
    // were.
    EXPECT_EQ(Column("Select GroupID From TestItems Order By ID"), "0,4,6");
}

TEST_F(GroupTreeEditTest, DeletingIsRefusedForRootsAndGroupsWithChildRows) {
    // Row 6 is kept out of the tree but stays in the table. 3K therefore looks like a leaf, and
    // its refusal below can only come from asking the table.
    LoadLazily("ID<>6");
    tree.Nodes().Item("1K").SetExpanded(true);
    tree.Nodes().Item("3K").SetExpanded(true); // 华北 shows no child: its row is filtered out
    ASSERT_EQ(tree.Nodes().Item("3K").Children(), 0);
    const QString children = QStringLiteral("不能删除此目录,请先删除该目录的子目录!\r\r");
    const struct {
        const char* key;
        // False refuses the delete with the same text as child groups do, as the case of 7K shows,
        // which has no children.
        bool allowDel;
        // True lifts only the ban on the root. The test for children still applies, as the call
        // after the loop shows.
        bool allowTop;
        QString message;
    } cases[] = {
        {"1K", true, false, QStringLiteral("根目录不能删除！")},
        {"3K", true, false, children},
        {"7K", false, false, children},
    };
    for (const auto& c : cases) {
        tree.Nodes().Item(c.key).SetSelected(true);
        ui.AnswerMsgBox(vbOK);
        mdlIndex::IndexDel(tree, db, QString(), c.allowDel, c.allowTop);
        EXPECT_EQ(ui.Shown().back().text, c.message) << c.key;
    }
    // With the top level allowed, a Tag of 1 with children meets the children test.
    tree.Nodes().Item("1K").SetSelected(true);
    ui.AnswerMsgBox(vbOK);
    mdlIndex::IndexDel(tree, db, QString(), true, true);
    EXPECT_EQ(ui.Shown().back().text, children);
    EXPECT_EQ(Column("Select Count(*) From Pub_CusGroup"), "7");

    // Cancelling the question keeps the group.
    tree.Nodes().Item("7K").SetSelected(true);
    // 7K is a leaf below the top and passes every refusal, so the one box raised is the question
    // itself.
    ui.AnswerMsgBox(vbCancel);
    mdlIndex::IndexDel(tree, db, QString(), true, false);
    EXPECT_TRUE(tree.Nodes().Exists("7K"));
}

TEST_F(GroupTreeEditTest, AFailedDeleteKeepsTheNodeAndTheRow) {
    LoadAndSelect("5K");
    ui.AnswerMsgBox(vbOK);
    // The items table does not exist, so moving the items fails. The node may leave the tree only
    // after the database work has succeeded, or the tree would lose a group that the table still
    // has.
    EXPECT_THROW(mdlIndex::IndexDel(tree, db, "NoSuchItems", true, false), platform::AppError);
    EXPECT_TRUE(tree.Nodes().Exists("5K"));
    EXPECT_EQ(Column("Select Count(*) From Pub_CusGroup Where ID=5"), "1") << "rolled back with the items";
}

TEST_F(GroupTreeEditTest, HidingWritesIsHideAndRemovesTheNodeOnlyForOne) {
    LoadAndSelect("4K");
    // Each of the two calls asks its own question. With 0 the node stays in the tree and selected,
    // so the second call acts on the same group.
    ui.AnswerMsgBox(vbOK).AnswerMsgBox(vbOK);
    mdlIndex::IndexHide(tree, db, QString(), 0);
    EXPECT_TRUE(tree.Nodes().Exists("4K"));
    EXPECT_EQ(Column("Select IsHide From Pub_CusGroup Where ID=4"), "0");
    mdlIndex::IndexHide(tree, db, QString(), 1);
    EXPECT_FALSE(tree.Nodes().Exists("4K"));
    EXPECT_EQ(Column("Select IsHide From Pub_CusGroup Where ID=4"), "1");
    EXPECT_EQ(ui.Shown().at(0).text,
              QStringLiteral("确实要隐藏分组：\r\r上海吗？隐藏后该分组所属的信息将会转移到所有分组下！"));

    // A table without IsHide: the statement fails and the node stays.
    Exec("Create Table PlainGroup (ID int, ParentID int, Name varchar(50), OrderNo int)");
    platform::tree::TreeView plain;
    // The tree's Tag names the table that the statements run on, as in the fixture.
    plain.SetTag("PlainGroup");
    Node top = plain.Nodes().Add("1K", "甲");
    Node node = plain.Nodes().Add(top, platform::tree::tvwChild, "2K", "乙");
    // A Tag above 1 keeps the refusal for roots from stopping the call before it reaches the
    // statement.
    node.SetTag(2.0);
    node.SetSelected(true);
    ui.AnswerMsgBox(vbOK);
    EXPECT_THROW(mdlIndex::IndexHide(plain, db, QString(), 1), platform::AppError);
    EXPECT_TRUE(plain.Nodes().Exists("2K"));

    // With the Tag of a loaded top-level group the call ends in a warning and does not reach the
    // failing statement, so nothing is thrown.
    top.SetTag(1);
    top.SetSelected(true);
    ui.AnswerMsgBox(vbOK);
    mdlIndex::IndexHide(plain, db, QString(), 1);
    EXPECT_EQ(ui.Shown().back().text, QStringLiteral("根目录不能隐藏！"));
}

TEST_F(GroupTreeEditTest, RenamingChangesTheGroupAndOnlyItsOwnItems) {
    CreateItems();
    LoadAndSelect("5K");
    AnswerCodeAndName(" 0199 ", QStringLiteral(" 宁波 "));
    mdlIndex::IndexReName(tree, db, "TestItems");
    EXPECT_EQ(proposed, (QStringList{QStringLiteral("分组维护"), "0102", QStringLiteral("杭州")}));
    // Code and name arrive without their outer blanks. Parent, path and order stay as they were.
    EXPECT_EQ(Row(5), QStringLiteral("2|0199|宁波|,1,2,5|2"));
    EXPECT_EQ(tree.Nodes().Item("5K").Text(), QStringLiteral("宁波"));
    // Item 3 keeps 杭州 because it belongs to group 6: items are matched by their group's ID, not by
    // the old name.
    EXPECT_EQ(Column("Select GroupName From TestItems Order By ID"), QStringLiteral("宁波,上海,杭州"));

    // Names in use, a sibling's or another parent's group's, are not checked
    // on a rename.
    const qsizetype shown = ui.Shown().size();
    AnswerCodeAndName("0199", QStringLiteral("上海"));
    mdlIndex::IndexReName(tree, db, "TestItems");
    EXPECT_EQ(Row(5), QStringLiteral("2|0199|上海|,1,2,5|2"));
    AnswerCodeAndName("0199", QStringLiteral("北京"));
    mdlIndex::IndexReName(tree, db, QString());
    EXPECT_EQ(Column("Select Name From Pub_CusGroup Where ID=5"), QStringLiteral("北京"));
    tree.Nodes().Item("4K").SetSelected(true);
    ui.AnswerInput(QStringLiteral("北京"));
    mdlIndex::IndexReNameEx(tree, db, QString());
    EXPECT_EQ(Column("Select Name From Pub_CusGroup Where ID=4"), QStringLiteral("北京"));
    EXPECT_EQ(ui.Shown().size(), shown + 1) << "the input box alone";
    tree.Nodes().Item("5K").SetSelected(true);

    // The root keeps its name; nothing selected is a failure for the log.
    tree.Nodes().Add("0K", "根").SetTag(0);
    tree.Nodes().Item("0K").SetSelected(true);
    // The list grows with every dialog of a test, so it is emptied first to show that no new one
    // opens.
    proposed.clear();
    mdlIndex::IndexReName(tree, db, QString());
    EXPECT_TRUE(proposed.isEmpty());
    tree.SetSelectedItem(Node());
    mdlIndex::IndexReName(tree, db, QString());
    EXPECT_TRUE(LogText().contains("IndexReName"));
}

// The node takes the new name before the row does: a name the table refuses
// is logged and stays on the node, the row keeps its old name and code.
TEST_F(GroupTreeEditTest, ARefusedNameIsLoggedAndStaysOnTheNode) {
    // The CHECK makes the database itself refuse this one name, which gives a rename that fails
    // after its input was accepted.
    Exec(QStringLiteral("Create Table PlainGroup (ID int, ParentID int, Code varchar(20), "
                        "Name varchar(50) CHECK (Name <> '坏名'), OrderNo int)"));
    Exec(QStringLiteral("Insert Into PlainGroup Values (2, 1, '0101', '乙', 1)"));
    platform::tree::TreeView plain;
    plain.SetTag("PlainGroup");
    Node top = plain.Nodes().Add("1K", "甲");
    top.SetTag(1);
    Node node = plain.Nodes().Add(top, platform::tree::tvwChild, "2K", "0101.乙");
    node.SetTag(2.0);
    node.SetSelected(true);
    const QString stored = "Select Code & '|' & Name From PlainGroup Where ID=2";

    ui.AnswerInput(QStringLiteral("坏名"));
    mdlIndex::IndexReNameEx(plain, db, QString());
    // The part up to the dot is kept, so "0101.乙" turns into "0101.坏名" even though the row still
    // says 乙.
    EXPECT_EQ(node.Text(), QStringLiteral("0101.坏名"));
    EXPECT_EQ(Column(stored), QStringLiteral("0101|乙"));
    EXPECT_EQ(LogText().count("IndexReNameEx"), 1);

    AnswerCodeAndName("0199", QStringLiteral("坏名"));
    mdlIndex::IndexReName(plain, db, QString());
    // IndexReName replaces the whole text, so the "0101." prefix is gone from the node.
    EXPECT_EQ(node.Text(), QStringLiteral("坏名"));
    EXPECT_EQ(Column(stored), QStringLiteral("0101|乙")) << "the code waits for the name";
    // The shorter name is also found inside "IndexReNameEx", so 2 means one entry from each of the
    // two calls.
    EXPECT_EQ(LogText().count("IndexReName"), 2);
}

TEST_F(GroupTreeEditTest, RenamingByInputBoxKeepsThePrefixOfTheText) {
    LoadAndSelect("4K");
    // The tree was loaded without codes, so the prefix has to be put on by hand.
    tree.Nodes().Item("4K").SetText(QStringLiteral("0101.上海"));
    ui.AnswerInput(QStringLiteral("苏州"));
    mdlIndex::IndexReNameEx(tree, db, QString());
    // The prompt offers only the part after the dot, and the row below likewise receives 苏州
    // without the prefix.
    EXPECT_EQ(ui.Shown().at(0).text, QStringLiteral("请输入目录 [上海] 的新名称："));
    EXPECT_EQ(tree.Nodes().Item("4K").Text(), QStringLiteral("0101.苏州"));
    EXPECT_EQ(Row(4), QStringLiteral("2|0101|苏州|,1,2,4|1"));

    tree.Nodes().Item("5K").SetSelected(true);
    // A cancelled input box leaves the text alone instead of renaming the group to an empty
    // string.
    ui.CancelInput();
    mdlIndex::IndexReNameEx(tree, db, QString());
    EXPECT_EQ(tree.Nodes().Item("5K").Text(), QStringLiteral("杭州"));
}

} // namespace grouptreetests
