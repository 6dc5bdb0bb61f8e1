/*
 * Checks what a save in one of the contract tables does to the contract's row in HTB and to
 * related plan, settlement and seal rows. Each case writes records by SQL, calls Save as a form or
 * list window would, and reads the stored figures back. A save of a detail row names its owner in
 * objID, while a save of HTB or HT_XMB itself passes 0 there and the row in id. Steps within a
 * case build on each other, since rows and results stay in the database from one save to the next.
 */
#include "AfterSaveFixture.h"

namespace {

class ContractCasesTest : public AfterSaveTest {
protected:
    void SetUp() override {
        AfterSaveTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so this one
        // has to stop by itself before it touches the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // With a price of 1000 and nothing audited, open sums and profits below are worked out
        // from 1000 until a case sets AuthMoney, as in 1000 - 350 = 650.
        Exec("Insert Into HTB (ID, Code, Name, TotalPrice, AuthMoney) Values (9001, 'HT9001', '合同', 1000, 0)");
    }
};

TEST_P(ContractCasesTest, TheCaseIsChosenByTheUpperCasedNameAlone) {
    // The settlement of 100 is already stored, so a name that wrongly matched, for instance after
    // trimming, would turn the 0 into 100.
    Exec("Insert Into HT_YJS (ObjID, JSMoney, JSDate, GCJSQK) Values (9001, 100, '2019-01-05', '已结')");
    for (const char* name : {" HTB", "HTB ", "HT_YJSX", "", "Member"}) {
        Save(name, 9001, 9001);
        EXPECT_EQ(Number("Select SumJSMoney From HTB Where ID=9001"), 0) << '"' << name << '"';
    }
    // Lower case still reaches the case, and an id of 0 is enough because the sum is taken over
    // the contract in objID.
    Save("ht_yjs", 9001, 0);
    EXPECT_EQ(Number("Select SumJSMoney From HTB Where ID=9001"), 100);
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(ContractCasesTest, SettledAndUnsettledFollowTheBasis) {
    // The newest date is inserted first and a row without a date last, so neither insertion order
    // nor a Null date can pass for the newest settlement.
    Exec("Insert Into HT_YJS (ObjID, JSMoney, JSDate, GCJSQK) Values (9001, 100, '2019-05-01', '新')");
    Exec("Insert Into HT_YJS (ObjID, JSMoney, JSDate, GCJSQK) Values (9001, 50, '2019-02-01', '旧')");
    Exec("Insert Into HT_YJS (ObjID, JSMoney, JSDate, GCJSQK) Values (9001, 0, Null, '未定')");
    // The open sum is the audited amount less the 150 settled when there is a usable one, 900 -
    // 150 = 750; with 0 or 0.05 it falls back to the price, 1000 - 150 = 850.
    const struct {
        double audited;
        double unsettled;
    } cases[] = {{0, 850}, {900, 750}, {0.05, 850}};
    for (const auto& c : cases) {
        Exec(QStringLiteral("Update HTB Set AuthMoney=%1 Where ID=9001").arg(c.audited));
        Save("HT_YJS", 9001, 0);
        EXPECT_EQ(RowTexts("Select SumJSMoney, SumWJSMoney, GCJSQK From HTB Where ID=9001"),
                  QStringLiteral("150|%1|新").arg(c.unsettled))
            << c.audited << ": the newest dated settlement gives the state";
        Exec("Update HTB Set SumJSMoney=0, SumWJSMoney=0, GCJSQK='' Where ID=9001");
        Save("HTB", 0, 9001);
        EXPECT_EQ(RowTexts("Select SumJSMoney, SumWJSMoney, GCJSQK From HTB Where ID=9001"),
                  QStringLiteral("150|%1|新").arg(c.unsettled));
    }
    Exec("Delete From HT_YJS");
    Save("HTB", 0, 9001);
    EXPECT_EQ(RowTexts("Select SumJSMoney, GCJSQK From HTB Where ID=9001"), "0|");
}

TEST_P(ContractCasesTest, ReceiptsFillTheirInstalments) {
    Exec("Insert Into HT_SFJH (ObjID, SFKName, YSMoney) Values (9001, 'A', 500)");
    Exec("Insert Into HT_SFJH (ObjID, SFKName, YSMoney) Values (9001, 'B', 300)");
    Exec("Insert Into HT_SFB (ObjID, SFKName, SSMoney, SSDate, GCJSState) Values (9001, 'A', 120, '2019-01-10', "
         "'首期')");
    Exec(
        "Insert Into HT_SFB (ObjID, SFKName, SSMoney, SSDate, GCJSState) Values (9001, 'A', 80, '2019-02-10', '二期')");
    Exec("Insert Into HT_SFB (ObjID, SFKName, SSMoney, SSDate, GCJSState) Values (9001, 'C', 60, Null, '无计划')");
    Save("HT_SFB", 9001, 0);
    EXPECT_EQ(RowTexts("Select YiShouMoney, WSFMoney From HT_SFJH Where SFKName='A'"), "200|300");
    EXPECT_EQ(RowTexts("Select YiShouMoney, WSFMoney From HT_SFJH Where SFKName='B'"), "0|300");
    // The receipt without a plan still counts for the contract, 200 + 60 = 260, but having no date
    // it does not supply the state.
    EXPECT_EQ(RowTexts("Select GCJSState, SumYSFMoney From HTB Where ID=9001"), "二期|260");

    Save("HT_SFJH", 9001, 0); // from the list window: no inputs
    EXPECT_EQ(Number("Select Sum(YSMoney) From HT_SFB Where SFKName='A'"), 0);
    // The 450 comes from the form's inputs; the stored plan remains at 500, which is why the open
    // amount further down is 500 - 170 = 330.
    Save("HT_SFJH", 9001, 0, Inputs({"SFKName", "A", "YSMoney", "450"}));
    EXPECT_EQ(RowTexts("Select Min(YSMoney), Max(YSMoney) From HT_SFB Where SFKName='A'"), "450|450");
    EXPECT_EQ(Number("Select YSMoney From HT_SFB Where SFKName='C'"), 0);

    // Receipts changed or deleted: the instalments follow the stored receipts.
    Exec("Update HT_SFB Set SSMoney=50 Where SFKName='A' And SSMoney=80");
    Save("HT_SFB", 9001, 0);
    EXPECT_EQ(RowTexts("Select YiShouMoney, WSFMoney From HT_SFJH Where SFKName='A'"), "170|330");
    Exec("Delete From HT_SFB Where SFKName='A'");
    Save("HT_SFB", 9001, 0); // deleted from the list window
    EXPECT_EQ(RowTexts("Select YiShouMoney, WSFMoney From HT_SFJH Where SFKName='A'"), "0|500");
    EXPECT_EQ(Number("Select SumYSFMoney From HTB Where ID=9001"), 60);
}

// A new instalment saved in its form shows its whole amount open, less what
// receipts of its name already brought.
TEST_P(ContractCasesTest, ASavedInstalmentShowsWhatIsOpen) {
    Exec("Insert Into HT_SFJH (ObjID, SFKName, YSMoney) Values (9001, 'D', 700)");
    Exec("Insert Into HT_SFJH (ObjID, SFKName, YSMoney) Values (9001, 'E', 400)");
    Exec("Insert Into HT_SFB (ObjID, SFKName, SSMoney) Values (9001, 'E', 150)");
    // The inputs name only D, yet the save works out E too: 400 - 150 = 250.
    Save("HT_SFJH", 9001, 0, Inputs({"SFKName", "D", "YSMoney", "700"}));
    EXPECT_EQ(RowTexts("Select YiShouMoney, WSFMoney From HT_SFJH Where SFKName='D'"), "0|700");
    EXPECT_EQ(RowTexts("Select YiShouMoney, WSFMoney From HT_SFJH Where SFKName='E'"), "150|250");
}

TEST_P(ContractCasesTest, PeriodSettlementsCarryForwardToLaterPeriods) {
    Exec("Insert Into HT_SB (ID, TotalPrice) Values (9001, 0)");
    // Each period's own values follow from its ID, so the carried sums can be traced: 9009 has
    // amount 9009, price 90 and settlement 9.
    for (int id : {5, 9, 12})
        Exec(QStringLiteral("Insert Into HT_SBJS (ID, ObjID, BQAmount, BQSumP, SumJS) Values (%1, 9001, %1, %2, %3)")
                 .arg(9000 + id)
                 .arg(10 * id)
                 .arg(id));
    Save("HT_SBJS", 9001, 9009);
    // Opening sums add the earlier periods and closing sums add the period's own values: 9005 +
    // 9009 = 18014, 50 + 90 = 140, 5 + 9 = 14. The opening figures come from the earlier period's
    // own values, as its closing sum is still 0.
    EXPECT_EQ(RowTexts("Select SQAmount, SQSumP, SQSumJS, QMAmount, QMSumP, QMSumJS From HT_SBJS Where ID=9009"),
              "9005|50|5|18014|140|14");
    EXPECT_EQ(RowTexts("Select SQAmount, SQSumP, QMSumJS From HT_SBJS Where ID=9012"), "18014|140|26")
        << "a later period carries the new sums forward";
    EXPECT_EQ(RowTexts("Select SQAmount, QMAmount From HT_SBJS Where ID=9005"), "0|0")
        << "an earlier one is not touched";
    // The owner's price equals the settlements of all its periods, 5 + 9 + 12 = 26; after the
    // deletion below it is 5 + 12 = 17.
    EXPECT_EQ(Number("Select TotalPrice From HT_SB Where ID=9001"), 26);

    Exec("Delete From HT_SBJS Where ID=9009");
    Save("HT_SBJS", 9001, 0); // deleted from the list window
    EXPECT_EQ(RowTexts("Select SQAmount, SQSumJS, QMSumJS From HT_SBJS Where ID=9012"), "9005|5|17");
    EXPECT_EQ(Number("Select TotalPrice From HT_SB Where ID=9001"), 17);
}

TEST_P(ContractCasesTest, CostRowsMakeTheCostTotalAndProfit) {
    Exec("Insert Into HT_COST (ObjID, CBMoney) Values (9001, 100)");
    Exec("Insert Into HT_COST (ObjID, CBMoney) Values (9001, 250)");
    Save("HT_COST", 9001, 0);
    EXPECT_EQ(RowTexts("Select SumCost, LR From HTB Where ID=9001"), "350|650");

    Exec("Insert Into HT_PRODUCT (ObjID, SumP) Values (9001, 40)");
    Save("HT_PRODUCT", 9001, 0);
    EXPECT_EQ(Number("Select SumCost From HTB Where ID=9001"), 40) << "the kind saved last decides";

    Exec("Insert Into HT_CBF (ObjID, RGF, CLF, FBF) Values (9001, 10, 20, 30)");
    Exec("Insert Into HT_CBF (ObjID, RGF, CLF, FBF) Values (9001, 1, 2, 3)");
    Save("HT_CBF", 9001, 0);
    EXPECT_EQ(RowTexts("Select SumRGF, SumCLF, SumFBF, SumCost, LR From HTB Where ID=9001"), "11|22|33|66|934");
    Exec("Delete From HT_CBF");
    Save("HT_CBF", 9001, 0);
    EXPECT_EQ(RowTexts("Select SumRGF, SumCost, LR From HTB Where ID=9001"), "0|0|1000");
}

TEST_P(ContractCasesTest, TheNewestSupplyTextAndAllSupplyCosts) {
    // The newer row is inserted first, so the text B shows a choice by date, while the cost adds
    // both rows, 60 + 40.
    Exec("Insert Into HT_CLGY (ObjID, CLDate, CLGY, SumP) Values (9001, '2019-05-01', 'B', 60)");
    Exec("Insert Into HT_CLGY (ObjID, CLDate, CLGY, SumP) Values (9001, '2019-03-01', 'A', 40)");
    Save("HT_CLGY", 9001, 0);
    EXPECT_EQ(RowTexts("Select CLGY, SumCLCB From HTB Where ID=9001"), "B|100");
    Exec("Delete From HT_CLGY");
    Save("HT_CLGY", 9001, 0);
    EXPECT_EQ(RowTexts("Select CLGY, SumCLCB From HTB Where ID=9001"), "B|100") << "no row left: kept";
}

TEST_P(ContractCasesTest, ProjectsSealsProgressAndCompletion) {
    Exec("Insert Into HT_XMB (ID, Name, HTCust1, XMVal1, XMVal2) Values (9001, '新名', '甲', '12abc', Null)");
    Exec("Update HTB Set XMID=9001 Where ID=9001");
    Exec("Insert Into HTB (ID, Name, XMID, XMName) Values (9002, '别的', 9002, '旧')");
    Save("HT_XMB", 0, 9001);
    // Text is turned into a number by its leading digits, so 12abc gives 12, and a Null gives 0.
    EXPECT_EQ(RowTexts("Select XMName, HTCust1, XMVal1, XMVal2 From HTB Where ID=9001"), "新名|甲|12|0");
    EXPECT_EQ(Text("Select XMName From HTB Where ID=9002"), "旧");

    Exec("Insert Into HT_JDGL (ObjID, JDDate, SDate, EDate, GCState, PerExec, CurExec, CurCont, LJCont, JDMemo) Values "
         "(9001, '2019-05-01', '2019-04-02', '2019-05-20', '竣工', 100, 30, 5, 50, '五月')");
    Exec("Insert Into HT_JDGL (ObjID, JDDate, SDate, EDate, GCState, PerExec, CurExec, CurCont, LJCont, JDMemo) Values "
         "(9001, '2019-04-01', '2019-03-02', Null, '在建', 60, 20, 3, 45, '四月')");
    Save("HT_JDGL", 9001, 0);
    // The record dated May gives PerExec, the state, CurExec, CurCont, LJCont and the end date.
    // The start date and note come from the April record, which is inserted later, and SumExec
    // adds both, 30 + 20 = 50.
    EXPECT_EQ(RowTexts("Select PerExec, GCState, CurExec, CurCont, SumCont, WGDate, KGDate, JDMemo, SumExec From HTB "
                       "Where ID=9001"),
              "100|竣工|30|5|50|2019-05-20|2019-03-02|四月|50");

    // Six passed records leave the contract open and the seventh completes it; the state is worked
    // out afresh on each save, so dropping back to six below clears it.
    for (int n = 1; n <= 7; ++n) {
        Exec("Insert Into HT_XMJS (ObjID, AuthResult) Values (9001, '通过')");
        Save("HT_XMJS", 9001, 0);
        EXPECT_EQ(Text("Select WGState From HTB Where ID=9001"), n < 7 ? "" : "完工") << n;
    }
    Exec("Delete From HT_XMJS Where ID=(Select Max(ID) From HT_XMJS)");
    Save("HT_XMJS", 9001, 0);
    EXPECT_EQ(Text("Select WGState From HTB Where ID=9001"), "");
}

TEST_P(ContractCasesTest, ASealFollowsItsNewestUseRecord) {
    Exec("Insert Into HT_YZB (ID, Code, Name, YZState) Values (9001, 'YZ1', '公章', '正常')");
    Exec("Insert Into HT_YZB (ID, Code, Name, YZState) Values (9002, '', '无码章', '借出')");
    // Stores a use record and saves it with matching inputs, as the rule takes the seal code from
    // the form; a call replaces the inputs of the one before.
    const auto use = [&](const char* type, const char* state, const char* date) {
        Exec(QStringLiteral("Insert Into HT_FJ_YZSP (ObjID, YZCode, ZCIOType, JCState, DepartMent, LYMan, ProjName, "
                            "JCDate) Values (9001, 'YZ1', '%1', '%2', '工程部', '张三', '大楼', '%3')")
                 .arg(type, state, date));
        Save("HT_FJ_YZSP", 9001, 0, Inputs({"YZCode", "YZ1", "ZCIOType", type, "JCState", state}));
    };
    use("出库", "申请中", "2019-03-01");
    EXPECT_EQ(Text("Select YZState From HT_YZB Where ID=9001"), "正常") << "not yet completed";
    use("出库", "已完成", "2019-03-02");
    EXPECT_EQ(RowTexts("Select YZState, DepartMent, LYMan, ProjName, JCDate From HT_YZB Where ID=9001"),
              "借出|工程部|张三|大楼|2019-03-02");
    use("入库", "", "2019-02-01");
    EXPECT_EQ(Text("Select YZState From HT_YZB Where ID=9001"), "借出") << "an older return leaves the newer loan";
    use("入库", "", "2019-04-01");
    // The return clears department and project although its own record carries both, and leaves
    // the last borrower in place.
    EXPECT_EQ(RowTexts("Select YZState, DepartMent, ProjName, LYMan From HT_YZB Where ID=9001"), "正常|||张三");

    Save("HT_FJ_YZSP", 9001, 0); // from the list window: no seal code
    EXPECT_EQ(Text("Select YZState From HT_YZB Where ID=9002"), "借出") << "a seal without a code is left alone";
}

} // namespace

namespace {

// A case inside the caller's transaction: a statement the database refuses is
// logged and undone alone, a column the tables lack is passed over in
// silence, and the later steps stand once the caller commits.
TEST_P(ContractCasesTest, AFailingStepIsLoggedAndTheRestOfTheCaseStands) {
    Exec("Insert Into HT_SFB (ObjID, SFKName, SSMoney, SSDate) Values (9001, 'A', 120, '2019-01-10')");
    Exec("Alter Table HT_SFB Drop Column GCJSState");
    Exec("Insert Into HT_YJS (ObjID, JSMoney, JSDate, GCJSQK) Values (9001, 100, '2019-01-05', '已结')");
    // The open sum and state of the contract case are refused by the database:
    // their state text would be another contract's too. The settled sum goes
    // by a statement of its own and stays.
    Exec("Insert Into HTB (ID, Name, GCJSQK) Values (9002, '别的合同', '已结')");
    Exec("Create Unique Index ux_settled_state On HTB (GCJSQK)");

    // Some engines refuse everything after an error until the transaction is rolled back, so the
    // successful commit shows that the refused statement was undone on its own.
    ASSERT_TRUE(Db().BeginTrans());
    Save("HT_SFB", 9001, 0);
    Save("HTB", 0, 9001);
    ASSERT_TRUE(Db().CommitTrans()) << Db().ErrorText().toStdString();

    EXPECT_EQ(Number("Select SumYSFMoney From HTB Where ID=9001"), 120) << "the steps after the failures ran";
    EXPECT_EQ(Number("Select SumJSMoney From HTB Where ID=9001"), 100);
    EXPECT_EQ(Scalar("Select GCJSQK From HTB Where ID=9001").toString(), QString()) << "the refused state is not written";
    const QString log = ErrorLogText();
    EXPECT_EQ(log.count("UpdateAfterSave"), 1) << log.toStdString();
    EXPECT_TRUE(log.contains("HTB")) << "the failing statement's table: " << log.toStdString();
    EXPECT_FALSE(log.contains("GCJSState")) << "a missing column is passed over silently";
}

// The subcontract sum and the progress note go by statements of their own:
// a contract table that refuses them still takes the other sums and dates.
TEST_P(ContractCasesTest, AContractRefusingOneColumnStillTakesTheOthers) {
    // The unique indexes cannot be created while two rows share a value, so other contracts are
    // removed first.
    Exec("Delete From HTB Where ID<>9001");
    Exec("Insert Into HTB (ID, Name, SumFBF, JDMemo) Values (9002, '别的合同', 30, '旧')");
    Exec("Create Unique Index ux_subcontract On HTB (SumFBF)");
    Exec("Create Unique Index ux_progress_note On HTB (JDMemo)");

    Exec("Insert Into HT_CBF (ObjID, RGF, CLF, FBF) Values (9001, 10, 20, 30)");
    Save("HT_CBF", 9001, 0);
    // The sum of 30 collides with contract 9002, so SumFBF stays 0 while the other two are stored.
    EXPECT_EQ(RowTexts("Select SumRGF, SumCLF, SumFBF From HTB Where ID=9001"), "10|20|0");

    Exec("Insert Into HT_JDGL (ObjID, JDDate, SDate, GCState, CurCont, LJCont, JDMemo) Values "
         "(9001, '2019-05-01', '2019-04-02', '在建', 5, 50, '旧')");
    Save("HT_JDGL", 9001, 0);
    EXPECT_EQ(RowTexts("Select CurCont, SumCont, KGDate From HTB Where ID=9001"), "5|50|2019-04-02");
    EXPECT_EQ(Text("Select JDMemo From HTB Where ID=9001"), "");
}

} // namespace

namespace {
// TEST_P cases do not run on their own; without an instantiation for the suite none of the above
// would execute.
QV_LOOKUP_ON_BOTH_ENGINES(ContractCasesTest);
} // namespace
