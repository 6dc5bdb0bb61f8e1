#include "AfterSaveFixture.h"

#include "core/Clock.h"
#include "rules/aftersave/ContractSums.h"

namespace {

class ContractSumsTest : public AfterSaveTest {
protected:
    void SetUp() override {
        AfterSaveTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Exec("Insert Into HT_XMB (ID, Name, YearJHTZ) Values (9001, '测试项目', 200)");
        Contract(1000, 0);
    }
    void Contract(double total, double audited, int id = 9001) {
        Exec(QStringLiteral("Delete From HTB Where ID=%1").arg(id));
        Exec(QStringLiteral("Insert Into HTB (ID, Code, Name, XMID, TotalPrice, AuthMoney) Values (%1, 'HT%1', '合同', "
                            "9001, %2, %3)")
                 .arg(id)
                 .arg(total)
                 .arg(audited));
    }
    void Receipt(const char* date, double received, double invoiced = 0, const char* invoiceDate = nullptr,
                 const char* name = "") {
        Exec(QStringLiteral(
                 "Insert Into HT_SFB (ObjID, SSDate, SSMoney, KPMoney, KPDate, SFKName) Values (9001, %1, %2, "
                 "%3, %4, '%5')")
                 .arg(date ? QStringLiteral("'%1'").arg(QLatin1String(date)) : QStringLiteral("Null"))
                 .arg(received)
                 .arg(invoiced)
                 .arg(invoiceDate ? QStringLiteral("'%1'").arg(QLatin1String(invoiceDate)) : QStringLiteral("Null"))
                 .arg(QLatin1String(name)));
    }
};

// The windows end now, the year and the month each starting at midnight of
// their first day: a record of 1 January counts in the year as in January.
TEST_P(ContractSumsTest, YearAndMonthWindowsEndNow) {
    const core::FixedClock clock(QDateTime(QDate(2019, 3, 15), QTime(10, 0)));
    const struct {
        const char* jdDate;
        const char* sums; // SumExec|CurYearExec|CurMonExec after the row
    } cases[] = {
        {"2019-01-01 00:00:00", "10|10|0"},  // midnight on 1 January: in the year
        {"2019-03-01 00:00:00", "20|20|10"}, // the month start
        {"2019-03-16 00:00:00", "30|20|10"}, // tomorrow: all time only
        {"2018-12-31 23:59:59", "40|20|10"}, // last year
    };
    for (const auto& c : cases) {
        Exec(QStringLiteral("Insert Into HT_JDGL (ObjID, JDDate, CurExec) Values (9001, '%1', 10)").arg(c.jdDate));
        mdlControl::UpdateJDFK("ht_jdgl", 9001);
        EXPECT_EQ(RowTexts("Select SumExec, CurYearExec, CurMonExec From HTB Where ID=9001"), c.sums) << c.jdDate;
    }
    Receipt("2019-03-16 08:00:00", 70);
    Receipt("2019-01-01 00:00:00", 30);
    mdlControl::UpdateJDFK("HT_SFB", 9001);
    EXPECT_EQ(RowTexts("Select SumYSFMoney, CurYearYSF, CurMonYSF From HTB Where ID=9001"), "100|30|0");
    EXPECT_EQ(ErrorLogText(), "");
}

// Each record kind recounts its own group of contract figures: execution,
// receipts, invoices; a contract all three; anything else only the project.
TEST_P(ContractSumsTest, EachRecordKindRecountsItsOwnFigures) {
    Exec("Insert Into HT_JDGL (ObjID, JDDate, CurExec) Values (9001, '2019-01-05', 10)");
    Receipt("2019-01-05", 40, 25, "2019-01-05");
    const struct {
        const char* table;
        const char* sums; // SumExec|SumYSFMoney|SumKPMoney
    } cases[] = {
        {"HT_JDGL", "10|-1|-1"}, {"HT_SFB", "-1|40|25"},    {"ht_fpgl", "-1|-1|25"},
        {"HTB", "10|40|25"},     {"HT_FJ_GZZB", "-1|-1|-1"},
    };
    for (const auto& c : cases) {
        Exec("Update HTB Set SumExec=-1, SumYSFMoney=-1, SumKPMoney=-1 Where ID=9001");
        Exec("Update HT_XMB Set SumExec=5 Where ID=9001");
        mdlControl::UpdateJDFK(QString::fromLatin1(c.table), 9001);
        EXPECT_EQ(RowTexts("Select SumExec, SumYSFMoney, SumKPMoney From HTB Where ID=9001"), c.sums) << c.table;
        EXPECT_NE(Number("Select SumExec From HT_XMB Where ID=9001"), 5) << c.table << ": the project follows";
    }
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(ContractSumsTest, TheBasesOfReceiptsAndProfit) {
    const struct {
        double audited;
        const char* receipts; // SumWSFMoney|PerYSF, receipts 250 of TotalPrice 1000
        const char* profit;   // LR|LRL with SumCost 700
    } cases[] = {
        {0.05, "750|25", "-699.95|-1399900"}, // below 0.1 no basis for receipts; above 0 the basis for profit
        {800, "550|31.25", "100|12.5"},
        {0, "750|25", "300|30"},
    };
    for (const auto& c : cases) {
        Contract(1000, c.audited);
        Exec("Delete From HT_SFB");
        Exec("Update HTB Set SumCost=700 Where ID=9001");
        Receipt("2019-01-05", 250);
        mdlControl::UpdateJDFK("HTB", 9001);
        EXPECT_EQ(RowTexts("Select SumWSFMoney, PerYSF From HTB Where ID=9001"), c.receipts) << c.audited;
        mdlControl::UpdateHTLR("HTB", 9001, "", 0);
        EXPECT_EQ(RowTexts("Select LR, LRL From HTB Where ID=9001"), c.profit) << c.audited;
    }
    Contract(0, 0);
    Exec("Update HTB Set SumCost=700 Where ID=9001");
    mdlControl::UpdateHTLR("HTB", 9001, "", 0);
    EXPECT_EQ(RowTexts("Select LR, LRL From HTB Where ID=9001"), "-700|0");
}

TEST_P(ContractSumsTest, PaymentsCountWhenApprovedAndExecuted) {
    Exec("Update HTB Set FBF=200, CLF=0, PerYFCLF=7 Where ID=9001");
    Exec(
        "Insert Into HT_FKB (ID, ObjID, FKFBF, FKCLF, FKMoneySQ, FlagE, AuthStatus) Values (9001, 9001, 50, 10, 70, 1, "
        "'办理审结')");
    Exec("Insert Into HT_FKB (ID, ObjID, FKFBF, FKCLF, FKMoneySQ, FlagE, AuthStatus) Values (9002, 9001, 5, 5, 20, 0, "
         "'办理审结')");
    Exec("Insert Into HT_FKB (ID, ObjID, FKFBF, FKCLF, FKMoneySQ, FlagE, AuthStatus) Values (9003, 9001, 7, 7, 30, 1, "
         "'未提交/未通过')");
    Exec("Insert Into HT_SKB (ObjID, SSMoney, AuthStatus) Values (9001, 40, '')");
    mdlControl::UpdateHTLR("HTB", 9001, "HT_FKB", 9001);
    EXPECT_EQ(Number("Select FKMoneySJ From HT_FKB Where ID=9001"), 60);
    EXPECT_EQ(Number("Select FKMoneySJ From HT_FKB Where ID=9002"), 0) << "only the document named is stamped";
    EXPECT_EQ(RowTexts("Select SumYSMoney, SumWSMoney, SumFKMoneySQ, SumFKMoneySJ, SumYFFBF, SumYFCLF, SumWFFBF, "
                       "SumWFCLF, PerYFFBF, PerYFCLF From HTB Where ID=9001"),
              "40|960|90|60|50|10|150|-10|25|7");
}

TEST_P(ContractSumsTest, AProjectSumsItsContractsInTenThousands) {
    const core::FixedClock clock(QDateTime(QDate(2019, 6, 1), QTime(12, 0)));
    Exec("Update HTB Set SumExec=150000, CurYearYSF=300000 Where ID=9001");
    Contract(0, 0, 9002);
    Exec("Update HTB Set SumExec=25000, CurYearYSF=200000 Where ID=9002");
    Exec("Update HT_XMB Set PerYearExec=42 Where ID=9001");
    mdlControl::UpdateHTXMB(9001);
    EXPECT_EQ(RowTexts("Select SumExec, YearSJTZ, PerYearTZ, PerYearExec From HT_XMB Where ID=9001"), "17.5|50|25|42")
        << "a plan of 0 keeps its share";
}

// A project's figures follow its contracts: none gives 0, and a plan of 0
// keeps its share while any other plan is worked out again. A project
// without its row is no failure: nothing changes.
TEST_P(ContractSumsTest, AProjectWithoutContractsSumsToNothing) {
    Exec("Insert Into HT_XMB (ID, Name, SumExec, SumYSF, YearSJTZ, YearJHTZ, PerYearTZ, YearJHExec, PerYearExec) "
         "Values (9002, '空项目', 3, 4, 50, 200, 25, 0, 42)");
    mdlControl::UpdateHTXMB(9002);
    EXPECT_EQ(RowTexts("Select SumExec, MonthExec, MonthYSF, YearSJExec, YearSJTZ, SumYSF, PerYearTZ, PerYearExec "
                       "From HT_XMB Where ID=9002"),
              "0|0|0|0|0|0|0|42");
    mdlControl::UpdateHTXMB(9999);
    EXPECT_EQ(Number("Select Count(*) From HT_XMB Where ID=9999"), 0);
    EXPECT_EQ(ErrorLogText(), "");
}

// A failure of the contract, project or payment detail sums ends that update
// where it stands, with the statement it was running in the log line.
TEST_P(ContractSumsTest, AFailureEndsTheUpdateAndLogsItsStatement) {
    Exec("Update HT_XMB Set SumExec=5, YearSJTZ=50, PerYearTZ=7 Where ID=9001");
    mdlControl::UpdateJDFK("HTB", 9999); // a contract without its row
    EXPECT_EQ(ErrorLogText().count("UpdateJDFK(Select XMID, TotalPrice, AuthMoney From HTB Where ID=9999) Err(3021)"),
              1)
        << ErrorLogText().toStdString();
    EXPECT_EQ(Number("Select SumExec From HT_XMB Where ID=9001"), 5) << "no project refresh";

    Exec("Drop View v_htb");
    Exec("Alter Table HTB Drop Column CurMonYSF"); // the project's sums query now fails
    mdlControl::UpdateHTXMB(9001);
    EXPECT_EQ(ErrorLogText().count("UpdateHTXMB(Select Sum(SumExec) As SumExecEx"), 1) << ErrorLogText().toStdString();
    EXPECT_TRUE(ErrorLogText().contains("From HTB Where XMID=9001) Err(")) << ErrorLogText().toStdString();
    EXPECT_EQ(RowTexts("Select SumExec, PerYearTZ From HT_XMB Where ID=9001"), "5|7") << "the shares are not redone";

    Exec("Insert Into HT_GCB (ID, CusVal1) Values (9001, 99)");
    Exec("Insert Into HT_FKMX (ObjID, CusVal1) Values (9001, 10)");
    Exec("Alter Table HT_FKMX Drop Column CusVal7");
    Save("HT_FKMX", 9001, 0);
    EXPECT_EQ(ErrorLogText().count("UpdateHTFKMX(Select Sum(CusVal1) As SumCusVal1,"), 1)
        << ErrorLogText().toStdString();
    EXPECT_TRUE(ErrorLogText().contains("From HT_FKMX Where ObjID=9001) Err(")) << ErrorLogText().toStdString();
    EXPECT_EQ(Number("Select CusVal1 From HT_GCB Where ID=9001"), 99);
}

// A sum that fails counts as 0 under the sum service's name, and a statement
// the database refuses changes nothing without a trace: the update goes on.
TEST_P(ContractSumsTest, AFailingSumOrRefusedStatementDoesNotEndTheUpdate) {
    Exec("Update HTB Set SumExec=9 Where ID=9001");
    Exec("Alter Table HT_JDGL Drop Column CurExec");
    Receipt("2019-01-05", 250);
    mdlControl::UpdateJDFK("HTB", 9001);
    EXPECT_EQ(RowTexts("Select SumExec, SumYSFMoney From HTB Where ID=9001"), "0|250");
    EXPECT_EQ(ErrorLogText().count("mdlJXCGetSumByObjID()"), 3) << ErrorLogText().toStdString();
    EXPECT_EQ(ErrorLogText().count("UpdateJDFK"), 0);
    EXPECT_NEAR(Number("Select SumYSF From HT_XMB Where ID=9001"), 0.025, 1e-9) << "the project follows";

    Exec("Drop View v_htb");
    Exec("Alter Table HTB Drop Column PerYFFBF"); // one statement of the profit update is refused
    Exec("Update HTB Set SumCost=700 Where ID=9001");
    mdlControl::UpdateHTLR("HTB", 9001, "", 0);
    EXPECT_EQ(RowTexts("Select LR, LRL From HTB Where ID=9001"), "300|30");
    EXPECT_EQ(ErrorLogText().count("UpdateHTLR"), 0);
}

TEST_P(ContractSumsTest, PaymentDetailsSumIntoTheirOwner) {
    Exec("Insert Into HT_GCB (ID, CusVal3) Values (9001, 99)");
    Exec("Insert Into HT_FKMX (ObjID, CusVal1, CusVal2) Values (9001, 10, Null)");
    Exec("Insert Into HT_FKMX (ObjID, CusVal1, CusVal2) Values (9001, 15, Null)");
    Save("HT_FKMX", 9001, 0);
    EXPECT_EQ(RowTexts("Select CusVal1, CusVal2, CusVal3, CusVal10 From HT_GCB Where ID=9001"), "25|0|0|0");
}

QV_LOOKUP_ON_BOTH_ENGINES(ContractSumsTest);

} // namespace
