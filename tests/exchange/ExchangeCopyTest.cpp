/*
 * Checks how tables are copied between an account set and an exchange file, in both directions.
 * Rows go out with kCopyReplace, which keeps their numbers, and come back with kCopyMerge, which
 * gives new ones and records old to new in an IdMap for the tables that refer to them. Each copy
 * runs inside a transaction on its target, and only a commit makes it last. A separate test covers
 * paths that can't be opened as exchange files.
 */
#include "AccountSetFixture.h"

#include "exchange/export/ExchangeCopy.h"
#include "platform/db/Transaction.h"

namespace exchangecopytests {

namespace {

using namespace mdlIO;

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ExchangeCopyTest : public exchangetest::AccountSetTest {
protected:
    // Two groups (the second under the first), two customers in the second
    // group, notes of both and one note whose customer is gone.
    void FillSource(platform::db::DbGate11& db) {
        // Empties the three tables first, so that the fixed IDs can't collide with template rows
        // and the counts are known.
        ASSERT_TRUE(db.ExecSql("Delete From Pub_CusGroup"));
        ASSERT_TRUE(db.ExecSql("Delete From Pub_Customer"));
        ASSERT_TRUE(db.ExecSql("Delete From CRM_NOTE"));
        ASSERT_TRUE(db.ExecSqlParams("Insert Into Pub_CusGroup (ID, ParentID, Name) Values (?,?,?)", {11, 0, "华东"}));
        ASSERT_TRUE(db.ExecSqlParams("Insert Into Pub_CusGroup (ID, ParentID, Name) Values (?,?,?)", {12, 11, "上海"}));
        ASSERT_TRUE(db.ExecSqlParams("Insert Into Pub_Customer (ID, Code, Name, GroupID) Values (?,?,?,?)",
                                     {21, "E01", "甲", 12}));
        ASSERT_TRUE(db.ExecSqlParams("Insert Into Pub_Customer (ID, Code, Name, GroupID) Values (?,?,?,?)",
                                     {22, "E02", "乙", 12}));
        // Pairs of note ID and customer ID: 21 has one note, 22 has two, and 99 matches no
        // customer.
        for (const auto& [id, owner] : std::vector<std::pair<int, int>>{{31, 21}, {32, 22}, {33, 22}, {34, 99}})
            ASSERT_TRUE(db.ExecSqlParams("Insert Into CRM_NOTE (ID, ObjID) Values (?,?)", {id, owner}));
    }
};
QV_EXCHANGE_ON_BOTH_ENGINES(ExchangeCopyTest);

TEST_P(ExchangeCopyTest, AnExchangeFileMergesWithNewNumbersAndIsLeftAlone) {
    FillSource(Db());
    const QString exchangeFile = folder.filePath("客户.mdb");
    ASSERT_TRUE(MakeExchangeFile(exchangeFile)) << ExchangeTemplatePath().toStdString();
    {
        // The scope closes the exchange file before its bytes are read for the later comparison.
        const auto file = OpenExchangeFile(exchangeFile);
        ASSERT_TRUE(file);
        platform::db::Transaction transaction(*file);
        ASSERT_TRUE(CopyTable(kCopyReplace, Db(), *file, "Pub_CusGroup", "").ok);
        const CopyResult rows = CopyTable(kCopyReplace, Db(), *file, "Pub_Customer", "CRM_NOTE|NoSuchTable");
        ASSERT_TRUE(rows.ok) << rows.error.toStdString();
        // Two customers and four notes make 6: a replace copies the orphan note too, and the
        // unknown table adds no rows and causes no failure.
        EXPECT_EQ(rows.rows, 6);
        ASSERT_TRUE(transaction.Commit());
        const auto kept = file->OpenRs("Select ID, GroupID From Pub_Customer Order By ID");
        ASSERT_TRUE(kept && !kept->Eof());
        EXPECT_EQ(kept->Value(0).toLongLong(), 21) << "replace keeps the numbers";
    }
    const QByteArray before = Bytes(exchangeFile);

    // The account set already holds rows, so every number moves.
    ASSERT_TRUE(Db().ExecSqlParams("Insert Into Pub_CusGroup (ID, Name) Values (?,?)", {50, "已有"}));
    ASSERT_TRUE(Db().ExecSqlParams("Insert Into Pub_Customer (ID, Code, Name) Values (?,?,?)", {60, "OLD", "已有"}));
    ASSERT_TRUE(Db().ExecSqlParams("Insert Into CRM_NOTE (ID, ObjID) Values (?,?)", {70, 60}));
    const auto file = OpenExchangeFile(exchangeFile);
    ASSERT_TRUE(file);
    platform::db::Transaction transaction(Db());
    IdMap groups, customers;
    // Groups go first, because the customer copy needs their map to translate GroupID: a customer
    // of group 12 must get groups.at(12).
    ASSERT_TRUE(CopyTable(kCopyMerge, *file, Db(), "Pub_CusGroup", "", nullptr, &groups).ok);
    const CopyResult merged = CopyTable(kCopyMerge, *file, Db(), "Pub_Customer", "CRM_NOTE", &groups, &customers);
    ASSERT_TRUE(merged.ok) << merged.error.toStdString();
    ASSERT_TRUE(transaction.Commit());
    // Note 34 belongs to 99, which has no entry among the copied customers.
    EXPECT_EQ(merged.skipped, 1) << "the note without its customer";

    ASSERT_EQ(groups.size(), 2u);
    EXPECT_GT(groups.at(11), 50);
    EXPECT_EQ(Scalar("Select ParentID From Pub_CusGroup Where ID=?", {groups.at(12)}).toLongLong(), groups.at(11));
    ASSERT_EQ(customers.size(), 2u);
    EXPECT_GT(customers.at(21), 60);
    EXPECT_EQ(Scalar("Select GroupID From Pub_Customer Where ID=?", {customers.at(22)}).toLongLong(), groups.at(12));
    EXPECT_EQ(Scalar("Select Count(*) From CRM_NOTE Where ObjID=?", {customers.at(22)}).toLongLong(), 2);
    // Note 70 stays the only note of customer 60, so no copied note landed on a customer that was
    // there before.
    EXPECT_EQ(Scalar("Select Count(*) From CRM_NOTE Where ObjID=?", {60}).toLongLong(), 1);
    EXPECT_EQ(Bytes(exchangeFile), before);
}

TEST_P(ExchangeCopyTest, AFailedMergeLeavesTheAccountSetUnchanged) {
    FillSource(Db());
    const QString exchangeFile = folder.filePath("x.mdb");
    ASSERT_TRUE(MakeExchangeFile(exchangeFile));
    {
        const auto file = OpenExchangeFile(exchangeFile);
        platform::db::Transaction transaction(*file);
        ASSERT_TRUE(CopyTable(kCopyReplace, Db(), *file, "Pub_Customer", "").ok);
        ASSERT_TRUE(transaction.Commit());
    }
    // A unique code makes the second copy fail half way.
    ASSERT_TRUE(Db().ExecSql("Delete From Pub_Customer Where Code='E01'"));
    // E01 is free to go in again, while E02 is still stored and breaks the index.
    ASSERT_TRUE(Db().ExecSql("Create Unique Index ix_merge_code On Pub_Customer (Code)"));
    const qlonglong before = Scalar("Select Count(*) From Pub_Customer").toLongLong();
    const auto file = OpenExchangeFile(exchangeFile);
    {
        // There is no Commit(), so the end of the scope has to undo what the copy wrote; the two
        // counts below check that.
        platform::db::Transaction transaction(Db());
        const CopyResult merged = CopyTable(kCopyMerge, *file, Db(), "Pub_Customer", "");
        EXPECT_FALSE(merged.ok);
        EXPECT_FALSE(merged.error.isEmpty());
    }
    EXPECT_EQ(Scalar("Select Count(*) From Pub_Customer").toLongLong(), before);
    EXPECT_EQ(Scalar("Select Count(*) From Pub_Customer Where Code='E01'").toLongLong(), 0);
}

TEST(ExchangeFileTest, AFileThatIsNoExchangeFileIsRefused) {
    QTemporaryDir dir;
    QFile text(dir.filePath("notes.mdb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello");
    // Closing writes the buffered bytes out before the path is opened again.
    text.close();
    EXPECT_FALSE(OpenExchangeFile(dir.filePath("notes.mdb")));
    EXPECT_FALSE(OpenExchangeFile(dir.filePath("missing.mdb")));
    // Trying to open a missing path must not create it.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.mdb")));
}

} // namespace

} // namespace exchangecopytests
