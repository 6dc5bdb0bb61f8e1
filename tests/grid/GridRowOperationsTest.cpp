/*
 * Exercises the row and column helpers of mdlGridEx on a GridControl with no database behind it. A
 * test builds its grid through BuildGrid, sets the current row, selection or edit mode, calls a
 * helper and reads the result back from the grid. Where a helper asks a question, the answer comes
 * from the scripted interface and has to be queued before the call. Row 0 is the header, so data
 * starts at row 1.
 */
#include "GridTestFixture.h"

#include "grid/GridRowOperations.h"
#include "platform/grid/GridControl.h"
#include "core/ErrorLog.h"
#include "platform/ui/ScriptedUi.h"
#include "support/ErrorLogWatch.h"

#include <QLineEdit>
#include <QTextEdit>

namespace gridrowoperationstests {

using platform::grid::GridControl;

namespace {

class GridRowOperationsTest : public ::testing::Test {
protected:
    platform::ui::ScriptedUi ui;
    GridControl grid;

    // Starts at FixedRows to leave the header out. The key at list position i sits in column i +
    // 1, so "Sel" is read with Column(2).
    QStringList Column(int col) const
    {
        QStringList texts;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            texts << grid.TextMatrix(r, col);
        return texts;
    }
};

} // namespace

TEST_F(GridRowOperationsTest, CheckBoxCommands)
{
    struct Case {
        const char* command;
        QStringList after;
    };
    // Commands are matched without regard to case. UNSEL inverts: "1" counts as ticked and becomes
    // "False". An unknown command writes nothing, which the third cell proves by still holding "1"
    // rather than "True".
    const Case cases[] = {
        {"SelAll", {"True", "True", "True"}},
        {"unselall", {"False", "False", "False"}},
        {"UNSEL", {"False", "True", "False"}},
        {"other", {"True", "False", "1"}},
    };
    for (const Case& c : cases) {
        BuildGrid(grid, {"Code", "Sel"}, {{"a", "True"}, {"b", "False"}, {"c", "1"}});
        mdlGridEx::SelectGridByCol(grid, QString::fromLatin1(c.command), QStringLiteral("sel"));
        EXPECT_EQ(Column(2), c.after) << c.command;
    }
}

// A check-box command stops at the first cell it cannot set and leaves one
// log line under its module and name; rows already set stay set.
TEST_F(GridRowOperationsTest, AFailingCheckBoxCommandIsLoggedUnderItsName)
{
    struct Case {
        const char* command;
        const char* key;
        QStringList after;
        bool logged;
    };
    // The first case names no existing column and leaves the cells as they were. In the second,
    // row 1 flips to "False" and "abc" ends the walk; had it gone on, row 3 would read "True". An
    // unknown command logs nothing even with an unknown key.
    const Case cases[] = {
        {"selall", "Missing", {"True", "abc", "False"}, true},
        {"unsel", "Sel", {"False", "abc", "False"}, true},
        {"other", "Missing", {"True", "abc", "False"}, false},
    };
    const QString where = core::ErrOwner("mdlGridEx").Text() + QStringLiteral("SelectGridByCol");
    for (const Case& c : cases) {
        testsupport::ErrorLogWatch log;
        BuildGrid(grid, {"Code", "Sel"}, {{"a", "True"}, {"b", "abc"}, {"c", "False"}});
        mdlGridEx::SelectGridByCol(grid, QString::fromLatin1(c.command), QString::fromLatin1(c.key));
        EXPECT_EQ(Column(2), c.after) << c.command << " " << c.key;
        const QStringList lines = log.Lines();
        ASSERT_EQ(lines.size(), c.logged ? 1 : 0) << c.command << " " << c.key;
        if (c.logged) {
            EXPECT_TRUE(lines.at(0).contains(where)) << lines.at(0).toStdString();
        }
    }
}

TEST_F(GridRowOperationsTest, ColumnSumsReadTheLeadingNumber)
{
    // 12.5 + 0 + 3 + 1 = 16.5: reading skips a leading blank, stops at the first character that
    // does not belong to the number, and so takes "1,000" as 1.
    BuildGrid(grid, {"Amount"}, {{"12.5kg"}, {"abc"}, {" 3"}, {"1,000"}});
    EXPECT_DOUBLE_EQ(mdlGridEx::GetGridColSum(grid, QStringLiteral("amount")), 16.5);
    EXPECT_DOUBLE_EQ(mdlGridEx::GetGridColSum(grid, QStringLiteral("Missing")), 0);
    // Row 3 holds " 3" and drops out as a node row, while hidden row 1 still adds its 12.5, giving
    // 12.5 + 0 + 1 = 13.5.
    grid.SetIsSubtotal(3, true);
    grid.SetRowHidden(1, true);
    EXPECT_DOUBLE_EQ(mdlGridEx::GetGridColSumVisible(grid, QStringLiteral("Amount")), 13.5)
        << "node rows left out, hidden rows counted";
}

TEST_F(GridRowOperationsTest, InsertRowPlacement)
{
    struct Case {
        const char* name;
        int rows;          // data rows before
        int current;       // current row
        bool after;
        bool mappingRow;   // first data row painted with the tooltip colour
        int expected;
    };
    // On row 2 without `after` the new row takes index 2 and pushes the old one down. With the
    // cursor on the header it goes to row 1, but a painted mapping row keeps its place at the top,
    // so the new row becomes row 2.
    const Case cases[] = {
        {"empty grid", 0, -1, false, false, 1},
        {"above the current row", 3, 2, false, false, 2},
        {"after the last row appends", 3, 3, true, false, 4},
        {"cursor on the header", 3, 0, true, false, 1},
        {"header with a mapping row", 3, 0, false, true, 2},
    };
    for (const Case& c : cases) {
        GridControl g;
        QList<QStringList> rows;
        for (int i = 0; i < c.rows; ++i)
            rows << QStringList{QString::number(i + 1)};
        BuildGrid(g, {"Code"}, rows);
        if (c.mappingRow)
            g.SetCell(platform::grid::CellBackColor, 1, 1, 1, 1, platform::grid::ColorInfoBackground);
        if (c.current >= 0)
            g.SetRow(c.current);
        const int row = mdlGridEx::GridInsertRow(&g, c.after);
        EXPECT_EQ(row, c.expected) << c.name;
        EXPECT_EQ(g.Rows(), c.rows + 2) << c.name;
        EXPECT_EQ(g.Row(), c.expected) << c.name;
        EXPECT_TRUE(g.TextMatrix(row, 1).isEmpty()) << c.name;
    }
    EXPECT_EQ(mdlGridEx::GridInsertRow(nullptr, true), 0);
}

TEST_F(GridRowOperationsTest, NewRowsCopyTheCurrentRowsHeightExceptFromRowZero)
{
    BuildGrid(grid, {"Code"}, {{"a"}, {"b"}});
    grid.SetRowHeight(2, 600);
    grid.SetRow(2);
    EXPECT_EQ(grid.RowHeight(mdlGridEx::GridInsertRow(&grid, true)), 600);
    // Row 1 has not been resized, so it supplies the default. It is read before the header grows
    // to 900, the height that must not reach the row inserted from there.
    const int defaultHeight = grid.RowHeight(1);
    grid.SetRowHeight(0, 900);
    grid.SetRow(0);
    EXPECT_EQ(grid.RowHeight(mdlGridEx::GridInsertRow(&grid, false)), defaultHeight);
}

TEST_F(GridRowOperationsTest, AddNodeIntoEmptyAndBelowAParent)
{
    BuildGrid(grid, {"Name"}, {});
    // With no node to be a child of, the request still yields a top-level node. The same call with
    // the cursor on that node puts the new row one outline level below it.
    const int top = mdlGridEx::GridAddNode(grid, platform::grid::NodeLastChild, 0);
    EXPECT_EQ(top, 1);
    EXPECT_TRUE(grid.IsSubtotal(1));
    EXPECT_EQ(grid.RowOutlineLevel(1), 0);
    grid.SetRow(1);
    const int child = mdlGridEx::GridAddNode(grid, platform::grid::NodeLastChild, 0);
    EXPECT_EQ(child, 2);
    EXPECT_EQ(grid.RowOutlineLevel(2), 1);
}

TEST_F(GridRowOperationsTest, ColumnHidingLeavesColumnZeroAlone)
{
    BuildGrid(grid, {"Code", "Name"}, {{"a", "b"}});
    // BuildGrid gives column 0 no key. It gets one here so that the lookup can find it and the
    // column staying visible shows a refusal, not an unknown key.
    grid.SetColKey(0, QStringLiteral("RowNo"));
    mdlGridEx::SetGridColHidden(grid, QStringLiteral("RowNo"), true);
    mdlGridEx::SetGridColHidden(grid, QStringLiteral("name"), true);
    mdlGridEx::SetGridColHidden(grid, QStringLiteral("Missing"), true);
    EXPECT_FALSE(grid.ColHidden(0));
    EXPECT_TRUE(grid.ColHidden(2));
}

// Delete and Backspace start the cell over in an empty editor; where the
// window's before-edit rule refuses the editor, the cell keeps its text.
TEST_F(GridRowOperationsTest, DeleteAndBackspaceClearTheCellInTheEditorUnlessTheEditIsRefused)
{
    // `clears` means that an editor is open and empty after the key. Shift stops key 46 from doing
    // that but not key 8.
    struct Case {
        int key;
        int shift;
        bool refused;
        bool clears;
    };
    for (const Case& c : {Case{46, 0, false, true}, Case{46, 1, false, false}, Case{8, 1, false, true},
                          Case{65, 0, false, false}, Case{46, 0, true, false}, Case{8, 0, true, false}}) {
        GridControl g;
        BuildGrid(g, {"Code"}, {{"abc"}});
        g.SetEditable(platform::grid::EditKbdMouse);
        // A lambda connected without a receiver runs directly inside the signal, so `cancel` is
        // set before the grid goes on with the edit.
        QObject::connect(&g, &GridControl::BeforeEdit, [&](int, int, bool& cancel) { cancel = c.refused; });
        g.Select(1, 1);
        mdlGridEx::GridKeyPressEdit(&g, c.key, c.shift);
        EXPECT_EQ(g.EditWindow() != nullptr && g.EditText().isEmpty(), c.clears) << c.key << "/" << c.shift;
        // Passing true abandons the edit: "abc" must still be there even where the editor was
        // emptied, so the key by itself does not write to the cell.
        g.FinishEditing(true);
        EXPECT_EQ(g.TextMatrix(1, 1), "abc") << c.key << "/" << c.shift << (c.refused ? " refused" : "");
    }
}

TEST_F(GridRowOperationsTest, SelectAllByKindOfControl)
{
    BuildGrid(grid, {"A", "B"}, {{"1", "2"}, {"3", "4"}});
    grid.SetAllowSelection(true);
    grid.SetAllowBigSelection(false);
    mdlGridEx::SelectAll(&grid);
    EXPECT_LE(grid.SelectedRows(), 1);
    grid.SetAllowBigSelection(true);
    mdlGridEx::SelectAll(&grid);
    EXPECT_EQ(grid.SelectedRows(), 2);

    QLineEdit line(QStringLiteral("商品编码"));
    mdlGridEx::SelectAll(&line);
    EXPECT_EQ(line.selectedText(), "商品编码");
    QTextEdit rich(QStringLiteral("备注"));
    mdlGridEx::SelectAll(&rich);
    EXPECT_EQ(rich.textCursor().selectedText(), "备注");
    mdlGridEx::SelectAll(nullptr);
}

namespace {

// Nine data rows keyed Name, rows 1..9 named r1..r9, all selected.
void NineSelectedRows(GridControl& grid)
{
    QList<QStringList> rows;
    // Nine is one more than the delete question lists, so r9 tells whether the list was cut short.
    for (int i = 1; i <= 9; ++i)
        rows << QStringList{QStringLiteral("r%1").arg(i)};
    BuildGrid(grid, {"Name"}, rows);
    grid.SetEditable(platform::grid::EditKbdMouse);
    grid.SetAllowSelection(true);
    grid.SetRow(1);
    for (int r = 1; r <= 9; ++r)
        grid.SetIsSelected(r, true);
}

} // namespace

TEST_F(GridRowOperationsTest, DeleteQuestionListsEightRowsAndRemovesAll)
{
    NineSelectedRows(grid);
    ui.AnswerMsgBox(platform::ui::vbYes);
    EXPECT_TRUE(mdlGridEx::GridDelSelRows(grid, QString(), 1));
    ASSERT_EQ(ui.Shown().size(), 1u);
    const QString text = ui.Shown().at(0).text;
    // An empty prompt argument selects the default heading. The heading, 25 blanks and an empty
    // line come first, then the row texts, each ended by "\r".
    EXPECT_TRUE(text.startsWith(QStringLiteral("删除下列行：") + QString(25, ' ') + "\r\rr1\r"));
    EXPECT_TRUE(text.endsWith("r8\r...\r"));
    EXPECT_FALSE(text.contains("r9"));
    EXPECT_EQ(ui.Shown().at(0).style, platform::ui::vbYesNo + platform::ui::vbQuestion);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(ui.ScriptProblems(), "");
}

TEST_F(GridRowOperationsTest, AnsweringNoKeepsRowsAndCollapsesTheSelection)
{
    NineSelectedRows(grid);
    ui.AnswerMsgBox(platform::ui::vbNo);
    EXPECT_FALSE(mdlGridEx::GridDelSelRows(grid, QStringLiteral("删除商品"), 1));
    EXPECT_TRUE(ui.Shown().at(0).text.startsWith(QStringLiteral("删除商品") + QString(9, ' ') + "\r\r"));
    EXPECT_EQ(grid.Rows(), 10);
    EXPECT_EQ(grid.SelectedRows(), 1);
}

TEST_F(GridRowOperationsTest, DeleteRefusalsAndGuards)
{
    NineSelectedRows(grid);
    grid.SetEditable(platform::grid::EditNone);
    EXPECT_FALSE(mdlGridEx::GridDelSelRows(grid, QString(), 0));
    grid.SetEditable(platform::grid::EditKbdMouse);
    grid.SetRow(0);
    grid.SetIsSelected(2, true);
    EXPECT_FALSE(mdlGridEx::GridDelSelRows(grid, QString(), 0));
    // One box for two calls: the read-only grid is refused silently, and the message comes from
    // the second call, where the current row is the header although row 2 is marked.
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown().at(0).text, "请选定要删除的行！");
    EXPECT_EQ(grid.Rows(), 10);
}

TEST_F(GridRowOperationsTest, DeletingANodeTakesItsDescendants)
{
    BuildGrid(grid, {"Name"}, {});
    grid.SetEditable(platform::grid::EditKbdMouse);
    grid.SetAllowSelection(true);
    const int parent = mdlGridEx::GridAddNode(grid, platform::grid::NodeLastChild, 0);
    grid.SetTextMatrix(parent, 1, QStringLiteral("父"));
    // The current row is moved to the node just made before the next one is added beneath it,
    // which builds a chain of parent, child and grandchild.
    grid.SetRow(parent);
    const int child = mdlGridEx::GridAddNode(grid, platform::grid::NodeLastChild, parent);
    grid.SetTextMatrix(child, 1, QStringLiteral("子"));
    grid.SetRow(child);
    const int grandChild = mdlGridEx::GridAddNode(grid, platform::grid::NodeLastChild, child);
    grid.SetTextMatrix(grandChild, 1, QStringLiteral("孙"));
    grid.SetRow(parent);
    const int other = mdlGridEx::GridAddNode(grid, platform::grid::NodeNextSibling, parent);
    grid.SetTextMatrix(other, 1, QStringLiteral("另"));
    ASSERT_EQ(grid.Rows(), 5);

    grid.Select(parent, 1);
    grid.SetRow(parent);
    ui.AnswerMsgBox(platform::ui::vbYes);
    EXPECT_TRUE(mdlGridEx::GridDelSelRows(grid, QString(), 1));
    // The question names the marked row; its descendants go without being listed.
    EXPECT_FALSE(ui.Shown().at(0).text.contains(QStringLiteral("子")));
    // 5 rows less the chain of three leaves the header and the sibling.
    ASSERT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 1), "另");
}

TEST_F(GridRowOperationsTest, MarkPictureOnAndOff)
{
    BuildGrid(grid, {"Name"}, {{"a"}});
    // The mark is a picture in column 0 of the row; 0 as the last argument clears it again.
    mdlGridEx::GridSetMarkPic(grid, 1, 1);
    EXPECT_TRUE(grid.Cell(platform::grid::CellPicture, 1, 0, 1, 0).isValid());
    mdlGridEx::GridSetMarkPic(grid, 1, 0);
    EXPECT_FALSE(grid.Cell(platform::grid::CellPicture, 1, 0, 1, 0).isValid());
}

} // namespace gridrowoperationstests
