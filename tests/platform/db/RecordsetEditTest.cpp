/*
 * Checks that rows written through a recordset arrive in the table and read back with the same
 * values and types on both engines. Most tests open the Goods table made in SetUp, change rows
 * through AddNew, SetValue, Update or Delete, then open a second recordset to compare with what is
 * stored. Later tests cover the ways in which writing is delayed or kept away from the table:
 * failed writes, joins, detached recordsets and batches. Errors are compared by number, with 0
 * standing for none.
 */
#include "EngineFixture.h"

#include "platform/base/AppError.h"
#include "platform/base/Variant.h"
#include "platform/db/AdoTypes.h"

#include <QDateTime>

#include <vector>

namespace recordsetedittests {

using dbtest::EngineName;
using dbtest::EngineTest;
using platform::AppError;
using platform::IsNull;
using namespace platform::db;

namespace {

class RecordsetEditTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The base SetUp returns here after a skip or a failure too, and db may then still be
        // null.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Stock is the one column with a default, so a 7 in it shows that an insert left the
        // column to the table. ID is the one column that must be given.
        Exec("CREATE TABLE Goods (ID int NOT NULL PRIMARY KEY, Code varchar(20), Name varchar(50), Qty float, "
             "Price money, BillDate datetime, IsUsed bit, Memo text, Stock int DEFAULT 7)");
    }

    long ErrorNumberOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const AppError& e) {
            return e.Number();
        }
        return 0;
    }
};

TEST_P(RecordsetEditTest, AddEditDeleteAndReadBackGiveTheSameRows) {
    // The condition is never true, so no row is read, but the recordset still knows the columns
    // and can take new rows.
    auto rs = Open("SELECT * FROM Goods WHERE 1=2");
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->Eof());
    EXPECT_TRUE(rs->Bof());

    const QDateTime billDate(QDate(2024, 3, 9), QTime(14, 5, 6));
    rs->AddNew();
    // Assigning to the field object writes into the current row, just as SetValue does.
    rs->Fields("ID") = 1;
    rs->Fields("code") = QStringLiteral("A-01");
    rs->Fields("Name") = QStringLiteral("螺丝");
    rs->Fields("Qty") = 2.5;
    rs->Fields("Price") = QStringLiteral("12.75"); // texts become numbers as the field's type says
    rs->Fields("BillDate") = billDate;
    rs->Fields("IsUsed") = true;
    rs->Update();
    EXPECT_EQ(rs->Value("Stock").toInt(), 7) << "the default of an unassigned column is read back";
    EXPECT_TRUE(IsNull(rs->Value("Memo")));

    rs->AddNew();
    rs->SetValue("ID", 2);
    rs->SetValue("Name", QString());     // the empty text stays apart from Null
    rs->SetValue("Memo", platform::Null());
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 2);

    // After the second Update the cursor stands on the new row, so it has to go back to edit the
    // first one.
    rs->MoveFirst();
    rs->SetValue("Qty", 4);
    rs->Update();
    rs->MoveLast();
    rs->Delete();

    // A separate recordset reads the table itself, so values that merely sit in rs cannot make the
    // checks pass.
    auto again = Open("SELECT * FROM Goods ORDER BY ID");
    ASSERT_TRUE(again);
    ASSERT_EQ(again->RecordCount(), 1);
    EXPECT_EQ(again->Value("ID").toInt(), 1);
    EXPECT_EQ(again->Value("Code").toString(), QStringLiteral("A-01"));
    EXPECT_EQ(again->Value("Name").toString(), QStringLiteral("螺丝"));
    EXPECT_DOUBLE_EQ(again->Value("Qty").toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(again->Value("Price").toDouble(), 12.75);
    EXPECT_EQ(again->Value("BillDate").toDateTime(), billDate);
    // The column has to come back as a bool, not as a number that happens to convert to true.
    EXPECT_EQ(again->Value("IsUsed").typeId(), QMetaType::Bool);
    EXPECT_TRUE(again->Value("IsUsed").toBool());
    EXPECT_EQ(again->Value("Stock").toInt(), 7);
}

// Numbers come back exactly as written, whatever their size and exponent,
// and whole numbers keep the int type.
TEST_P(RecordsetEditTest, NumbersReadBackExactly) {
    // Includes the largest finite double, the smallest one above zero, and 0.1, which has no exact
    // binary form, so a text conversion with too few digits would show.
    const std::vector<double> reals{0.1, -2.5, 1e-7, 123456789.125, -2.5e300, 1.7976931348623157e308, 5e-324, 0.0};
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negative would not be an int literal.
    const std::vector<int> wholes{0, -1, 2147483647, -2147483647 - 1};
    auto rs = Open("SELECT ID, Qty, Stock FROM Goods WHERE 1=2");
    ASSERT_TRUE(rs);
    for (size_t i = 0; i < reals.size(); ++i) {
        rs->AddNew();
        rs->SetValue("ID", int(i));
        rs->SetValue("Qty", reals[i]);
        // There are eight reals and four whole numbers, so the index wraps and each whole number
        // is used twice.
        rs->SetValue("Stock", wholes[i % wholes.size()]);
        rs->Update();
    }
    auto again = Open("SELECT Qty, Stock FROM Goods ORDER BY ID");
    ASSERT_TRUE(again);
    for (size_t i = 0; i < reals.size(); ++i, again->MoveNext()) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(again->Eof());
        EXPECT_EQ(again->Value(0).typeId(), QMetaType::Double);
        // Compared for equality and not within a tolerance, so the loss of a single bit fails.
        EXPECT_EQ(again->Value(0).toDouble(), reals[i]);
        EXPECT_EQ(again->Value(1).typeId(), QMetaType::Int);
        EXPECT_EQ(again->Value(1).toInt(), wholes[i % wholes.size()]);
    }
}

// A number put into a text column is stored as the plain decimal a user
// reads and a number check takes back, exactly.
TEST_P(RecordsetEditTest, ANumberInATextColumnIsAPlainDecimal) {
    // With a general format such as %g, 1000000 would become 1e+06 and 0.00001 would become 1e-05;
    // both must be written out in full.
    const std::vector<std::pair<double, const char*>> cases{{1000000, "1000000"}, {0.1, "0.1"}, {-2.5, "-2.5"},
                                                            {0.00001, "0.00001"}};
    auto rs = Open("SELECT ID, Name FROM Goods WHERE 1=2");
    ASSERT_TRUE(rs);
    for (size_t i = 0; i < cases.size(); ++i) {
        rs->AddNew();
        rs->SetValue("ID", int(i));
        rs->SetValue("Name", cases[i].first);
        rs->Update();
    }
    auto again = Open("SELECT Name FROM Goods ORDER BY ID");
    ASSERT_TRUE(again);
    for (const auto& [value, text] : cases) {
        ASSERT_FALSE(again->Eof());
        EXPECT_EQ(again->Value(0).toString(), QString::fromLatin1(text)) << text;
        again->MoveNext();
    }
}

TEST_P(RecordsetEditTest, NullStaysApartFromTheEmptyText) {
    // Stores one empty text and one Null side by side; reading must not turn either into the
    // other.
    Exec("INSERT INTO Goods (ID, Code, Name) VALUES (1, '', NULL)");
    auto rs = Open("SELECT Code, Name FROM Goods");
    ASSERT_TRUE(rs);
    EXPECT_FALSE(IsNull(rs->Value("Code")));
    EXPECT_EQ(rs->Value("Code").toString(), QString());
    EXPECT_TRUE(IsNull(rs->Value("Name")));
}

TEST_P(RecordsetEditTest, FieldsReportTheirTypeCodes) {
    auto rs = Open("SELECT * FROM Goods WHERE 1=2");
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->FieldCount(), 9);
    // One column with the type code expected on each engine and its defined size, where 0 means
    // that the size is not checked.
    struct Case {
        const char* field;
        int file;
        int server;
        long size;
    };
    // The two engines differ for Code, BillDate and Memo, and agree on the other types.
    const Case cases[] = {
        {"ID", adtype::Integer, adtype::Integer, 4},
        {"Code", adtype::VarWChar, adtype::VarChar, 20},
        {"Qty", adtype::Double, adtype::Double, 8},
        {"Price", adtype::Currency, adtype::Currency, 8},
        {"BillDate", adtype::Date, adtype::DBTimeStamp, 0},
        {"IsUsed", adtype::Boolean, adtype::Boolean, 2},
        {"Memo", adtype::LongVarWChar, adtype::LongVarChar, 0},
    };
    for (const Case& c : cases) {
        const Field f = rs->Fields(c.field);
        EXPECT_EQ(f.Type(), Server() ? c.server : c.file) << c.field;
        if (c.size) {
            EXPECT_EQ(f.DefinedSize(), c.size) << c.field;
        }
    }
}

TEST_P(RecordsetEditTest, MissingFieldsRaiseItemNotFound) {
    Exec("INSERT INTO Goods (ID) VALUES (1)");
    auto rs = Open("SELECT ID FROM Goods");
    ASSERT_TRUE(rs);
    EXPECT_EQ(ErrorNumberOf([&] { rs->Value("Nope"); }), 3265);
    EXPECT_EQ(ErrorNumberOf([&] { rs->SetValue("Nope", 1); }), 3265);
    // The query has a single column, so index 5 is out of range and must raise the same error as
    // an unknown name.
    EXPECT_EQ(ErrorNumberOf([&] { rs->Fields(5); }), 3265);
    EXPECT_FALSE(rs->HasField("Nope"));
    // Steps past the only row, so the name is valid but there is no row to read.
    rs->MoveNext();
    EXPECT_EQ(ErrorNumberOf([&] { rs->Value("ID"); }), 3021) << "no current row at EOF";
}

TEST_P(RecordsetEditTest, AnAggregateOverNoRowsGivesOneNullRow) {
    // By the rules of SQL, Sum over no rows is Null while Count is 0, and the one result row must
    // carry both.
    auto rs = Open("SELECT Sum(Qty) AS Total, Count(*) AS N FROM Goods");
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_TRUE(IsNull(rs->Value("Total")));
    EXPECT_EQ(rs->Value("N").toInt(), 0);
    EXPECT_EQ(rs->Fields(0).Name(), QStringLiteral("Total")) << "an alias keeps the statement's spelling";
}

TEST_P(RecordsetEditTest, NamesAndTextsCompareWithoutRegardToCase) {
    Exec("INSERT INTO Goods (ID, Code, Name) VALUES (1, 'ABC', 'beta')");
    Exec("INSERT INTO Goods (ID, Code, Name) VALUES (2, 'abd', 'Alpha')");
    // Table, column and searched text are all in another case than the stored ones. The row must
    // still be found, and the field must report the name from the schema.
    auto rs = Open("select code, name from goods where code = 'abc'");
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(0).Name(), QStringLiteral("Code")) << "the schema's spelling";
    EXPECT_EQ(rs->Value("CODE").toString(), QStringLiteral("ABC"));

    EXPECT_EQ(Open("SELECT ID FROM Goods WHERE Code LIKE 'ab%'")->RecordCount(), 2);
    auto ordered = Open("SELECT Name FROM Goods ORDER BY Name");
    EXPECT_EQ(ordered->Value(0).toString(), QStringLiteral("Alpha"));
}

TEST_P(RecordsetEditTest, EditsATableWithoutKeyOneRowAtATime) {
    Exec("CREATE TABLE Notes (Owner varchar(10), Line int)");
    Exec("INSERT INTO Notes (Owner, Line) VALUES ('a', 1)");
    // An exact twin of the first row, so no condition on the values can tell the two apart.
    Exec("INSERT INTO Notes (Owner, Line) VALUES ('a', 1)");
    auto rs = Open("SELECT Owner, Line FROM Notes");
    ASSERT_TRUE(rs);
    rs->SetValue("Line", 2);
    rs->Update();
    // An update that matched on the values alone would have changed both twins and given 2 here.
    EXPECT_EQ(Open("SELECT * FROM Notes WHERE Line = 2")->RecordCount(), 1);
    rs->MoveNext();
    rs->Delete();
    // The deletion had to remove the remaining twin and leave the row changed before.
    EXPECT_EQ(Open("SELECT * FROM Notes")->RecordCount(), 1);
}

TEST_P(RecordsetEditTest, ReadsBackGeneratedKeys) {
    Exec("CREATE TABLE Logs (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, Info varchar(20))");
    auto rs = Open("SELECT * FROM Logs WHERE 1=2");
    ASSERT_TRUE(rs);
    for (int i = 0; i < 2; ++i) {
        rs->AddNew();
        // ID is not assigned, so the value checked after Update can only come from the table's
        // counter, which starts at 1.
        rs->SetValue("Info", QStringLiteral("row %1").arg(i));
        rs->Update();
        EXPECT_EQ(rs->Value("ID").toInt(), i + 1);
    }
}

TEST_P(RecordsetEditTest, AFailedWriteRaisesAndKeepsTheEdit) {
    Exec("INSERT INTO Goods (ID) VALUES (1)");
    auto rs = Open("SELECT * FROM Goods");
    ASSERT_TRUE(rs);
    rs->AddNew();
    // The ID is already in the table, so the insert breaks the primary key.
    rs->SetValue("ID", 1);
    EXPECT_NE(ErrorNumberOf([&] { rs->Update(); }), 0);
    // The new row stays pending after the error, so the caller can correct it or drop it;
    // CancelUpdate brings the count back to 1.
    EXPECT_EQ(rs->EditMode(), Recordset::EditAdd);
    rs->CancelUpdate();
    EXPECT_EQ(rs->RecordCount(), 1);
    // The text is refused when it is assigned, with error 13, before any write is tried.
    EXPECT_EQ(ErrorNumberOf([&] { rs->SetValue("Qty", QStringLiteral("not a number")); }), 13);
}

// Rows added one after another through one recordset: each insert writes
// the fields that row assigned, and each row reads back what was stored,
// also after the table changed between two rows.
TEST_P(RecordsetEditTest, RowsAddedInTurnWriteTheirOwnFieldsAndReadBackTheStoredRow) {
    auto rs = Open("SELECT * FROM Goods WHERE 1=2");
    ASSERT_TRUE(rs);
    // An invalid QVariant means that the field is not assigned at all, which differs from
    // assigning Null: the table's default then applies.
    const auto add = [&](int id, const QVariant& stock, const QVariant& date) {
        rs->AddNew();
        rs->SetValue("ID", id);
        rs->SetValue("Code", QStringLiteral("G%1").arg(id));
        if (stock.isValid())
            rs->SetValue("Stock", stock);
        if (date.isValid())
            rs->SetValue("BillDate", date);
        rs->Update();
    };
    add(1, 3, QStringLiteral("2026-05-01 08:30:00"));
    add(2, QVariant(), QVariant()); // Stock and BillDate left to the table
    // Here both values are texts and the date has a short form; the row read back must hold the
    // number 4 and midnight of that day.
    add(3, QStringLiteral("4"), QStringLiteral("2026/5/2"));
    EXPECT_EQ(rs->Value("Stock").toInt(), 4);
    EXPECT_EQ(rs->Value("BillDate").toDateTime(), QDateTime(QDate(2026, 5, 2), QTime(0, 0)));
    // The open recordset was built without this column, so the next insert and its read-back must
    // cope with a table that has grown.
    Exec("ALTER TABLE Goods ADD Remark varchar(20) DEFAULT 'new'");
    add(4, 5, QVariant());

    const auto stored = Open("SELECT ID, Stock, BillDate FROM Goods ORDER BY ID");
    ASSERT_EQ(stored->RecordCount(), 4);
    // Row 2 was added without a stock and gets the default 7. Rows 2 and 4 had no date, which
    // gives the Null dates at index 1 and 3.
    const std::vector<int> stocks{3, 7, 4, 5};
    for (int i = 0; i < 4; ++i, stored->MoveNext()) {
        EXPECT_EQ(stored->Value("Stock").toInt(), stocks[size_t(i)]) << i;
        EXPECT_EQ(IsNull(stored->Value("BillDate")), i == 1 || i == 3) << i;
    }
    EXPECT_EQ(Open("SELECT * FROM Goods WHERE ID = 1")->Value("BillDate").toDateTime(),
              QDateTime(QDate(2026, 5, 1), QTime(8, 30)));
    // The recordset's own row 2 holds the table's default, read back.
    rs->MoveFirst();
    rs->MoveNext();
    EXPECT_EQ(rs->Value("Stock").toInt(), 7);
}

TEST_P(RecordsetEditTest, AJoinCannotBeWrittenBack) {
    Exec("CREATE TABLE Kinds (ID int NOT NULL PRIMARY KEY, Name varchar(20))");
    Exec("INSERT INTO Kinds (ID, Name) VALUES (1, 'k')");
    Exec("INSERT INTO Goods (ID, Name) VALUES (1, 'g')");
    auto rs = Open("SELECT g.Name, k.Name AS KindName FROM Goods g INNER JOIN Kinds k ON g.ID = k.ID");
    ASSERT_TRUE(rs);
    // The assignment itself is accepted; the error comes when Update has to write a row made from
    // two tables.
    rs->SetValue("Name", QStringLiteral("changed"));
    EXPECT_NE(ErrorNumberOf([&] { rs->Update(); }), 0);
}

// A detached recordset pads a report with empty rows: they, and edits and
// deletions after the detach, never reach the table; clones share the state.
TEST_P(RecordsetEditTest, ADetachedRecordsetKeepsNewRowsEditsAndDeletionsInMemory) {
    Exec("INSERT INTO Goods (ID, Code, Qty) VALUES (1, 'A', 1)");
    Exec("INSERT INTO Goods (ID, Code, Qty) VALUES (2, 'B', 2)");
    auto rs = Open("SELECT * FROM Goods ORDER BY ID");
    ASSERT_TRUE(rs);
    rs->Detach();
    EXPECT_TRUE(rs->IsDetached());
    // A clone made after the detach is detached as well.
    EXPECT_TRUE(rs->Clone()->IsDetached());
    for (int i = 0; i < 3; ++i) {
        // The new rows assign nothing. In the table they would break the NOT NULL rule of ID, so
        // Update can succeed only in memory.
        rs->AddNew();
        rs->Update();
    }
    // Two rows read and three added; the deletion below takes the count to 4.
    EXPECT_EQ(rs->RecordCount(), 5);
    rs->MoveFirst();
    rs->SetValue("Code", QStringLiteral("changed"));
    rs->Update();
    rs->MoveNext();
    rs->Delete();
    EXPECT_EQ(rs->RecordCount(), 4);
    // The last row is one of the added ones, so its Code was never given a value.
    rs->MoveLast();
    EXPECT_TRUE(IsNull(rs->Value("Code")));

    auto stored = Open("SELECT * FROM Goods ORDER BY ID");
    ASSERT_TRUE(stored);
    // The table still has both rows, and the first one keeps its old Code.
    EXPECT_EQ(stored->RecordCount(), 2);
    EXPECT_EQ(stored->Value("Code").toString(), QStringLiteral("A"));
    EXPECT_EQ(ErrorNumberOf([&] { rs->Requery(); }) != 0, true) << "a detached recordset has no query to run";
}

// Under the batch lock type new rows wait in the recordset and go to the
// table together; rows that assign other fields go in a series of their own.
TEST_P(RecordsetEditTest, BatchNewRowsWaitForUpdateBatchAndKeepTheirValues) {
    auto rs = db->OpenRs("SELECT * FROM Goods WHERE 1=2", 2, kLockBatchOptimistic);
    ASSERT_TRUE(rs) << db->ErrorText().toStdString();
    // Leaves the row pending: it is saved by the next AddNew or, for the last row, by the Update
    // after the calls.
    const auto add = [&](int id, const QVariant& stock) {
        rs->AddNew();
        rs->SetValue("ID", id);
        rs->SetValue("Code", QStringLiteral("G%1").arg(id));
        if (stock.isValid())
            rs->SetValue("Stock", stock);
    };
    add(1, 3);
    add(2, QStringLiteral("4")); // moving on to a new row saves this one
    add(3, QVariant());          // Stock left to the table
    add(4, 5);
    rs->Update();
    // The query runs on the same connection, which would see even uncommitted rows, so 0 shows
    // that nothing has been sent yet.
    EXPECT_EQ(Open("SELECT * FROM Goods")->RecordCount(), 0);
    EXPECT_EQ(rs->RecordCount(), 4);

    rs->UpdateBatch();
    const auto stored = Open("SELECT ID, Code, Stock FROM Goods ORDER BY ID");
    ASSERT_EQ(stored->RecordCount(), 4);
    // Row 3 assigned no stock and gets the default 7, although the rows around it in the same
    // batch brought their own.
    const std::vector<int> stocks{3, 4, 7, 5};
    for (int i = 0; i < 4; ++i, stored->MoveNext()) {
        EXPECT_EQ(stored->Value("Code").toString(), QStringLiteral("G%1").arg(i + 1)) << i;
        EXPECT_EQ(stored->Value("Stock").toInt(), stocks[size_t(i)]) << i;
    }
    // Nothing is read back: the row keeps what it was given.
    rs->MoveFirst();
    // Two steps on from row 1 is row 3, the one without a stock. The table holds 7 for it, but the
    // recordset still shows Null.
    rs->Move(2);
    EXPECT_TRUE(IsNull(rs->Value("Stock")));

    // A stored row's edit is written at once; a second batch has nothing to write.
    rs->MoveFirst();
    rs->SetValue("Code", QStringLiteral("changed"));
    rs->Update();
    EXPECT_EQ(Open("SELECT Code FROM Goods WHERE ID = 1")->Value("Code").toString(), QStringLiteral("changed"));
    rs->UpdateBatch();
    // Still four rows: those already written must not be inserted a second time.
    EXPECT_EQ(Open("SELECT * FROM Goods")->RecordCount(), 4);
}

// A batch with a failing row writes none of its rows, inside a transaction
// or not; the held rows stay until they are dropped.
TEST_P(RecordsetEditTest, AFailedBatchWritesNothingAndItsRowsCanBeDropped) {
    // Takes ID 2, so that the second row of each batch below fails on the primary key.
    Exec("INSERT INTO Goods (ID, Code) VALUES (2, 'stored')");
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "on its own");
        if (inTransaction) {
            ASSERT_TRUE(db->BeginTrans());
        }
        auto rs = db->OpenRs("SELECT * FROM Goods WHERE 1=2", 2, kLockBatchOptimistic);
        ASSERT_TRUE(rs) << db->ErrorText().toStdString();
        // The bad row stands in the middle: 10 goes before it and has to be undone, and 11 comes
        // after it.
        for (const int id : {10, 2, 11}) { // 2 is taken
            rs->AddNew();
            rs->SetValue("ID", id);
            rs->Update();
        }
        EXPECT_NE(ErrorNumberOf([&] { rs->UpdateBatch(); }), 0);
        // Just the stored row is there. In the second pass this also shows that the failed batch
        // left the caller's transaction usable, since PostgreSQL would otherwise refuse the query.
        EXPECT_EQ(Open("SELECT * FROM Goods")->RecordCount(), 1);
        // The three new rows are still held; CancelBatch then drops them together.
        EXPECT_EQ(rs->RecordCount(), 3);
        rs->CancelBatch();
        EXPECT_EQ(rs->RecordCount(), 0);
        rs->AddNew();
        rs->SetValue("ID", 12);
        // There is no Update after the assignment, so UpdateBatch has to take in the row being
        // edited first.
        rs->UpdateBatch();
        if (inTransaction) {
            ASSERT_TRUE(db->CommitTrans()) << db->ErrorText().toStdString();
        }
        // The row stored at the start and the one with ID 12; nothing of the failed batch has
        // reached the table.
        EXPECT_EQ(Open("SELECT ID FROM Goods ORDER BY ID")->RecordCount(), 2);
        // Puts the table back to its one row, so the second pass starts like the first and can use
        // ID 12 again.
        Exec("DELETE FROM Goods WHERE ID = 12");
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordsetEditTest, ::testing::Values(0L, 1L), EngineName);

} // namespace

} // namespace recordsetedittests
