/*
 * Checks the functions that fill a group tree, level by level or all at once, that hang items
 * under groups, and that expand, collapse and tick nodes. A loader given a null node reads the top
 * level, and given a node it reads that node's children, with a placeholder (shown as "+")
 * standing for children not read yet. Most tests load, compare the Outline and then look at single
 * Tags. LoadIndex takes the code switch and the extra condition by reference and may change both,
 * so the tests pass variables and check them afterwards.
 */
#include "GroupTreeFixture.h"

#include "controls/GroupTreeKeys.h"
#include "controls/GroupTreeLoad.h"

#include <QTimer>

namespace grouptreetests {

using platform::tree::Node;

class GroupTreeLoadTest : public GroupTreeFixture {
protected:
    Node Item(const QString& key) { return tree.Nodes().Item(key); }
    // Item IDs 5 and 6 are also group IDs, so the tests would notice if item keys and group keys
    // ran into each other.
    void CreateItems() {
        Exec("Create Table TestItems (ID int, GroupID int, Code varchar(20), Name varchar(50), OrderNo int, "
             "GroupName varchar(50))");
        Exec("Insert Into TestItems Values (5, 2, 'A01', '钢管', 1, '华东')");
        Exec("Insert Into TestItems Values (6, 2, 'A02', '角钢', 2, '华东')");
        Exec("Insert Into TestItems Values (8, 3, 'B01', '铜线', 1, '华北')");
    }
};

TEST_F(GroupTreeLoadTest, TheLazyLoaderReadsOneLevelPerExpansion) {
    LoadLazily();
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(+)"));
    const Node root = Item("1K");
    EXPECT_EQ(root.Tag(), QVariant(1));
    EXPECT_EQ(root.Image(), 1);
    EXPECT_EQ(root.SelectedImage(), 0);
    // The placeholder is a real node with an empty text, under a key derived from its parent's.
    EXPECT_EQ(Item(mdlIndex::GetTempNodeKey("1K")).Text(), QString());

    Item("1K").SetExpanded(true);
    // 7K has no placeholder because no row names 7 as its parent. The hidden group is still
    // listed, since hiding takes effect only through a condition.
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(2K 华东(+), 3K 华北(+), 7K 华南)"));
    // Below the top the Tag is the parent's plus one: 1, then 2 here, then 3 for 4K.
    EXPECT_EQ(Item("2K").Tag(), QVariant(2.0));
    EXPECT_EQ(Item("2K").SelectedImage(), 2);
    EXPECT_TRUE(root.Expanded());

    // Read nodes are not read again: not on a second expansion, not on a
    // second top-level load without clearing.
    Item("1K").SetExpanded(false);
    Item("1K").SetExpanded(true);
    Item("7K").SetExpanded(true);
    bool showCode = false;
    QString none;
    mdlIndex::LoadIndex(tree, db, Node(), 0, showCode, QString(), none);
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(2K 华东(+), 3K 华北(+), 7K 华南)"));

    Item("2K").SetExpanded(true);
    EXPECT_EQ(Item("4K").Tag(), QVariant(3.0));
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(2K 华东(4K 上海, 5K 杭州), 3K 华北(+), 7K 华南)"));
}

TEST_F(GroupTreeLoadTest, ExtraConditionsAreTrimmedAndJoinedWithAnd) {
    const struct {
        QString condition;
        // What the caller's variable holds after the call: outer blanks are gone, but a leading
        // And stays.
        QString trimmed;
        QString children;
    } cases[] = {
        {"And IsHide=0", "And IsHide=0", "2K 华东(+), 3K 华北(+)"},
        {"  isHide=0 ", "isHide=0", "2K 华东(+), 3K 华北(+)"},
        {"AND ID<>2", "AND ID<>2", "3K 华北(+), 7K 华南"},
        {"   ", "", "2K 华东(+), 3K 华北(+), 7K 华南"},
    };
    for (const auto& c : cases) {
        mdlIndex::ClearNodes(tree);
        bool showCode = false;
        QString top;
        // The top level is read without a condition, so each case filters only the children of 1K.
        mdlIndex::LoadIndex(tree, db, Node(), 0, showCode, QString(), top);
        QString condition = c.condition;
        mdlIndex::LoadIndex(tree, db, Item("1K"), 0, showCode, QString(), condition);
        EXPECT_EQ(condition, c.trimmed) << c.condition.toStdString();
        EXPECT_EQ(Outline(), "1K 所有(" + c.children + ")") << c.condition.toStdString();
    }
}

TEST_F(GroupTreeLoadTest, AGroupWhoseChildrenAreAllLeftOutOpensEmpty) {
    LoadLazily("ID<>6");
    Item("1K").SetExpanded(true);
    // Row 6 exists in the table, so 3K gets its placeholder and offers to open. Expanding it
    // removes the placeholder and finds nothing to put there.
    EXPECT_EQ(Item("3K").Children(), 1) << "the child test ignores the condition";
    Item("3K").SetExpanded(true);
    EXPECT_EQ(Item("3K").Children(), 0);
    EXPECT_TRUE(Item("3K").Expanded());
}

TEST_F(GroupTreeLoadTest, CodesShowWhereTheTableHasThem) {
    bool showCode = true;
    QString none;
    // Start row 2 becomes the top of this tree with Tag 1, although it lies on the second level of
    // the table.
    mdlIndex::LoadIndex(tree, db, Node(), 2, showCode, "3", none); // a start row ignores the ID list
    EXPECT_EQ(Outline(), QStringLiteral("2K 01|华东(+)"));
    EXPECT_EQ(Item("2K").Tag(), QVariant(1));
    EXPECT_TRUE(showCode);

    Exec("Create Table NoCodeGroup (ID int, ParentID int, Name varchar(50), OrderNo int)");
    Exec("Insert Into NoCodeGroup Values (1, 0, '甲', 1)");
    Exec("Insert Into NoCodeGroup Values (2, 0, '乙', 2)");
    platform::tree::TreeView other;
    other.SetTag("NoCodeGroup");
    // showCode is still true on entry. The missing Code column turns it off, and the names appear
    // without a prefix.
    mdlIndex::LoadIndex(other, db, Node(), 0, showCode, QString(), none);
    EXPECT_FALSE(showCode) << "switched off for the caller too";
    EXPECT_EQ(other.Nodes().Item("1K").Text(), QStringLiteral("甲"));
    EXPECT_EQ(other.Nodes().Item("2K").Text(), QStringLiteral("乙"));
}

TEST_F(GroupTreeLoadTest, AnIDListLimitsTheLevelRead) {
    bool showCode = false;
    QString none;
    mdlIndex::LoadIndex(tree, db, Node(), 0, showCode, QString(), none);
    mdlIndex::LoadIndex(tree, db, Item("1K"), 0, showCode, "2,7", none);
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(2K 华东(+), 7K 华南)"));

    // A list that is not made of IDs limits to nothing instead of reaching the statement.
    mdlIndex::ClearNodes(tree);
    mdlIndex::LoadIndex(tree, db, Node(), 0, showCode, "1) Or (1=1", none);
    EXPECT_EQ(Outline(), QString());
    // The parts between commas are judged one by one: the 1 counts and the second part is dropped,
    // which leaves one group.
    mdlIndex::LoadIndex(tree, db, Node(), 0, showCode, "1, 1) Or (1=1", none);
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(+)"));
}

TEST_F(GroupTreeLoadTest, LoadIndexExMarksEveryGroupExpandable) {
    mdlIndex::LoadIndexEx(tree, db, Node(), 0, false, QString());
    EXPECT_EQ(Item("1K").Tag(), QVariant(0));
    mdlIndex::LoadIndexEx(tree, db, Item("1K"), 0, true, QString());
    // This loader writes code and name without a separator, and gives 7K a placeholder without
    // asking whether it has children.
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(2K 01华东(+), 3K 02华北(+), 7K 03华南(+))"));
    // Below the top this loader stores the row's ID as Tag, not the depth that LoadIndex stores.
    EXPECT_EQ(Item("3K").Tag(), QVariant(3.0));
    // Reading the children of 7K finds none, and its placeholder goes.
    mdlIndex::LoadIndexEx(tree, db, Item("7K"), 0, false, QString());
    EXPECT_EQ(Item("7K").Children(), 0);
}

TEST_F(GroupTreeLoadTest, LoadIndexAllReadsEverythingWithCodesOnTheFirstLevelOnly) {
    bool busyWhileLoading = false;
    // The timer can fire only if the loader lets the event loop run, so it has to be queued before
    // the load. If it did not fire, the flag would stay false and the check below would fail.
    QTimer::singleShot(0, &tree, [&] { busyWhileLoading = tree.IsBusy(); });
    mdlIndex::LoadIndexAll(tree, db, Node(), 2, true, QString());
    // With start row 2 the first level is 华东 itself: it shows its code, its children do not.
    EXPECT_EQ(Outline(), QStringLiteral("2K 01华东(4K 上海, 5K 杭州)"));
    EXPECT_TRUE(busyWhileLoading) << "user input waits while the event loop runs";
    EXPECT_FALSE(tree.IsBusy());
    EXPECT_EQ(Item("2K").Tag(), QVariant(0));
    EXPECT_EQ(Item("5K").Tag(), QVariant(5.0));

    mdlIndex::ClearNodes(tree);
    mdlIndex::LoadIndexAll(tree, db, Node(), 0, false, QString());
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(2K 华东(4K 上海, 5K 杭州), 3K 华北(6K 北京), 7K 华南)"));
}

TEST_F(GroupTreeLoadTest, LoadIndexAllCutsAParentCycle) {
    // Reading the children of 5 would now lead back to 2. The loader has to stop there and log it,
    // or it would go round without end.
    Exec("Update Pub_CusGroup Set ParentID=5 Where ID=2"); // 2 -> 5 -> 2
    mdlIndex::LoadIndexAll(tree, db, Node(), 2, false, QString());
    EXPECT_EQ(Outline(), QStringLiteral("2K 华东(4K 上海, 5K 杭州)"));
    EXPECT_TRUE(LogText().contains("LoadIndexAll")) << LogText().toStdString();
}

TEST_F(GroupTreeLoadTest, ItemsHangUnderTheirGroupOnce) {
    CreateItems();
    mdlIndex::LoadIndexEx(tree, db, Node(), 0, false, QString());
    mdlIndex::LoadIndexEx(tree, db, Item("1K"), 0, false, QString());
    // The second pass must add nothing. An item's key is its group's key, the item's ID and C, as
    // in "2K5C", so the same item is recognised under the same group.
    for (int pass = 0; pass < 2; ++pass)
        mdlIndex::LoadIndexChild(tree, db, "TestItems", "GroupID", Item("2K"), false, "Name", "Code");
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(2K 华东(+, 2K5C 钢管[A01], 2K6C 角钢[A02]), 3K 华北(+), 7K 华南(+))"));
    EXPECT_EQ(Item("2K6C").Tag(), QVariant("A02"));
    EXPECT_EQ(Item("2K6C").SelectedImage(), 2);

    // The group is not added as a filter to a full statement, so items 5 and 6 of group 2 land
    // under 3K. With the placeholder that makes three children.
    mdlIndex::LoadIndexChild(tree, db, "select * from TestItems where Code<>'B01' order by OrderNo", "GroupID",
                             Item("3K"), true, "Name");
    EXPECT_EQ(Item("3K").Children(), 3) << "a statement is run as it is";
    EXPECT_EQ(Item("3K5C").Text(), QStringLiteral("A01|钢管"));
    // Without a group node there is nothing to hang items under, and the call has to return
    // without throwing.
    mdlIndex::LoadIndexChild(tree, db, "TestItems", "GroupID", Node(), false, "Name");
}

TEST_F(GroupTreeLoadTest, ExpandNodeOpensTheNodesPresentAtTheStart) {
    mdlIndex::ExpandNode(tree); // an empty tree
    LoadLazily();
    // Two nodes are present at the start, 1K and its placeholder. Opening 1K replaces the
    // placeholder with 2K, 3K and 7K, the second step opens 2K, and 3K lies beyond the count taken
    // at the start.
    mdlIndex::ExpandNode(tree);
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(2K 华东(4K 上海, 5K 杭州), 3K 华北(+), 7K 华南)"));
    EXPECT_FALSE(Item("3K").Expanded());

    mdlIndex::ColapseNode(tree);
    EXPECT_FALSE(Item("1K").Expanded());
    mdlIndex::ClearNodes(tree);
    EXPECT_EQ(tree.Nodes().Count(), 0);
}

TEST_F(GroupTreeLoadTest, TicksAreReadAndSetAsIDLists) {
    tree.SetCheckBoxes(true);
    EXPECT_EQ(mdlIndex::GetSelectNodeIndex(tree), QString());
    mdlIndex::LoadIndexAll(tree, db, Node(), 0, false, QString());
    // An empty list ticks nothing.
    mdlIndex::SetSelectNodeIndex(tree, "");
    EXPECT_EQ(mdlIndex::GetSelectNodeIndex(tree), QString());
    // 99 has no node and is passed over. The list comes back as "2,6", not in the order given.
    mdlIndex::SetSelectNodeIndex(tree, "6,2,99");
    EXPECT_EQ(mdlIndex::GetSelectNodeIndex(tree), "2,6");
    mdlIndex::SetSelectNodeIndex(tree, "4");
    EXPECT_EQ(mdlIndex::GetSelectNodeIndex(tree), "2,4,6") << "ticks are only added";
}

TEST_F(GroupTreeLoadTest, ARefusedStatementIsLoggedWithItsText) {
    tree.SetTag("NoSuchTable");
    LoadLazily();
    // The refused statement ends in the log with its full text, without an exception or a message
    // box.
    EXPECT_EQ(tree.Nodes().Count(), 0);
    EXPECT_TRUE(LogText().contains("LoadIndex")) << LogText().toStdString();
    EXPECT_TRUE(LogText().contains("strSql: Select * From NoSuchTable Where ParentID = 0 Order By OrderNo"));
    EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(GroupTreeLoadTest, IsExistRsFieldIgnoresLetterCase) {
    auto rs = db->OpenRs("Select ID, ParentID From Pub_CusGroup");
    EXPECT_TRUE(mdlIndex::IsExistRsField(rs, "parentid"));
    EXPECT_FALSE(mdlIndex::IsExistRsField(rs, "Name"));
    // A null recordset, as a failed query returns, counts as having no fields.
    EXPECT_FALSE(mdlIndex::IsExistRsField(nullptr, "ID"));
}

} // namespace grouptreetests
