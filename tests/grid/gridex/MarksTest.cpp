#include "GridExFixture.h"

#include "grid/GridDispCache.h"
#include "grid/GridRowOperations.h"
#include "grid/mdlGridExMarks.h"
#include "grid/mdlGridExSetup.h"

#include "core/Connections.h"
#include "platform/base/Variant.h"

using platform::grid::DataText;

namespace {

class MarksTest : public GridExTest {
protected:
    void SetUp() override {
        GridExTest::SetUp();
        ExecAdo({"CREATE TABLE Doc (ID int PRIMARY KEY, MarkF int)", "INSERT INTO Doc VALUES (1, 1)",
                 "INSERT INTO Doc VALUES (2, 0)", "INSERT INTO Doc VALUES (3, NULL)", "INSERT INTO Doc VALUES (4, 2)",
                 "INSERT INTO Doc VALUES (9, 1)"});
        grid = MakeGrid({{"ID", DataText}});
        for (const char* id : {"1", "2", "3", "4"})
            AddRow(*grid, {id});
        grid->SetTag("Doc");
    }
    QString Marks() {
        auto rs = OpenAdo("Select ID, MarkF From Doc Order By ID");
        QStringList pairs;
        for (; rs && !rs->Eof(); rs->MoveNext())
            pairs << rs->Value(0).toString() + ":" + rs->Value(1).toString();
        return pairs.join(' ');
    }
    bool Pictured(int row) const {
        return !platform::IsNullOrEmpty(grid->Cell(platform::grid::CellPicture, row, 0));
    }
    std::unique_ptr<platform::grid::GridControl> grid;
};

TEST_F(MarksTest, ToggleFlipsEachSelectedRecordOnce) {
    for (int row = 1; row <= 4; ++row)
        grid->SetIsSelected(row, true);
    mdlGridEx::GridToggleMark(*grid, *core::gDbAdo, "");
    EXPECT_EQ(Marks(), QStringLiteral("1:0 2:1 3:1 4:1 9:1"));
    EXPECT_FALSE(Pictured(1));
    EXPECT_TRUE(Pictured(2));
    EXPECT_TRUE(Pictured(4));
}

TEST_F(MarksTest, ClearingNeedsRowsAndThenClearsTheWholeTable) {
    auto empty = MakeGrid({{"ID", DataText}});
    mdlGridEx::GridClearMarks(*empty, *core::gDbAdo, "Doc");
    EXPECT_EQ(Marks(), QStringLiteral("1:1 2:0 3: 4:2 9:1"));

    mdlGridEx::GridSetMarkPic(*grid, 1, 1);
    mdlGridEx::GridClearMarks(*grid, *core::gDbAdo, "Doc");
    EXPECT_EQ(Marks(), QStringLiteral("1:0 2:0 3:0 4:0 9:0"));
    EXPECT_FALSE(Pictured(1));
}

TEST_F(MarksTest, GotoMarkMovesToTheNearestMarkWithoutWrapping) {
    mdlGridEx::GridSetMarkPic(*grid, 1, 1);
    mdlGridEx::GridSetMarkPic(*grid, 3, 1);
    grid->SetRow(2);
    mdlGridEx::GridGotoMark(*grid, 2);
    EXPECT_EQ(grid->Row(), 3);
    mdlGridEx::GridGotoMark(*grid, 2);
    EXPECT_EQ(grid->Row(), 3) << "no mark below";
    mdlGridEx::GridGotoMark(*grid, 1);
    EXPECT_EQ(grid->Row(), 1);
    mdlGridEx::GridGotoMark(*grid, 1);
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(MarksTest, SortClauseComesFromTheTypesSortRowsAndIsCached) {
    ExecSys({"INSERT INTO GridDisp (GridType, [Key], SqlNo, SortMode) VALUES (7, 'Code', 2, '')",
             "INSERT INTO GridDisp (GridType, [Key], SqlNo, SortMode) VALUES (7, 'BillDate', 1, 'Desc')",
             "INSERT INTO GridDisp (GridType, [Key], SqlNo) VALUES (7, 'Name', 0)"});
    platform::grid::GridControl typed;
    mdlGridEx::InitGridByType(typed, 7, true, 0);
    EXPECT_EQ(mdlGridEx::GetGridOrderBySql(7, true, "a"), QStringLiteral(" Order By a.BillDate Desc,a.Code"));
    ExecSys({"DELETE FROM GridDisp"});
    EXPECT_EQ(mdlGridEx::GetGridOrderBySql(7, false, "a"), QStringLiteral(" Order By a.BillDate Desc,a.Code"));

    EXPECT_EQ(mdlGridEx::GetGridOrderBySql(8, true, ""), QStringLiteral(" Order By ID"));
    EXPECT_EQ(mdlGridEx::GetGridOrderBySql(8, true, "b"), QStringLiteral(" Order By b.ID"));
    EXPECT_EQ(mdlGridEx::GetGridOrderBySql(8, false, ""), QString());
}

} // namespace
