/*
 * Checks how mdlIndex draws record numbers: the largest, smallest and next number of a column, the
 * next number within a month, and an insert that draws again when its number was taken.
 * RecordIdTest adds a small table to the lookup database and AddRow fills it. InsertWithNewID
 * hands a drawn number to the case's lambda, which does the insert and can first add a rival row.
 * The fixture's cases run on both engines; the last test needs no database.
 */
#include "SqlLookupFixture.h"

#include "core/Connections.h"
#include "core/mdlIndex.h"

#include <QDateTime>

namespace {

class RecordIdTest : public LookupAccountSetTest {
protected:
    void SetUp() override {
        LookupAccountSetTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before a table is created.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The primary key on ID is what makes a second row with the same number fail; the conflict
        // cases depend on it.
        Exec(QStringLiteral("CREATE TABLE T_Num (ID int NOT NULL PRIMARY KEY, Seq int, BillDate datetime, "
                            "CertOrderNo int)"));
    }
    void AddRow(int id, const QVariant& seq = QVariant(), const QDate& billDate = QDate(), int certNo = 0) {
        // The time of 10:30 matters for the month cases: a row of the 31st lies after that day's
        // midnight, so a range ending there would lose it.
        const QVariant date = billDate.isValid() ? QVariant(QDateTime(billDate, QTime(10, 30))) : QVariant();
        ASSERT_TRUE(Db().ExecSqlParams(
            QStringLiteral("INSERT INTO T_Num (ID, Seq, BillDate, CertOrderNo) VALUES (?, ?, ?, ?)"),
            {id, seq, date, certNo}))
            << Db().ErrorText().toStdString();
    }
    platform::db::DbGate11* db() { return core::gDbAdo.get(); }
};

TEST_P(RecordIdTest, LargestSmallestAndNextOfAColumn) {
    // An empty table: 0 for the largest and smallest, 1 for the next.
    EXPECT_EQ(mdlIndex::GetMaxID(db(), "T_Num"), 0);
    EXPECT_EQ(mdlIndex::GetMinID(db(), "T_Num"), 0);
    EXPECT_EQ(mdlIndex::GetNewID(db(), "T_Num"), 1);

    // The rows are out of order, and the largest ID has the smallest Seq, so neither insertion
    // order nor the wrong column can give the expected numbers.
    AddRow(7, 41);
    AddRow(3, 5);
    AddRow(12, -2);
    EXPECT_EQ(mdlIndex::GetMaxID(db(), "T_Num"), 12);
    EXPECT_EQ(mdlIndex::GetMinID(db(), "T_Num"), 3);
    EXPECT_EQ(mdlIndex::GetNewID(db(), "T_Num"), 13);
    EXPECT_EQ(mdlIndex::GetNewID(db(), "T_Num", "ID"), 13) << "an empty column name means ID";
    EXPECT_EQ(mdlIndex::GetMaxID(db(), "T_Num", "Seq"), 41);
    EXPECT_EQ(mdlIndex::GetNewID(db(), "T_Num", "Seq"), 42);
    EXPECT_EQ(mdlIndex::GetMinID(db(), "T_Num", "Seq"), -2);
}

TEST_P(RecordIdTest, NegativeNumbersCountOnUpwards) {
    AddRow(-5);
    AddRow(-9);
    // The next number is the largest plus one below zero too: -5 is above -9, and -5 + 1 is -4.
    EXPECT_EQ(mdlIndex::GetNewID(db(), "T_Num"), -4);
    EXPECT_EQ(mdlIndex::GetMaxID(db(), "T_Num"), -5);
}

TEST_P(RecordIdTest, AFailedQueryGivesNoNextNumberAndIsLogged) {
    // For GetMaxID and GetMinID a failed query looks like an empty table. Only GetNewID tells them
    // apart, with no value instead of 1.
    EXPECT_EQ(mdlIndex::GetMaxID(db(), "T_Missing"), 0);
    EXPECT_EQ(mdlIndex::GetMinID(db(), "T_Missing"), 0);
    EXPECT_EQ(mdlIndex::GetNewID(db(), "T_Missing"), std::nullopt);
    EXPECT_EQ(mdlIndex::GetNewID(nullptr, "T_Num"), std::nullopt);
    const QString log = ErrorLogText();
    EXPECT_TRUE(log.contains(QStringLiteral("mdlIndexGetNewID(select max(ID) from T_Missing )"))) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("\r\n")), 2);
}

TEST_P(RecordIdTest, NextNumberOfTheBillsMonth) {
    AddRow(1, {}, QDate(2024, 3, 5), 4);
    AddRow(2, {}, QDate(2024, 3, 31), 9);
    AddRow(3, {}, QDate(2024, 4, 1), 20);
    AddRow(4, {}, QDate(2023, 3, 15), 50);
    // Rows 1 and 2 fall in March 2024 with 4 and 9, so the next is 10. The 50 belongs to March
    // 2023 and does not count, as the year has to match too.
    EXPECT_EQ(mdlIndex::GetNewIDOfMonth(db(), "T_Num", "CertOrderNo", QDate(2024, 3, 20)), 10);
    EXPECT_EQ(mdlIndex::GetNewIDOfMonth(db(), "T_Num", "CertOrderNo", QDate(2024, 4, 30)), 21);
    EXPECT_EQ(mdlIndex::GetNewIDOfMonth(db(), "T_Num", "CertOrderNo", QDate(2024, 5, 1)), 1);
    // An empty column name means ID here as well: the one row of March 2023 has ID 4, which gives
    // 5.
    EXPECT_EQ(mdlIndex::GetNewIDOfMonth(db(), "T_Num", "", QDate(2023, 3, 1)), 5);
    EXPECT_EQ(mdlIndex::GetNewIDOfMonth(db(), "T_Num", "CertOrderNo", QDate()), std::nullopt);
    EXPECT_EQ(mdlIndex::GetNewIDOfMonth(db(), "T_Missing", "CertOrderNo", QDate(2024, 3, 1)), std::nullopt);
}

TEST_P(RecordIdTest, AnInsertThatLosesItsNumberToAnotherWorkstationDrawsAgain) {
    AddRow(1);
    int calls = 0;
    const auto id = mdlIndex::InsertWithNewID(db(), "T_Num", "", [&](int newId) {
        ++calls;
        // The rival row goes in after the number was drawn and before our own insert. With ID 1
        // present, 2 is drawn and lost, and the second draw gives 3.
        if (calls == 1)
            AddRow(newId, 99); // another workstation adds its row with the same number first
        return Db().ExecSqlParams(QStringLiteral("INSERT INTO T_Num (ID, Seq) VALUES (?, 1)"), {newId});
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Seq FROM T_Num WHERE ID=2")).toInt(), 99);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Seq FROM T_Num WHERE ID=3")).toInt(), 1);
}

TEST_P(RecordIdTest, AnInsertFailingForAnotherReasonIsNotRepeated) {
    int calls = 0;
    const auto id = mdlIndex::InsertWithNewID(db(), "T_Num", "", [&](int newId) {
        // The unknown column would fail on every attempt. A false result alone does not bring a
        // new draw; the failure has to be a key conflict.
        ++calls;
        return Db().ExecSqlParams(QStringLiteral("INSERT INTO T_Num (ID, NoSuchColumn) VALUES (?, 1)"), {newId});
    });
    EXPECT_EQ(id, std::nullopt);
    EXPECT_EQ(calls, 1);
}

TEST_P(RecordIdTest, ConflictsRaisedByARecordsetUpdateAreRetriedToo) {
    int calls = 0;
    const auto id = mdlIndex::InsertWithNewID(db(), "T_Num", "", [&](int newId) {
        ++calls;
        // The table starts empty: 1 and 2 are drawn and lost to these rows, and the third draw, 3,
        // goes in.
        if (calls < 3)
            AddRow(newId);
        // The condition matches no row; the recordset only supplies the columns for AddNew. The
        // lambda returns true whatever Update met, so a conflict cannot reach InsertWithNewID
        // through the result.
        const platform::db::RecordsetPtr rs = Db().OpenRs(QStringLiteral("SELECT * FROM T_Num WHERE 1=2"));
        rs->AddNew();
        rs->SetValue(QStringLiteral("ID"), newId);
        rs->Update();
        return true;
    });
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(id, 3);
}

QV_LOOKUP_ON_BOTH_ENGINES(RecordIdTest);

TEST(UniqueKeyConflict, IsToldFromOtherFailures) {
    // The engines word the conflict differently: the first text is SQLite's, the second
    // PostgreSQL's.
    EXPECT_TRUE(mdlIndex::IsUniqueKeyConflict("UNIQUE constraint failed: T_Num.ID"));
    EXPECT_TRUE(mdlIndex::IsUniqueKeyConflict("ERROR:  duplicate key value violates unique constraint \"t_num_pkey\""));
    EXPECT_FALSE(mdlIndex::IsUniqueKeyConflict("no such column: NoSuchColumn"));
    EXPECT_FALSE(mdlIndex::IsUniqueKeyConflict(""));
}

} // namespace
