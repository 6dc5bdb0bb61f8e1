#include "JourneyOnEngines.h"
#include "OfficeSteps.h"

#include <QDateTime>

namespace testsupport::journeys {
namespace {

class ApprovalJourney : public JourneyOnEngines {};

namespace approval {

const QString kCode = QStringLiteral("合同编号");
const QString kEntryCode = QStringLiteral("编号");
const QString kEntries = QStringLiteral("审批事项[审批]");

// The clerk who makes the contracts, without the right to approve them:
// Admin, the flow's approver, approves what the clerk submits.
const QString kMaker = QStringLiteral("周录入");

// The clerk's user row with the rights an administrator gives a clerk who
// enters contracts: browse, add and edit on 合同管理 and 资料列表.
void AddMaker(JourneySession& session) {
    AddOfficeUser(session, 30, kMaker, QStringLiteral("AAAXXXXXXXXXXXX"), ContractCommands());
}

void OpenMyApprovals(User& user) {
    user.Menu(QStringLiteral("操作/待我审批"));
    user.WaitForWindow(kEntries);
}

// Opens the entry from 待我审批 and records the result of its waiting step
// with the form's button.
void DecideStep(User& user, const QString& code, const QString& result, const QString& opinion,
                const QString& button) {
    user.DoubleClickCell(kEntryCode, code, QStringLiteral("名称"));
    user.WaitForWindow(QStringLiteral("合同资料_审批"));
    user.Choose(QStringLiteral("审核结果"), result);
    if (!opinion.isEmpty())
        user.Fill(QStringLiteral("审核意见"), opinion);
    user.Click(button);
}

// Back to the contract list after the last decision: the entries window,
// in front again once the form has closed, is closed as a user closes it.
void BackToTheContracts(User& user) {
    if (user.WindowTitle().contains(kEntries))
        user.Click(QStringLiteral("退出"));
    user.WaitForWindow(QStringLiteral("合同管理"));
}

} // namespace approval

// A contract through both steps of its flow: submitted from its form,
// approved from 待我审批 step by step, the lists showing each state at once.
TEST_P(ApprovalJourney, SubmitAndApproveBothSteps) {
    using namespace approval;
    session->Run([&](User& user) {
        AddMaker(*session);
        user.WaitForWindow(QStringLiteral("合同管理"));
        session->SwitchUser(user, kMaker, QString());
        const QString code = SubmitNewContract(user, QStringLiteral("审批演示合同"));
        Grid list = user.WaitForGrid(kCode, [&](const Grid& g) {
            return g.RowsWhere(kCode, code).value(0).contains(QStringLiteral("等待办理"));
        });
        EXPECT_EQ(list.Cell(kCode, code, QStringLiteral("审核步骤")), QStringLiteral("发起申请"));
        // The stored list closes with a comma; the user reads the names.
        EXPECT_EQ(list.Cell(kCode, code, QStringLiteral("待审核人")), QStringLiteral("Admin"));
        EXPECT_EQ(ContractApprovalState(*session, code),
                  (QList<QStringList>{{QStringLiteral("等待办理"), QStringLiteral("0"), QStringLiteral("Admin,")}}));

        session->SwitchUser(user, QStringLiteral("Admin"), QString());
        OpenMyApprovals(user);
        Grid entries = user.ReadGrid(kEntryCode);
        EXPECT_EQ(entries.Cell(kEntryCode, code, QStringLiteral("审核步骤")), QStringLiteral("发起申请"));
        EXPECT_EQ(entries.Cell(kEntryCode, code, QStringLiteral("待审核人")), QStringLiteral("Admin"));
        // Submitted, not yet decided by anybody.
        EXPECT_EQ(entries.Cell(kEntryCode, code, QStringLiteral("审核结果")), QString());

        DecideStep(user, code, QStringLiteral("通过"), QStringLiteral("材料齐全"), QStringLiteral("提交"));
        user.WaitForWindow(kEntries);
        entries = user.WaitForGrid(kEntryCode, [&](const Grid& g) {
            return g.RowsWhere(kEntryCode, code).value(0).contains(QStringLiteral("部门审核"));
        });
        EXPECT_EQ(entries.Cell(kEntryCode, code, QStringLiteral("审核结果")), QStringLiteral("通过"));
        EXPECT_EQ(entries.Cell(kEntryCode, code, QStringLiteral("最近审核人")), QStringLiteral("Admin"));
        EXPECT_EQ(ContractApprovalState(*session, code),
                  (QList<QStringList>{{QStringLiteral("等待办理"), QStringLiteral("1"), QStringLiteral("Admin,")}}));

        // The last step: the form names it the final one and lists the
        // steps taken, their times as dates are shown everywhere.
        user.DoubleClickCell(kEntryCode, code, QStringLiteral("名称"));
        user.WaitForWindow(QStringLiteral("合同资料_审批"));
        EXPECT_TRUE(user.Sees(QStringLiteral("总经理审批")));
        EXPECT_TRUE(user.Sees(QStringLiteral("终审")));
        user.Click(QStringLiteral("审批"));
        const Grid steps = user.ReadGrid(QStringLiteral("审核时间"));
        EXPECT_EQ(steps.ColumnTexts(QStringLiteral("步骤名称")),
                  (QStringList{QStringLiteral("发起申请"), QStringLiteral("部门审核")}));
        for (const QString& time : steps.ColumnTexts(QStringLiteral("审核时间")))
            EXPECT_TRUE(QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid()) << time.toStdString();
        user.Choose(QStringLiteral("审核结果"), QStringLiteral("通过"));
        user.Click(QStringLiteral("审核"));
        EXPECT_EQ(ContractApprovalState(*session, code),
                  (QList<QStringList>{{QStringLiteral("办理审结"), QStringLiteral("2"), QStringLiteral(",")}}));

        // The contract list, open all along, shows the end of the flow.
        BackToTheContracts(user);
        list = user.WaitForGrid(kCode, [&](const Grid& g) {
            return g.RowsWhere(kCode, code).value(0).contains(QStringLiteral("办理审结"));
        });
        EXPECT_EQ(list.Cell(kCode, code, QStringLiteral("审核步骤")), QStringLiteral("总经理审批"));
        EXPECT_EQ(list.Cell(kCode, code, QStringLiteral("待审核人")), QString());
    });
}

// A contract rejected at its last step goes back to its maker with the
// approver's opinion in its steps; submitted again it starts the flow anew.
TEST_P(ApprovalJourney, RejectedAtTheLastStepGoesBackWithTheOpinion) {
    using namespace approval;
    session->Run([&](User& user) {
        AddMaker(*session);
        user.WaitForWindow(QStringLiteral("合同管理"));
        session->SwitchUser(user, kMaker, QString());
        const QString code = SubmitNewContract(user, QStringLiteral("退回演示合同"));
        session->SwitchUser(user, QStringLiteral("Admin"), QString());
        OpenMyApprovals(user);
        DecideStep(user, code, QStringLiteral("通过"), QString(), QStringLiteral("提交"));
        user.WaitForWindow(kEntries);
        user.WaitForGrid(kEntryCode, [&](const Grid& g) {
            return g.RowsWhere(kEntryCode, code).value(0).contains(QStringLiteral("部门审核"));
        });
        DecideStep(user, code, QStringLiteral("未通过"), QStringLiteral("金额需复核"), QStringLiteral("审核"));
        EXPECT_EQ(ContractApprovalState(*session, code),
                  (QList<QStringList>{{QStringLiteral("未提交/未通过"), QStringLiteral("0"), kMaker + QStringLiteral(",")}}));
        EXPECT_EQ(session->Rows(QStringLiteral("Select S.StepName, S.AuthResult, S.AuthNote From OA_AuthStep S Inner Join "
                                               "HTB H On S.ObjID=H.ID Where H.Code='%1' Order By S.ID")
                                    .arg(code)),
                  (QList<QStringList>{{QStringLiteral("发起申请"), QStringLiteral("通过"), QStringLiteral("同意")},
                                      {QStringLiteral("部门审核"), QStringLiteral("通过"), QStringLiteral("同意")},
                                      {QStringLiteral("总经理审批"), QStringLiteral("未通过"), QStringLiteral("金额需复核")}}));

        // The maker finds it returned, reads why, and submits it again.
        BackToTheContracts(user);
        session->SwitchUser(user, kMaker, QString());
        const Grid list = user.WaitForGrid(kCode, [&](const Grid& g) {
            return g.RowsWhere(kCode, code).value(0).contains(QStringLiteral("未提交/未通过"));
        });
        EXPECT_EQ(list.Cell(kCode, code, QStringLiteral("待审核人")), kMaker);
        user.DoubleClickCell(kCode, code, QStringLiteral("合同名称"));
        user.WaitForWindow(QStringLiteral("合同资料"));
        EXPECT_TRUE(user.Sees(QStringLiteral("完善数据")));
        user.Click(QStringLiteral("审批"));
        const Grid steps = user.ReadGrid(QStringLiteral("审核意见"));
        EXPECT_EQ(steps.Cell(QStringLiteral("步骤名称"), QStringLiteral("总经理审批"), QStringLiteral("审核意见")),
                  QStringLiteral("金额需复核"));
        user.Click(QStringLiteral("提交"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_EQ(ContractApprovalState(*session, code),
                  (QList<QStringList>{{QStringLiteral("等待办理"), QStringLiteral("0"), QStringLiteral("Admin,")}}));
    });
}

// Two contracts approved together from 待我审批: each row ticked by hand for
// the first step, then both at once through the tick-all row.
TEST_P(ApprovalJourney, TwoContractsApprovedTogether) {
    using namespace approval;
    session->Run([&](User& user) {
        AddMaker(*session);
        user.WaitForWindow(QStringLiteral("合同管理"));
        session->SwitchUser(user, kMaker, QString());
        const QString first = SubmitNewContract(user, QStringLiteral("批量审批合同甲"));
        const QString second = SubmitNewContract(user, QStringLiteral("批量审批合同乙"));
        session->SwitchUser(user, QStringLiteral("Admin"), QString());
        OpenMyApprovals(user);
        user.Click(QStringLiteral("批量提交"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")),
                  QStringLiteral("没有明确审核意见，不能批量提交,请至少选定一条记录进行审核!"));

        user.ClickCell(kEntryCode, first, QStringLiteral("审核通过"));
        user.ClickCell(kEntryCode, second, QStringLiteral("审核通过"));
        user.Click(QStringLiteral("批量提交"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经提交[2]条记录"));
        for (const QString& code : {first, second})
            EXPECT_EQ(ContractApprovalState(*session, code),
                      (QList<QStringList>{{QStringLiteral("等待办理"), QStringLiteral("1"), QStringLiteral("Admin,")}}))
                << code.toStdString();
        Grid entries = user.WaitForGrid(kEntryCode, [&](const Grid& g) {
            return g.ColumnTexts(QStringLiteral("审核步骤")).count(QStringLiteral("部门审核")) == 2;
        });

        // The first row ticks every entry.
        user.ClickCell(kEntryCode, QString(), QStringLiteral("审核通过"));
        user.Click(QStringLiteral("批量提交"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经提交[2]条记录"));
        for (const QString& code : {first, second})
            EXPECT_EQ(ContractApprovalState(*session, code),
                      (QList<QStringList>{{QStringLiteral("办理审结"), QStringLiteral("2"), QStringLiteral(",")}}))
                << code.toStdString();
        entries = user.WaitForGrid(kEntryCode, [&](const Grid& g) {
            return g.RowsWhere(kEntryCode, first).isEmpty() && g.RowsWhere(kEntryCode, second).isEmpty();
        });
        EXPECT_TRUE(entries.RowsWhere(kEntryCode, first).isEmpty()) << entries.Text().toStdString();
    });
}

// A company of one user: Admin, who holds every right, enters a contract,
// submits it and approves both steps of the shipped flow, which names him
// at each, from 待我审批; the list marks the contract approved.
TEST_P(ApprovalJourney, AOneUserCompanyApprovesItsOwnContract) {
    using namespace approval;
    session->Run([&](User& user) {
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From Sys_Users Where IsGroup=0")), QStringLiteral("1"));
        const QString code = SubmitNewContract(user, QStringLiteral("独自审批合同"));
        EXPECT_EQ(session->Value(QStringLiteral("Select BillMan From HTB Where Code='%1'").arg(code)), QStringLiteral("Admin"));
        OpenMyApprovals(user);
        DecideStep(user, code, QStringLiteral("通过"), QString(), QStringLiteral("提交"));
        user.WaitForWindow(kEntries);
        user.WaitForGrid(kEntryCode, [&](const Grid& g) {
            return g.RowsWhere(kEntryCode, code).value(0).contains(QStringLiteral("部门审核"));
        });
        EXPECT_EQ(ContractApprovalState(*session, code),
                  (QList<QStringList>{{QStringLiteral("等待办理"), QStringLiteral("1"), QStringLiteral("Admin,")}}));
        DecideStep(user, code, QStringLiteral("通过"), QString(), QStringLiteral("审核"));
        EXPECT_EQ(ContractApprovalState(*session, code),
                  (QList<QStringList>{{QStringLiteral("办理审结"), QStringLiteral("2"), QStringLiteral(",")}}));
        EXPECT_EQ(session->Rows(QStringLiteral("Select S.StepName, S.AuthMan, S.AuthResult From OA_AuthStep S Inner Join "
                                               "HTB H On S.ObjID=H.ID Where H.Code='%1' Order By S.ID")
                                    .arg(code)),
                  (QList<QStringList>{{QStringLiteral("发起申请"), QStringLiteral("Admin"), QStringLiteral("通过")},
                                      {QStringLiteral("部门审核"), QStringLiteral("Admin"), QStringLiteral("通过")},
                                      {QStringLiteral("总经理审批"), QStringLiteral("Admin"), QStringLiteral("通过")}}));

        BackToTheContracts(user);
        const Grid list = user.WaitForGrid(kCode, [&](const Grid& g) {
            return g.RowsWhere(kCode, code).value(0).contains(QStringLiteral("办理审结"));
        });
        EXPECT_EQ(list.Cell(kCode, code, QStringLiteral("待审核人")), QString()) << list.Text().toStdString();
    });
}

// A clerk who approves no step of the flow finds nothing waiting for him,
// and the contract stays where the flow left it.
TEST_P(ApprovalJourney, AClerkOutsideTheFlowCannotApprove) {
    using namespace approval;
    QString code;
    session->Run([&](User& user) {
        code = SubmitNewContract(user, QStringLiteral("文员不可审批合同"));
        AddOfficeUser(*session, 31, QStringLiteral("李文员"));
    });
    session->Run(
        [&](User& user) {
            user.WaitForWindow(QStringLiteral("合同管理"));
            OpenMyApprovals(user);
            const Grid entries = user.ReadGrid(kEntryCode);
            EXPECT_TRUE(entries.RowsWhere(kEntryCode, code).isEmpty()) << entries.Text().toStdString();
            EXPECT_EQ(user.LabelContaining(QStringLiteral("共[")), QStringLiteral("当前页[1]共[0]页：共[0]条记录"));
            EXPECT_EQ(ContractApprovalState(*session, code),
                      (QList<QStringList>{{QStringLiteral("等待办理"), QStringLiteral("0"), QStringLiteral("Admin,")}}));
        },
        QStringLiteral("李文员"));
}

// The approver of a step names who approves the next one: 下阶段审核人's
// button opens the user list, the picked name fills the box, and the next
// step waits for that user alone, who finds it in 待我审批 and approves it.
TEST_P(ApprovalJourney, TheApproverPickedForTheNextStepIsTheOneItWaitsFor) {
    using namespace approval;
    const QString picked = QStringLiteral("王审批");
    const QString passedOver = QStringLiteral("李审批");
    session->Run([&](User& user) {
        // Two users who may approve contracts (审核), and a last step with no
        // approver of its own: whoever approves the step before names one.
        for (const auto& [id, name] : {std::pair{32, picked}, std::pair{33, passedOver}})
            AddOfficeUser(*session, id, name, QStringLiteral("AAAXAXXXXXXXXXX"), ContractCommands());
        AddMaker(*session);
        session->Execute(QStringLiteral("Update OA_FlowStep Set AuthManList='' Where ObjID=101 And StepNo=2"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        session->SwitchUser(user, kMaker, QString());
        const QString code = SubmitNewContract(user, QStringLiteral("指定审批人合同"));
        session->SwitchUser(user, QStringLiteral("Admin"), QString());
        OpenMyApprovals(user);
        user.DoubleClickCell(kEntryCode, code, QStringLiteral("名称"));
        user.WaitForWindow(QStringLiteral("合同资料_审批"));
        user.Choose(QStringLiteral("审核结果"), QStringLiteral("通过"));
        EXPECT_EQ(user.FieldText(QStringLiteral("下阶段审核人")), QString());

        // Nobody named: the step is refused and nothing is recorded.
        user.Click(QStringLiteral("提交"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("下一审核步骤没有审核人，请先选择下阶段审核人！"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("审批步骤未能保存，单据已保存，请重新提交！"));
        user.WaitForWindow(QStringLiteral("合同资料_审批"));
        EXPECT_EQ(ContractApprovalState(*session, code),
                  (QList<QStringList>{{QStringLiteral("等待办理"), QStringLiteral("0"), QStringLiteral("Admin,")}}));

        // The picker lists the users; a double-click hands one back and
        // leaves the others to pick, the window's close ends the picking.
        user.ClickFieldButton(QStringLiteral("下阶段审核人"));
        user.WaitForWindow(QStringLiteral("用户列表"));
        user.DoubleClick(picked);
        user.CloseWindow();
        user.WaitForWindow(QStringLiteral("合同资料_审批"));
        EXPECT_EQ(user.FieldText(QStringLiteral("下阶段审核人")), picked);
        user.Click(QStringLiteral("提交"));
        user.WaitForWindow(kEntries);
        EXPECT_EQ(ContractApprovalState(*session, code),
                  (QList<QStringList>{{QStringLiteral("等待办理"), QStringLiteral("1"), picked + QStringLiteral(",")}}));
        const Grid left = user.WaitForGrid(kEntryCode, [&](const Grid& g) { return g.RowsWhere(kEntryCode, code).isEmpty(); });
        EXPECT_TRUE(left.RowsWhere(kEntryCode, code).isEmpty()) << left.Text().toStdString();
        user.Click(QStringLiteral("退出"));

        // The approver passed over finds nothing waiting.
        session->SwitchUser(user, passedOver, QString());
        OpenMyApprovals(user);
        const Grid none = user.ReadGrid(kEntryCode);
        EXPECT_TRUE(none.RowsWhere(kEntryCode, code).isEmpty()) << none.Text().toStdString();
        user.Click(QStringLiteral("退出"));

        // The one picked finds it and approves the last step.
        session->SwitchUser(user, picked, QString());
        OpenMyApprovals(user);
        const Grid mine = user.ReadGrid(kEntryCode);
        EXPECT_EQ(mine.Cell(kEntryCode, code, QStringLiteral("待审核人")), picked);
        DecideStep(user, code, QStringLiteral("通过"), QString(), QStringLiteral("审核"));
        EXPECT_EQ(ContractApprovalState(*session, code),
                  (QList<QStringList>{{QStringLiteral("办理审结"), QStringLiteral("2"), QStringLiteral(",")}}));
        EXPECT_EQ(session->Value(QStringLiteral("Select S.AuthMan From OA_AuthStep S Inner Join HTB H On S.ObjID=H.ID "
                                                "Where H.Code='%1' And S.StepNo=2")
                                     .arg(code)),
                  picked);
    });
}

QV_ON_BOTH_ENGINES(Journey, ApprovalJourney);

} // namespace
} // namespace testsupport::journeys
