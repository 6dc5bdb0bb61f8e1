// Receipt bills from amounts marked on sales issues: one bill per run of
// rows of one party, each in its own transaction, on both engines.
#include "bills/BillsDbTest.h"
#include "billbrowser/SettlementBills.h"
#include "core/StructureVersions.h"

#include <gtest/gtest.h>

namespace settlementbillstests {

using namespace billbrowser;

namespace {

// Groups hand-built settlement rows, has bills built from the groups and reads the result back
// with SQL. The fixture seeds three sales issues of type 41 and opens the system database, so a
// test passes rows through Build and then checks both the returned SettleResult list and the
// stored tables. Row codes must match seeded issues unless a test wants the group to fail. The
// grouping rule is also tested alone, without a database. Two globals, the database version and
// the system connection, are set before a test and put back afterwards.
class SettlementBillsTest : public billstest::BillsDbTest {
protected:
    void SetUp() override {
        BillsDbTest::SetUp();
        // A skip or fatal failure in the base SetUp does not end this function by itself, so it is
        // tested here before any SQL runs.
        if (IsSkipped() || HasFatalFailure())
            return;
        core::gDBVer = 18;
        // The counts below are taken over whole tables, so rows already in the test data would
        // spoil them.
        Exec("Delete From JXC_SFB");
        Exec("Delete From JXC_SFDetail");
        Exec("Delete From JXC_IOCK");
        // Each literal opens with a bracket that mid(1) cuts off, because the statement has
        // already written "(41, ". The first row thus becomes Values (41, 'A1', 'CA', '甲公司', 100).
        for (const char* row : {"('A1', 'CA', '甲公司', 100)", "('A2', 'CA', '甲公司', 200)", "('B1', 'CB', '乙公司', 300)"})
            Exec(QStringLiteral("Insert Into JXC_IOCK (OrderType, Code, CustomerCode, Customer, TotalPrice) "
                                "Values (41, ") + QString::fromUtf8(row).mid(1));
        auto sys = std::make_unique<platform::db::DbGate11>();
        sys->DataSource = folder.DataFile(QStringLiteral("qvcfg.sys"));
        ASSERT_TRUE(sys->OpenDB());
        // Handed over only once it has opened, so the global never holds a connection that failed
        // to open.
        core::gDbSys = std::move(sys);
    }
    // GoogleTest calls this even when SetUp stopped early; resetting an empty pointer is harmless
    // then. The globals go before the base fixture is torn down.
    void TearDown() override {
        core::gDBVer = 0;
        core::gDbSys.reset();
        BillsDbTest::TearDown();
    }

    // Makes an issue on which nothing is settled yet: wsfMoney equals the total, and bcsfMoney is
    // the amount to settle now, the field that grouping tests and adds up.
    static SettleRow Row(const char* code, const char* customerCode, const char* party, double total, double amount) {
        SettleRow r;
        r.code = QString::fromLatin1(code);
        r.customerCode = QString::fromLatin1(customerCode);
        r.party = QString::fromUtf8(party);
        r.totalPrice = total;
        r.wsfMoney = total;
        r.bcsfMoney = amount;
        return r;
    }
    std::vector<SettleResult> Build(const std::vector<SettleRow>& rows) {
        // Groups refer to rows by index, so the vector that was grouped must be the one passed
        // along with them. The fixed time keeps the run independent of the clock.
        return BuildSettlementBills(SettleKindOf(1404), rows, GroupSettleRows(rows), QStringLiteral("Admin"),
                                    QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    }
    QString Settled(const char* code) {
        return Column(QStringLiteral("Select YSFMoney From JXC_IOCK Where Code = '") + QString::fromLatin1(code) +
                      QStringLiteral("'"))
            .value(0);
    }
};

TEST(SettleGroups, RunsOfOnePartyMakeAGroupAndOnlyAmountsAboveZeroAreTaken) {
    const auto row = [](const char* party, double amount) {
        SettleRow r;
        r.party = QString::fromUtf8(party);
        r.bcsfMoney = amount;
        return r;
    };
    const std::vector<SettleGroup> aab = GroupSettleRows({row("A", 10), row("A", 20), row("B", 5)});
    ASSERT_EQ(aab.size(), 2u);
    EXPECT_EQ(aab[0].rows, (std::vector<int>{0, 1}));
    EXPECT_DOUBLE_EQ(aab[0].total, 30);
    // Grouping compares neighbours and does not collect a party across the list: A, B, A stays
    // three groups.
    const std::vector<SettleGroup> aba = GroupSettleRows({row("A", 10), row("B", 5), row("A", 20)});
    EXPECT_EQ(aba.size(), 3u) << "the same party separated by another makes two bills";
    // A row that is not taken does not end the run either: rows 1 and 2 drop out, rows 0 and 3
    // stay together, and 10 + 2 gives 12.
    const std::vector<SettleGroup> gaps = GroupSettleRows({row("A", 10), row("A", -5), row("A", 0), row("A", 2)});
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_EQ(gaps[0].rows, (std::vector<int>{0, 3})) << "negative and zero amounts are never taken";
    EXPECT_DOUBLE_EQ(gaps[0].total, 12);
    // A party with nothing above zero gets no group at all, rather than an empty one.
    EXPECT_TRUE(GroupSettleRows({row("A", 0), row("B", -1)}).empty());
}

TEST_P(SettlementBillsTest, TwoPartiesGiveOneReceiptEachWithTheirLinesAndSettledMoney) {
    const std::vector<SettleResult> results =
        Build({Row("A1", "CA", "甲公司", 100, 100), Row("A2", "CA", "甲公司", 200, 50), Row("B1", "CB", "乙公司", 300, 300)});
    ASSERT_EQ(results.size(), 2u);
    // Stops the test here if a save failed, because the bill is dereferenced on the next line.
    ASSERT_TRUE(results[0].saved && results[1].saved) << ErrorLogText().toStdString();
    const clsOrder& first = *results[0].bill;
    EXPECT_EQ(first.OrderType(), 81);
    // 100 from A1 plus 50 from A2. The amounts marked count, not the issue totals, which would
    // give 300.
    EXPECT_DOUBLE_EQ(first.TotalPrice, 150);
    // The bill covers two issues, but its source code and remark name the first row of the group.
    EXPECT_EQ(first.OldCode, QStringLiteral("A1"));
    EXPECT_EQ(first.Remark, QStringLiteral("直接生成[A1]"));
    EXPECT_EQ(first.InAccount, QStringLiteral("现金"));
    EXPECT_EQ(first.Customer, QStringLiteral("甲公司"));
    EXPECT_EQ(Column(QStringLiteral("Select RelBillCode From JXC_SFDetail Where BillCode = '") + first.Code +
                     QStringLiteral("' Order By OrderNo")),
              (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    EXPECT_EQ(Column("Select Count(*) From JXC_SFB Where OrderType = 81").value(0).toInt(), 2);
    EXPECT_EQ(Column("Select RelOrderType From JXC_SFDetail Where RelBillCode = 'B1'").value(0).toInt(), 41);
    EXPECT_DOUBLE_EQ(Settled("A1").toDouble(), 100);
    // A2 is settled in part, 50 of its 200, so the marked amount is what reaches the issue.
    EXPECT_DOUBLE_EQ(Settled("A2").toDouble(), 50);
    EXPECT_DOUBLE_EQ(Settled("B1").toDouble(), 300);
}

TEST_P(SettlementBillsTest, ThePartySplitByAnotherGetsTwoBills) {
    const std::vector<SettleResult> results =
        Build({Row("A1", "CA", "甲公司", 100, 10), Row("B1", "CB", "乙公司", 300, 30), Row("A2", "CA", "甲公司", 200, 20)});
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(Column("Select Count(*) From JXC_SFB Where OrderType = 81").value(0).toInt(), 3);
    EXPECT_EQ(Column("Select Count(*) From JXC_SFDetail").value(0).toInt(), 3);
    // A number used twice would collapse in the set and leave fewer than three.
    QSet<QString> codes;
    for (const SettleResult& r : results)
        codes.insert(r.bill ? r.bill->Code : QString());
    EXPECT_EQ(codes.size(), 3) << "each bill has a number of its own";
}

TEST_P(SettlementBillsTest, AGroupThatFailsLeavesNothingAndTheOthersAreWritten) {
    // The failing group stands in the middle, so the outer two show that neither an earlier nor a
    // later bill is lost with it.
    const std::vector<SettleResult> results =
        Build({Row("A1", "CA", "甲公司", 100, 40), Row("GONE", "CX", "丙公司", 10, 10), Row("B1", "CB", "乙公司", 300, 30)});
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].saved);
    EXPECT_FALSE(results[1].saved) << "a source bill that is not stored gives no bill";
    EXPECT_TRUE(results[2].saved);
    EXPECT_EQ(Column("Select Count(*) From JXC_SFB").value(0).toInt(), 2);
    // No line of the refused bill may stay behind, even if it was written before the failure
    // showed.
    EXPECT_EQ(Column("Select Count(*) From JXC_SFDetail Where RelBillCode = 'GONE'").value(0).toInt(), 0);
}

TEST_P(SettlementBillsTest, PaymentsSettlePurchaseReceipts) {
    // A purchase receipt has type 31 and carries its party in Vender, where the seeded sales
    // issues use Customer.
    Exec("Insert Into JXC_IOCK (OrderType, Code, CustomerCode, Vender, TotalPrice) Values (31, 'R1', 'V1', '供方', 80)");
    SettleRow r = Row("R1", "V1", "供方", 80, 80);
    const std::vector<SettleResult> results =
        BuildSettlementBills(SettleKindOf(1405), {r}, GroupSettleRows({r}), QStringLiteral("Admin"), QDateTime::currentDateTime());
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].saved) << ErrorLogText().toStdString();
    // Kind 1405 gives type 71 and fills OutAccount, where kind 1404 gives type 81 and fills
    // InAccount.
    EXPECT_EQ(results[0].bill->OrderType(), 71);
    EXPECT_EQ(results[0].bill->OutAccount, QStringLiteral("现金"));
    EXPECT_DOUBLE_EQ(Settled("R1").toDouble(), 80);
}

// GoogleTest runs a TEST_P only through an instantiation. SettleGroups is a plain TEST and needs
// no engine.
BILLS_ENGINES(SettlementBillsTest);

} // namespace

} // namespace settlementbillstests
