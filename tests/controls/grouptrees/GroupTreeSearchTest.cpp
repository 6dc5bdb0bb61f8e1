/*
 * Looks groups up by ID, in the loaded tree and in the table behind it. FindNodeByDB reads the
 * missing levels from the table named by the tree's tag and selects what it finds, while FindNode
 * and IsExistNode look only at loaded keys. The parent lookups work on the table alone, and the
 * default department depends on installed sources.
 */
#include "core/FieldCmb.h"
#include "GroupTreeFixture.h"

#include "controls/GroupTreeLoad.h"
#include "controls/GroupTreeSearch.h"

namespace grouptreetests {

using platform::tree::Node;

class GroupTreeSearchTest : public GroupTreeFixture {};

TEST_F(GroupTreeSearchTest, FindNodeByDBOpensTheChainDownToTheGroup) {
    LoadLazily();
    QString none;
    // Group 6 hangs under 3 and 3 under 1, so 1K and 3K are opened on the way while 2K stays
    // unread.
    const Node found = mdlIndex::FindNodeByDB(db, tree, 6, none, 0);
    ASSERT_FALSE(found.IsNothing());
    EXPECT_EQ(found.Key(), "6K");
    EXPECT_EQ(tree.SelectedItem(), found);
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(2K 华东(+), 3K 华北(6K 北京), 7K 华南)"));

    // A loaded group is found without reading anything.
    tree.SetTag("NoSuchTable");
    EXPECT_EQ(mdlIndex::FindNodeByDB(db, tree, 3, none, 0).Key(), "3K");
    EXPECT_EQ(tree.SelectedItem().Key(), "3K");
}

TEST_F(GroupTreeSearchTest, GroupsThatCannotBeShownGiveNothing) {
    LoadLazily("IsHide=0");
    // The same condition is used for loading and searching, so both leave out the same rows.
    QString condition = "IsHide=0";
    EXPECT_TRUE(mdlIndex::FindNodeByDB(db, tree, 99, condition, 0).IsNothing()) << "not in the table";
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(+)")) << "nothing read for it";
    EXPECT_TRUE(mdlIndex::FindNodeByDB(db, tree, 7, condition, 0).IsNothing()) << "left out by the condition";
    EXPECT_EQ(Outline(), QStringLiteral("1K 所有(2K 华东(+), 3K 华北(+))")) << "the chain above it opened";

    // A group above the tree's start row interrupts the chain.
    mdlIndex::ClearNodes(tree);
    bool showCode = false;
    mdlIndex::LoadIndex(tree, db, Node(), 3, showCode, QString(), condition);
    EXPECT_TRUE(mdlIndex::FindNodeByDB(db, tree, 4, condition, 0).IsNothing());
    EXPECT_EQ(mdlIndex::FindNodeByDB(db, tree, 6, condition, 1).Key(), "6K");
}

TEST_F(GroupTreeSearchTest, IsExistNodeAndFindNodeCompareKeysExactly) {
    tree.Nodes().Add("0K", "根");
    tree.Nodes().Add("12k", "小写");
    EXPECT_TRUE(mdlIndex::IsExistNode("0K", tree));
    EXPECT_FALSE(mdlIndex::IsExistNode("12K", tree));
    EXPECT_EQ(mdlIndex::FindNode(tree, 0).Key(), "0K");
    // The key built for 12 is 12K, which differs from 12k in case alone.
    EXPECT_TRUE(mdlIndex::FindNode(tree, 12).IsNothing());
}

TEST_F(GroupTreeSearchTest, ParentChainsAreReadFromTheTable) {
    // A preset text shows whether the call wrote the name; for an unknown row it must stay.
    QString name = "unchanged";
    EXPECT_EQ(mdlIndex::GetParentID(db, 6, kTable, name), QVariant(3.0));
    EXPECT_EQ(name, QStringLiteral("北京"));
    name = "unchanged";
    EXPECT_FALSE(mdlIndex::GetParentID(db, 99, kTable, name).isValid()) << "Empty for an unknown row";
    EXPECT_EQ(name, "unchanged");

    // The nearest parent comes first and the group itself is left out. A top-level group and an
    // unknown one both give an empty text.
    EXPECT_EQ(mdlIndex::GetParentIndexS(db, 4, kTable), "2,1");
    EXPECT_EQ(mdlIndex::GetParentIndexS(db, 1, kTable), "");
    EXPECT_EQ(mdlIndex::GetParentIndexS(db, 99, kTable), "");

    Exec("Update Pub_CusGroup Set ParentID=4 Where ID=1"); // 4 -> 2 -> 1 -> 4
    // The walk stops on coming back to 4, so the list equals the one without a cycle and only the
    // log entry tells them apart.
    EXPECT_EQ(mdlIndex::GetParentIndexS(db, 4, kTable), "2,1") << "a cycle ends the walk";
    EXPECT_TRUE(LogText().contains("GetParentIndexS"));
}

TEST_F(GroupTreeSearchTest, TheDefaultDepartmentComesFromTheUsersDepartment) {
    EXPECT_FALSE(mdlIndex::GetDeptIDByName("Sys_UGroup").isValid()) << "no option installed";
    long option = 0;
    QString department = QStringLiteral("业务部");
    // The functions read the local variables by reference, so the later assignments take effect
    // without installing them again.
    rules::SetFieldCmbSources({{}, [&] { return option; }, [&] { return department; }});
    EXPECT_FALSE(mdlIndex::GetDeptIDByName("Sys_UGroup").isValid());
    option = 1;
    EXPECT_EQ(mdlIndex::GetDeptIDByName("Sys_UGroup"), QVariant(3.0));
    department = QStringLiteral("不存在");
    EXPECT_FALSE(mdlIndex::GetDeptIDByName("Sys_UGroup").isValid());
}

} // namespace grouptreetests
