/*
 * Exercises the grid colour scheme code against a database table: entries of Sys_Color are loaded
 * into global colour arrays, painted into an editor grid, changed there and saved back. The
 * fixture empties the table and seeds three entries before each test, so slots and rows are
 * predictable. The arrays outlive a test, and a load overwrites only the slots its scheme names,
 * so each test loads scheme 1 before it looks at a slot. Editing tests load the arrays, build the
 * grid and then call InitSetting, because painting takes its colours from the arrays.
 */
#include "GridTestFixture.h"

#include "core/mdlReg.h"
#include "grid/mdlColor.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridColor.h"
#include "platform/grid/GridControl.h"

namespace gridcolorschemetests {

using platform::grid::GridControl;
using platform::grid::OleColor;

namespace {

const QString kTable = QStringLiteral("Sys_Color");

class GridColorSchemeTest : public GridDbTest {
protected:
    void SetUp() override
    {
        GridDbTest::SetUp();
        Exec(Ado(), QStringLiteral("Delete From Sys_Color"));
        // The three entries of ObjID 1 have IDs 0, 1 and 9, so they land in array slots 1, 2 and
        // 10 and in editor rows 1, 2 and 3.
        AddEntry(0, "单据", "", 0, 111, 1000);
        AddEntry(1, "单据", "未审核", 1, 222, 2000);
        AddEntry(9, "对象", "背景", 1, 333, 3000);
    }
    // The id is stored as OrderNo too, so an entry with a higher ID is read later; the
    // out-of-range test depends on that order.
    void AddEntry(int id, const QString& category, const QString& name, int level, int fore, int back, int objID = 1)
    {
        Exec(Ado(), QStringLiteral("Insert Into Sys_Color (ObjID, ID, OrderNo, Name1, Name, RowOutlineLevel, ForeColor, "
                                   "BackColor) Values (%1, %2, %2, '%3', '%4', %5, %6, %7)")
                        .arg(objID)
                        .arg(id)
                        .arg(category, name)
                        .arg(level)
                        .arg(fore)
                        .arg(back));
    }
    void EditorGrid()
    {
        BuildGrid(editor, {"Name1", "Name2", "ForeColor", "BackColor", "ID"}, {});
        editor.SetColHidden(5, true);
    }
    // Cell works on a range, so both corners name the same cell to read just one.
    OleColor CellColor(int setting, int row, int col) const
    {
        return editor.Cell(setting, row, col, row, col).toUInt();
    }
    GridControl editor;
};

} // namespace

TEST_F(GridColorSchemeTest, LoadsSlotsByIdPlusOneAndTheObjectBackground)
{
    mdlReg::SaveRegSetting(QStringLiteral("ObjBackColor9"), 4444);
    // ID -1 is the lowest usable entry: plus one, it fills slot 0.
    AddEntry(-1, "全部", "", 0, 55, 66);
    mdlColor::InitGridColorDispFromDB(kTable, 1);
    EXPECT_EQ(mdlColor::gGridForeColor[0], 55u);
    EXPECT_EQ(mdlColor::gGridForeColor[1], 111u);
    EXPECT_EQ(mdlColor::gGridBackColor[2], 2000u);
    EXPECT_EQ(mdlColor::gGridForeColor[10], 333u);
    EXPECT_EQ(mdlColor::gGridBackColor[10], 4444u) << "the user's option replaces entry 9's background";
}

TEST_F(GridColorSchemeTest, WithoutTheOptionTheObjectBackgroundIsTheWindowColour)
{
    // Relies on ObjBackColor9 being unset; the 3000 stored for entry 9 is then replaced by the
    // window colour.
    mdlColor::InitGridColorDispFromDB(kTable, 1);
    EXPECT_EQ(mdlColor::gGridBackColor[10], platform::grid::ColorWindow);
}

TEST_F(GridColorSchemeTest, AnEntryOutOfRangeStopsTheLoad)
{
    // ID 21 would need slot 22. Entries 0, 1 and 9 come earlier in the order and stay loaded, so
    // slot 10 still holds the 3000 from the table.
    AddEntry(21, "超出", "", 0, 77, 88);
    AddEntry(30, "其后", "", 0, 99, 99); // ordered after 21
    mdlColor::InitGridColorDispFromDB(kTable, 1);
    EXPECT_EQ(mdlColor::gGridForeColor[1], 111u);
    EXPECT_EQ(mdlColor::gGridBackColor[10], 3000u) << "the option is not read after a failure";
    EXPECT_TRUE(ErrorLogText().contains("InitGridColorDispFromDB"));
}

TEST_F(GridColorSchemeTest, LoadingOverwritesOnlyTheSlotsOfTheScheme)
{
    mdlColor::InitGridColorDispFromDB(kTable, 1);
    ASSERT_EQ(mdlColor::gGridForeColor[1], 111u);
    mdlColor::InitGridColorDispFromDB(kTable, 0); // an edition without a scheme loads nothing
    EXPECT_EQ(mdlColor::gGridForeColor[1], 111u);
    EXPECT_EQ(mdlColor::gGridBackColor[2], 2000u);

    // Scheme 2 has an entry for ID 0 alone, so its load changes slot 1 and leaves slot 2 as scheme
    // 1 filled it.
    AddEntry(0, "单据", "", 0, 5, 6, 2);
    mdlColor::InitGridColorDispFromDB(kTable, 2);
    EXPECT_EQ(mdlColor::gGridForeColor[1], 5u);
    EXPECT_EQ(mdlColor::gGridBackColor[1], 6u);
    EXPECT_EQ(mdlColor::gGridBackColor[2], 2000u) << "a slot the scheme does not name keeps its colour";
}

TEST_F(GridColorSchemeTest, TheEditorPaintsFromTheArrays)
{
    mdlColor::InitGridColorDispFromDB(kTable, 1);
    // The table now says 9 while slot 2 still holds 222, so the painted colour tells which of the
    // two was read.
    Exec(Ado(), QStringLiteral("Update Sys_Color Set ForeColor=9 Where ID=1"));
    EditorGrid();
    mdlColor::InitSetting(editor, kTable, 1);
    ASSERT_EQ(editor.Rows(), 4);
    EXPECT_EQ(editor.RowData(2).toInt(), 1);
    EXPECT_EQ(editor.TextMatrix(2, 1), "单据");
    EXPECT_EQ(editor.TextMatrix(2, 2), "未审核");
    EXPECT_EQ(editor.RowOutlineLevel(2), 1);
    EXPECT_EQ(CellColor(platform::grid::CellForeColor, 2, 2), 222u) << "painted from memory, not the table";
    // Column 3 is the sample of the text colour, so its background carries the fore colour 222;
    // column 4 shows the background 2000.
    EXPECT_EQ(CellColor(platform::grid::CellBackColor, 2, 3), 222u);
    EXPECT_EQ(CellColor(platform::grid::CellBackColor, 2, 4), 2000u);
    for (int r = 1; r < editor.Rows(); ++r)
        EXPECT_TRUE(editor.IsSubtotal(r));

    EditorGrid();
    // Gives the grid data rows to lose, so that a single remaining header row proves it was
    // cleared.
    editor.SetRows(3);
    mdlColor::InitSetting(editor, kTable, 0);
    EXPECT_EQ(editor.Rows(), 1) << "scheme 0 leaves the editor empty";
}

TEST_F(GridColorSchemeTest, PickingAColourPaintsTheRowAndTheSample)
{
    mdlColor::InitGridColorDispFromDB(kTable, 1);
    EditorGrid();
    mdlColor::InitSetting(editor, kTable, 1);
    QStringList titles;
    mdlColor::SetColorChooser([&](OleColor, const QString& title) -> std::optional<OleColor> {
        titles << title;
        return 0x00FF00;
    });
    long chosen = 0;
    // Picking in column 3 sets the text colour of the row and the background of the sample cell,
    // while the other cells keep 2000. Picking in column 4 below repaints the background of the
    // row.
    ASSERT_TRUE(mdlColor::EditGridColor(editor, 2, 3, chosen));
    EXPECT_EQ(chosen, 0x00FF00);
    EXPECT_EQ(CellColor(platform::grid::CellForeColor, 2, 1), 0x00FF00u);
    EXPECT_EQ(CellColor(platform::grid::CellBackColor, 2, 3), 0x00FF00u);
    EXPECT_EQ(CellColor(platform::grid::CellBackColor, 2, 1), 2000u);
    ASSERT_TRUE(mdlColor::EditGridColor(editor, 2, 4, chosen));
    EXPECT_EQ(CellColor(platform::grid::CellBackColor, 2, 2), 0x00FF00u);
    EXPECT_EQ(titles, (QStringList{"字体颜色", "背景颜色"}));

    // An empty result means no colour was picked: the call returns false, chosen keeps its 0 and
    // row 3 keeps the 333 of entry 9. This chooser also replaces the one that refers to the local
    // titles list.
    mdlColor::SetColorChooser([](OleColor, const QString&) -> std::optional<OleColor> { return std::nullopt; });
    chosen = 0;
    EXPECT_FALSE(mdlColor::EditGridColor(editor, 3, 3, chosen));
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(CellColor(platform::grid::CellBackColor, 3, 3), 333u);
}

TEST_F(GridColorSchemeTest, ResetThenApplyStoresBlackTextAndKeepsBackgrounds)
{
    mdlColor::InitGridColorDispFromDB(kTable, 1);
    EditorGrid();
    mdlColor::InitSetting(editor, kTable, 1);
    editor.SetBackColorBkg(0x123456);
    mdlColor::ResetGridColor(editor);
    EXPECT_EQ(editor.BackColorBkg(), platform::grid::ColorWindow);
    EXPECT_EQ(mdlColor::gGridForeColor[5], 0u) << "slots 1 to 11 take the INI defaults (0 when missing)";
    mdlColor::SaveGridColor(editor, kTable, 1);
    // The seeded text colours 111, 222 and 333 must all have become 0, while the backgrounds are
    // saved as they were loaded.
    EXPECT_EQ(Scalar(Ado(), QStringLiteral("Select Count(*) From Sys_Color Where ForeColor<>0")).toInt(), 0);
    EXPECT_EQ(Scalar(Ado(), QStringLiteral("Select BackColor From Sys_Color Where ID=1")).toInt(), 2000);
    // The background of entry 9 is checked in the user's option; a missing option would read as
    // the default 0.
    EXPECT_EQ(static_cast<OleColor>(mdlReg::GetRegSetting(QStringLiteral("ObjBackColor9"), 0).toInt()),
              platform::grid::ColorWindow);
    EXPECT_EQ(mdlColor::gGridBackColor[2], 2000u);
}

} // namespace gridcolorschemetests
