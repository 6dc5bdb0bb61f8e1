/*
 * Checks three helpers that complete a grid: the approval columns, the page caption of a list and
 * the drop-down lists that columns receive by key. The tests lay out a small grid or table, call
 * one helper and read the properties or the label back. The combo lists a user defined come from
 * the global lists::gDicTypeList, which the base fixture resets around each test, so entries added
 * here do not reach the next one.
 */
#include "GridExFixture.h"

#include "grid/mdlGridExAuth.h"
#include "grid/mdlGridExComboLists.h"

#include "lists/TypeLists.h"
#include "platform/base/AppError.h"

#include <QLabel>

using platform::grid::DataText;

namespace gridextests {

class AuthTest : public GridExTest {};

TEST_F(AuthTest, ApprovalColumnsStandInReverseOrderWithTheirHeaders) {
    auto grid = MakeGrid({{"Code", DataText}}, 2);
    // With 1 the four approval columns go in front of the existing ones, which moves Code from
    // column 1 to column 5.
    mdlGridEx::GridAddAuthCols(*grid, 1);
    QStringList keys;
    for (int col = 1; col < grid->Cols(); ++col)
        keys << grid->ColKey(col);
    EXPECT_EQ(keys, QStringList({"@IsLock", "@AuthPass", "@AuthNoPass", "@AuthNote", "Code"}));
    const int note = grid->ColIndex("@AuthNote");
    EXPECT_EQ(grid->ColDataType(note), static_cast<int>(platform::grid::DataSingle));
    // The grid was made with two header rows, and the caption has to stand in both of them.
    EXPECT_EQ(grid->TextMatrix(0, note), QStringLiteral("审核\r建议"));
    EXPECT_EQ(grid->TextMatrix(1, note), QStringLiteral("审核\r建议"));
    EXPECT_FALSE(grid->MergeCol(grid->ColIndex("@AuthNoPass")));
    EXPECT_TRUE(grid->MergeCol(grid->ColIndex("@AuthPass")));
    EXPECT_TRUE(grid->ColHidden(1));

    auto submit = MakeGrid({{"Code", DataText}});
    // With 0 a single submit column is added, and it follows Code instead of preceding it.
    mdlGridEx::GridAddAuthCols(*submit, 0);
    EXPECT_EQ(submit->ColKey(2), QStringLiteral("@AuthSubmit"));
    mdlGridEx::SetAuthSubmitColHidden(*submit, true);
    EXPECT_TRUE(submit->ColHidden(2));
    mdlGridEx::SetAuthSubmitColHidden(*grid, true); // no such column: nothing changes
    EXPECT_FALSE(grid->ColHidden(grid->ColIndex("Code")));
}

TEST_F(AuthTest, PageCaptionCountsPages) {
    ExecAdo({"CREATE TABLE N (ID int)"});
    struct Case {
        int records;
        long pageSize;
        QString caption;
    };
    // The page count is rounded up: 1000 records at 200 a page give 5 pages, 1001 give 6 and 3
    // give 1. Without records there are 0 pages, yet the current page is still shown as 1.
    for (const Case& c : {Case{1000, 200, "当前页[1]共[5]页：共[1000]条记录"},
                          Case{1001, 200, "当前页[1]共[6]页：共[1001]条记录"},
                          Case{0, 200, "当前页[1]共[0]页：共[0]条记录"}, Case{3, 200, "当前页[1]共[1]页：共[3]条记录"}}) {
        // The recursive query counts from 1 up to the number of records. For 0 it would still
        // yield its starting row, so the condition "0 > 0" on the insert keeps the table empty.
        ExecAdo({"DELETE FROM N",
                 QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x < %1) "
                                "INSERT INTO N SELECT x FROM c WHERE %1 > 0")
                     .arg(c.records)});
        auto rs = OpenAdo("Select * From N");
        long pages = -1;
        QLabel label;
        mdlGridEx::SetGridPageInfo(*rs, c.pageSize, pages, 1, label);
        EXPECT_EQ(label.text(), c.caption);
    }
    auto rs = OpenAdo("Select * From N");
    long pages = 0;
    QLabel label;
    // A page size of 0 allows no page count, so the call must raise an error instead of producing
    // a caption.
    EXPECT_THROW(mdlGridEx::SetGridPageInfo(*rs, 0, pages, 1, label), platform::AppError);
}

class ComboListTest : public GridExTest {
protected:
    // The tests add their entries under lower-case codes although the grid's keys are in mixed
    // case, as with "checkflag" for CheckFlag.
    void AddUserList(const QString& code, const QString& loadedText) {
        clsCalcParm entry;
        entry.Func = loadedText;
        lists::gDicTypeList.Add(code, entry);
    }
};

TEST_F(ComboListTest, ColumnsGetTheirListsByKey) {
    AddUserList("checkflag", "||甲|乙");
    AddUserList("emptylist", "|");
    AddUserList("department", "||销售部");
    auto grid = MakeGrid({{"Sex"}, {"MtlType"}, {"CheckFlag"}, {"EmptyList"}, {"Other"}, {"YGStyle"},
                          {"OldDepartment"}, {"CLCode"}});
    // Lists set beforehand show the difference between a key without any list, where columns 5 and
    // 8 keep theirs, and a user list without items, which clears column 4.
    grid->SetColComboList(5, "keep|this");
    grid->SetColComboList(4, "old");
    grid->SetColComboList(8, "codes");

    mdlGridEx::InitGridComboList(*grid, 0, false);
    EXPECT_EQ(grid->ColComboList(1), QStringLiteral("|男|女"));
    EXPECT_EQ(grid->ColComboList(2), QStringLiteral("|#0;一般商品类|#1;人工服务类|#2;房间包房类|#3;菜品类(经营性)|#7;费用杂费类"));
    EXPECT_EQ(grid->ColComboList(3), QStringLiteral("||甲|乙")) << "the user's list wins";
    EXPECT_EQ(grid->ColComboList(4), QString()) << "a list without items removes the column's list";
    EXPECT_EQ(grid->ColComboList(5), QStringLiteral("keep|this"));
    EXPECT_EQ(grid->ColComboList(6), QStringLiteral("|#0;临时工|#1;正式员工|#2;离休|#3;退休|"));
    // OldDepartment has no entry of its own and takes the one stored as "department".
    EXPECT_EQ(grid->ColComboList(7), QStringLiteral("||销售部"));
    EXPECT_EQ(grid->ColComboList(8), QStringLiteral("codes"));

    // The last argument adds the edit entry at the end of a list. Column 4, cleared a moment ago,
    // now gets a list holding this entry alone.
    mdlGridEx::InitGridComboList(*grid, 0, true);
    EXPECT_EQ(grid->ColComboList(1), QStringLiteral("|男|女|      编辑...|"));
    EXPECT_EQ(grid->ColComboList(2).endsWith("费用杂费类"), true) << "the goods types never get the edit entry";
    EXPECT_EQ(grid->ColComboList(4), QStringLiteral("|      编辑...|"));
}

} // namespace gridextests
