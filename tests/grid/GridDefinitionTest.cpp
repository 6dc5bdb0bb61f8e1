/*
 * Tests how clsGridDisp loads column definitions for a grid type and applies them to grids and
 * lists. Some tests read the configuration database, partly with rows they add; others use a
 * scratch database whose loose text columns allow values and duplicates needed for edge cases.
 * Loading comes first and fills a collection that can be read by position or key, and the layout
 * tests then apply it to a grid. The calls differ in what they preserve: LoadToGrid can rebuild
 * the header rows, UpdateGridDisp reapplies the layout in place, and UpdateGridDispEx also moves
 * existing columns.
 */
#include "GridTestFixture.h"

#include "grid/clsGridDisp.h"
#include "core/Connections.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QListWidget>
#include <QTreeWidget>

namespace griddefinitiontests {

using platform::grid::GridControl;

namespace {

class GridDefinitionTest : public GridDbTest {
protected:
    // The type number is used for both ID and GridType, so each test needs a type of its own that
    // the configuration does not already contain.
    void AddList(int type, const QString& funcList)
    {
        Exec(Sys(), QStringLiteral("Insert Into GridList (ID, GridType, SoftID, FixRows, FuncList) Values (%1, %1, 4, 1, '%2')")
                        .arg(type)
                        .arg(funcList));
    }
    // The fixed values in the statement are what the tests expect back: data type 5, alignment 7
    // and SQL flag 1. isHidden is inserted without quotes, so it has to be a number or another
    // valid SQL expression.
    void AddColumn(int type, int orderNo, const QString& key, const QString& caption, int width,
                   const QString& isHidden = QStringLiteral("0"))
    {
        Exec(Sys(), QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Caption, Width, DataType, Alignment, "
                                   "IsHidden, SqlNo, SQLFlag, Format) Values (%1, %2, '%3', '%4', %5, 5, 7, %6, 1, 1, '0.00')")
                        .arg(type)
                        .arg(orderNo)
                        .arg(key, caption)
                        .arg(width)
                        .arg(isHidden));
    }
};

// A scratch definition database whose GridDisp has text columns and no
// unique key, so rows the configuration database would refuse can be read.
class ScratchDefinitions {
public:
    // Checks with EXPECT because the fatal ASSERT macros return from the function, which a
    // constructor does not allow. A failed step is therefore reported but does not stop the test.
    explicit ScratchDefinitions(const QString& path, const QString& columns)
    {
        platform::db::DbGate11::CreateFileDB(path);
        db.DBType = 0;
        db.DataSource = path;
        EXPECT_TRUE(db.OpenDB());
        EXPECT_TRUE(db.ExecSql(QStringLiteral("CREATE TABLE GridDisp (ID int, GridType int, OrderNo int, %1)").arg(columns)))
            << db.ErrorText().toStdString();
    }
    // The values must follow the table's order: ID, GridType, OrderNo and then the columns given
    // to the constructor.
    void Row(const QString& values) { EXPECT_TRUE(db.ExecSql(QStringLiteral("INSERT INTO GridDisp VALUES (%1)").arg(values))) << db.ErrorText().toStdString(); }
    platform::db::DbGate11 db;
};

// All of these are text, so a test can store a malformed number or an empty flag and see how the
// loader reads it.
const QString kAllColumns = QStringLiteral(
    "[Key] varchar(50), Caption varchar(50), Format varchar(50), Width varchar(20), DataType varchar(20), "
    "Alignment varchar(20), SqlNo varchar(20), SQLFlag varchar(20), IsHidden varchar(20)");

} // namespace

TEST_F(GridDefinitionTest, LoadsTheGoodsTypeFromTheShippedDefinitions)
{
    clsGridDisp disp;
    ASSERT_TRUE(disp.CreatePage(4));
    ASSERT_GE(disp.Count(), 3);
    EXPECT_EQ(disp.Item(1).Key, "Code");
    EXPECT_EQ(disp.Item(1).Caption, "商品编码");
    EXPECT_EQ(disp.Item(1).SqlNo, 1);
    // The lower-case key finds the CostPrice column, as keys are matched without regard to case.
    EXPECT_EQ(disp.Item(QStringLiteral("costprice")).Format, "0.00");
    EXPECT_EQ(disp.Item(QStringLiteral("CostPrice")).DataType, 5);
    EXPECT_TRUE(disp.Item(QStringLiteral("ID")).Hidden);
    // Every type the pickers and code lists open has its Code column (the
    // stock, price and BOM tabs read their own keys).
    for (long type : {4L, 12L, 1001L, 2013L, 3001L, 7001L, 154L}) {
        clsGridDisp other;
        ASSERT_TRUE(other.CreatePage(type)) << type;
        EXPECT_TRUE(other.Exists(QStringLiteral("Code"))) << type;
    }
    clsGridDisp stock;
    ASSERT_TRUE(stock.CreatePage(21));
    for (const char* key : {"CKName", "Amount", "UpAmount", "DownAmount"})
        EXPECT_TRUE(stock.Exists(QString::fromLatin1(key))) << key;
}

TEST_F(GridDefinitionTest, CreatePageNeedsBothTheListRowAndColumnRows)
{
    AddList(9101, QStringLiteral("Sum=A*B"));
    clsGridDisp listOnly;
    // The load fails for lack of columns, but the function list from the GridList row has already
    // been taken over.
    EXPECT_FALSE(listOnly.CreatePage(9101));
    EXPECT_EQ(listOnly.GetFuncList(), "Sum=A*B");
    EXPECT_EQ(listOnly.Count(), 0);

    AddColumn(9102, 1, QStringLiteral("A"), QStringLiteral("甲"), 900);
    clsGridDisp columnsOnly;
    // Without a GridList row the stored column is not loaded, so the count stays 0.
    EXPECT_FALSE(columnsOnly.CreatePage(9102));
    EXPECT_EQ(columnsOnly.Count(), 0);

    GridControl grid;
    listOnly.SetFixRows(1);
    listOnly.LoadToGrid(grid, true);
    // An empty definition leaves just column 0, which belongs to the grid and not to the
    // definition.
    EXPECT_EQ(grid.Cols(), 1);
}

TEST_F(GridDefinitionTest, ColumnsLoadInOrderNoOrderWithTheirReadings)
{
    AddList(9103, QString());
    // B is added first but has the higher OrderNo, so finding A in position 1 proves the sorting.
    AddColumn(9103, 2, QStringLiteral("B"), QStringLiteral("乙"), 1200, QStringLiteral("1"));
    AddColumn(9103, 1, QStringLiteral("A"), QStringLiteral("甲"), 900);
    clsGridDisp disp;
    ASSERT_TRUE(disp.CreatePage(9103));
    ASSERT_EQ(disp.Count(), 2);
    const clsGridCol& a = disp.Item(1);
    EXPECT_EQ(a.Key, "A");
    EXPECT_EQ(a.Width, 900);
    EXPECT_EQ(a.Alignment, 7);
    EXPECT_EQ(a.SQLFlag, 1);
    EXPECT_FALSE(a.Hidden);
    EXPECT_TRUE(disp.Item(QStringLiteral("b")).Hidden);
    // The name and OrderNo of the column object keep their initial values, although the table's
    // OrderNo decided the sequence.
    EXPECT_TRUE(a.name.isEmpty());
    EXPECT_EQ(a.OrderNo, 0);
    QStringList keys;
    for (const auto& col : disp)
        keys << col->Key;
    EXPECT_EQ(keys, (QStringList{"A", "B"}));
}

TEST_F(GridDefinitionTest, ReadsNumbersByTheLeadingNumberRuleAndFlagsByWordOrNumber)
{
    ScratchDefinitions scratch(folder->Path() + QStringLiteral("/scratch.sys"), kAllColumns);
    // The last six values are width, data type, alignment, SqlNo, SQLFlag and IsHidden. A text
    // with no leading number, such as 'x' or an empty one, reads as 0, while '12abc' reads as 12.
    // For the flag, 'True' and '-1' both mean hidden.
    scratch.Row(QStringLiteral("1, 7, 1, 'A', '甲', '', '1500.5', '5', '7', '', 'x', 'True'"));
    scratch.Row(QStringLiteral("2, 7, 2, 'B', '乙', '', '12abc', '8', '1', '2', '0', '-1'"));
    scratch.Row(QStringLiteral("3, 7, 3, 'C', '丙', '', '1501.5', '', '', '', '', 'false'"));
    clsGridDisp disp;
    ASSERT_TRUE(disp.CreatePageEx(&scratch.db, 7));
    ASSERT_EQ(disp.Count(), 3);
    EXPECT_EQ(disp.Item(1).Width, 1500); // halves go to the even neighbour
    EXPECT_EQ(disp.Item(3).Width, 1502);
    EXPECT_EQ(disp.Item(2).Width, 12);
    EXPECT_EQ(disp.Item(1).SQLFlag, 0);
    EXPECT_EQ(disp.Item(3).DataType, 0);
    EXPECT_TRUE(disp.Item(1).Hidden);
    EXPECT_TRUE(disp.Item(2).Hidden);
    EXPECT_FALSE(disp.Item(3).Hidden);
}

TEST_F(GridDefinitionTest, DuplicateKeyIgnoringCaseKeepsTheFirstAndLogs)
{
    ScratchDefinitions scratch(folder->Path() + QStringLiteral("/scratch.sys"), kAllColumns);
    scratch.Row(QStringLiteral("1, 7, 1, 'Code', '编码', '', '900', '8', '1', '0', '0', '0'"));
    // The second key differs only in case, so it is logged and skipped. The load goes on to Name
    // and still succeeds, which gives two columns.
    scratch.Row(QStringLiteral("2, 7, 2, 'CODE', '重复', '', '900', '8', '1', '0', '0', '0'"));
    scratch.Row(QStringLiteral("3, 7, 3, 'Name', '名称', '', '900', '8', '1', '0', '0', '0'"));
    clsGridDisp disp;
    EXPECT_TRUE(disp.CreatePageEx(&scratch.db, 7));
    ASSERT_EQ(disp.Count(), 2);
    EXPECT_EQ(disp.Item(QStringLiteral("code")).Caption, "编码");
    EXPECT_TRUE(ErrorLogText().contains("CreatePageEx"));
}

TEST_F(GridDefinitionTest, AnUnreadableRowEndsTheLoadWithTheColumnsSoFar)
{
    ScratchDefinitions scratch(folder->Path() + QStringLiteral("/scratch.sys"), kAllColumns);
    scratch.Row(QStringLiteral("1, 7, 1, 'A', '甲', '', '900', '8', '1', '0', '0', '0'"));
    // Unlike a duplicate key, this row ends the load: A stays, C is not reached and the result is
    // false.
    scratch.Row(QStringLiteral("2, 7, 2, 'B', '乙', '', '900', '8', '1', '0', '0', ''"));
    scratch.Row(QStringLiteral("3, 7, 3, 'C', '丙', '', '900', '8', '1', '0', '0', '0'"));
    clsGridDisp disp;
    EXPECT_FALSE(disp.CreatePageEx(&scratch.db, 7)); // an empty IsHidden is no yes/no value
    EXPECT_EQ(disp.Count(), 1);
}

TEST_F(GridDefinitionTest, LayoutValuesAndTheirDefaults)
{
    clsGridDisp disp;
    EXPECT_EQ(disp.Count(), 0);
    EXPECT_EQ(disp.GetFixRows(), 0);
    disp.SetRowHeightMin(0);
    EXPECT_EQ(disp.GetRowHeightMin(), 300);
    disp.SetRowHeightMin(250);
    GridControl grid;
    disp.SetFixRows(1);
    disp.LoadToGrid(grid, true);
    // The load must come before the getter here. GetRowHeightMin turns the stored 250 into 300 and
    // keeps that, so the next load hands 300 to the grid; calling it earlier would hide the 250.
    EXPECT_EQ(grid.RowHeightMin(), 250); // the grid gets the stored value
    EXPECT_EQ(disp.GetRowHeightMin(), 300);
    disp.LoadToGrid(grid, true);
    EXPECT_EQ(grid.RowHeightMin(), 300); // the replacement stays stored

    struct FixedCol {
        int stored;
        int width;
    };
    // A stored width of 0 becomes the default 300, a width of 200 is raised to 250, and 400 is
    // used unchanged.
    for (const FixedCol& c : {FixedCol{0, 300}, FixedCol{200, 250}, FixedCol{400, 400}}) {
        disp.SetFixColWidth(c.stored);
        disp.LoadToGrid(grid, true);
        EXPECT_EQ(grid.ColWidth(0), c.width) << c.stored;
    }
}

TEST_F(GridDefinitionTest, ItemOutsideTheCollectionRaisesTheCollectionsError)
{
    clsGridDisp disp;
    ASSERT_TRUE(disp.CreatePage(21));
    try {
        // Positions count from 1, so 0 is already outside. A bad position and an unknown key raise
        // different error numbers.
        disp.Item(0);
        FAIL() << "position 0";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.Number(), clsGridDisp::kErrSubscriptRange);
    }
    try {
        disp.Item(QStringLiteral("NoSuchKey"));
        FAIL() << "missing key";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.Number(), clsGridDisp::kErrInvalidKey);
    }
    // A variant is taken as a position when it holds a number and as a key when it holds text.
    EXPECT_EQ(disp.Item(QVariant(1)).Key, "CKName");
    EXPECT_EQ(disp.Item(QVariant(QStringLiteral("amount"))).Key, "Amount");
    disp.Clear();
    EXPECT_EQ(disp.Count(), 0);
    EXPECT_FALSE(disp.Exists(QStringLiteral("CKName")));
}

namespace {

// Three columns A, B, C set up by hand (no database).
class GridLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratchDir.isValid());
        // The scratch database object lives only until SetUp returns, so the definition has to
        // hold its columns itself by then. B is the hidden column and the only one with a format.
        ScratchDefinitions scratch(scratchDir.path() + QStringLiteral("/defs.sys"), kAllColumns);
        scratch.Row(QStringLiteral("1, 7, 1, 'A', '甲', '', '900', '5', '7', '0', '0', '0'"));
        scratch.Row(QStringLiteral("2, 7, 2, 'B', '乙', '0.00', '1000', '8', '1', '0', '0', '1'"));
        scratch.Row(QStringLiteral("3, 7, 3, 'C', '丙', '', '1100', '11', '4', '0', '0', '0'"));
        ASSERT_TRUE(disp.CreatePageEx(&scratch.db, 7));
        // Zero for both sizes makes the layout use its defaults.
        disp.SetRowHeightMin(0);
        disp.SetFixColWidth(0);
    }
    QTemporaryDir scratchDir;
    clsGridDisp disp;
    GridControl grid;
};

} // namespace

TEST_F(GridLayoutTest, HeaderRowsByFixRows)
{
    struct Case {
        int fixRows;
        int height;
    };
    // A single header row gets height 350, while two rows get 250 each. The same grid serves both
    // cases, so the second load also has to cope with the result of the first.
    for (const Case& c : {Case{1, 350}, Case{2, 250}}) {
        disp.SetFixRows(c.fixRows);
        // Surplus rows are added so that the load must cut the grid down to its header rows.
        grid.SetRows(7);
        disp.LoadToGrid(grid, true);
        EXPECT_EQ(grid.Rows(), c.fixRows) << c.fixRows;
        EXPECT_EQ(grid.FixedRows(), c.fixRows);
        // Column 0 plus the three defined columns.
        EXPECT_EQ(grid.Cols(), 4);
        for (int r = 0; r < c.fixRows; ++r) {
            EXPECT_EQ(grid.RowHeight(r), c.height);
            EXPECT_EQ(grid.TextMatrix(r, 2), "乙") << "caption in every header row";
        }
        EXPECT_EQ(grid.MergeCells(), platform::grid::MergeFixedOnly);
        EXPECT_TRUE(grid.Redraw());
    }
    EXPECT_EQ(grid.ColKey(1), "A");
    EXPECT_EQ(grid.ColWidth(3), 1100);
    EXPECT_EQ(grid.ColDataType(3), 11);
    EXPECT_EQ(grid.ColFormat(2), "0.00");
    EXPECT_TRUE(grid.ColHidden(2));
    EXPECT_EQ(grid.ColAlignment(1), 7);
    // The header is centred whatever alignment the definition gives the data cells, here 7.
    EXPECT_EQ(grid.FixedAlignment(1), platform::grid::AlignCenterCenter);
    EXPECT_TRUE(grid.MergeCol(1));
}

TEST_F(GridLayoutTest, WithoutCaptionsTheRowsAndHeadersStay)
{
    disp.SetFixRows(1);
    // The grid begins with one column fewer than needed for B and two fewer in all; the load adds
    // columns and keys but leaves the texts, heights and rows alone.
    grid.SetCols(2);
    grid.SetRows(4);
    grid.SetFixedRows(1);
    grid.SetTextMatrix(0, 1, QStringLiteral("旧标题"));
    grid.SetRowHeight(0, 600);
    grid.SetTextMatrix(2, 1, QStringLiteral("数据"));
    disp.LoadToGrid(grid, false);
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.TextMatrix(0, 1), "旧标题");
    EXPECT_EQ(grid.RowHeight(0), 600);
    EXPECT_EQ(grid.TextMatrix(2, 1), "数据");
    EXPECT_EQ(grid.ColKey(3), "C");
}

TEST_F(GridLayoutTest, UpdateGridDispExMovesColumnsIntoDefinitionOrder)
{
    // X is not in the definition, so it ends up behind the three defined columns instead of being
    // removed.
    BuildGrid(grid, {"C", "X", "A", "B"}, {{"c1", "x1", "a1", "b1"}});
    grid.SetFixedRows(1);
    disp.UpdateGridDispEx(&grid);
    EXPECT_EQ(grid.ColKey(1), "A");
    EXPECT_EQ(grid.ColKey(2), "B");
    EXPECT_EQ(grid.ColKey(3), "C");
    EXPECT_EQ(grid.ColKey(4), "X");
    EXPECT_EQ(grid.TextMatrix(1, 1), "a1") << "cells move with their column";
    EXPECT_EQ(grid.TextMatrix(0, 2), "乙");
    EXPECT_EQ(grid.ColWidth(1), 900);
    EXPECT_EQ(disp.GetFixRows(), 1) << "the definition takes the grid's header rows";
    EXPECT_EQ(grid.MergeCells(), platform::grid::MergeFixedOnly);
}

TEST_F(GridLayoutTest, UpdateGridDispExStopsAtTheFirstMissingKey)
{
    // The grid has no column C. A and B are placed and laid out before the search for C fails, so
    // the grid is left partly updated.
    BuildGrid(grid, {"B", "A"}, {{"b1", "a1"}});
    grid.SetMergeCells(platform::grid::MergeFree);
    disp.UpdateGridDispEx(&grid);
    EXPECT_EQ(grid.ColKey(1), "A");
    EXPECT_EQ(grid.ColKey(2), "B");
    EXPECT_EQ(grid.ColWidth(2), 1000);
    // The merge mode is MergeNever after an early stop, whereas a full run ends with
    // MergeFixedOnly. Drawing is switched on again in either case.
    EXPECT_EQ(grid.MergeCells(), platform::grid::MergeNever);
    EXPECT_TRUE(grid.Redraw());
    disp.UpdateGridDispEx(nullptr); // nothing happens
}

TEST_F(GridLayoutTest, UpdateGridDispReappliesInPlace)
{
    disp.SetFixRows(1);
    disp.LoadToGrid(grid, true);
    // Adds data rows and then spoils a width and a caption; the update must restore those two
    // without touching the data.
    grid.SetRows(3);
    grid.SetTextMatrix(2, 1, QStringLiteral("留下"));
    grid.SetColWidth(1, 5000);
    grid.SetTextMatrix(0, 1, QString());
    disp.UpdateGridDisp(grid);
    EXPECT_EQ(grid.ColWidth(1), 900);
    EXPECT_EQ(grid.TextMatrix(0, 1), "甲");
    EXPECT_EQ(grid.TextMatrix(2, 1), "留下");
    EXPECT_EQ(grid.Rows(), 3);
}

TEST_F(GridLayoutTest, ListBoxAddsAndListViewReplaces)
{
    QListWidget list;
    disp.LoadToListBox(list);
    disp.LoadToListBox(list);
    // Two calls with three columns each give six items. The hidden column B is listed as well.
    ASSERT_EQ(list.count(), 6);
    EXPECT_EQ(list.item(0)->text(), "A|甲");
    EXPECT_EQ(list.item(5)->text(), "C|丙");

    QTreeWidget view;
    disp.LoadToListView(view);
    disp.LoadToListView(view);
    ASSERT_EQ(view.columnCount(), 3);
    // View columns count from 0, so B is number 1 here, and the key of each column is kept as user
    // data on the header.
    EXPECT_EQ(view.headerItem()->text(1), "乙");
    EXPECT_EQ(view.headerItem()->data(2, Qt::UserRole).toString(), "C");
    // The stored width of 900 is divided by 15 to give 60 pixels.
    EXPECT_EQ(view.columnWidth(0), 60);
}

} // namespace griddefinitiontests
