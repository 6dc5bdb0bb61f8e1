/*
 * Checks how a new row order in a grid is made and stored in the OrderNo field of a table. Rows
 * are moved by a word, by node or by sorting on a field, and are then renumbered from their
 * positions. The fixture sets up three records and matching grid rows, each with OrderNo 0, so a 0
 * read back means that nothing was written for that record. Refused or failed moves must leave the
 * stored order alone, and several of them are also looked up in the error log.
 */
#include "GridExFixture.h"

#include "grid/mdlGridExOrder.h"

#include "core/Connections.h"

#include <QObject>

using platform::grid::DataText;

namespace gridextests {

class OrderTest : public GridExTest {
protected:
    // Cell column 0 is the row number, so ID, Name and OrderNo are columns 1, 2 and 3 in the
    // TextMatrix calls below. The names are out of alphabetical order to give the sort test
    // something to do.
    void SetUp() override {
        GridExTest::SetUp();
        ExecAdo({"CREATE TABLE Item (ID int PRIMARY KEY, Name varchar(10), OrderNo int DEFAULT 0)",
                 "INSERT INTO Item VALUES (10, 'c', 0)", "INSERT INTO Item VALUES (20, 'a', 0)",
                 "INSERT INTO Item VALUES (30, 'b', 0)"});
        grid = MakeGrid({{"ID", DataText}, {"Name", DataText}, {"OrderNo", DataText}});
        AddRow(*grid, {"10", "c", ""});
        AddRow(*grid, {"20", "a", ""});
        AddRow(*grid, {"30", "b", ""});
    }
    QString StoredOrder() {
        auto rs = OpenAdo("Select ID, OrderNo From Item Order By ID");
        QStringList pairs;
        for (; rs && !rs->Eof(); rs->MoveNext())
            pairs << rs->Value(0).toString() + ":" + rs->Value(1).toString();
        return pairs.join(' ');
    }
    std::unique_ptr<platform::grid::GridControl> grid;
};

// Each case starts from c, a, b. "FIRST" from row 3 gives b, c, a, and "bottom" from row 1 gives
// a, b, c. Moves past either end and an unknown word change nothing but still return true. The
// words are matched without regard to case.
TEST_F(OrderTest, MoveWordsGiveTheirTargetRows) {
    struct Case {
        const char* word;
        int from;
        QStringList names;
    };
    for (const Case& c : {Case{"FIRST", 3, {"b", "c", "a"}}, Case{"pre", 1, {"c", "a", "b"}},
                          Case{"up", 2, {"a", "c", "b"}}, Case{"Next", 3, {"c", "a", "b"}},
                          Case{"bottom", 1, {"a", "b", "c"}}, Case{"sideways", 2, {"c", "a", "b"}}}) {
        auto g = MakeGrid({{"Name", DataText}});
        for (const char* name : {"c", "a", "b"})
            AddRow(*g, {name});
        g->SetRow(c.from);
        EXPECT_EQ(mdlGridEx::GridMoveRow(*g, c.word), QVariant(true));
        QStringList names;
        for (int row = 1; row < g->Rows(); ++row)
            names << g->TextMatrix(row, 1);
        EXPECT_EQ(names, c.names) << c.word;
        EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("3"));
    }
}

TEST_F(OrderTest, GotoPosStoresEveryRowOffsetByThePageStart) {
    grid->SetRow(3);
    // The last argument is added to the row position: record 30 moves to row 1 and gets 40 + 1 =
    // 41, and the rows it passed become 42 and 43. The grid's own OrderNo cell has to show the
    // same number.
    EXPECT_TRUE(mdlGridEx::GridGotoPos(*grid, "first", *core::gDbAdo, "Item", 40));
    EXPECT_EQ(StoredOrder(), QStringLiteral("10:42 20:43 30:41"));
    EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("41"));
}

TEST_F(OrderTest, FailedRenumberingStoresNothing) {
    // The last row's record refuses any number but 0.
    ExecAdo({"DROP TABLE Item", "CREATE TABLE Item (ID int PRIMARY KEY, Name varchar(10), OrderNo int DEFAULT 0 "
             "CHECK (ID <> 30 OR OrderNo = 0))",
             "INSERT INTO Item VALUES (10, 'c', 0)", "INSERT INTO Item VALUES (20, 'a', 0)",
             "INSERT INTO Item VALUES (30, 'b', 0)"});
    // Whichever row is moved, record 30 ends up with a number from 1 to 3 and is refused. Updates
    // already made for the other records must then be rolled back.
    EXPECT_FALSE(mdlGridEx::GridGotoPos(*grid, "last", *core::gDbAdo, "Item"));
    EXPECT_EQ(StoredOrder(), QStringLiteral("10:0 20:0 30:0")) << "one transaction: all rows or none";
}

// Without an OrderNo or an ID column the new order cannot be stored: the
// move fails, logged, and nothing is written.
TEST_F(OrderTest, GotoPosWithoutOrderOrIdColumnFailsAndIsLogged) {
    for (const char* key : {"ID", "OrderNo"}) {
        auto plain = MakeGrid({{key, DataText}});
        AddRow(*plain, {"10"});
        EXPECT_FALSE(mdlGridEx::GridGotoPos(*plain, "first", *core::gDbAdo, "Item")) << key;
        EXPECT_EQ(StoredOrder(), QStringLiteral("10:0 20:0 30:0")) << key;
        // The log keeps growing through the loop, so the first pass (key "ID") expects one entry
        // and the second expects two.
        EXPECT_EQ(ErrorLogText().count(QStringLiteral("GridGotoPos")), key[0] == 'I' ? 1 : 2) << key;
    }
}

// Three ways to name a record meet here: row 1 by a plain number in its RowData, row 2 by its ID
// cell, row 3 by the object it holds. Rows 1 to 3 thus number records 20, 10 and 30.
TEST_F(OrderTest, RefreshOrderNoNumbersByRowIndexAndFollowsLineObjects) {
    QObject line;
    line.setProperty("ID", 30);
    grid->SetRowData(3, QVariant::fromValue(&line));
    grid->SetRowData(1, 20); // RowData wins over the ID cell
    grid->SetTextMatrix(2, 1, "10");
    // Both bounds are passed by reference. Zeros stand for the whole grid and come back as the
    // first and last data row, here 1 and 3.
    long first = 0, last = 0;
    QString table = "Item";
    mdlGridEx::RefreshOrderNo(*grid, first, last, true, *core::gDbAdo, table);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(StoredOrder(), QStringLiteral("10:2 20:1 30:3"));
    // The held object must receive the number too, or it would disagree with the table.
    EXPECT_EQ(line.property("OrderNo").toInt(), 3);

    // Two header rows make the two ways of numbering differ: RefreshOrderNo writes the row index,
    // 2, while RefreshGridRowNo counts data rows and writes 1. With one header both would give 1.
    auto twoHeaders = MakeGrid({{"ID", DataText}}, 2);
    AddRow(*twoHeaders, {"10"});
    first = last = 0;
    mdlGridEx::RefreshOrderNo(*twoHeaders, first, last, false, *core::gDbAdo, table);
    EXPECT_EQ(twoHeaders->TextMatrix(2, 0), QStringLiteral("2"));
    mdlGridEx::RefreshGridRowNo(*twoHeaders);
    EXPECT_EQ(twoHeaders->TextMatrix(2, 0), QStringLiteral("1"));
}

// Sorted by name the records are a (20), b (30), c (10), so they get 1, 2 and 3. An empty grid or
// an ID that is not a number returns an invalid variant instead of true.
TEST_F(OrderTest, UpdateOrderByFieldStoresTheSortedOrder) {
    EXPECT_EQ(mdlGridEx::UpdateOrderByField(grid.get(), "Item", "Name"), QVariant(true));
    EXPECT_EQ(StoredOrder(), QStringLiteral("10:3 20:1 30:2"));

    auto empty = MakeGrid({{"ID", DataText}});
    EXPECT_FALSE(mdlGridEx::UpdateOrderByField(empty.get(), "Item", "Name").isValid());
    grid->SetTextMatrix(2, 1, "abc");
    EXPECT_FALSE(mdlGridEx::UpdateOrderByField(grid.get(), "Item", "Name").isValid());
}

// The caller reloads the lines after a sort, so a line typed but not saved
// yet (no ID) would vanish: the sort is refused, logged, and nothing stored.
TEST_F(OrderTest, UpdateOrderByFieldRefusesALineWithoutAnId) {
    // An ID of spaces counts as missing just like an empty one. The blank line stands between two
    // good ones, so storing as the rows are read would already have changed record 10. Each
    // refusal logs one entry, hence 2.
    for (const char* blank : {"", "  "}) {
        auto lines = MakeGrid({{"ID", DataText}, {"Name", DataText}});
        AddRow(*lines, {"10", "c"});
        AddRow(*lines, {blank, "new"});
        AddRow(*lines, {"20", "a"});
        EXPECT_FALSE(mdlGridEx::UpdateOrderByField(lines.get(), "Item", "Name").isValid()) << '"' << blank << '"';
        EXPECT_EQ(StoredOrder(), QStringLiteral("10:0 20:0 30:0"));
    }
    EXPECT_EQ(ErrorLogText().count(QStringLiteral("UpdateOrderByField")), 2);
}

TEST_F(OrderTest, NodeMovesRenumberThePassedRowsOrRefuse) {
    // The rows are made outline nodes first, because ProcGridMove moves nodes.
    for (int row = 1; row < grid->Rows(); ++row)
        grid->SetIsSubtotal(row, true);
    grid->SetRow(1);
    mdlGridEx::ProcGridMove(*grid, 2, true, *core::gDbAdo, "Item");
    EXPECT_EQ(StoredOrder(), QStringLiteral("10:0 20:0 30:0")) << "up from the first row is refused";
    // A refused move must also leave painting switched on, or the grid would stop updating on
    // screen.
    EXPECT_TRUE(grid->Redraw());

    grid->SetRow(1);
    // Direction 3 moves the node down, 2 moved it up. Only the two rows that changed places are
    // numbered; record 30 keeps its 0.
    mdlGridEx::ProcGridMove(*grid, 3, true, *core::gDbAdo, "Item");
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("c"));
    EXPECT_EQ(StoredOrder(), QStringLiteral("10:2 20:1 30:0"));
    EXPECT_EQ(grid->Row(), 2) << "the cursor follows the moved node";
}

} // namespace gridextests
