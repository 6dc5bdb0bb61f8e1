/*
 * Checks how a payment plan is built from a contract row and the choices made in dlgSFKSet. A plan
 * test stores a contract in HTB, installs a modal runner that fills in the dialog, and runs
 * mdlHT::HTBuildSFK, which writes HT_SFJH and fills the grid; the rows are then read back and
 * compared. Choose has to come before Build, because the dialog is answered while the build is
 * running. The dialog keeps its last confirmed choice between openings, so the fixture gives the
 * registry a folder of its own and resets the registry state before and after a test.
 */
#include "core/SqlLookupFixture.h"

#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/mdlReg.h"
#include "grid/GridDispCache.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"
#include "rules/plans/dlgSFKSet.h"
#include "rules/plans/mdlHT.h"
#include "support/ScopedEnv.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

namespace planrules {

const QDate kBegin(2026, 3, 1);

struct PlanRow {
    QString name;
    double amount;
    QDate due;
};

// A contract's plan built through the real dialog, the user's choices played
// by the modal runner, on a fresh account set with the shipped configuration
// database (the contract grid's captions) and a registry of its own.
class ContractPlanTest : public LookupAccountSetTest {
protected:
    void SetUp() override {
        LookupAccountSetTest::SetUp();
        // A skip or fatal failure in the base SetUp ends that function alone, so this one has to
        // stop by itself before it uses folder.
        if (IsSkipped() || HasFatalFailure())
            return;
        mdlReg::ResetRegState();
        auto sys = std::make_unique<platform::db::DbGate11>();
        sys->DBType = 0;
        sys->DataSource = folder->DataFile(QStringLiteral("qvcfg.sys"));
        ASSERT_TRUE(sys->OpenDB()) << sys->ErrorText().toStdString();
        core::gDbSys = std::move(sys);
    }
    void TearDown() override {
        controls::ResetModalRunner();
        grid::ResetGridDispCache();
        mdlReg::ResetRegState();
        LookupAccountSetTest::TearDown();
    }

    // The fixed CusVal1 of 100 and CusVal2 of 50 are what the fee instalments are checked against;
    // the other fee columns are left unset. An invalid begin date is stored as Null, and so is a
    // null end.
    void AddContract(int id, const QDate& begin, const QVariant& end, double total = 100) {
        ASSERT_TRUE(Db().ExecSqlParams(QStringLiteral("Insert Into HTB (ID, Code, Name, TotalPrice, BeginDate, EndDate, "
                                                      "HTSFType, CusVal1, CusVal2) Values (?, ?, ?, ?, ?, ?, 1, 100, 50)"),
                                       {id, QStringLiteral("HT%1").arg(id), QStringLiteral("合同%1").arg(id), total,
                                        begin.isValid() ? QVariant(begin) : QVariant::fromValue(nullptr), end}))
            << Db().ErrorText().toStdString();
    }

    // The user picks a mode and types a count, then presses OK (or cancels).
    static void Choose(long mode, const QString& count, bool ok = true) {
        // The captures are copies because the runner is called after Choose has returned. The cast
        // to a reference throws std::bad_cast if the dialog is another one.
        controls::SetModalRunner([=](QDialog& dialog) {
            auto& options = dynamic_cast<dlgSFKSet&>(dialog);
            options.optPlan[mode]->setChecked(true);
            options.txtPeriod->setText(count);
            ok ? options.cmdOK_Click() : options.cmdCancel_Click();
        });
    }

    void Build(int contractID) {
        const platform::db::RecordsetPtr contract =
            Db().OpenRsParams(QStringLiteral("Select * From HTB Where ID=?"), {contractID});
        ASSERT_TRUE(contract && !contract->Eof());
        mdlHT::HTBuildSFK(grid, *contract);
    }

    // The rows come in ID order, which the tests rely on when they index them. A failed query
    // gives an empty list, so it shows up as a wrong size.
    std::vector<PlanRow> Plan(int contractID) {
        std::vector<PlanRow> rows;
        const platform::db::RecordsetPtr rs = Db().OpenRsParams(
            QStringLiteral("Select SFKName, YSMoney, YSDate From HT_SFJH Where ObjID=? Order By ID"), {contractID});
        for (; rs && !rs->Eof(); rs->MoveNext())
            rows.push_back({rs->Value(0).toString(), rs->Value(1).toDouble(), rs->Value(2).toDate()});
        return rows;
    }

    // Declared before registryDir, which takes its path: members are built in this order and
    // destroyed in reverse, so the folder outlasts the variable's guard.
    QTemporaryDir registry;
    testsupport::ScopedEnv registryDir{"QV_REGISTRY_DIR", registry.path()};
    platform::ui::ScriptedUi ui;
    platform::grid::GridControl grid;
};

struct EqualCase {
    const char* what;
    int spanDays;
    const char* count;
    // Days from kBegin to each due date; their number is also the expected number of instalments.
    std::vector<int> dueOffsets;
};

TEST_P(ContractPlanTest, EqualPeriodsSpreadTheTotalOverTheSpan) {
    // The days per period are rounded once, halves to the even number, and then multiplied: 10 / 4
    // = 2.5 becomes 2 and gives 0, 2, 4, 6, where rounding each date would give 0, 2, 5, 8. A
    // typed count is rounded alike, so 2.5 is 2 periods of 10 / 2 = 5 days and 3.5 is 4 periods.
    const EqualCase cases[] = {
        {"10 days in 3 periods", 10, "3", {0, 3, 6}},
        {"10 days in 4 periods: 2.5 days round to 2", 10, "4", {0, 2, 4, 6}},
        {"14 days in 4 periods: 3.5 days round to 4", 14, "4", {0, 4, 8, 12}},
        {"count 0 is one instalment", 10, "0", {0}},
        {"an empty count is one instalment", 10, "", {0}},
        {"a count that is no number is one instalment", 10, "abc", {0}},
        {"count 2.5 is 2 periods", 10, "2.5", {0, 5}},
        {"count 3.5 is 4 periods", 10, "3.5", {0, 2, 4, 6}},
        {"EndDate before BeginDate runs backwards", -10, "3", {0, -3, -6}},
    };
    int id = 9100;
    for (const EqualCase& c : cases) {
        SCOPED_TRACE(c.what);
        AddContract(++id, kBegin, kBegin.addDays(c.spanDays), 100);
        Choose(0, QString::fromLatin1(c.count));
        Build(id);
        const std::vector<PlanRow> plan = Plan(id);
        // Must stop here on a mismatch, since the loop below indexes dueOffsets up to the plan's
        // size.
        ASSERT_EQ(plan.size(), c.dueOffsets.size());
        for (size_t i = 0; i < plan.size(); ++i) {
            EXPECT_EQ(plan[i].name, QStringLiteral("第%1期").arg(i + 1));
            EXPECT_NEAR(plan[i].amount, 100.0 / double(plan.size()), 1e-4);
            EXPECT_EQ(plan[i].due, kBegin.addDays(c.dueOffsets[i])) << "instalment " << i + 1;
        }
        // The grid shows the plan as written.
        EXPECT_EQ(grid.Rows() - grid.FixedRows(), int(plan.size()));
    }
    EXPECT_EQ(ui.Messages(), QStringList());
    EXPECT_EQ(ErrorLogText(), "");
}

TEST_P(ContractPlanTest, FeeColumnsGiveTenInstalmentsNamedByTheContractGrid) {
    AddContract(9001, kBegin, kBegin.addDays(30));
    // The count of 3 has no effect in this mode: there is one instalment for each of the ten fee
    // columns.
    Choose(1, QStringLiteral("3"));
    Build(9001);
    const std::vector<PlanRow> plan = Plan(9001);
    ASSERT_EQ(plan.size(), 10u);
    EXPECT_EQ(plan[0].name, "设计费");
    EXPECT_EQ(plan[1].name, "材料费");
    EXPECT_EQ(plan[9].name, "其他费用");
    EXPECT_DOUBLE_EQ(plan[0].amount, 100);
    EXPECT_DOUBLE_EQ(plan[1].amount, 50);
    for (size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].due, kBegin);
        if (i > 1) {
            EXPECT_DOUBLE_EQ(plan[i].amount, 0) << "an empty fee column is an instalment of 0";
        }
    }
    EXPECT_EQ(Scalar("Select Count(*) From HT_SFJH Where ObjID=9001 And HTSFType=1").toInt(), 10);
    EXPECT_EQ(Scalar("Select Sum(WSFMoney) From HT_SFJH Where ObjID=9001").toDouble(), 150)
        << "every instalment is open for its whole amount";
    EXPECT_EQ(Scalar("Select Count(*) From HT_SFJH Where ObjID=9001 And Code Is Null").toInt(), 10)
        << "a plan row is given no number";
    // The column name is matched without regard to case, as cusval2 finds CusVal2; an unknown
    // column gives an invalid QVariant.
    EXPECT_EQ(mdlHT::GetColCaption("cusval2"), QVariant("材料费"));
    EXPECT_FALSE(mdlHT::GetColCaption("NoSuchColumn").isValid());
}

TEST_P(ContractPlanTest, AContractThatCannotHaveAPlanKeepsTheOneItHas) {
    AddContract(9001, kBegin, QVariant::fromValue(nullptr));
    AddContract(9002, kBegin, kBegin.addDays(10));
    Exec("Insert Into HT_SFJH (ObjID, SFKName, YSMoney) Values (9001, '旧计划', 10)");
    Exec("Insert Into HT_SFJH (ObjID, SFKName, YSMoney) Values (9002, '旧计划', 10)");

    // Three builds that must leave the old row: 9001 has no end date, the count -2 is negative,
    // and the last dialog is cancelled. Cancelling adds nothing to the log, so two lines are
    // expected below.
    Choose(0, QStringLiteral("3"));
    Build(9001);
    Choose(0, QStringLiteral("-2"));
    Build(9002);
    Choose(0, QStringLiteral("3"), false);
    Build(9002);

    EXPECT_EQ(Plan(9001).size(), 1u);
    EXPECT_EQ(Plan(9002).size(), 1u);
    // Neither refusal is shown: each is one log line with an empty context.
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(ErrorLogText().count("mdlHTHTBuildSFK() Err("), 2) << ErrorLogText().toStdString();
    EXPECT_TRUE(ErrorLogText().contains("合同的开始日期或结束日期无效，无法生成收付款计划！"));
    EXPECT_TRUE(ErrorLogText().contains("期数不能小于0，无法生成收付款计划！"));

    // Fee instalments without the contract grid's definition to name them:
    // the build ends in the log and the plan stays.
    ASSERT_TRUE(core::gDbSys->ExecSql("Delete From GridDisp Where GridType=4001"));
    ASSERT_TRUE(core::gDbSys->ExecSql("Delete From GridList Where GridType=4001"));
    Choose(1, QStringLiteral("3"));
    Build(9002);
    EXPECT_EQ(Plan(9002).size(), 1u);
    EXPECT_EQ(ErrorLogText().count("mdlHTHTBuildSFK() Err("), 3) << ErrorLogText().toStdString();
    EXPECT_TRUE(ui.Messages().isEmpty());
}

TEST_P(ContractPlanTest, ReceivedMoneyIsReplacedOnlyWhenTheUserAgrees) {
    AddContract(9001, kBegin, kBegin.addDays(10));
    // The 60 already received makes the build ask before it replaces the plan.
    Exec("Insert Into HT_SFJH (ObjID, SFKName, YSMoney, YiShouMoney) Values (9001, '预付款', 60, 60)");

    ui.AnswerMsgBox(platform::ui::vbNo);
    Choose(0, QStringLiteral("2"));
    Build(9001);
    ASSERT_EQ(Plan(9001).size(), 1u);
    EXPECT_EQ(Plan(9001)[0].name, "预付款");

    ui.AnswerMsgBox(platform::ui::vbYes);
    Choose(0, QStringLiteral("2"));
    Build(9001);
    EXPECT_EQ(Plan(9001).size(), 2u);

    // An instalment named like stored receipts shows them as received.
    Exec("Insert Into HT_SFB (ObjID, SFKName, SSMoney) Values (9001, '第1期', 30)");
    // No answer is queued here: the rows of the second build carry no received money, so nothing
    // is asked and the message list ends at two. The 30 in HT_SFB is matched by name, leaving 100
    // / 2 - 30 = 20 open on the first instalment.
    Choose(0, QStringLiteral("2"));
    Build(9001);
    EXPECT_EQ(Scalar("Select YiShouMoney From HT_SFJH Where ObjID=9001 And SFKName='第1期'").toDouble(), 30);
    EXPECT_EQ(Scalar("Select WSFMoney From HT_SFJH Where ObjID=9001 And SFKName='第1期'").toDouble(), 20);
    EXPECT_EQ(Scalar("Select WSFMoney From HT_SFJH Where ObjID=9001 And SFKName='第2期'").toDouble(), 50);
    EXPECT_EQ(ui.Messages(), QStringList(2, "该合同的收付款计划中已有已收付金额，重新生成将替换这些计划行，是否继续？"));
    EXPECT_EQ(ui.ScriptProblems(), "");
}

TEST_P(ContractPlanTest, TheDialogOpensOnTheLastConfirmedChoice) {
    {
        dlgSFKSet first;
        // With nothing stored yet the dialog starts from its defaults, mode 1 and 3 periods.
        EXPECT_EQ(first.mlngPlan, 1);
        EXPECT_EQ(first.mlngPerid, 3);
        EXPECT_TRUE(first.optPlan[1]->isChecked());
        EXPECT_EQ(first.lblMsg->text(),
                  QStringLiteral("选项1.自动生成，将会按期数自动生成平均分摊！选项2就是以合同的各个费用组成部作为收款计划！\r"
                                 "选项2 需要设置主表CusVal1,CusVal2,..CusVal10费用内容"));
        EXPECT_EQ(first.txtPeriod->text(), "3");
        first.optPlan[0]->setChecked(true);
        first.txtPeriod->setText(QStringLiteral("12"));
        first.cmdOK_Click();
        EXPECT_EQ(first.mRet, 1);
    }
    {
        dlgSFKSet second;
        // The result starts as 2, the value cancel gives too; OK is what turns it into 1.
        EXPECT_EQ(second.mRet, 2);
        EXPECT_EQ(second.mlngPlan, 0);
        EXPECT_EQ(second.mlngPerid, 12);
        EXPECT_TRUE(second.optPlan[0]->isChecked());
        // This number does not fit a 32-bit integer, so the limit has to hold for such input as
        // well.
        second.txtPeriod->setText(QStringLiteral("99999999999"));
        second.cmdOK_Click();
        EXPECT_EQ(second.mlngPerid, dlgSFKSet::kMaxPeriods) << "a count beyond a plan's size is limited";
    }
    dlgSFKSet third;
    third.txtPeriod->setText(QStringLiteral("7"));
    third.cmdCancel_Click();
    EXPECT_EQ(third.mRet, 2);
    // A new dialog reads the stored choice, so it would show 7 here if cancel had saved it.
    EXPECT_EQ(dlgSFKSet().mlngPerid, dlgSFKSet::kMaxPeriods) << "a cancelled dialog stores nothing";
}

QV_LOOKUP_ON_BOTH_ENGINES(ContractPlanTest);

} // namespace planrules
