/*
 * Checks how grid rows get their background colour from a dictionary or from a flag column. The
 * fixture stores a Status dictionary in the account database and a matching column entry for grid
 * type 300 in the configuration database. GridSetColor paints the rows, and GetDicColorKey
 * delivers the map from names to colours. That map is cached, so a change to the dictionary table
 * takes effect only after ClearColorKeys.
 */
#include "GridExFixture.h"

#include "grid/mdlGridExColors.h"

#include "platform/grid/GridTypes.h"

using platform::grid::DataText;

namespace gridextests {

class ColorsTest : public GridExTest {
protected:
    void SetUp() override {
        GridExTest::SetUp();
        // One name is entered twice, with 255 and 65535, to show which entry wins; the other has
        // the colour 0, which counts as no colour.
        ExecAdo({"CREATE TABLE Pub_TypeList (ID int, Code varchar(50))",
                 "CREATE TABLE Pub_TypeDetail (ID int, ObjID int, Name varchar(100), OrderNo int, BackColor int)",
                 "INSERT INTO Pub_TypeList VALUES (1, 'Status')",
                 "INSERT INTO Pub_TypeDetail VALUES (1, 1, '已完成', 1, 255)",
                 "INSERT INTO Pub_TypeDetail VALUES (2, 1, '进行中', 2, 0)",
                 "INSERT INTO Pub_TypeDetail VALUES (3, 1, '已完成', 3, 65535)"});
        ExecSys({"INSERT INTO GridDisp (GridType, [Key], FlagC) VALUES (300, 'Status', 1)"});
    }
    // Looks at column 1 only; a cell that was never coloured gives 0.
    static qlonglong BackColor(const platform::grid::GridControl& grid, int row) {
        return grid.Cell(platform::grid::CellBackColor, row, 1).toLongLong();
    }
};

TEST_F(ColorsTest, RowsTakeTheColourOfTheirDictionaryEntry) {
    auto grid = MakeGrid({{"Status", DataText}, {"Name", DataText}});
    AddRow(*grid, {"已完成", "a"});
    AddRow(*grid, {"进行中", "b"});
    AddRow(*grid, {"已完成 ", "c"}); // a trailing blank is another name
    // Row 2 gets a background of its own first, otherwise "left alone" and "painted with 0" would
    // look the same.
    grid->SetCell(platform::grid::CellBackColor, 2, 1, 2, 2, 0x123456);

    mdlGridEx::GridSetColor(*grid, 300);

    EXPECT_EQ(BackColor(*grid, 1), 255) << "the first entry of a name wins";
    EXPECT_EQ(grid->Cell(platform::grid::CellBackColor, 1, 2).toLongLong(), 255);
    EXPECT_EQ(BackColor(*grid, 2), 0x123456) << "no colour: the row keeps its background";
    EXPECT_EQ(BackColor(*grid, 3), 0);
}

TEST_F(ColorsTest, ColourMapsAreCachedUntilCleared) {
    const mdlGridEx::ColorMap* first = mdlGridEx::GetDicColorKey("Status");
    ASSERT_NE(first, nullptr);
    // The map's keys are the names with a K appended, and a name whose colour is 0 is left out
    // altogether.
    EXPECT_EQ(first->value("已完成K"), 255u);
    EXPECT_FALSE(first->contains("进行中K"));

    ExecAdo({"UPDATE Pub_TypeDetail SET BackColor = 16711680 WHERE ID = 1"});
    EXPECT_EQ(mdlGridEx::GetDicColorKey("Status")->value("已完成K"), 255u) << "read once";

    mdlGridEx::ClearColorKeys(); // another account set, or an edited dictionary
    EXPECT_EQ(mdlGridEx::GetDicColorKey("Status")->value("已完成K"), 16711680u);
}

TEST_F(ColorsTest, FailedDictionaryIsNotCachedAndStopsTheColouring) {
    ExecAdo({"DROP TABLE Pub_TypeDetail"});
    EXPECT_EQ(mdlGridEx::GetDicColorKey("Status"), nullptr);
    EXPECT_TRUE(ErrorLogText().contains("GetDicColorKey"));
    // The new table is empty, so the result below also shows that a dictionary without entries
    // gives a map, while null is kept for a failed read.
    ExecAdo({"CREATE TABLE Pub_TypeDetail (ID int, ObjID int, Name varchar(100), OrderNo int, BackColor int)"});
    EXPECT_NE(mdlGridEx::GetDicColorKey("Status"), nullptr) << "the next call tries again";
}

TEST_F(ColorsTest, FlagRuleOnlyForItsTwoGridTypes) {
    // For 4249 and 4251 the row whose FlagE is "1" turns to 65280 and the row with "0" stays
    // uncoloured; type 300 has the same cells but no such rule.
    for (long gridType : {4249L, 4251L, 300L}) {
        auto grid = MakeGrid({{"Name", DataText}, {"FlagE", DataText}});
        AddRow(*grid, {"a", "0"});
        AddRow(*grid, {"b", "1"});
        mdlGridEx::GridSetColor(*grid, gridType);
        EXPECT_EQ(BackColor(*grid, 2), gridType == 300 ? 0 : 65280) << gridType;
        EXPECT_EQ(BackColor(*grid, 1), 0) << gridType;
    }
}

} // namespace gridextests
