/*
 * Checks how a recordset walks, filters, sorts, searches and pages through its rows, and how
 * clones and requeries relate to them. SetUp fills a table with seven parts in a temporary SQLite
 * file and opens them in ID order, so a row's ID is also its first position. The tests move the
 * shared cursor rs and compare IDs, mostly through Ids, or the number of the error raised. Some
 * also query the table again to see what was really stored.
 */
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace recordsetcursortests {

using platform::AppError;
using namespace platform::db;

namespace {

// The cursor, views and pages are the recordset's own; one engine shows them.
class RecordsetCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db.DataSource = dir.filePath("cursor.sys");
        ASSERT_TRUE(DbGate11::CreateFileDB(db.DataSource));
        ASSERT_TRUE(db.OpenDB());
        ASSERT_TRUE(db.ExecSql("CREATE TABLE Parts (ID int NOT NULL PRIMARY KEY, Name varchar(20), Qty int, "
                               "Made datetime)"));
        const char* names[] = {"bolt", "Nut", "washer", "Bolt-L", "pin", "nut-2", "rivet"};
        // IDs 1 to 7 get the quantities 0, 3, 1, 4, 2, 0, 3 and the dates 2024-01-01 to
        // 2024-01-07. The expected ID lists below rest on these values.
        for (int i = 0; i < 7; ++i)
            ASSERT_TRUE(db.ExecSqlParams("INSERT INTO Parts (ID, Name, Qty, Made) VALUES (?, ?, ?, ?)",
                                         {i + 1, QString::fromLatin1(names[i]), (i * 3) % 5,
                                          QStringLiteral("2024-01-%1").arg(i + 1, 2, 10, QLatin1Char('0'))}));
        rs = db.OpenRs("SELECT * FROM Parts ORDER BY ID");
        ASSERT_TRUE(rs);
    }

    // Lists the IDs in the current filter and sort order. It moves the cursor and leaves it at
    // Eof, unless there are no rows, where MoveFirst is not called.
    std::vector<int> Ids() {
        std::vector<int> ids;
        if (rs->RecordCount() == 0)
            return ids;
        rs->MoveFirst();
        for (; !rs->Eof(); rs->MoveNext())
            ids.push_back(rs->Value("ID").toInt());
        return ids;
    }

    static long ErrorNumberOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const AppError& e) {
            return e.Number();
        }
        return 0;
    }

    // Declared before db and rs, so it is destroyed after them and the file is closed before its
    // directory is removed.
    QTemporaryDir dir;
    DbGate11 db;
    RecordsetPtr rs;
};

TEST_F(RecordsetCursorTest, MovesAndPositions) {
    EXPECT_EQ(rs->RecordCount(), 7);
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    rs->MoveLast();
    EXPECT_EQ(rs->Value("ID").toInt(), 7);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->AbsolutePosition(), Recordset::PosEOF);
    // One step past the last row is allowed and gives Eof; a further step raises 3021.
    EXPECT_EQ(ErrorNumberOf([&] { rs->MoveNext(); }), 3021);
    // Eof counts as the place after row 7, so three steps back lead to row 5.
    rs->Move(-3);
    EXPECT_EQ(rs->Value("ID").toInt(), 5);
    // Overshooting the start stops at Bof without an error.
    rs->Move(-10);
    EXPECT_TRUE(rs->Bof());
    rs->SetAbsolutePosition(3);
    EXPECT_EQ(rs->Value("ID").toInt(), 3);
}

TEST_F(RecordsetCursorTest, FiltersByCriteriaText) {
    struct Case {
        const char* filter;
        std::vector<int> ids;
    };
    // Both * and % serve as wildcards, and texts match without regard to case, so 'NUT' finds row
    // 2. In the fifth case Qty is 0 or 4 in rows 1, 4 and 6, and the name test then removes row 1.
    // An empty filter brings all rows back.
    const Case cases[] = {
        {"Name = 'NUT'", {2}},
        {"Name LIKE 'bolt*'", {1, 4}},
        {"Name LIKE '%t%'", {1, 2, 4, 6, 7}},
        {"Qty > 2 AND ID < 5", {2, 4}},
        {"(Qty = 0 OR Qty = 4) AND Name <> 'bolt'", {4, 6}},
        {"Made >= #2024-01-06#", {6, 7}},
        {"[Name] = 'pin' OR ID = 1", {1, 5}},
        {"Name = Null", {}},
        {"", {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        rs->SetFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(Ids(), c.ids) << c.filter;
    }
    // An unknown field and an unclosed quote both raise 3001.
    EXPECT_EQ(ErrorNumberOf([&] { rs->SetFilter("Nope = 1"); }), 3001);
    EXPECT_EQ(ErrorNumberOf([&] { rs->SetFilter("Name = 'x"); }), 3001);
}

TEST_F(RecordsetCursorTest, SortsFindsAndKeepsBookmarks) {
    rs->SetSort("Qty DESC, Name");
    // Rows 2 and 7 share quantity 3 and rows 1 and 6 share 0; the name decides within each pair,
    // so Nut comes before rivet.
    EXPECT_EQ(Ids(), (std::vector<int>{4, 2, 7, 5, 3, 1, 6}));
    rs->SetSort("");

    rs->MoveFirst();
    rs->Find("Name LIKE 'n*'");
    EXPECT_EQ(rs->Value("ID").toInt(), 2);
    const QVariant mark = rs->Bookmark();
    // Row 2 matches too, so the search skips one row to get on to row 6.
    rs->Find("Name LIKE 'n*'", 1);
    EXPECT_EQ(rs->Value("ID").toInt(), 6);
    rs->Find("ID = 1", 0, Recordset::SearchBackward);
    EXPECT_EQ(rs->Value("ID").toInt(), 1);
    // A search without a match ends at Eof; the bookmark then leads back to row 2.
    rs->Find("Name = 'none'");
    EXPECT_TRUE(rs->Eof());
    rs->SetBookmark(mark);
    EXPECT_EQ(rs->Value("ID").toInt(), 2);
}

TEST_F(RecordsetCursorTest, Pages) {
    rs->SetPageSize(3);
    // Seven rows in pages of three give rows 1 to 3, 4 to 6, and 7 alone. Page 2 therefore starts
    // at position 4, and page 4 is out of range.
    EXPECT_EQ(rs->PageCount(), 3);
    rs->SetAbsolutePage(3);
    EXPECT_EQ(rs->Value("ID").toInt(), 7);
    EXPECT_EQ(rs->AbsolutePage(), 3);
    rs->SetAbsolutePage(2);
    EXPECT_EQ(rs->AbsolutePosition(), 4);
    EXPECT_EQ(ErrorNumberOf([&] { rs->SetAbsolutePage(4); }), 3001);
}

TEST_F(RecordsetCursorTest, DeletingKeepsTheWalkOnTrack) {
    // The common loop: delete some rows while walking all of them.
    while (!rs->Eof()) {
        // Quantity 0 is in rows 1 and 6, so MoveNext has to carry on from a deleted row twice
        // without raising.
        if (rs->Value("Qty").toInt() == 0)
            rs->Delete();
        rs->MoveNext();
    }
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 4, 5, 7}));
    EXPECT_EQ(db.OpenRs("SELECT * FROM Parts")->RecordCount(), 5);
}

TEST_F(RecordsetCursorTest, MovingOffAnEditedRowSavesIt) {
    rs->SetValue("Name", QStringLiteral("changed"));
    // No Update is called: leaving the row writes the pending edit.
    rs->MoveNext();
    EXPECT_EQ(db.OpenRs("SELECT Name FROM Parts WHERE ID = 1")->Value(0).toString(), QStringLiteral("changed"));
}

TEST_F(RecordsetCursorTest, ClonesShareRowsAndRequerySeesOthers) {
    auto clone = rs->Clone();
    // Moves the clone's own cursor; rs stays on its row while the deletion shows in both.
    clone->MoveLast();
    clone->Delete();
    EXPECT_EQ(rs->RecordCount(), 6);
    rs->MoveFirst();
    rs->SetValue("Qty", 9);
    rs->Update();
    EXPECT_EQ(ErrorNumberOf([&] { clone->Bookmark(); }), 3021) << "the clone still stands on its deleted row";
    clone->MoveFirst();
    EXPECT_EQ(clone->Value("Qty").toInt(), 9);

    ASSERT_TRUE(db.ExecSql("INSERT INTO Parts (ID, Name) VALUES (20, 'new')"));
    // The row inserted past the recordset stays unseen until Requery, which brings the six rows to
    // seven.
    EXPECT_EQ(rs->RecordCount(), 6);
    rs->Requery();
    EXPECT_EQ(rs->RecordCount(), 7);
}

TEST_F(RecordsetCursorTest, AClosedRecordsetRefusesWork) {
    rs->Close();
    EXPECT_EQ(rs->State(), Recordset::StateClosed);
    EXPECT_EQ(ErrorNumberOf([&] { rs->MoveFirst(); }), 3704);
    // Even the plain question for Eof raises 3704 once the recordset is closed.
    EXPECT_EQ(ErrorNumberOf([&] { rs->Eof(); }), 3704);
}

} // namespace

} // namespace recordsetcursortests
