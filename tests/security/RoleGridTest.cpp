/*
 * Checks the in-memory rights grid without a database or a window: first its layout and how one
 * tick spreads, then the letter string a row is saved as. The fixture's grid has the header at row
 * 0, a row of column switches at row 1 and roles at rows 2 and 3, and the tests address those rows
 * by number. The letter tests build their own grid without the switch row, so they use the row
 * that AppendRole returns.
 */
#include "security/RoleGrid.h"

#include <gtest/gtest.h>

namespace rolegridtests {

namespace {

using security::RoleGridModel;

// A grid as the load leaves it: the select-column row, then two roles.
class RoleGridRules : public ::testing::Test {
protected:
    void SetUp() override {
        // The role ids come out as "133" and "175", so a mix-up of MsgID and RoleID would show in
        // the tests that read 1133 and 1175.
        for (const long command : {1133L, 1175L}) {
            security::clsPerm perm;
            perm.MsgID = command;
            perm.RoleID = QString::number(command - 1000);
            grid.AppendRole(perm, QStringLiteral("角色%1").arg(command));
        }
        grid.InsertSelectRow();
    }
    int Col(const char* key) const { return grid.ColumnByKey(QString::fromLatin1(key)); }
    // Imitates a user's click. SetCell stores only the one value; AfterEdit then carries it to the
    // cells that this row or column switches.
    void Tick(int row, const char* key, bool value = true) {
        grid.SetCell(row, Col(key), value);
        grid.AfterEdit(row, Col(key));
    }
    RoleGridModel grid;
};

TEST_F(RoleGridRules, LayoutAndEditableCells) {
    ASSERT_EQ(grid.Cols(), 11);
    EXPECT_EQ(grid.Text(0, 0), QStringLiteral("MsgID"));
    EXPECT_EQ(grid.Text(0, 2), QStringLiteral("全选"));
    EXPECT_EQ(grid.Text(1, 1), QStringLiteral("全选列"));
    EXPECT_EQ(grid.Text(2, 0), QStringLiteral("1133"));
    // The switch row stands for no role, so RowData gives null there and callers must test for it.
    EXPECT_EQ(grid.RowData(1), nullptr);
    ASSERT_NE(grid.RowData(3), nullptr);
    EXPECT_EQ(grid.RowData(3)->MsgID, 1175);
    for (const int row : {1, 2}) {
        // True from BeforeEdit refuses the edit: the id and name columns stay fixed, even in the
        // switch row.
        EXPECT_TRUE(grid.BeforeEdit(row, 0));
        EXPECT_TRUE(grid.BeforeEdit(row, 1));
        for (int col = 2; col < grid.Cols(); ++col)
            EXPECT_FALSE(grid.BeforeEdit(row, col)) << row << "," << col;
    }
}

TEST_F(RoleGridRules, RowOneSwitchesItsColumnOnly) {
    Tick(1, "R1");
    EXPECT_TRUE(grid.IsTicked(2, Col("R1")));
    EXPECT_TRUE(grid.IsTicked(3, Col("R1")));
    // Untouched cells must stay without a value, which is stricter than being unticked.
    EXPECT_FALSE(grid.Cell(1, Col("R2")).has_value());
    EXPECT_FALSE(grid.Cell(2, Col("R2")).has_value());
}

TEST_F(RoleGridRules, WholeRowSwitchTouchesOnlyItsRow) {
    Tick(2, "R9");
    for (int col = RoleGridModel::kFirstSwitchedColumn; col < grid.Cols(); ++col) {
        EXPECT_TRUE(grid.IsTicked(2, col)) << col;
        EXPECT_FALSE(grid.IsTicked(3, col)) << col;
    }
}

TEST_F(RoleGridRules, WholeGridSwitchFromRowOne) {
    Tick(1, "R9");
    for (int row = 1; row < grid.Rows(); ++row)
        for (int col = 2; col < grid.Cols(); ++col)
            EXPECT_TRUE(grid.IsTicked(row, col)) << row << "," << col;
    // Clearing the same switch must undo the whole grid, the switch row included.
    Tick(1, "R9", false);
    for (int row = 1; row < grid.Rows(); ++row)
        for (int col = 2; col < grid.Cols(); ++col)
            EXPECT_FALSE(grid.IsTicked(row, col)) << row << "," << col;
}

TEST_F(RoleGridRules, SelectionWords) {
    grid.SetCell(2, Col("R1"), true);
    // The word is matched whatever its case, and since it inverts the whole grid, row -1 is
    // accepted.
    EXPECT_EQ(grid.Select(QStringLiteral("UNSEL"), -1), RoleGridModel::Selection::Done);
    EXPECT_FALSE(grid.IsTicked(2, Col("R1")));
    EXPECT_TRUE(grid.IsTicked(2, Col("R2"))); // a cell without value counts as unticked
    EXPECT_TRUE(grid.IsTicked(1, Col("R2")));

    EXPECT_EQ(grid.Select(QStringLiteral("unselrow"), 3), RoleGridModel::Selection::Done);
    EXPECT_FALSE(grid.IsTicked(3, Col("R2")));
    EXPECT_TRUE(grid.IsTicked(2, Col("R2")));

    // Row 0 is the header and so does not count as a current row. The unknown word below is tried
    // with valid row 2, so only the word can be at fault.
    EXPECT_EQ(grid.Select(QStringLiteral("selrow"), 0), RoleGridModel::Selection::NoCurrentRow);
    EXPECT_EQ(grid.Select(QStringLiteral("bogus"), 2), RoleGridModel::Selection::UnknownWord);
}

// In these strings the letter at position n belongs to column Rn: "A" is ticked, "X" is not, and
// "S" marks an operation the role does not have.
struct LetterCase {
    const char* stored;   // nullptr: the holder has no stored row
    const char* roleDefault;
    const char* saved;    // what an unchanged save writes
};

class LetterRoundTrip : public ::testing::TestWithParam<LetterCase> {};

TEST_P(LetterRoundTrip, SaveWritesFifteenLetters) {
    RoleGridModel grid;
    security::clsPerm perm;
    perm.MsgID = 1133;
    perm.PermString = QString::fromLatin1(GetParam().roleDefault);
    const int row = grid.AppendRole(perm, QStringLiteral("资料列表"));
    if (GetParam().stored)
        grid.ShowStored(row, QString::fromLatin1(GetParam().stored));
    EXPECT_EQ(grid.LettersToSave(row), QString::fromLatin1(GetParam().saved));
    // Saving also updates the row's own string: in the case without a stored row, the default's
    // leading "A" has become "X" here.
    EXPECT_EQ(grid.RowData(row)->PermString, QString::fromLatin1(GetParam().saved));
}

INSTANTIATE_TEST_SUITE_P(
    Letters, LetterRoundTrip,
    ::testing::Values(
        // Positions 8 and 11 to 15 have no column: always "X".
        LetterCase{"AAAAAAAAAAAAAAA", "", "AAAAAAAXAAXXXXX"},
        // No stored row: nothing ticked, but the default's "S" letters survive.
        LetterCase{nullptr, "ASSSSSSXSSXXXXX", "XSSSSSSXSSXXXXX"},
        LetterCase{"AXSAAAAXAAXXXXX", "", "AXSAAAAXAAXXXXX"},
        LetterCase{"A", "", "AXXXXXXXXXXXXXX"}));

TEST(RoleGridLetters, StoredSIsRedAndStaysSWhenTicked) {
    RoleGridModel grid;
    security::clsPerm perm;
    const int row = grid.AppendRole(perm, QStringLiteral("切换用户"));
    grid.ShowStored(row, QStringLiteral("ASSSSSSXSSXXXXX"));
    const int r2 = grid.ColumnByKey(QStringLiteral("R2"));
    EXPECT_TRUE(grid.IsRed(row, r2));
    EXPECT_FALSE(grid.IsTicked(row, r2));
    EXPECT_FALSE(grid.IsRed(row, grid.ColumnByKey(QStringLiteral("R1"))));
    // A tick on an "S" cell must not turn into "A" when saved, or the role would gain an operation
    // that does not apply to it.
    grid.SetCell(row, r2, true);
    EXPECT_EQ(grid.LettersToSave(row), QStringLiteral("ASSSSSSXSSXXXXX"));
}

} // namespace

} // namespace rolegridtests
