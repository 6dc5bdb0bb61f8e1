/*
 * Checks the three recordset copies of mdlSystem: rows taken over as stored, rows converted by
 * field kind, and rows numbered from the caller's counter. The fixture builds a fresh file
 * database; a test opens a source over Src and an empty recordset over the receiving table, runs a
 * copy and reads the table back with a new query. The outcome's counts, the progress calls and the
 * counter are checked beside the stored rows. The progress display is shared by the whole program,
 * so the fixture installs a recorder before each test and takes it away afterwards.
 */
#include "startup/RecordCopy.h"

#include "core/MainWindowProgress.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using platform::db::DbGate11;

// One file database with a source table of typed columns and target tables
// of differing shapes; every progress call is recorded.
class RecordCopyTest : public ::testing::Test {
protected:
    // The source IDs start at 7, so a copied ID (7, 8, 9) can be told from one that the target
    // numbers itself (1, 2, 3).
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("copy.sys");
        ASSERT_TRUE(DbGate11::CreateFileDB(path));
        db.DataSource = path;
        ASSERT_TRUE(db.OpenDB()) << db.ErrorText().toStdString();
        // Three details carry the tests: Dst has no Memo field, its unique index on Code lets a
        // single row be refused, and row 8 is Null in everything but ID and Code. The index has to
        // follow its table and the rows have to follow Src, because the statements run in this
        // order.
        const char* statements[] = {
            "CREATE TABLE Src (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, Code varchar(20), Qty decimal(18,6), "
            "BillDate datetime, IsSys bit, Memo varchar(50))",
            "CREATE TABLE Dst (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, Code varchar(20), Qty decimal(18,6), "
            "BillDate datetime, IsSys bit)",
            "CREATE UNIQUE INDEX DstCode ON Dst (Code)",
            "INSERT INTO Src (ID, Code, Qty, BillDate, IsSys, Memo) VALUES (7, 'A', 1.5, '2024-03-01 08:30:00', 1, 'x')",
            "INSERT INTO Src (ID, Code, Qty, BillDate, IsSys, Memo) VALUES (8, 'B', NULL, NULL, NULL, NULL)",
            "INSERT INTO Src (ID, Code, Qty, BillDate, IsSys, Memo) VALUES (9, 'C', 3, '2024-03-03', 0, 'z')",
        };
        for (const char* sql : statements)
            ASSERT_TRUE(db.ExecSql(sql)) << sql << ": " << db.ErrorText().toStdString();
        // Texts, percentages and the final hiding go into one list, so a test compares the order
        // of the calls as well as their content.
        core::SetProgressDisplay({[this](const QString& text) { progress << "on:" + text; },
                                  [this](int percent) { progress << QString::number(percent); },
                                  [this] { progress << "off"; }});
    }
    // The installed functions hold a pointer to this fixture; left in place, a later copy would
    // call into an object that no longer exists.
    void TearDown() override { core::ResetProgressDisplay(); }

    // A failed query is reported here but still returned as a null pointer, since EXPECT does not
    // stop the test; Rows() checks for it before reading.
    platform::db::RecordsetPtr Open(const QString& sql) {
        auto rs = db.OpenRs(sql);
        EXPECT_TRUE(rs) << sql.toStdString() << ": " << db.ErrorText().toStdString();
        return rs;
    }

    // Turns a query into one string per row with the cells joined by "|". Null is spelled out, so
    // it cannot be mistaken for an empty text: code B without a quantity reads "B|Null".
    QStringList Rows(const QString& sql) {
        QStringList rows;
        for (auto rs = Open(sql); rs && !rs->Eof(); rs->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->FieldCount(); ++i)
                cells << (platform::IsNull(rs->Value(i)) ? QStringLiteral("Null") : rs->Value(i).toString());
            rows << cells.join('|');
        }
        return rows;
    }

    // Declared before the gate and therefore destroyed after it, so the folder is removed only
    // once the gate on its file is gone.
    QTemporaryDir dir;
    DbGate11 db;
    QStringList progress;
};

TEST_F(RecordCopyTest, CopiesFromTheCurrentRowByNameSkippingMissingAndExcludedFields) {
    auto source = Open("Select * From Src Order By ID");
    // A condition that is never true yields the fields of Dst without rows, which is all the copy
    // needs to add to it.
    auto target = Open("Select * From Dst Where 1=-1");
    source->MoveNext(); // the copy starts where the source stands
    const mdlSystem::CopyOutcome outcome = mdlSystem::CopyRsToRs(*source, *target, "ID");
    EXPECT_EQ(outcome.copied, 2);
    EXPECT_TRUE(outcome.Complete());
    // Memo is not in the target; ID was left for the target to number.
    EXPECT_EQ(Rows("Select ID, Code From Dst Order By ID"), (QStringList{"1|B", "2|C"}));
    // The percentage is taken of all three source rows although only two are left to copy: 1 of 3
    // gives 33, 2 of 3 rounds to 67, and 100 is not reached.
    EXPECT_EQ(progress, (QStringList{"on:开始复制数据", "33", "67", "off"}));
}

// "id" does not match the field "ID", so nothing is left out and the source's own numbers arrive
// instead of 1, 2, 3.
TEST_F(RecordCopyTest, TheExcludedNameIsComparedWithItsLetterCase) {
    auto source = Open("Select * From Src Order By ID");
    auto target = Open("Select * From Dst Where 1=-1");
    mdlSystem::CopyRsToRs(*source, *target, "id");
    EXPECT_EQ(Rows("Select ID From Dst Order By ID"), (QStringList{"7", "8", "9"}));
}

TEST_F(RecordCopyTest, AnEmptySourceStillShowsAndHidesTheProgress) {
    auto source = Open("Select * From Src Where 1=-1");
    auto target = Open("Select * From Dst Where 1=-1");
    const mdlSystem::CopyOutcome outcome = mdlSystem::CopyRsToRs(*source, *target);
    EXPECT_EQ(outcome.copied, 0);
    EXPECT_TRUE(outcome.Complete());
    // With no row to count there is no percentage between showing and hiding.
    EXPECT_EQ(progress, (QStringList{"on:开始复制数据", "off"}));
}

TEST_F(RecordCopyTest, ARefusedRowIsCountedAndTheOthersAreStillAdded) {
    // This row makes the unique index refuse the source's B. A and C lie on either side of it, so
    // the result also shows that the copy goes on after a failure; the B read back at the end is
    // this one.
    ASSERT_TRUE(db.ExecSql("INSERT INTO Dst (Code) VALUES ('B')"));
    auto source = Open("Select * From Src Order By ID");
    auto target = Open("Select * From Dst Where 1=-1");
    const mdlSystem::CopyOutcome outcome = mdlSystem::CopyRsToRs(*source, *target, "ID");
    EXPECT_EQ(outcome.copied, 2);
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_FALSE(outcome.Complete());
    EXPECT_EQ(Rows("Select Code From Dst Order By Code"), (QStringList{"A", "B", "C"}));
}

// A source closed before the copy has nothing to read: each copy returns
// without a row, a progress display or an error for its caller.
TEST_F(RecordCopyTest, AClosedSourceCopiesNothingAndRaisesNothing) {
    long nextID = 100;
    const struct {
        const char* copy;
        // One signature for copies with different parameters; the numbered one takes its counter
        // from the enclosing variable by reference, so the check after the loop sees any change.
        std::function<mdlSystem::CopyOutcome(platform::db::Recordset&, platform::db::Recordset&)> run;
    } copies[] = {
        {"as stored", [](auto& source, auto& target) { return mdlSystem::CopyRsToRs(source, target); }},
        {"typed", [](auto& source, auto& target) { return mdlSystem::CopyRsToRsEx(source, target); }},
        {"numbered", [&](auto& source, auto& target) { return mdlSystem::CopyRsToRsByID(source, target, nextID); }},
    };
    for (const auto& c : copies) {
        SCOPED_TRACE(c.copy);
        // The recorder keeps adding to the same list, so calls of an earlier copy would otherwise
        // count against this one.
        progress.clear();
        auto source = Open("Select * From Src Order By ID");
        auto target = Open("Select * From Dst Where 1=-1");
        source->Close();
        mdlSystem::CopyOutcome outcome;
        EXPECT_NO_THROW(outcome = c.run(*source, *target));
        EXPECT_EQ(outcome.copied, 0);
        EXPECT_EQ(outcome.failed, 0);
        EXPECT_TRUE(progress.isEmpty()) << progress.join(',').toStdString();
        EXPECT_EQ(Rows("Select Code From Dst"), QStringList{});
    }
    EXPECT_EQ(nextID, 100);
}

TEST_F(RecordCopyTest, TheTypedCopyConvertsByFieldKind) {
    auto source = Open("Select * From Src Order By ID");
    auto target = Open("Select * From Dst Where 1=-1");
    // No field is excluded here, so the rows keep their IDs and reading back by ID gives the
    // source's order: the full row, the row of Nulls, then C.
    const mdlSystem::CopyOutcome outcome = mdlSystem::CopyRsToRsEx(*source, *target);
    EXPECT_EQ(outcome.copied, 3);
    auto rs = Open("Select * From Dst Order By ID");
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_DOUBLE_EQ(rs->Value("Qty").toDouble(), 1.5);
    EXPECT_EQ(rs->Value("BillDate").toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(8, 30)));
    EXPECT_TRUE(rs->Value("IsSys").toBool());
    rs->MoveNext(); // the row of Nulls: numbers and dates stay Null, a flag becomes false
    EXPECT_TRUE(platform::IsNull(rs->Value("Qty")));
    EXPECT_TRUE(platform::IsNull(rs->Value("BillDate")));
    EXPECT_FALSE(platform::IsNull(rs->Value("IsSys")));
    EXPECT_FALSE(rs->Value("IsSys").toBool());
    rs->MoveNext();
    EXPECT_DOUBLE_EQ(rs->Value("Qty").toDouble(), 3.0);
    EXPECT_FALSE(rs->Value("IsSys").toBool());
}

// The counter comes back as the next free number: 100 plus three rows is 103. The source's 7, 8
// and 9 do not reach the target.
TEST_F(RecordCopyTest, NumberingByIDGivesConsecutiveIDsAndMovesTheCallersCounterPastThem) {
    auto source = Open("Select * From Src Order By ID");
    auto target = Open("Select * From Dst Where 1=-1");
    long nextID = 100;
    const mdlSystem::CopyOutcome outcome = mdlSystem::CopyRsToRsByID(*source, *target, nextID);
    EXPECT_EQ(outcome.copied, 3);
    EXPECT_EQ(nextID, 103);
    EXPECT_EQ(Rows("Select ID, Code From Dst Order By ID"), (QStringList{"100|A", "101|B", "102|C"}));
}

// The ID is one more field: a target without it still takes every row, and
// the numbers are used up as if given.
TEST_F(RecordCopyTest, NumberingByIDIntoATargetWithoutIDStillAddsEveryRow) {
    ASSERT_TRUE(db.ExecSql("CREATE TABLE DstNoID (Code varchar(20), Qty decimal(18,6))"));
    auto source = Open("Select * From Src Order By ID");
    auto target = Open("Select * From DstNoID Where 1=-1");
    long nextID = 100;
    const mdlSystem::CopyOutcome outcome = mdlSystem::CopyRsToRsByID(*source, *target, nextID);
    EXPECT_EQ(outcome.copied, 3);
    EXPECT_TRUE(outcome.Complete());
    EXPECT_EQ(nextID, 103);
    // The quantities read back without padding zeros, 1.5 and not 1.500000, although the field has
    // six decimals.
    EXPECT_EQ(Rows("Select Code, Qty From DstNoID Order By Code"), (QStringList{"A|1.5", "B|Null", "C|3"}));
}

// A refused row still uses up its number, whether the target refused it for
// another value or for the number itself: the rows after it keep theirs.
TEST_F(RecordCopyTest, NumberingByIDGivesEverySourceRowItsNumberEvenWhenARowIsRefused) {
    // Both blockers hit source row A, which is due number 100: one holds its code, the other its
    // number. B and C must still get 101 and 102, not move up into the unused 100.
    const struct {
        const char* blocker; // a row already in the target that refuses the first copied row
        const char* blockerRow;
    } cases[] = {
        {"INSERT INTO Dst (ID, Code) VALUES (1, 'A')", "1|A"},     // same code
        {"INSERT INTO Dst (ID, Code) VALUES (100, 'Z')", "100|Z"}, // same ID
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocker);
        // Rows left from the previous case would refuse B and C as well and spoil the counts.
        ASSERT_TRUE(db.ExecSql("DELETE FROM Dst"));
        ASSERT_TRUE(db.ExecSql(c.blocker));
        auto source = Open("Select * From Src Order By ID");
        auto target = Open("Select * From Dst Where 1=-1");
        long nextID = 100;
        const mdlSystem::CopyOutcome outcome = mdlSystem::CopyRsToRsByID(*source, *target, nextID);
        EXPECT_EQ(outcome.copied, 2);
        EXPECT_EQ(outcome.failed, 1);
        EXPECT_EQ(nextID, 103);
        EXPECT_EQ(Rows("Select ID, Code From Dst Order By ID"), (QStringList{c.blockerRow, "101|B", "102|C"}));
    }
}

} // namespace
