#include "ApprovalFixture.h"

#include "records/ApprovalPostings.h"
#include "records/ApprovalStep.h"
#include "platform/base/AppError.h"
#include "support/ErrorLogWatch.h"

#include <QThread>

#include <atomic>
#include <thread>

namespace approvalsteptests {

// One approval action at a time through a whole flow, as a table: who acts,
// what the record then shows, and who is refused. Then the cases that must
// leave nothing behind, and two approvers racing on the server.
namespace {

using namespace recordstest;

class ApprovalStep : public ApprovalTest {
protected:
    bool Act(const QString& actor, const QString& result, const QString& note = QString(),
             const QString& chosen = QString(), long flowID = kFlow, long dbID = kContracts,
             const QString& table = QStringLiteral("HTB"), long id = kContract) {
        core::gUserName = actor;
        return mdlDoc::SaveAuthInfoOne(QStringLiteral("合同"), flowID, dbID, table, id, result, note, chosen);
    }
};

TEST_P(ApprovalStep, AFlowWalkedStepByStepAdmitsOnlyItsWholeNamedApprovers) {
    struct Case {
        const char* actor;
        const char* result;
        const char* note;
        const char* chosen;
        bool done;
        const char* refusal; // the start of the message when refused
        long step;
        const char* status;
        const char* next;
        const char* authNote;
    };
    const Case cases[] = {
        {"王五", "", "", "", false, "无发起该流程的权限", 0, "未提交/未通过", "", ""},
        {"张三", "", "", "", true, nullptr, 0, "等待办理", "部长甲,李四,", "同意"},
        {"张三", "通过", "", "", false, "无审批该流程权限", 0, "等待办理", "部长甲,李四,", "同意"},
        {"李四", "通过", "可以", "", true, nullptr, 1, "等待办理", "张三丰,王五,", "可以"},
        // 张三 is part of 张三丰's name, not one of the approvers.
        {"张三", "通过", "", "", false, "无审批该流程权限", 1, "等待办理", "张三丰,王五,", "可以"},
        {"王五", "未通过", "", "赵六", true, nullptr, 0, "未提交/未通过", "张三,", "不同意"},
        {"王五", "通过", "", "", false, "该记录已被退回", 0, "未提交/未通过", "张三,", "不同意"},
        // Back with its maker, the record is submitted again, not passed.
        {"张三", "通过", "", "", false, "该记录已被退回", 0, "未提交/未通过", "张三,", "不同意"},
        {"张三", "", "", "赵六", true, nullptr, 0, "等待办理", "部长甲,李四,赵六,", "同意"},
        {"赵六", "通过", "", "", true, nullptr, 1, "等待办理", "张三丰,王五,", "同意"},
        {"张三丰", "通过", "", "", true, nullptr, 2, "等待办理", "总监乙,赵六,", "同意"},
        // Running past its first step, the record is not submitted again.
        {"张三", "", "", "", false, "该记录正在审核中", 2, "等待办理", "总监乙,赵六,", "同意"},
        {"赵六", "通过", "很好", "", true, nullptr, 3, "办理审结", ",", "很好"},
        // A finished flow waits for nobody: its empty list admits nobody.
        {"赵六", "通过", "", "", false, "无审批该流程权限", 3, "办理审结", ",", "很好"},
        {"张三", "", "重新提交", "", true, nullptr, 0, "等待办理", "部长甲,李四,", "重新提交"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << index++ << " " << c.actor << " " << c.result);
        ui.Reset();
        EXPECT_EQ(Act(QString::fromUtf8(c.actor), QString::fromUtf8(c.result), QString::fromUtf8(c.note),
                      QString::fromUtf8(c.chosen)),
                  c.done);
        if (c.refusal) {
            ASSERT_EQ(ui.Messages().size(), 1);
            EXPECT_TRUE(ui.Messages().first().startsWith(QString::fromUtf8(c.refusal)))
                << ui.Messages().first().toStdString();
        } else {
            EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join('|').toStdString();
        }
        EXPECT_EQ(ContractField("AuthStepNo").toLong(), c.step);
        EXPECT_EQ(ContractField("AuthStatus"), QString::fromUtf8(c.status));
        EXPECT_EQ(ContractField("NextAuthMan"), QString::fromUtf8(c.next));
        EXPECT_EQ(ContractField("AuthNote"), QString::fromUtf8(c.authNote));
    }
    // The restart cleared the flow's history: one submission row is left.
    EXPECT_EQ(HistoryRows(), 1);
    EXPECT_EQ(Text("Select AuthResult From OA_AuthStep"), QStringLiteral("提交"));
    EXPECT_EQ(Text("Select AuthMan From OA_AuthStep"), QString());
    // One flow-list row, carrying the record's code, name and state.
    EXPECT_EQ(Count("Select Count(*) From OA_FlowAuthList"), 1);
    EXPECT_EQ(Text("Select Code From OA_FlowAuthList Where ObjID=900 And DBID=4001 And FlowID=901"), "HT-900");
    EXPECT_EQ(Text("Select AuthStatus From OA_FlowAuthList"), QStringLiteral("等待办理"));
}

TEST_P(ApprovalStep, TheFinalPassStampsTheEndAndTheFirstPassTheStart) {
    ASSERT_TRUE(Act("张三", ""));
    EXPECT_TRUE(ContractField("FlowSDate").isEmpty());
    ASSERT_TRUE(Act("李四", "通过"));
    EXPECT_FALSE(ContractField("FlowSDate").isEmpty());
    ASSERT_TRUE(Act("王五", "通过"));
    EXPECT_TRUE(ContractField("FlowEDate").isEmpty());
    ASSERT_TRUE(Act("赵六", "通过"));
    EXPECT_FALSE(ContractField("FlowEDate").isEmpty());
    EXPECT_FALSE(Text("Select FlowEDate From OA_FlowAuthList").isEmpty());
    EXPECT_EQ(ContractField("AuthEdManList"), QStringLiteral("张三,李四,王五,赵六,"));
}

TEST_P(ApprovalStep, ActionsThatMayNotRunWriteNothing) {
    AddFlow(902, kContracts, "无审核人", "[所有人]", {{"审核", ""}});
    AddFlow(903, kContracts, "无步骤", "[所有人]", {});
    AddFlow(904, 4002, "付款计划审批", "[所有人]", {{"审核", "李四"}});
    struct Case {
        long flow;
        const char* result;
        const char* chosen;
        const char* refusal; // nullptr: refused without a word
    };
    const Case cases[] = {
        {0, "", "", nullptr},
        {kFlow, "同意了", "", "审核结果只能是"},
        {902, "", "", "下一审核步骤没有审核人"},
        {903, "", "", "该审核流程还没有设置审核步骤"},
        {904, "", "", "该审核流程不属于这类记录"},
        {kFlow, "通过", "", "该记录还没有提交审核"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        ui.Reset();
        EXPECT_FALSE(Act("张三", QString::fromUtf8(c.result), QString(), QString::fromUtf8(c.chosen), c.flow));
        if (c.refusal) {
            ASSERT_EQ(ui.Messages().size(), 1);
            EXPECT_TRUE(ui.Messages().first().startsWith(QString::fromUtf8(c.refusal)))
                << ui.Messages().first().toStdString();
        } else {
            EXPECT_TRUE(ui.Messages().isEmpty());
        }
    }
    EXPECT_EQ(HistoryRows(), 0);
    EXPECT_EQ(Count("Select Count(*) From OA_FlowAuthList"), 0);
    EXPECT_EQ(ContractField("AuthStatus"), QStringLiteral("未提交/未通过"));
    // Chosen approvers fill a step that has none of its own.
    EXPECT_TRUE(Act("张三", "", QString(), "李四", 902));
    EXPECT_EQ(ContractField("NextAuthMan"), QStringLiteral("李四,"));
}

TEST_P(ApprovalStep, APostingThatFailsUndoesTheFinalPass) {
    AddFlow(905, 4249, "付款审批", "张三", {{"审核", "李四"}});
    Exec("Insert Into HT_FKB (ID, ObjID, BillMan) Values (950, 900, '张三')");
    long contract = -1, payment = -1;
    bool succeed = false, raise = false;
    mdlDoc::SetContractTotalsUpdater([&](platform::db::DbGate11&, long c, long p) {
        if (raise)
            throw platform::AppError(5, QStringLiteral("付款读不出"));
        contract = c;
        payment = p;
        return succeed;
    });
    const auto pay = [&](const char* actor, const char* result) {
        return Act(QString::fromUtf8(actor), QString::fromUtf8(result), QString(), QString(), 905, 4249,
                   QStringLiteral("HT_FKB"), 950);
    };
    ASSERT_TRUE(pay("张三", ""));
    ui.Reset();
    EXPECT_FALSE(pay("李四", "通过"));
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(ui.Messages().first().startsWith(QStringLiteral("审核保存失败")))
        << ui.Messages().first().toStdString();
    EXPECT_EQ(Count("Select Count(*) From OA_AuthStep Where ObjID=950"), 1);
    EXPECT_EQ(Text("Select AuthStatus From HT_FKB Where ID=950"), QStringLiteral("等待办理"));
    EXPECT_EQ(Text("Select AuthStatus From OA_FlowAuthList Where ObjID=950"), QStringLiteral("等待办理"));

    {
        // A posting that throws is logged once, under the postings' own name.
        testsupport::ErrorLogWatch log;
        raise = true;
        ui.Reset();
        EXPECT_FALSE(pay("李四", "通过"));
        EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("审核保存失败：付款读不出")});
        ASSERT_EQ(log.Lines().size(), 1) << log.Lines().join('|').toStdString();
        EXPECT_TRUE(log.Lines().first().contains(QStringLiteral("SaveAuthInfoOneAfter"))) << log.Lines().first().toStdString();
        EXPECT_EQ(Text("Select AuthStatus From HT_FKB Where ID=950"), QStringLiteral("等待办理"));
        raise = false;
    }
    {
        // An equipment document gone by the time of its posting is an error of
        // the postings too, with what was missing as its reason.
        testsupport::ErrorLogWatch log;
        for (long kind : {5302L, 5303L}) {
            SCOPED_TRACE(kind);
            EXPECT_THROW(mdlDoc::SaveAuthInfoOneAfter(*core::gDbAdo, kind, QStringLiteral("HT_FKB"), 999999),
                         mdlDoc::PostingFailed);
        }
        ASSERT_EQ(log.Lines().size(), 2) << log.Lines().join('|').toStdString();
        for (const QString& line : log.Lines()) {
            EXPECT_TRUE(line.contains(QStringLiteral("SaveAuthInfoOneAfter"))) << line.toStdString();
            EXPECT_TRUE(line.contains(QStringLiteral("要过账的单据已不存在：HT_FKB ID=999999"))) << line.toStdString();
        }
    }
    succeed = true;
    EXPECT_TRUE(pay("李四", "通过"));
    EXPECT_EQ(contract, 900);
    EXPECT_EQ(payment, 950);
    EXPECT_EQ(Text("Select AuthStatus From HT_FKB Where ID=950"), QStringLiteral("办理审结"));
    mdlDoc::SetContractTotalsUpdater({});
}

INSTANTIATE_TEST_SUITE_P(Engines, ApprovalStep, ::testing::Values(Engine::File, Engine::Server), EngineName);

// Two approvers of the same step act at the same moment, each on a
// connection of its own: exactly one of them advances the record.
class ApprovalRace : public ApprovalTest {};

std::unique_ptr<platform::db::DbGate11> ServerConnection(const testsupport::PgTestDatabase& server) {
    auto db = std::make_unique<platform::db::DbGate11>();
    db->DBType = 1;
    db->DataSource = server.Server().DataSource();
    db->DBName = server.Name();
    db->UserID = server.Server().user;
    db->OpenDB();
    return db;
}

TEST_P(ApprovalRace, TwoApproversOfOneStepAdvanceItOnce) {
    AddFlow(906, kContracts, "会签", "张三", {{"部门审核", "李四"}, {"会签", "张三丰,王五"}, {"复核", "张三丰,王五"}});
    core::gUserName = QStringLiteral("张三");
    ASSERT_TRUE(mdlDoc::SaveAuthInfoOne("合同", 906, kContracts, "HTB", kContract, QString(), QString(), QString()));
    core::gUserName = QStringLiteral("李四");
    ASSERT_TRUE(mdlDoc::SaveAuthInfoOne("合同", 906, kContracts, "HTB", kContract, "通过", QString(), QString()));

    // The test holds the record while both approvers read it and wait.
    ASSERT_TRUE(Db().BeginTrans());
    ASSERT_TRUE(Db().ExecSql(QStringLiteral("Update HTB Set ID=ID Where ID=%1").arg(kContract)));
    std::atomic<int> ready{0};
    mdlDoc::ApprovalOutcome outcomes[2];
    const QString approvers[2] = {QStringLiteral("张三丰"), QStringLiteral("王五")};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            auto db = ServerConnection(*server);
            ++ready;
            if (db->IsOpen())
                outcomes[i] = mdlDoc::RunApprovalAction(
                    *db, approvers[i], {"合同", 906, kContracts, "HTB", kContract, "通过", QString(), QString()});
            db->CloseDB();
        });
    // Both have read the record and wait for its lock: the server says so.
    // Only this test's database counts: other suites share the server, and
    // their waits must not end this wait early.
    for (int waited = 0; waited < 3000; ++waited) {
        const auto rs = Db().OpenRs(QStringLiteral("Select Count(*) From pg_locks l Join pg_stat_activity a On "
                                                   "a.pid=l.pid Where Not l.granted And a.datname=current_database()"));
        if (ready == 2 && rs && !rs->Eof() && rs->Value(0).toInt() >= 2)
            break;
        QThread::msleep(10);
    }
    ASSERT_TRUE(Db().RollbackTrans());
    for (std::thread& t : threads)
        t.join();

    EXPECT_NE(outcomes[0].done, outcomes[1].done)
        << outcomes[0].refusal.toStdString() << " / " << outcomes[1].refusal.toStdString();
    const int loser = outcomes[0].done ? 1 : 0;
    EXPECT_EQ(outcomes[loser].refusal, QStringLiteral("该记录的审核状态已被他人更新，请刷新后重新办理！"));
    EXPECT_EQ(ContractField("AuthStepNo").toLong(), 2);
    EXPECT_EQ(HistoryRows(), 3);
}

INSTANTIATE_TEST_SUITE_P(Server, ApprovalRace, ::testing::Values(Engine::Server), EngineName);

} // namespace

} // namespace approvalsteptests
