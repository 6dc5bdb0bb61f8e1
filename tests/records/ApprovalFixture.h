/*
 * Gives approval tests the same starting rows each time: SetUp opens the account set, empties the
 * flow tables, then seeds groups, users, one flow and one contract. AddFlow writes a flow with its
 * steps, for SetUp and for tests that need flows of their own. The readers at the end fetch stored
 * values by SQL, so a test compares what the database holds after an action.
 */
#pragma once

#include "security/AccountSetFixture.h"

#include "core/Connections.h"
#include "core/RunGlobals.h"
#include "platform/db/DbGate11.h"

// The approval engine over a fresh account set on either engine: users in
// two groups with their leaders, a contract made by 张三, and a flow of
// three steps for contracts (record type 4001) whose approvers include names
// that hold other names (张三 / 张三丰).
namespace recordstest {

using securitytest::Engine;
using securitytest::EngineName;

inline constexpr long kContracts = 4001;
inline constexpr long kFlow = 901;
inline constexpr long kContract = 900;

class ApprovalTest : public securitytest::AccountSetWithOptionsTest {
protected:
    void SetUp() override {
        OpenWithOptions();
        // A fatal failure inside a called function ends only that function, so without this check
        // the statements below would run on an account set that did not open.
        if (HasFatalFailure() || IsSkipped())
            return;
        Exec("Delete From OA_FlowList");
        Exec("Delete From OA_FlowStep");
        Exec("Delete From OA_AuthStep");
        Exec("Delete From OA_FlowAuthList");
        // 902 lies under 901, so for a maker in 902 the leader of the own level is 部长甲 and the one
        // above is 总监乙.
        Exec("Insert Into Sys_UGroup (ID, ParentID, Name) Values (901, 0, '总部')");
        Exec("Insert Into Sys_UGroup (ID, ParentID, Name) Values (902, 901, '工程部')");
        // Name, group and AuthGrade; grade 1 marks the leader of the group.
        const char* users[][3] = {{"张三", "902", "0"},   {"张三丰", "902", "0"}, {"李四", "902", "0"},
                                  {"部长甲", "902", "1"}, {"王五", "901", "0"},   {"总监乙", "901", "1"},
                                  {"赵六", "901", "0"}};
        long id = 901;
        for (const auto& u : users)
            Exec(QStringLiteral("Insert Into Sys_Users (ID, Name, GroupID, AuthGrade) Values (%1, '%2', %3, %4)")
                     .arg(id++)
                     .arg(QString::fromUtf8(u[0]), QString::fromLatin1(u[1]), QString::fromLatin1(u[2])));
        AddFlow(kFlow, kContracts, "合同审批", "张三,李四",
                {{"部门审核", "[本级领导],李四"}, {"经理审核", "张三丰,王五"}, {"总经理审核", "[上级领导],赵六"}});
        Exec(QStringLiteral(
                 "Insert Into HTB (ID, GroupID, Code, Name, BillMan, AuthStatus) Values (%1, 1, 'HT-900', '测试合同', "
                 "'张三', '未提交/未通过')")
                 .arg(kContract));
    }

    void AddFlow(long flowID, long dbID, const char* name, const char* starters,
                 std::initializer_list<std::pair<const char*, const char*>> steps) {
        // %1 fills both ID and StepS, so flows sort by their ID until a test changes StepS.
        Exec(QStringLiteral(
                 "Insert Into OA_FlowList (ID, DBID, Name, UserListPerm, StepS) Values (%1, %2, '%3', '%4', %1)")
                 .arg(flowID)
                 .arg(dbID)
                 .arg(QString::fromUtf8(name), QString::fromUtf8(starters)));
        // Steps are numbered from 1 in list order; an empty list leaves a flow without steps.
        long stepNo = 1;
        for (const auto& [stepName, approvers] : steps)
            Exec(
                QStringLiteral("Insert Into OA_FlowStep (ObjID, StepNo, Name, AuthManList) Values (%1, %2, '%3', '%4')")
                    .arg(flowID)
                    .arg(stepNo++)
                    .arg(QString::fromUtf8(stepName), QString::fromUtf8(approvers)));
    }

    QString Text(const QString& sql) { return Scalar(sql).toString(); }
    QString ContractField(const char* field) {
        return Text(QStringLiteral("Select %1 From HTB Where ID=%2").arg(QLatin1String(field)).arg(kContract));
    }
    // Counts by record ID alone, whatever the flow or record type.
    long HistoryRows() {
        return Count(QStringLiteral("Select Count(*) From OA_AuthStep Where ObjID=%1").arg(kContract));
    }
};

} // namespace recordstest
