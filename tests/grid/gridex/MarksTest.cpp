/*
 * Checks the marks that a grid shows as pictures in column 0 and a table stores in its MarkF
 * field. Toggling and clearing change both, while moving from mark to mark works on the grid
 * alone. One further test covers the sort clause built from a grid type's stored settings and kept
 * after they are deleted. A second fixture repeats the toggle on the file database and on a
 * PostgreSQL server, with rows that name their record by cell, by bill line or by object. Tests
 * compare the stored marks as one string of id:mark pairs.
 */
#include "GridExFixture.h"

#include "bills/GoodsLineWiring.h"
#include "bills/clsMtl.h"
#include "grid/GridCopyRows.h"
#include "grid/GridDispCache.h"
#include "grid/GridRowOperations.h"
#include "grid/mdlGridExMarks.h"
#include "grid/mdlGridExSetup.h"

#include "core/Connections.h"
#include "platform/base/Variant.h"
#include "support/PgTestDatabase.h"

#include <QObject>

using platform::grid::DataText;

namespace gridextests {

class MarksTest : public GridExTest {
protected:
    // Marks 1, 0, Null and 2 cover the starting states a toggle can meet. Record 9 has no row in
    // the grid, which shows whether an operation reaches beyond the listed rows. The grid's tag
    // holds the table name for calls that pass none.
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
    // Lists the marks in ID order, for example "1:1 2:0 3:", where a Null mark leaves nothing
    // after the colon. A query that does not open gives an empty string, so the comparison fails
    // instead of crashing.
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
    // The empty table name makes the toggle fall back to the grid's tag. Only a mark of exactly 1
    // turns to 0; the 0, the Null and the 2 turn to 1. Record 9 is not selected and keeps its 1.
    mdlGridEx::GridToggleMark(*grid, *core::gDbAdo, "");
    EXPECT_EQ(Marks(), QStringLiteral("1:0 2:1 3:1 4:1 9:1"));
    EXPECT_FALSE(Pictured(1));
    EXPECT_TRUE(Pictured(2));
    EXPECT_TRUE(Pictured(4));
}

// A grid without data rows writes nothing, even though the table is named. With rows present the
// update covers the table, not the rows: record 9 is cleared as well.
TEST_F(MarksTest, ClearingNeedsRowsAndThenClearsTheWholeTable) {
    auto empty = MakeGrid({{"ID", DataText}});
    mdlGridEx::GridClearMarks(*empty, *core::gDbAdo, "Doc");
    EXPECT_EQ(Marks(), QStringLiteral("1:1 2:0 3: 4:2 9:1"));

    // The picture is set by hand, because the fixture stores marks without drawing them and the
    // last check needs a picture that can disappear.
    mdlGridEx::GridSetMarkPic(*grid, 1, 1);
    mdlGridEx::GridClearMarks(*grid, *core::gDbAdo, "Doc");
    EXPECT_EQ(Marks(), QStringLiteral("1:0 2:0 3:0 4:0 9:0"));
    EXPECT_FALSE(Pictured(1));
}

// Direction 2 searches downwards and 1 upwards, starting beside the current row. From row 2 the
// marks at rows 3 and 1 are found, and repeating the same direction leaves the cursor in place.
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
    // SqlNo gives the position in the clause, so BillDate (1) precedes Code (2), and Name with 0
    // is left out. An empty SortMode adds no word after the field.
    ExecSys({"INSERT INTO GridDisp (GridType, [Key], SqlNo, SortMode) VALUES (7, 'Code', 2, '')",
             "INSERT INTO GridDisp (GridType, [Key], SqlNo, SortMode) VALUES (7, 'BillDate', 1, 'Desc')",
             "INSERT INTO GridDisp (GridType, [Key], SqlNo) VALUES (7, 'Name', 0)"});
    platform::grid::GridControl typed;
    mdlGridEx::InitGridByType(typed, 7, true, 0);
    EXPECT_EQ(mdlGridEx::GetGridOrderBySql(7, true, "a"), QStringLiteral(" Order By a.BillDate Desc,a.Code"));
    // With the stored rows deleted, the following results for type 7 can only come from what was
    // kept earlier. The prefix must not be kept with it, since each call may pass another one.
    ExecSys({"DELETE FROM GridDisp"});
    EXPECT_EQ(mdlGridEx::GetGridOrderBySql(7, false, "a"), QStringLiteral(" Order By a.BillDate Desc,a.Code"));
    // One type serves lists read through a join (a prefix) and through a view (none).
    EXPECT_EQ(mdlGridEx::GetGridOrderBySql(7, true, ""), QStringLiteral(" Order By BillDate Desc,Code"));
    EXPECT_EQ(mdlGridEx::GetGridOrderBySql(7, true, "M"), QStringLiteral(" Order By M.BillDate Desc,M.Code"));

    // Type 8 has no sort rows. The flag then decides between a fallback to ID, with the prefix if
    // there is one, and no clause.
    EXPECT_EQ(mdlGridEx::GetGridOrderBySql(8, true, ""), QStringLiteral(" Order By ID"));
    EXPECT_EQ(mdlGridEx::GetGridOrderBySql(8, true, "b"), QStringLiteral(" Order By b.ID"));
    EXPECT_EQ(mdlGridEx::GetGridOrderBySql(8, false, ""), QString());
}

// Toggling on either engine, over rows that name their record in the ways a
// list or a bill grid does. Record 3 refuses to be marked.
class ToggleMarkTest : public GridExTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GridExTest::SetUp();
        if (GetParam() == 1) {
            QV_SKIP_WITHOUT_PG_SERVER();
            pg = std::make_unique<testsupport::PgTestDatabase>();
            ASSERT_TRUE(pg->IsReady()) << pg->ErrorText().toStdString();
        }
        // The CHECK makes a failing update repeatable: for record 3 a mark of 1 makes both sides
        // false, while 0 passes. Its mark can therefore be inserted but never toggled on.
        Exec(Db(), {"CREATE TABLE Doc (ID int NOT NULL PRIMARY KEY, MarkF int CHECK (MarkF <> 1 OR ID <> 3))",
                    "INSERT INTO Doc (ID, MarkF) VALUES (1, 1)", "INSERT INTO Doc (ID, MarkF) VALUES (2, 0)",
                    "INSERT INTO Doc (ID, MarkF) VALUES (3, 0)", "INSERT INTO Doc (ID, MarkF) VALUES (4, 2)",
                    "INSERT INTO Doc (ID, MarkF) VALUES (5, 0)"});
        bills::InstallGoodsLineServices();
    }
    void TearDown() override {
        // The services installed in SetUp are reset so that they do not carry over into later
        // tests, and the server database is released before the base fixture is torn down.
        grid::ResetGoodsLineServices();
        pg.reset();
        GridExTest::TearDown();
    }
    // With parameter 0 no server database is created and the shared connection is used, so tests
    // must go through Db() to run on the engine their parameter selects.
    platform::db::DbGate11& Db() { return pg ? pg->Db() : *core::gDbAdo; }
    QString Marks() {
        auto rs = Db().OpenRs("Select ID, MarkF From Doc Order By ID");
        QStringList pairs;
        for (; rs && !rs->Eof(); rs->MoveNext())
            pairs << rs->Value(0).toString() + ":" + rs->Value(1).toString();
        return pairs.join(' ');
    }
    static bool Pictured(const platform::grid::GridControl& grid, int row) {
        return !platform::IsNullOrEmpty(grid.Cell(platform::grid::CellPicture, row, 0));
    }
    static QVariant BillLine(long id) {
        auto line = std::make_shared<clsMtl>();
        line->ID = id;
        return QVariant::fromValue(line);
    }
    static void SelectAllRows(platform::grid::GridControl& grid) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            grid.SetIsSelected(row, true);
    }

    std::unique_ptr<testsupport::PgTestDatabase> pg;
};

// Record 1 goes from 1 to 0, record 3 is refused, the blank ID names no record, and record 4 goes
// from 2 to 1. On PostgreSQL a failed statement spoils the transaction it runs in, so the results
// for 1 and 4 also show that the refusal does not undo or block the other rows.
TEST_P(ToggleMarkTest, ARowThatFailsIsPassedOverAndTheNextRowsAreToggled) {
    auto list = MakeGrid({{"ID", DataText}});
    for (const char* id : {"1", "3", "", "4"})
        AddRow(*list, {id});
    SelectAllRows(*list);
    mdlGridEx::GridToggleMark(*list, Db(), "Doc");
    EXPECT_EQ(Marks(), QStringLiteral("1:0 2:0 3:0 4:1 5:0"));
    EXPECT_FALSE(Pictured(*list, 1));
    EXPECT_FALSE(Pictured(*list, 2)) << "the record that refused keeps its picture";
    EXPECT_FALSE(Pictured(*list, 3));
    EXPECT_TRUE(Pictured(*list, 4));
}

// A bill grid has no ID column: its rows hold their goods lines, a list row
// may hold its record object, and a row holding neither is passed over.
TEST_P(ToggleMarkTest, RowsWithoutAnIdColumnAreToggledByTheLineOrRecordTheyHold) {
    auto bill = MakeGrid({{"Code", DataText}});
    for (const char* code : {"A", "B", "C", "D"})
        AddRow(*bill, {code});
    bill->SetTag("Doc");
    bill->SetRowData(1, BillLine(2));
    QObject record;
    record.setProperty("ID", 5);
    // The row keeps only a pointer to the object, so the object has to live until the toggle is
    // done. Its ID is a dynamic property and must be read by name.
    bill->SetRowData(3, QVariant::fromValue(&record));
    bill->SetRowData(4, BillLine(1));
    SelectAllRows(*bill);
    mdlGridEx::GridToggleMark(*bill, Db(), "");
    EXPECT_EQ(Marks(), QStringLiteral("1:0 2:1 3:0 4:2 5:1"));
    EXPECT_TRUE(Pictured(*bill, 1));
    EXPECT_FALSE(Pictured(*bill, 2));
    EXPECT_TRUE(Pictured(*bill, 3));
    EXPECT_FALSE(Pictured(*bill, 4));
}

INSTANTIATE_TEST_SUITE_P(BothEngines, ToggleMarkTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "File" : "Server"; });

} // namespace gridextests
