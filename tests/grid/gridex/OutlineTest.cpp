/*
 * Checks trees that are filled in step by step from tables whose records point at their parent.
 * Each node first gets a thin placeholder row below it, whose RowData says whether sub-groups
 * exist. Expanding a node swaps that placeholder for the sub-groups, or for items from another
 * table when there are no sub-groups, and a later call finds no placeholder and adds nothing. The
 * remaining tests cover the loader that fills two levels at once from a parent and a child query.
 */
#include "GridExFixture.h"

#include "grid/mdlGridExOutline.h"

#include "core/Connections.h"

using platform::grid::DataText;

namespace gridextests {

class OutlineTest : public GridExTest {
protected:
    // Group a has the sub-groups a1 and a2, while b has none and owns two items instead. Item e2
    // is inserted before e1 but has the higher OrderNo, so insertion order and sort order can be
    // told apart.
    void SetUp() override {
        GridExTest::SetUp();
        ExecAdo({"CREATE TABLE Grp (ID int, ParentID int, Name varchar(10), OrderNo int)",
                 "INSERT INTO Grp VALUES (1, 0, 'a', 1)", "INSERT INTO Grp VALUES (2, 0, 'b', 2)",
                 "INSERT INTO Grp VALUES (3, 1, 'a1', 1)", "INSERT INTO Grp VALUES (4, 1, 'a2', 2)",
                 "CREATE TABLE Emp (ID int, GroupID int, Name varchar(10), OrderNo int)",
                 "INSERT INTO Emp VALUES (7, 2, 'e2', 2)", "INSERT INTO Emp VALUES (8, 2, 'e1', 1)"});
        grid = MakeGrid({{"Name", DataText}});
    }
    // Looks the name up in column 1. Loading shifts rows, so a row number found before a load must
    // be looked up again after it.
    int RowOf(const QString& name) const { return grid->FindRow(name, -1, 1); }
    std::unique_ptr<platform::grid::GridControl> grid;
};

TEST_F(OutlineTest, TopLevelNodesCarryPlaceholdersThatSayWhetherSubRowsExist) {
    // An empty node asks for the top level, the records with ParentID 0. The node's RowData holds
    // the record's ID, and the row right below it is the placeholder.
    mdlGridEx::LoadGridIndex(*grid, *core::gDbAdo, "Grp", {});
    const int a = RowOf("a");
    const int b = RowOf("b");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_LT(b, a) << "top-level rows stand in reverse query order";
    EXPECT_EQ(grid->RowData(a).toInt(), 1);
    EXPECT_EQ(grid->RowData(a + 1).toInt(), mdlGridEx::kPlaceholderHasChildren);
    EXPECT_EQ(grid->RowHeight(a + 1), 2);
    EXPECT_EQ(grid->RowData(b + 1).toInt(), mdlGridEx::kPlaceholderNoChildren);
    EXPECT_EQ(grid->IsCollapsed(a), static_cast<int>(platform::grid::OutlineCollapsed));
    EXPECT_EQ(grid->OutlineCol(), 1);
}

TEST_F(OutlineTest, ExpandingReplacesThePlaceholderOnce) {
    mdlGridEx::LoadGridIndex(*grid, *core::gDbAdo, "Grp", {});
    // The placeholder below a gives way to a1, which brings a placeholder of its own. That is why
    // row a + 2 is not a2.
    mdlGridEx::LoadGridIndex(*grid, *core::gDbAdo, "Grp", grid->GetNode(RowOf("a")));
    const int a = RowOf("a");
    EXPECT_EQ(grid->TextMatrix(a + 1, 1), QStringLiteral("a1"));
    EXPECT_EQ(grid->RowOutlineLevel(a + 1), 1);
    EXPECT_EQ(grid->RowData(a + 2).toInt(), mdlGridEx::kPlaceholderNoChildren) << "a1's own placeholder";
    const int rows = grid->Rows();
    mdlGridEx::LoadGridIndex(*grid, *core::gDbAdo, "Grp", grid->GetNode(a));
    EXPECT_EQ(grid->Rows(), rows) << "a loaded node gets nothing";

    // A node with sub-groups gets no items.
    mdlGridEx::LoadGridChild(*grid, *core::gDbAdo, "Emp", grid->GetNode(RowOf("a")), "GroupID", "");
    EXPECT_EQ(grid->Rows(), rows);
}

TEST_F(OutlineTest, ItemsReplaceANoSubGroupsPlaceholderInOrder) {
    mdlGridEx::LoadGridIndex(*grid, *core::gDbAdo, "Grp", {});
    // Node b has the no-children placeholder, so its items take that row. They follow OrderNo: e1
    // (ID 8) comes before e2.
    mdlGridEx::LoadGridChild(*grid, *core::gDbAdo, "Emp", grid->GetNode(RowOf("b")), "GroupID", "");
    const int b = RowOf("b");
    EXPECT_EQ(grid->TextMatrix(b + 1, 1), QStringLiteral("e1"));
    EXPECT_EQ(grid->TextMatrix(b + 2, 1), QStringLiteral("e2"));
    EXPECT_EQ(grid->RowData(b + 1).toInt(), 8);
    const int rows = grid->Rows();
    // With the placeholder gone, a request for sub-groups must not add rows among the items.
    mdlGridEx::LoadGridIndex(*grid, *core::gDbAdo, "Grp", grid->GetNode(b));
    EXPECT_EQ(grid->Rows(), rows);
}

// The child query reaches the database in lower case (a literal 'Kid'
// comes back as 'kid'); its condition joins with " And " when it holds
// "where" in any case, else with " Where ".
TEST_F(OutlineTest, TwoLevelLoadSendsTheChildQueryInLowerCase) {
    ExecAdo({"CREATE TABLE Room (ID int, ParentID int, Name varchar(10))", "INSERT INTO Room VALUES (1, 0, 'R1')",
             "INSERT INTO Room VALUES (2, 1, 'R1a')", "INSERT INTO Room VALUES (3, 1, 'R1b')"});
    struct Case {
        const char* childSql;
        QStringList names;
    };
    // The first query already has an upper-case WHERE, so the parent condition is added to it and
    // ID > 2 leaves only record 3. The second has none and yields records 2 and 3, with the ID in
    // the name to show which came back.
    for (const Case& c : {Case{"Select ID, ParentID, 'Kid' As Name From Room WHERE ID > 2", {"R1", "kid"}},
                          Case{"Select ID, ParentID, 'Kid' || ID As Name From Room", {"R1", "kid2", "kid3"}}}) {
        // Rows are cut back to the header so that the second case does not count the rows of the
        // first.
        grid->SetRows(grid->FixedRows());
        mdlGridEx::LoadGridIndexEx(*grid, *core::gDbAdo, "Select * From Room Where ParentID=0", c.childSql,
                                   "ParentID", "ID", false);
        QStringList names;
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
            names << grid->TextMatrix(row, 1);
        EXPECT_EQ(names, c.names) << c.childSql;
        ASSERT_GE(grid->Rows(), 3) << c.childSql;
        EXPECT_EQ(grid->RowOutlineLevel(2), 1);
        EXPECT_EQ(grid->RowData(1).toInt(), 1);
    }
}

TEST_F(OutlineTest, QuotedKeysAreSafeLiterals) {
    ExecAdo({"CREATE TABLE Par (ID varchar(10), Name varchar(10))", "INSERT INTO Par VALUES ('O''Neil', 'p')",
             "CREATE TABLE Kid (Owner varchar(10), Name varchar(10))", "INSERT INTO Kid VALUES ('O''Neil', 'k')"});
    // The last argument is true for text keys, which are put into the child query in quotes. The
    // apostrophe in this key must be doubled there, or the query would break and the child row
    // would be missing.
    mdlGridEx::LoadGridIndexEx(*grid, *core::gDbAdo, "Select * From Par", "Select * From Kid", "Owner", "ID", true);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("k"));
}

TEST_F(OutlineTest, ParentQueryWithoutRowsLeavesTheGrid) {
    AddRow(*grid, {"keep"});
    mdlGridEx::LoadGridIndexEx(*grid, *core::gDbAdo, "Select * From Grp Where ID < 0", "Select * From Grp",
                               "ParentID", "ID", false);
    // The header and the old row remain: a parent query that opens but finds no records adds
    // nothing and removes nothing.
    EXPECT_EQ(grid->Rows(), 2);
}

} // namespace gridextests
