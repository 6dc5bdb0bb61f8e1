/*
 * Checks the tree that the grid keeps in flat rows by giving each row an outline level: nodes are
 * added, found by relation, collapsed, moved and removed. The fixture builds the tree drawn below,
 * in which root is row 1, A is 2, A1 is 3, A2 is 4, B is 5 and C is 6. The tests name nodes by
 * these row numbers, which shift as soon as a row is inserted, moved or removed above them.
 */
#include "GridTestSupport.h"

#include <QTableView>
#include <gtest/gtest.h>

namespace gridoutlinetests {

using namespace platform::grid;
using gridtest::ColumnTexts;

namespace {

// root
//   A
//     A1
//     A2
//   B
//   C
class OutlineGrid : public ::testing::Test {
protected:
    void SetUp() override {
        grid.SetCols(3);
        grid.SetRows(1);
        grid.SetFixedRows(1);
        grid.SetOutlineCol(1);
        grid.SetOutlineBar(4);
        // The first node has no relative to be added to, so a plain row is turned into the root by
        // hand; the others are then added through nodes.
        grid.AddItem(QString());
        grid.SetIsSubtotal(1, true);
        grid.SetRowOutlineLevel(1, 0);
        grid.SetTextMatrix(1, 1, "root");
        GridNode root = grid.GetNode(1);
        for (const char* name : {"A", "B", "C"})
            root.AddNode(NodeLastChild, name);
        // Row 2 is A, because the root's three children already stand in rows 2 to 4. Adding A1
        // and A2 pushes B and C down to rows 5 and 6.
        GridNode a = grid.GetNode(2);
        a.AddNode(NodeLastChild, "A1");
        a.AddNode(NodeLastChild, "A2");
    }

    QStringList Names() const { return ColumnTexts(grid, 1); }

    GridControl grid;
};

} // namespace

TEST_F(OutlineGrid, NodesAddedByRelationStandInTreeOrder) {
    // A1 and A2 were added last, yet they stand right below their parent and before B.
    EXPECT_EQ(Names(), (QStringList{"root", "A", "A1", "A2", "B", "C"}));
    EXPECT_EQ(grid.RowOutlineLevel(3), 2);
    EXPECT_TRUE(grid.IsSubtotal(5));
    // Only direct children count: the root has three, although five rows lie below it.
    EXPECT_EQ(grid.GetNode(1).Children(), 3);
    EXPECT_EQ(grid.GetNode(2).Children(), 2);
    EXPECT_EQ(grid.GetNode(6).Children(), 0);

    struct Case {
        int row;
        int relation;
        int expected;
    };
    // A relation that does not exist gives -1. Deeper rows are skipped: the root's last child is C
    // in row 6, and the next sibling of A is B in row 5, past A1 and A2.
    const Case cases[] = {
        {1, NodeFirstChild, 2}, {1, NodeLastChild, 6}, {2, NodeNextSibling, 5}, {5, NodePreviousSibling, 2},
        {6, NodeNextSibling, -1}, {3, NodeParent, 2},  {4, NodeFirstSibling, 3}, {2, NodeLastSibling, 6},
        {1, NodeParent, -1},      {3, NodeFirstChild, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.GetNodeRow(c.row, c.relation), c.expected) << c.row << " relation " << c.relation;

    // As first child the new node goes directly below the root and moves A, with its subtree, one
    // row down.
    GridNode first = grid.GetNode(1).AddNode(NodeFirstChild, "A0");
    EXPECT_EQ(first.Row(), 2);
    EXPECT_EQ(Names(), (QStringList{"root", "A0", "A", "A1", "A2", "B", "C"}));
    EXPECT_FALSE(grid.GetNode(0).IsValid()) << "a header row is no node";
}

TEST_F(OutlineGrid, CollapsingHidesTheDescendantsOnly) {
    QTableView* view = grid.View();
    grid.SetIsCollapsed(2, OutlineCollapsed);
    EXPECT_TRUE(view->isRowHidden(3));
    EXPECT_TRUE(view->isRowHidden(4));
    EXPECT_FALSE(view->isRowHidden(5));
    // Rows hidden by a collapse and rows hidden through RowHidden are kept apart, so expanding a
    // node need not disturb the second kind.
    EXPECT_FALSE(grid.RowHidden(3)) << "collapsing does not set RowHidden";

    grid.SetIsCollapsed(1, OutlineCollapsed);
    for (int r = 2; r <= 6; ++r)
        EXPECT_TRUE(view->isRowHidden(r)) << r;
    grid.SetIsCollapsed(1, OutlineExpanded);
    EXPECT_FALSE(view->isRowHidden(2));
    // Expanding the root brings A back but not A1, since each node keeps its own collapsed state
    // while its parent is closed.
    EXPECT_TRUE(view->isRowHidden(3)) << "A is still collapsed";
    EXPECT_FALSE(grid.GetNode(2).Expanded());
}

TEST_F(OutlineGrid, CollapseEventsCanRefuseAndReportTheNewState) {
    std::vector<std::pair<int, int>> after;
    bool refuse = true;
    QObject::connect(&grid, &GridControl::BeforeCollapse, [&](int, int, bool& cancel) { cancel = refuse; });
    QObject::connect(&grid, &GridControl::AfterCollapse, [&](int row, int state) { after.emplace_back(row, state); });
    grid.SetIsCollapsed(2, OutlineCollapsed);
    // The setter gives no sign of a refusal; it shows only in the unchanged state and in the
    // absence of AfterCollapse.
    EXPECT_EQ(grid.IsCollapsed(2), OutlineExpanded);
    EXPECT_TRUE(after.empty());
    refuse = false;
    // Changes made through a node raise the same pair of events as SetIsCollapsed.
    grid.GetNode(2).SetExpanded(false);
    grid.GetNode(2).SetExpanded(true);
    EXPECT_EQ(after, (std::vector<std::pair<int, int>>{{2, OutlineCollapsed}, {2, OutlineExpanded}}));
}

TEST_F(OutlineGrid, NodeMovesCarryTheSubtreeAndSelectTheMovedRow) {
    struct Case {
        int row;
        int move;
        QStringList expected;
        int movedTo;
    };
    // The last number is the row where the node ends up, or -1 when it has nowhere to go. Moving A
    // down takes its three rows past B, so A goes from row 2 to row 3; moving it last puts B and C
    // before it, so it lands in row 4.
    const Case cases[] = {
        {5, NodeMoveUp, {"root", "B", "A", "A1", "A2", "C"}, 2},
        {2, NodeMoveDown, {"root", "B", "A", "A1", "A2", "C"}, 3},
        {6, NodeMoveFirst, {"root", "C", "A", "A1", "A2", "B"}, 2},
        {2, NodeMoveLast, {"root", "B", "C", "A", "A1", "A2"}, 4},
        {3, NodeMoveDown, {"root", "A", "A2", "A1", "B", "C"}, 4},
        {2, NodeMoveUp, {"root", "A", "A1", "A2", "B", "C"}, -1},   // first of its siblings
        {6, NodeMoveDown, {"root", "A", "A1", "A2", "B", "C"}, -1},  // last of its siblings
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.join(',').toStdString());
        SetUp();   // drops every data row and builds the tree afresh
        // The node is fetched before the move and asked for its row afterwards, so it has to
        // follow its row and not remember a number.
        GridNode node = grid.GetNode(c.row);
        // The mark shows that the row's data travels with it, not just its text.
        grid.SetRowData(c.row, QStringLiteral("moved"));
        node.Move(c.move);
        EXPECT_EQ(Names(), c.expected);
        if (c.movedTo > 0) {
            EXPECT_EQ(node.Row(), c.movedTo);
            EXPECT_EQ(grid.RowData(c.movedTo).toString(), "moved");
            EXPECT_EQ(grid.SelectedRow(0), c.movedTo);
            EXPECT_EQ(grid.Row(), c.movedTo);
        }
        // A1 is looked up by its text in column 1, because its row differs from case to case; its
        // level must stay 2 wherever it lands.
        EXPECT_EQ(grid.RowOutlineLevel(grid.FindRow("A1", -1, 1)), 2);
    }
}

TEST_F(OutlineGrid, PlaceholderRowsAndNodeRemoval) {
    GridNode c = grid.GetNode(6);
    GridNode placeholder = c.AddNode(NodeFirstChild);
    // A height of 2 twips is less than a pixel, so the view gives the row no height at all, though
    // it still counts as a child of C.
    grid.SetRowHeight(placeholder.Row(), 2);
    grid.SetRowData(placeholder.Row(), -1);
    EXPECT_EQ(grid.GetNode(6).Children(), 1);
    EXPECT_EQ(grid.RowData(grid.GetNodeRow(6, NodeFirstChild)).toInt(), -1);
    EXPECT_EQ(grid.View()->rowHeight(7), 0);

    // Removing A takes A1 and A2 with it. The empty name at the end of the list is the placeholder
    // row, which stays below C.
    grid.GetNode(2).RemoveNode();
    EXPECT_EQ(Names(), (QStringList{"root", "B", "C", ""}));
    EXPECT_EQ(grid.GetNode(1).Children(), 2);
}

} // namespace gridoutlinetests
