/*
 * Follows a grid's column definition from the GridList and GridDisp tables through the cache to a
 * laid-out grid and back. InitGridDispFromDB caches the types of one edition, InitGridByType
 * builds the columns and hides the ones the user may not see, and SaveGridColWidth stores changed
 * widths and reloads the definition. The stored list of confidential columns and the refused
 * rights must be in place before InitGridByType runs, since the hiding happens there.
 */
#include "GridExFixture.h"

#include "grid/GridDispCache.h"
#include "grid/mdlGridExSetup.h"

#include "core/Connections.h"

using platform::grid::DataDouble;
using platform::grid::DataText;

namespace gridextests {

class SetupTest : public GridExTest {
protected:
    void SetUp() override {
        GridExTest::SetUp();
        // Type 101 belongs to soft id 4 and type 102 to 9, so that loading edition 4 has something
        // to leave out.
        ExecSys({"INSERT INTO GridList (GridType, SoftID, RowHeight, FixRows, WordWrap) VALUES (101, 4, 0, 2, 1)",
                 "INSERT INTO GridList (GridType, SoftID, RowHeight, FixRows, WordWrap) VALUES (102, 9, 0, 1, 0)",
                 "INSERT INTO GridDisp (GridType, OrderNo, [Key], Caption, Width, DataType) VALUES "
                 "(101, 1, 'Code', '编码', 900, 8)",
                 "INSERT INTO GridDisp (GridType, OrderNo, [Key], Caption, Width, DataType) VALUES "
                 "(101, 2, 'Price', '单价', 800, 5)",
                 "INSERT INTO GridDisp (GridType, OrderNo, [Key], Caption, Width, DataType) VALUES "
                 "(101, 3, 'Cost', '成本', 800, 5)",
                 "INSERT INTO GridDisp (GridType, OrderNo, [Key], Caption, Width, DataType) VALUES "
                 "(101, 4, 'CostPrice', '成本价', 800, 5)",
                 "INSERT INTO GridDisp (GridType, OrderNo, [Key], Caption, Width, DataType) VALUES "
                 "(101, 5, 'SumCost', '成本额', 800, 5)"});
    }
    // The parameter's code ends in the grid type's number, so this list applies to type 101.
    void SetCryptColumns(const QString& value) {
        ExecAdo({QStringLiteral("INSERT INTO Pub_ParmSet (Code, [Value]) VALUES ('fieldcrypt101', '%1')").arg(value)});
    }
    // Starts at 1 because column 0 holds the row numbers and has no definition of its own.
    static QStringList HiddenKeys(const platform::grid::GridControl& grid) {
        QStringList keys;
        for (int col = 1; col < grid.Cols(); ++col) {
            if (grid.ColHidden(col))
                keys << grid.ColKey(col);
        }
        return keys;
    }
};

TEST_F(SetupTest, StartUpCachesTheEditionsTypesByNumberAndK) {
    mdlGridEx::InitGridDispFromDB("4");
    ASSERT_NE(grid::FindGridDisp(101), nullptr);
    EXPECT_EQ(grid::FindGridDisp(102), nullptr) << "soft id 9 is not the edition's";
    EXPECT_EQ(grid::gDicGridDisp.count("101K"), 1u);
    EXPECT_EQ(grid::gDicGridDisp.count("K101"), 0u);
    EXPECT_EQ(grid::FindGridDisp(101)->GetFixRows(), 2);
    // This holds just as long as no grid of the type has been set up; an InitGridByType call
    // before it would load the columns.
    EXPECT_EQ(grid::FindGridDisp(101)->Count(), 0) << "columns load on first set-up";
}

TEST_F(SetupTest, SetUpLaysOutColumnsAndTagsTheGrid) {
    mdlGridEx::InitGridDispFromDB("4");
    platform::grid::GridControl grid;
    mdlGridEx::InitGridByType(grid, 101, true, 0);
    // Five defined columns and the row-number column.
    ASSERT_EQ(grid.Cols(), 6);
    EXPECT_EQ(grid.ColKey(2), QStringLiteral("Price"));
    EXPECT_EQ(grid.FixedRows(), 2);
    // With two fixed rows the caption is written into the second header row as well.
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("编码"));
    EXPECT_EQ(grid.Tag(), QStringLiteral("101"));
    EXPECT_TRUE(HiddenKeys(grid).isEmpty()) << "no permission entries: everything visible";

    platform::grid::GridControl unknown;
    mdlGridEx::InitGridByType(unknown, 555, true, 0);
    EXPECT_EQ(unknown.Cols(), 1) << "a type without columns keeps only the row-number column";
    EXPECT_EQ(unknown.FixedRows(), 1);
}

TEST_F(SetupTest, ConfidentialColumnsFollowTheStoredList) {
    struct Case {
        QString value;
        QStringList hidden;
    };
    // An entry counts only when a | closes it: "Price|Cost" hides Price and leaves Cost visible.
    // Keys the grid does not have, such as Nothing, are passed over, and an empty value hides no
    // column.
    for (const Case& c : {Case{"Price|Cost|", {"Price", "Cost"}}, Case{"Price|Cost", {"Price"}}, Case{"", {}},
                          Case{"Nothing|Price|", {"Price"}}}) {
        // Removes the previous case's list, so one row at most is stored under the code.
        ExecAdo({"DELETE FROM Pub_ParmSet"});
        SetCryptColumns(c.value);
        RefuseRestrictedColumns(1133);
        platform::grid::GridControl grid;
        // The last argument names the right to check, and it is the one refused above.
        mdlGridEx::InitGridByType(grid, 101, true, 1133);
        EXPECT_EQ(HiddenKeys(grid), c.hidden) << c.value.toStdString();
    }
}

TEST_F(SetupTest, CostColumnsAreHiddenFromUsersWithoutTheRight) {
    RefuseRestrictedColumns(1245);
    platform::grid::GridControl grid;
    mdlGridEx::InitGridByType(grid, 101, true, 0);
    // Cost and Price stay visible, so this right covers particular keys and not every key that
    // contains Cost.
    EXPECT_EQ(HiddenKeys(grid), QStringList({"CostPrice", "SumCost"}));
}

TEST_F(SetupTest, SavingWidthsKeepsConfidentialColumnsHidden) {
    SetCryptColumns("Price|");
    RefuseRestrictedColumns(1133);
    platform::grid::GridControl grid;
    mdlGridEx::InitGridByType(grid, 101, true, 1133);
    // Column 1 is Code, which was stored with a width of 900.
    grid.SetColWidth(1, 1500);

    mdlGridEx::SaveGridColWidth(&grid, 101);

    // Reads the table itself, because the grid and the cache could hold the new width without it
    // having been saved.
    auto rs = core::gDbSys->OpenRs("Select Width From GridDisp Where GridType=101 And [Key]='Code'");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Value(0).toInt(), 1500);
    EXPECT_EQ(HiddenKeys(grid), QStringList({"Price"})) << "the reload must not reveal confidential columns";
    ASSERT_NE(grid::FindGridDisp(101), nullptr);
    EXPECT_TRUE(grid::FindGridDisp(101)->SearchSqlString().isEmpty());
}

TEST_F(SetupTest, RowNumberColumnFitsTheRowCount) {
    platform::grid::GridControl grid;
    // One digit takes 250 and each further digit 125, so 100 rows need 250 + 2 * 125 = 500. The
    // digits are those of the row count, header included: 10 rows already get the wider column
    // although the last row index is 9.
    for (auto [rows, width] : std::vector<std::pair<int, int>>{{9, 250}, {10, 375}, {100, 500}, {1000, 625}}) {
        grid.SetRows(rows);
        mdlGridEx::GridFitRowNoCol(grid);
        EXPECT_EQ(grid.ColWidth(0), width) << rows;
    }
}

} // namespace gridextests
