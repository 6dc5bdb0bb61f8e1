/*
 * Checks how records get from a query or an open recordset into a grid, where the column keys
 * choose the fields and column 0 takes the row number. A load can replace the rows, put records in
 * below the cursor or rewrite a single row. The fixture creates an empty Goods table before each
 * test; the tests fill it as needed and then read back cell texts, row counts and row numbers.
 * Failed loads are recognised by the error log and by the grid being unchanged. The later tests
 * hold the value-to-text conversion against the core one and follow approver lists through the
 * load, insert and refresh paths.
 */
#include "GridExFixture.h"

#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSupport.h"

#include "core/Connections.h"
#include "core/SqlLookupSupport.h"
#include "platform/base/Variant.h"

#include <QDateTime>

using platform::grid::DataBoolean;
using platform::grid::DataDouble;
using platform::grid::DataText;

namespace gridextests {

class LoadTest : public GridExTest {
protected:
    void SetUp() override {
        GridExTest::SetUp();
        ExecAdo({"CREATE TABLE Goods (ID int, Code varchar(10), PRICE float, Flag int, Extra varchar(10))"});
    }
    // QString::arg replaces each %1 in the statement, so i = 3 gives (3, 'C3', 3.5, 1, 'x'). Code,
    // PRICE and ID therefore stay traceable to the same number.
    void AddGoods(int count) {
        QStringList statements;
        for (int i = 1; i <= count; ++i)
            statements << QStringLiteral("INSERT INTO Goods VALUES (%1, 'C%1', %1.5, 1, 'x')").arg(i);
        ExecAdo(statements);
    }
};

// The keys are written in another case than the table's columns. A key without a field leaves its
// cell blank rather than failing the load. The header counts as a row, so two records make Rows()
// 3.
TEST_F(LoadTest, FieldsFillColumnsByKeyWithoutRegardToCase) {
    ExecAdo({"INSERT INTO Goods VALUES (1, 'A', 2.5, 1, 'x')", "INSERT INTO Goods VALUES (2, NULL, NULL, 0, 'y')"});
    auto grid = MakeGrid({{"code", DataText}, {"price", DataDouble}, {"NoSuchField", DataText}});
    mdlGridEx::LoadGridBySQL(*grid, *core::gDbAdo, "Select * From Goods Order By ID", true, 0, false);

    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(RowTexts(*grid, 1), QStringList({"A", "2.5", ""}));
    EXPECT_EQ(RowTexts(*grid, 2), QStringList({"", "", ""})) << "Null gives an empty cell";
    EXPECT_EQ(grid->TextMatrix(2, 0), QStringLiteral("2"));
    // The load was called with its last argument false, so the rows stay plain; the next test
    // passes true and gets outline nodes.
    EXPECT_FALSE(grid->IsSubtotal(1));
}

TEST_F(LoadTest, ManyRecordsAreNumberedAndWidenTheRowNumberColumn) {
    AddGoods(150);
    auto grid = MakeGrid({{"Code", DataText}});
    auto rs = OpenAdo("Select * From Goods Order By ID");
    // The true, 2, true arguments ask for a cleared grid and rows that are outline nodes at level
    // 2. The last of the 150 rows is checked for both, along with its three-digit number in column
    // 0.
    mdlGridEx::LoadGridByRs(*grid, *rs, true, 2, true);
    ASSERT_EQ(grid->Rows(), 151);
    EXPECT_EQ(grid->TextMatrix(150, 0), QStringLiteral("150"));
    EXPECT_EQ(grid->ColWidth(0), 500);
    EXPECT_TRUE(grid->IsSubtotal(150));
    EXPECT_EQ(grid->RowOutlineLevel(150), 2);
    EXPECT_TRUE(rs->Eof()) << "the caller's recordset is left at its end";
}

TEST_F(LoadTest, EmptyRecordsetClearsOnlyWhenAsked) {
    auto grid = MakeGrid({{"Code", DataText}});
    AddRow(*grid, {"keep"});
    auto rs = OpenAdo("Select * From Goods");
    // Without clearing, the header and the "keep" row remain, which makes 2 rows. The second call
    // clears, so only the header is left although there is nothing to load.
    mdlGridEx::LoadGridByRs(*grid, *rs, false, 0, true);
    EXPECT_EQ(grid->Rows(), 2);
    mdlGridEx::LoadGridByRs(*grid, *rs, true, 0, true);
    EXPECT_EQ(grid->Rows(), 1);
}

TEST_F(LoadTest, InsertModePutsRecordsBelowTheCursorInOrder) {
    AddGoods(2);
    auto grid = MakeGrid({{"Code", DataText}});
    for (const char* text : {"r1", "r2", "r3", "r4"}) {
        const int row = AddRow(*grid, {text});
        // Numbers are written by hand before the load so that r4 can be followed: it starts in row
        // 4 with number 4 and ends in row 6 still showing 4.
        grid->SetTextMatrix(row, 0, QString::number(row));
    }
    grid->SetRow(3);
    auto rs = OpenAdo("Select * From Goods Order By ID");
    // The two records go in directly after r3 and take rows 4 and 5 in query order. Putting each
    // one straight below the cursor without moving on would give C2 before C1.
    mdlGridEx::LoadGridByRs(*grid, *rs, false, 0, true, 3);
    QStringList codes;
    for (int row = 1; row < grid->Rows(); ++row)
        codes << grid->TextMatrix(row, 1);
    EXPECT_EQ(codes, QStringList({"r1", "r2", "r3", "C1", "C2", "r4"}));
    EXPECT_EQ(grid->TextMatrix(6, 0), QStringLiteral("4")) << "rows below keep their old numbers";
}

TEST_F(LoadTest, FailingQueryIsLoggedAndLeavesTheGridAsItWas) {
    auto grid = MakeGrid({{"Code", DataText}});
    AddRow(*grid, {"kept"});
    // The case with clear set matters most: the old row survives only if nothing is removed before
    // the query is known to have opened.
    for (const bool clear : {false, true}) {
        mdlGridEx::LoadGridBySQL(*grid, *core::gDbAdo, "Select * From NoSuchTable", clear, 0, true);
        ASSERT_EQ(grid->Rows(), 2) << "clear " << clear;
        EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("kept")) << "clear " << clear;
    }
    // The log text holds the bracketed prefix with the failed SQL directly behind it, so a change
    // to either part or to the spacing between them breaks this check.
    EXPECT_TRUE(ErrorLogText().contains("[数据库应该升级]Select * From NoSuchTable"));
}

TEST_F(LoadTest, BusyGridRefusesASecondLoad) {
    AddGoods(3);
    auto grid = MakeGrid({{"Code", DataText}});
    // Editing is switched on first, so that the EditNone seen under the guard and the value
    // restored afterwards can be told apart.
    grid->SetEditable(platform::grid::EditKbdMouse);
    {
        // The guard marks the grid busy for the length of this block. Its destructor must release
        // the mark and put the earlier edit mode back, otherwise the load after the block would be
        // refused too.
        mdlGridEx::support::BusyGuard first(*grid);
        ASSERT_TRUE(first.Acquired());
        EXPECT_TRUE(mdlGridEx::IsGridBusy(*grid));
        EXPECT_EQ(grid->Editable(), static_cast<int>(platform::grid::EditNone)) << "no edits on a half-loaded grid";
        // The refused load does not even clear: the grid still has its header row and none of the
        // three records. After the block the same call gives 1 + 3 = 4 rows.
        mdlGridEx::LoadGridBySQL(*grid, *core::gDbAdo, "Select * From Goods", true, 0, true);
        EXPECT_EQ(grid->Rows(), 1);
    }
    EXPECT_FALSE(mdlGridEx::IsGridBusy(*grid));
    EXPECT_EQ(grid->Editable(), static_cast<int>(platform::grid::EditKbdMouse));
    mdlGridEx::LoadGridBySQL(*grid, *core::gDbAdo, "Select * From Goods", true, 0, true);
    EXPECT_EQ(grid->Rows(), 4);
}

// QWidget::close() returns false when the close event is ignored. The guard thus has to hold back
// the window that contains the grid, and let it go again once it is destroyed.
TEST_F(LoadTest, BusyGridKeepsItsWindowOpen) {
    QWidget window;
    auto* grid = new platform::grid::GridControl(&window);
    {
        mdlGridEx::support::BusyGuard busy(*grid);
        EXPECT_FALSE(window.close());
    }
    EXPECT_TRUE(window.close());
}

// Records 1 and 2 share the code 'A', so the second is dropped and the grid ends with the header,
// A and B. The order of the query decides which record of a key is shown.
TEST_F(LoadTest, OneRowPerKeyFirstRecordWins) {
    ExecAdo({"INSERT INTO Goods VALUES (1, 'A', 1, 0, 'first')", "INSERT INTO Goods VALUES (2, 'A', 2, 0, 'second')",
             "INSERT INTO Goods VALUES (3, 'B', 3, 0, 'third')"});
    auto grid = MakeGrid({{"Code", DataText}, {"Extra", DataText}});
    auto rs = OpenAdo("Select * From Goods Order By ID");
    mdlGridEx::LoadGridByRsEx(*grid, *rs, true);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(RowTexts(*grid, 1), QStringList({"A", "first"}));
    EXPECT_EQ(RowTexts(*grid, 2), QStringList({"B", "third"}));
    EXPECT_FALSE(rs->Eof()) << "back on the first record";
    // The log must be free of this name here, so that the entry found at the end can only come
    // from the empty recordset.
    EXPECT_FALSE(ErrorLogText().contains("LoadGridByRsEx"));

    // An empty recordset has no first record to go back to: the grid is
    // cleared as asked and the failed move is logged.
    auto empty = OpenAdo("Select * From Goods Where ID < 0");
    mdlGridEx::LoadGridByRsEx(*grid, *empty, true);
    EXPECT_EQ(grid->Rows(), 1);
    EXPECT_TRUE(ErrorLogText().contains("LoadGridByRsEx"));
}

// The Flag column is boolean, yet its cell text is "1" or "0", and a Null flag gives "0" instead
// of the empty cell a text column would show.
TEST_F(LoadTest, RefreshWritesYesNoColumnsAsNumbers) {
    ExecAdo({"INSERT INTO Goods VALUES (1, 'A', 1, 1, 'x')", "INSERT INTO Goods VALUES (2, 'B', 1, NULL, 'x')"});
    auto grid = MakeGrid({{"Code", DataText}, {"Flag", DataBoolean}});
    AddRow(*grid, {"old", "old"});
    auto rs = OpenAdo("Select * From Goods Order By ID");
    mdlGridEx::RefreshGridRowByRs(grid.get(), *rs, 1);
    EXPECT_EQ(RowTexts(*grid, 1), QStringList({"A", "1"}));
    // The refresh reads the record the recordset stands on and does not advance it; moving is left
    // to the caller. The same grid row is then overwritten with record B.
    rs->MoveNext();
    mdlGridEx::RefreshGridRowByRs(grid.get(), *rs, 1);
    EXPECT_EQ(RowTexts(*grid, 1), QStringList({"B", "0"}));
}

TEST_F(LoadTest, EmptyTopLevelNodesAreRemoved) {
    auto grid = MakeGrid({{"Name", DataText}});
    for (auto [text, level] : std::vector<std::pair<QString, int>>{{"a", 0}, {"a1", 1}, {"b", 0}}) {
        const int row = AddRow(*grid, {text});
        grid->SetIsSubtotal(row, true);
        grid->SetRowOutlineLevel(row, level);
    }
    // Node b has nothing below it and goes, which leaves the header, a and a1. Node a1 has no
    // child either but stays, because only level 0 is pruned.
    mdlGridEx::GridDelNoChild(*grid);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("a1"));
    EXPECT_EQ(grid->TextMatrix(2, 0), QStringLiteral("2"));
}

} // namespace gridextests

namespace gridextests {

// The loaders' own conversion must show every value as the system's value
// text does.
TEST(CellTextTest, MatchesTheSystemsValueText) {
    // The values sit where formatting tends to differ: a number beyond 32 bits, a sum that is not
    // exactly 0.3, a whole double, very large and very small doubles, a plain date beside a
    // midnight date-time, milliseconds, and both an invalid variant and the platform's Null. The
    // expected text is computed by core::ValueText, so the test proves that the two agree, not
    // what the text is.
    const std::vector<QVariant> values{QVariant(QStringLiteral("文本")),
                                       QVariant(42),
                                       QVariant(qlonglong(-9000000000LL)),
                                       QVariant(0.1 + 0.2),
                                       QVariant(41.0),
                                       QVariant(-2.5),
                                       QVariant(1e20),
                                       QVariant(1.5e-7),
                                       QVariant(123456789.123456789),
                                       QVariant(QDate(2024, 3, 9)),
                                       QVariant(QDateTime(QDate(2024, 12, 31), QTime(0, 0))),
                                       QVariant(QDateTime(QDate(2024, 1, 2), QTime(8, 5, 7, 250))),
                                       QVariant(true),
                                       QVariant(),
                                       platform::Null()};
    for (const QVariant& value : values)
        EXPECT_EQ(mdlGridEx::support::CellText(value), core::ValueText(value)) << value.typeName();
}

} // namespace gridextests

namespace gridextests {

// Approver lists are stored closed by a comma; every way a record reaches a
// grid shows the names alone, and only in the approver columns.
TEST_F(LoadTest, ApproverListsShowWithoutTheirClosingComma) {
    // Only the closing comma goes: the comma between two names stays, a lone ',' becomes an empty
    // cell, and Remark keeps its 'a,b,' as stored. One column key is in lower case, so the
    // approver columns must be recognised without regard to case.
    ExecAdo({"CREATE TABLE Flows (ID int, NextAuthMan varchar(40), AuthEdManList varchar(40), Remark varchar(40))",
             "INSERT INTO Flows VALUES (1, '张三,李四,', 'Admin,', 'a,b,')", "INSERT INTO Flows VALUES (2, ',', '', 'c')"});
    const std::vector<Column> columns{{"nextauthman", DataText}, {"AuthEdManList", DataText}, {"Remark", DataText}};
    const QStringList first{"张三,李四", "Admin", "a,b,"};
    const QStringList second{"", "", "c"};

    auto loaded = MakeGrid(columns);
    mdlGridEx::LoadGridBySQL(*loaded, *core::gDbAdo, "Select * From Flows Order By ID", true, 0, false);
    ASSERT_EQ(loaded->Rows(), 3);
    EXPECT_EQ(RowTexts(*loaded, 1), first);
    EXPECT_EQ(RowTexts(*loaded, 2), second);

    auto inserted = MakeGrid(columns);
    // Insert mode needs a row to insert below, so the first record is expected in row 2.
    AddRow(*inserted, {"", "", ""});
    inserted->SetRow(1);
    auto rs = OpenAdo("Select * From Flows Order By ID");
    mdlGridEx::LoadGridByRs(*inserted, *rs, false, 0, true, 1);
    EXPECT_EQ(RowTexts(*inserted, 2), first);

    auto refreshed = MakeGrid(columns);
    AddRow(*refreshed, {"old", "old", "old"});
    auto one = OpenAdo("Select * From Flows Where ID=1");
    mdlGridEx::RefreshGridRowByRs(refreshed.get(), *one, 1);
    EXPECT_EQ(RowTexts(*refreshed, 1), first);
}

} // namespace gridextests
