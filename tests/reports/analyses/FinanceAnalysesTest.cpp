/*
 * Books bills, receipts, contracts and bank movements, runs the money analyses of mdlRpt over them
 * and compares the rows with sums worked out by hand. A case lays out the grid's columns first,
 * then runs the analysis with the fixture's rs and grid, then reads rs through Rows and the grid
 * through Cell and DataRows. Four of the five cases take February 2026 as the period and put
 * movements on or just outside its bounds. For AnlyYSF a first argument of 1 gives the customer
 * side and -1 the vendor side.
 */
#include "AnalysisFixture.h"

#include "core/Clock.h"
#include "reports/analyses/StockAnalyses.h"

namespace analysestests {

using analysestest::AnalysisTest;
using analysestest::Rows;

class FinanceAnalysesTest : public AnalysisTest {};

// Opening plus the period's bills less the settled sum gives the closing: 500 + 300 - 100 = 700.
// The return of 28 February is expected in the settled column BQSFMoney and not as a deduction
// from BQMoney. The receipt of 80 lands in the same column, so 客户乙 closes at 200 - 80 = 120.
TEST_P(FinanceAnalysesTest, ReceivablesByCustomerWithAnApostropheInTheName) {
    Bill("S0", 41, "2026-01-20", QStringLiteral("O'Brien"), QString(), 500);
    Bill("S1", 41, "2026-02-01", QStringLiteral("O'Brien"), QString(), 300);  // on the start day
    Bill("R1", 42, "2026-02-28", QStringLiteral("O'Brien"), QString(), 100);  // return on the end day
    Bill("S2", 41, "2026-02-10", QStringLiteral("客户乙"), QString(), 200);
    Bill("S3", 41, "2026-03-01", QStringLiteral("客户乙"), QString(), 999);   // after the period
    Bill("S4", 41, "2026-02-10", QString(), QString(), 50);                     // no party: left out
    Exec("Insert Into JXC_SFB (Code,OrderType,BillDate,Customer,TotalPrice) Values ('SK1',71,'2026-02-15','客户乙',80)");
    LayOut({"Customer", "QCMoney", "BQMoney", "BQSFMoney", "QMMoney"});
    QString condition;
    mdlRpt::AnlyYSF(1, rs, grid, QStringLiteral("2026-02-01"), QStringLiteral("2026-02-28"), condition);
    // The rows are compared as an ordered list, so the recordset gets a fixed order first.
    rs->SetSort(QStringLiteral("Customer"));
    EXPECT_EQ(Rows(rs, {"Customer", "QCMoney", "BQMoney", "BQSFMoney", "QMMoney"}),
              (QStringList{"O'Brien 500 300 100 700", "客户乙 0 200 80 120"}))
        << ErrorLog().toStdString();
    EXPECT_EQ(DataRows(), 3) << "two parties and the total";

    // The condition is SQL text, so the apostrophe is doubled here, while the row read back holds
    // a single one.
    condition = QStringLiteral("AND Customer='O''Brien'");
    mdlRpt::AnlyYSF(1, rs, grid, QStringLiteral("2026-02-01"), QStringLiteral("2026-02-28"), condition);
    EXPECT_EQ(Rows(rs, {"Customer"}), QStringList{"O'Brien"});
    EXPECT_EQ(ErrorLog(), "");
}

// With their signs kept, the sums leave -300 less -100, a closing of -200. As 300 and 100 are
// shown unsigned, the opening of -400 is the figure that makes the row add up: -400 + 300 - 100 =
// -200.
TEST_P(FinanceAnalysesTest, SettledSumsNotAboveZeroShowUnsigned) {
    Bill("S1", 41, "2026-02-05", QString(), QStringLiteral("供应商甲"), 0);
    Exec("Insert Into JXC_IOCK (Code,OrderType,BillDate,Vender,TotalPrice) Values ('P1',31,'2026-02-06','供应商甲',-300)");
    Exec("Insert Into JXC_IOCK (Code,OrderType,BillDate,Vender,TotalPrice) Values ('P2',33,'2026-02-07','供应商甲',-100)");
    LayOut({"Vender", "QCMoney", "BQMoney", "BQSFMoney", "QMMoney"});
    QString condition;
    mdlRpt::AnlyYSF(-1, rs, grid, QStringLiteral("2026-02-01"), QStringLiteral("2026-02-28"), condition);
    EXPECT_EQ(Rows(rs, {"Vender", "QCMoney", "BQMoney", "BQSFMoney", "QMMoney"}),
              QStringList{"供应商甲 -400 300 100 -200"});
}

// A client known only from the contract module: its contract is what it
// owes, its contract receipts what it has paid; a purchase contract and a
// rented-in lease are payables to their party.
TEST_P(FinanceAnalysesTest, ContractsAndTheirReceiptsAreReceivablesAndPayablesOfTheirParty) {
    // A non-zero audited sum takes the place of the total: 902 is signed for 9000 but counts with
    // 8000. With 0 in audited the total counts.
    const auto contract = [&](int id, const char* party, const char* signedOn, double total, double audited,
                              int purchase, int lease) {
        Exec(QStringLiteral("Insert Into HTB (ID,Code,Vender,BillDate,TotalPrice,AuthMoney,SBIOType,HTSFType) "
                            "Values (?,?,?,?,?,?,?,?)"),
             {id, QStringLiteral("HT%1").arg(id), QString::fromUtf8(party), QString::fromLatin1(signedOn), total,
              audited, purchase, lease});
    };
    // The code joins contract and day, so two receipts of one contract need different days to get
    // different codes.
    const auto receipt = [&](int contractID, const char* on, double money) {
        Exec(QStringLiteral("Insert Into HT_SFB (ObjID,Code,SSDate,SSMoney) Values (?,?,?,?)"),
             {contractID, QStringLiteral("SF%1%2").arg(contractID).arg(QString::fromLatin1(on)),
              QString::fromLatin1(on), money});
    };
    // Contracts and bills of one party meet in one row: 50000 and the 400 of bill S1 make 50400,
    // and the 20000 received in February leaves 30400.
    contract(901, "新客户丙", "2026-02-03", 50000, 0, 0, 0);
    receipt(901, "2026-02-10", 20000);
    receipt(901, "2026-03-05", 5000); // after the period
    // Signed before the period, so it forms the opening, and 8000 - 3000 leaves 5000. Lease value
    // 1 is expected on the customer side, value 2 of contract 904 on the vendor side.
    contract(902, "客户丁", "2026-01-15", 9000, 8000, 0, 1); // audited: 8000 to be received
    receipt(902, "2026-02-01", 3000);
    contract(903, "供应商戊", "2026-02-20", 7000, 0, 1, 0); // a purchase
    contract(904, "房东己", "2026-02-21", 1200, 0, 0, 2);   // a lease rented in
    contract(905, "", "2026-02-21", 100, 0, 0, 0);          // no party: left out
    Bill("S1", 41, "2026-02-12", QStringLiteral("新客户丙"), QString(), 400);

    const QStringList columns{"QCMoney", "BQMoney", "BQSFMoney", "QMMoney"};
    LayOut(QStringList{"Customer"} + columns);
    QString condition;
    mdlRpt::AnlyYSF(1, rs, grid, QStringLiteral("2026-02-01"), QStringLiteral("2026-02-28"), condition);
    // No sort is set on rs in this test, so the lines are put in text order before they are
    // compared.
    const auto sorted = [](QStringList lines) {
        lines.sort();
        return lines;
    };
    EXPECT_EQ(sorted(Rows(rs, QStringList{"Customer"} + columns)),
              (QStringList{"客户丁 8000 0 3000 5000", "新客户丙 0 50400 20000 30400"}))
        << ErrorLog().toStdString();

    // The same data seen from the other side: 903 and 904 show up here and not above, and without
    // receipts they close at their full sums.
    LayOut(QStringList{"Vender"} + columns);
    mdlRpt::AnlyYSF(-1, rs, grid, QStringLiteral("2026-02-01"), QStringLiteral("2026-02-28"), condition);
    EXPECT_EQ(sorted(Rows(rs, QStringList{"Vender"} + columns)),
              (QStringList{"供应商戊 0 7000 0 7000", "房东己 0 1200 0 1200"}));
    EXPECT_EQ(ErrorLog(), "");
}

TEST_P(FinanceAnalysesTest, AgeingPutsEveryBoundaryAgeInOneBucket) {
    // Ages are counted from this day. The bill dates below are derived from the same date, so
    // clock and today have to change together.
    const core::FixedClock clock(QDateTime(QDate(2026, 6, 30), QTime(10, 0)));
    const QDate today(2026, 6, 30);
    // The age is in days past the due date, negative while a bill is not yet due. The bucket is
    // the number of the Days column, 1 to 9.
    struct Due {
        int age;
        int bucket;
    };
    // Ages at the edges of every bucket; each bill is worth its own age, so the sums name the bills.
    const Due dues[] = {{-5, 1}, {0, 1}, {30, 1}, {31, 2}, {35, 2}, {36, 3}, {40, 3}, {41, 4}, {90, 4}, {91, 5},
                        {180, 5}, {181, 6}, {270, 6}, {271, 7}, {365, 7}, {366, 8}, {730, 8}, {731, 9}, {1000, 9}};
    int n = 0;
    // Indexed by the bucket number itself, so element 0 stays unused.
    double expected[10] = {};
    for (const Due& due : dues) {
        // Due date = bill date + term: half of them through a payment term.
        const int term = (n % 2) ? 10 : 0;
        // 1000 is already settled, which leaves the age as the open sum: age 31 is a bill of 1031
        // with 31 open. The bill not yet due has 995 against 1000 and counts as -5, so bucket 1
        // expects -5 + 0 + 30 = 25.
        Bill(QStringLiteral("B%1").arg(++n), 41, today.addDays(-due.age - term).toString(Qt::ISODate),
             QStringLiteral("O'Brien"), QString(), 1000 + due.age, 1000, term);
        expected[due.bucket] += due.age;
        // Checks the bucket function by itself, so a wrong bucket can be told from a wrong column
        // sum.
        EXPECT_EQ(mdlRpt::AgeingBucket(due.age), due.bucket) << "age " << due.age;
    }
    Bill("B0", 41, "2026-06-01", QStringLiteral("客户乙"), QString(), 100, 100); // settled: a row of zeros
    Bill("V1", 31, "2026-06-01", QString(), QStringLiteral("供应商甲"), 100);  // the other side
    QStringList keys{"Customer"};
    for (int b = 1; b <= 9; ++b)
        keys << QStringLiteral("Days%1").arg(b);
    LayOut(keys);
    mdlRpt::AnlySFB(1, rs, grid, QString(), QString());
    ASSERT_EQ(DataRows(), 2) << ErrorLog().toStdString();
    // The order of the two parties is left open. With exactly two rows, asserted above, 1 - row is
    // the other party.
    const int row = Cell(0, "Customer") == "O'Brien" ? 0 : 1;
    for (int b = 1; b <= 9; ++b)
        EXPECT_EQ(Cell(row, QStringLiteral("Days%1").arg(b)).toDouble(), expected[b]) << "Days" << b;
    EXPECT_EQ(Cell(1 - row, "Days1"), "0") << "a settled bill still gives its party a row";
    // Print and export read the rows shown.
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 2);
    rs->MoveFirst();
    EXPECT_EQ(rs->Value("Customer").toString(), Cell(0, "Customer"));
}

TEST_P(FinanceAnalysesTest, BankAccountsFromTheirMovements) {
    Exec("Insert Into Pub_Bank (Name,BankAccount,OrderNo) Values ('工行O''Neil','6222',1)");
    Exec("Insert Into Pub_Bank (Name,BankAccount,OrderNo) Values ('现金','-',2)");
    // January's 1000 is the opening, and the movements on both bounds of the period count: 1000 +
    // 200 - 50 = 1150.
    Exec("Insert Into JXC_SFB (Code,OrderType,BillDate,InAccount,TotalPrice) Values ('SK0',71,'2026-01-15','工行O''Neil',1000)");
    Exec("Insert Into JXC_SFB (Code,OrderType,BillDate,InAccount,TotalPrice) Values ('SK1',71,'2026-02-01','工行O''Neil',200)");
    Exec("Insert Into JXC_SFB (Code,OrderType,BillDate,OutAccount,TotalPrice) Values ('FK1',81,'2026-02-28','工行O''Neil',50)");
    // This account is not in Pub_Bank, so its movement gives no row although it lies in the
    // period.
    Exec("Insert Into JXC_SFB (Code,OrderType,BillDate,InAccount,TotalPrice) Values ('SK2',71,'2026-02-05','未登记',7)");
    // An account moved only before the period: its opening is its closing.
    Exec("Insert Into Pub_Bank (Name,BankAccount,OrderNo) Values ('建行','6227',3)");
    Exec("Insert Into JXC_SFB (Code,OrderType,BillDate,InAccount,TotalPrice) Values ('SK3',71,'2026-01-20','建行',300)");
    Exec("Insert Into JXC_SFB (Code,OrderType,BillDate,OutAccount,TotalPrice) Values ('FK3',81,'2026-01-31','建行',120)");
    LayOut({"AccountName", "BankAccount", "QCMoney", "BQMoneyIn", "BQMoneyOut", "QMMoney"});
    mdlRpt::AnlyBankIO(rs, grid, QStringLiteral("2026-02-01"), QStringLiteral("2026-02-28"));
    rs->SetSort(QStringLiteral("AccountName"));
    // 建行 nets 300 - 120 into an opening of 180, and 现金, which has no movement, still gets its row
    // of zeros.
    EXPECT_EQ(Rows(rs, {"AccountName", "QCMoney", "BQMoneyIn", "BQMoneyOut", "QMMoney"}),
              (QStringList{"工行O'Neil 1000 200 50 1150", "建行 180 0 0 180", "现金 0 0 0 0"}))
        << ErrorLog().toStdString();
    EXPECT_EQ(ErrorLog(), "");

    // Without accounts the grid is not touched.
    const int shown = grid.Rows();
    // Without a data row on show, the checks for an untouched grid would prove nothing.
    ASSERT_GT(shown, grid.FixedRows());
    const QString first = Cell(0, "AccountName");
    Exec("Delete From Pub_Bank");
    mdlRpt::AnlyBankIO(rs, grid, QStringLiteral("2026-02-01"), QStringLiteral("2026-02-28"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(grid.Rows(), shown);
    EXPECT_EQ(Cell(0, "AccountName"), first);
    EXPECT_EQ(ErrorLog(), "");
}

REPORT_ENGINES(FinanceAnalysesTest);

} // namespace analysestests
