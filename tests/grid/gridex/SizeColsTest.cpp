/*
 * Checks how GridUpdateSizeColList turns a size group into grid columns placed before SizeEx.
 * SetUp installs a source with two groups that share size 12, and the tests switch one grid from
 * group to group. Columns are added once and reused; the last argument decides whether sizes of an
 * earlier group are hidden or stay visible.
 */
#include "GridExFixture.h"

#include "grid/mdlGridExSizeCols.h"

namespace gridextests {

class SizeColsTest : public GridExTest {
protected:
    void SetUp() override {
        GridExTest::SetUp();
        // Group 1 has sizes 11 and 12, group 2 has 12 and 13. Any other number returns nullopt,
        // which stands for an unknown group.
        mdlGridEx::SetSizeGroupSource([](long group) -> std::optional<std::vector<mdlGridEx::SizeEntry>> {
            if (group == 1)
                return std::vector<mdlGridEx::SizeEntry>{{11, "S", "小号"}, {12, "M", "中"}};
            if (group == 2)
                return std::vector<mdlGridEx::SizeEntry>{{12, "M", "中"}, {13, "L", "大号码"}};
            return std::nullopt;
        });
    }
    static QStringList Keys(const platform::grid::GridControl& grid, bool visibleOnly) {
        QStringList keys;
        for (int col = 1; col < grid.Cols(); ++col) {
            if (!visibleOnly || !grid.ColHidden(col))
                keys << grid.ColKey(col);
        }
        return keys;
    }
};

TEST_F(SizeColsTest, GroupSizesStandBeforeTheSizeColumnInOrder) {
    auto grid = MakeGrid({{"CLCode"}, {"SizeEx"}, {"Amount"}}, 2);
    mdlGridEx::GridUpdateSizeColList(1, *grid, false);
    // A size column's key is the size's ID followed by K.
    EXPECT_EQ(Keys(*grid, false), QStringList({"CLCode", "11K", "12K", "SizeEx", "Amount"}));
    EXPECT_EQ(grid->ColWidth(2), 400);
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("尺码\r小号"));
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("尺码\r小号"));
    // The header cell also carries the size's ID as data, so it need not be parsed from the key.
    EXPECT_EQ(grid->Cell(platform::grid::CellData, 0, 3).toLongLong(), 12);

    mdlGridEx::GridUpdateSizeColList(1, *grid, false);
    EXPECT_EQ(grid->Cols(), 6) << "a second call adds nothing";

    mdlGridEx::GridUpdateSizeColList(2, *grid, false);
    // 11K is hidden, not removed: the seven columns counted below are the row numbers, CLCode,
    // three sizes, SizeEx and Amount.
    EXPECT_EQ(Keys(*grid, true), QStringList({"CLCode", "12K", "13K", "SizeEx", "Amount"}));
    EXPECT_EQ(grid->Cols(), 7) << "the shared size keeps its one column";

    // An unknown group leaves the columns as the last known group set them.
    mdlGridEx::GridUpdateSizeColList(9, *grid, false);
    EXPECT_EQ(Keys(*grid, true), QStringList({"CLCode", "12K", "13K", "SizeEx", "Amount"}));
}

TEST_F(SizeColsTest, UncaptionedTotalsGridKeepsEarlierSizesVisible) {
    auto sums = MakeGrid({{"CLCode"}, {"SizeEx"}}, 1);
    mdlGridEx::GridUpdateSizeColList(1, *sums, true);
    mdlGridEx::GridUpdateSizeColList(2, *sums, true);
    EXPECT_EQ(Keys(*sums, true), QStringList({"CLCode", "11K", "12K", "13K", "SizeEx"}));
}

} // namespace gridextests
