#include "GridTestFixture.h"

#include "grid/GridCopyRows.h"
#include "grid/GridRowOperations.h"
#include "platform/grid/GridControl.h"

using platform::grid::GridControl;

namespace {

// Candidates: group G1 with leaves A and B, and a top-level leaf T; the
// chosen list has the keys Code and Name (and no Size column).
class GridCopyRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildGrid(candidates, {"Code", "Name", "Size"}, {});
        candidates.SetAllowSelection(true);
        const int group = AddNode(0, platform::grid::NodeLastChild, "G1", "分组");
        AddNode(group, platform::grid::NodeLastChild, "A", "甲");
        AddNode(group, platform::grid::NodeLastChild, "B", "乙");
        candidates.SetRow(group);
        AddNode(group, platform::grid::NodeNextSibling, "T", "顶层");
        BuildGrid(chosen, {"Name", "Code"}, {});
        chosen.SetAllowSelection(true);
    }

    int AddNode(int parent, int relation, const char* code, const char* name)
    {
        if (parent > 0)
            candidates.SetRow(parent);
        const int row = mdlGridEx::GridAddNode(candidates, relation, parent);
        candidates.SetTextMatrix(row, 1, QString::fromUtf8(code));
        candidates.SetTextMatrix(row, 2, QString::fromUtf8(name));
        candidates.SetTextMatrix(row, 3, QStringLiteral("规格"));
        return row;
    }

    int Row(const GridControl& grid, const char* code) const
    {
        return grid.FindRow(QString::fromUtf8(code), -1, grid.ColIndex(QStringLiteral("Code")), false);
    }

    void SelectOnly(GridControl& grid, const QList<int>& rows)
    {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            grid.SetIsSelected(r, rows.contains(r));
    }

    QStringList ChosenCodes() const
    {
        QStringList codes;
        for (int r = chosen.FixedRows(); r < chosen.Rows(); ++r)
            codes << chosen.TextMatrix(r, 2) + (chosen.RowHidden(r) ? "(hidden)" : "");
        return codes;
    }

    GridControl candidates;
    GridControl chosen;
};

} // namespace

TEST_F(GridCopyRowsTest, LeavesMoveAcrossByKeyAndGroupsOnlyWithTakeAll)
{
    SelectOnly(candidates, {Row(candidates, "G1"), Row(candidates, "A"), Row(candidates, "T")});
    mdlGridEx::GridSelSrcToDst(candidates, chosen, false, false);
    EXPECT_EQ(ChosenCodes(), (QStringList{"A"}));
    EXPECT_EQ(chosen.TextMatrix(1, 1), "甲") << "cells go to the column of the same key";
    EXPECT_EQ(chosen.Cell(platform::grid::CellData, 1, 1, 1, 1).toInt(), Row(candidates, "A"));
    EXPECT_TRUE(candidates.RowHidden(Row(candidates, "A")));
    EXPECT_FALSE(candidates.RowHidden(Row(candidates, "G1")));

    SelectOnly(candidates, {Row(candidates, "G1")});
    mdlGridEx::GridSelSrcToDst(candidates, chosen, true, false);
    EXPECT_EQ(ChosenCodes(), (QStringList{"A", "G1"}));
}

TEST_F(GridCopyRowsTest, AnAlreadyChosenCodeIsOnlyShownAgain)
{
    SelectOnly(candidates, {Row(candidates, "B")});
    mdlGridEx::GridSelSrcToDst(candidates, chosen, false, false);
    chosen.SetRowHidden(1, true);
    candidates.SetRowHidden(Row(candidates, "B"), false);
    mdlGridEx::GridSelSrcToDst(candidates, chosen, false, true);
    EXPECT_EQ(ChosenCodes(), (QStringList{"B"}));
    EXPECT_EQ(Row(candidates, "B"), -1) << "removed from the candidates";
}

TEST_F(GridCopyRowsTest, TakingBackShowsTheCandidateAgain)
{
    const int a = Row(candidates, "A");
    const int b = Row(candidates, "B");
    SelectOnly(candidates, {a, b});
    mdlGridEx::GridSelSrcToDst(candidates, chosen, false, false);
    ASSERT_EQ(chosen.Rows(), 3);
    SelectOnly(chosen, {1, 2});
    mdlGridEx::GridSelDstToSrc(chosen, candidates);
    EXPECT_EQ(chosen.Rows(), 1);
    EXPECT_FALSE(candidates.RowHidden(a));
    EXPECT_FALSE(candidates.RowHidden(b));
}
