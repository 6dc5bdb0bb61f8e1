/*
 * Checks that a recordset refuses to overwrite what another connection changed after the row was
 * read. Each case restores one known row, reads it, lets a second connection write, then updates
 * through the recordset and compares the error number and the stored row. A refused edit must stay
 * pending until it is cancelled, and a requery must make the same write possible. The last test
 * checks that a recordset's own writes do not look like foreign changes to its next one.
 */
#include "EngineFixture.h"

#include "platform/base/AppError.h"
#include "platform/base/Variant.h"

#include <QDateTime>

#include <functional>
#include <vector>

namespace recordsetconflicttests {

using dbtest::EngineName;
using dbtest::EngineTest;
using platform::AppError;
using namespace platform::db;

namespace {

// Keeps a deleted row apart from a Null column, which Stored gives as an empty text.
const char* const kNoRow = "(no row)";

// A row read here, changed (or not) by another workstation, then written
// back here: what was read must still be stored in what the write would
// overwrite, else nothing is written and the write says the row changed.
class RecordsetConflictTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that call. Without this
        // check, Exec could run on a db pointer that is still null.
        if (IsSkipped() || HasFatalFailure())
            return;
        Exec("CREATE TABLE Contract (ID int NOT NULL PRIMARY KEY, Code varchar(20), Name varchar(50), "
             "Amount float, Paid decimal(18,2), Signed datetime, Memo text)");
        StoreTheContract();
    }

    void StoreTheContract() {
        // Clears what the case before left, so each case starts from the same row.
        Exec("DELETE FROM Contract");
        // The values are picked to trip a careless comparison: 96000.1 and 0.1 have no exact
        // binary form, Signed has microseconds while QDateTime stops at milliseconds, and Memo is
        // Null.
        Exec("INSERT INTO Contract (ID, Code, Name, Amount, Paid, Signed, Memo) VALUES "
             "(1, 'HT1', '音响工程', 96000.1, 0.1, '2026-03-09 14:05:06.123456', NULL)");
    }

    // Gives 0 when no AppError is raised; other exceptions pass through and fail the test.
    long ErrorNumberOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const AppError& e) {
            return e.Number();
        }
        return 0;
    }

    QString Stored(const char* column) {
        // Reads the table with a new query, so the answer does not come from the recordset under
        // test.
        const auto rs = Open(QStringLiteral("SELECT %1 FROM Contract WHERE ID = 1").arg(QLatin1String(column)));
        return rs && !rs->Eof() ? rs->Value(0).toString() : QString::fromLatin1(kNoRow);
    }
};

TEST_P(RecordsetConflictTest, AWriteOverAnotherWorkstationsChangeIsRefused) {
    struct Case {
        const char* what;
        const char* otherWrites; // by the other workstation between the read and the write; null: nothing
        const char* field;       // what this recordset writes
        QVariant value;
        // Expected outcome: true when the write must raise RowChanged and leave the table as the
        // other connection left it.
        bool refused;
        const char* storedName; // Name and Memo as stored afterwards
        const char* storedMemo;
    };
    // Only the written field is compared, so a change to Memo does not block a write to Name. The
    // comparison is exact in both directions: 96000.100001 against 96000.1 is a change, while 0.10
    // against 0.1 is none.
    const std::vector<Case> cases{
        {"nobody else wrote", nullptr, "Name", QStringLiteral("新名称"), false, "新名称", ""},
        {"the same field changed", "UPDATE Contract SET Name = '他人名称' WHERE ID = 1", "Name", QStringLiteral("新名称"),
         true, "他人名称", ""},
        {"only the case of a text changed", "UPDATE Contract SET Code = 'ht1' WHERE ID = 1", "Code",
         QStringLiteral("HT9"), true, "音响工程", ""},
        {"a field this write leaves alone changed", "UPDATE Contract SET Memo = '他人备注' WHERE ID = 1", "Name",
         QStringLiteral("新名称"), false, "新名称", "他人备注"},
        {"a Null read was filled", "UPDATE Contract SET Memo = '他人备注' WHERE ID = 1", "Memo",
         QStringLiteral("我的备注"), true, "音响工程", "他人备注"},
        {"a value read was cleared", "UPDATE Contract SET Name = NULL WHERE ID = 1", "Name", QStringLiteral("新名称"),
         true, "", ""},
        {"a real changed in its sixth decimal", "UPDATE Contract SET Amount = 96000.100001 WHERE ID = 1", "Amount",
         111111.0, true, "音响工程", ""},
        {"a real written again as it was", "UPDATE Contract SET Amount = 96000.1 WHERE ID = 1", "Amount", 111111.0,
         false, "音响工程", ""},
        {"a decimal written again as it was", "UPDATE Contract SET Paid = 0.10 WHERE ID = 1", "Paid", 5.25, false,
         "音响工程", ""},
        {"a time stored finer than it reads, untouched", nullptr, "Signed", QDateTime(QDate(2026, 4, 1), QTime(9, 0)),
         false, "音响工程", ""},
        {"the row deleted", "DELETE FROM Contract WHERE ID = 1", "Name", QStringLiteral("新名称"), true, kNoRow, kNoRow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreTheContract();
        // Has to be read before the other connection writes, because these are the values that the
        // update compares with the table.
        auto rs = Open("SELECT * FROM Contract WHERE ID = 1");
        ASSERT_TRUE(rs);
        if (c.otherWrites) {
            auto other = Other();
            ASSERT_TRUE(other->ExecSql(QString::fromUtf8(c.otherWrites))) << other->ErrorText().toStdString();
        }
        // Changes just the recordset's copy; the conflict shows when Update runs.
        rs->SetValue(QString::fromLatin1(c.field), c.value);
        const long error = ErrorNumberOf([&] { rs->Update(); });
        EXPECT_EQ(error, c.refused ? platform::errnum::RowChanged : 0);
        EXPECT_EQ(Stored("Name"), QString::fromUtf8(c.storedName));
        EXPECT_EQ(Stored("Memo"), QString::fromUtf8(c.storedMemo));
        if (!c.refused) {
            EXPECT_EQ(rs->EditMode(), Recordset::EditNone);
            continue;
        }
        // The edit stays, to be dropped; the row read again can be written.
        EXPECT_EQ(rs->EditMode(), Recordset::EditInProgress);
        rs->CancelUpdate();
        // A deleted row leaves nothing to read again, so the second attempt is skipped.
        if (QString::fromUtf8(c.storedName) == QString::fromLatin1(kNoRow))
            continue;
        // Takes over the other connection's values as the new basis, so the write refused above
        // now goes through.
        rs->Requery();
        rs->SetValue(QString::fromLatin1(c.field), c.value);
        EXPECT_EQ(ErrorNumberOf([&] { rs->Update(); }), 0);
    }
}

// What a write stored is what the next write checks against; inside a
// transaction the caller rolls back, nothing of the writes stays.
TEST_P(RecordsetConflictTest, TheRowAsWrittenIsWhatTheNextWriteChecks) {
    auto rs = Open("SELECT * FROM Contract WHERE ID = 1");
    ASSERT_TRUE(rs);
    // There is no requery between the writes. 0.1 + 0.2 is 0.30000000000000004, so if it were kept
    // or compared as 0.3, the write of 96000 after it would be refused.
    for (const double amount : {111111.0, 0.1 + 0.2, 96000.0}) {
        rs->SetValue("Amount", amount);
        EXPECT_EQ(ErrorNumberOf([&] { rs->Update(); }), 0) << amount;
    }

    ASSERT_TRUE(db->BeginTrans());
    rs->SetValue("Name", QStringLiteral("事务内"));
    rs->Update();
    ASSERT_TRUE(db->RollbackTrans());
    EXPECT_EQ(Stored("Name"), QStringLiteral("音响工程"));
    // The last amount was written before the transaction began, so the rollback leaves it in
    // place.
    EXPECT_EQ(Stored("Amount"), QStringLiteral("96000"));
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordsetConflictTest, ::testing::Values(0L, 1L), EngineName);

} // namespace
} // namespace recordsetconflicttests
