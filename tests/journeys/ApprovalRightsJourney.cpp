#include "JourneyOnEngines.h"
#include "OfficeSteps.h"

namespace testsupport::journeys {
namespace {

class ApprovalRightsJourney : public JourneyOnEngines {};

namespace approvalrights {

const QString kCode = QStringLiteral("合同编号");
const QString kEntryCode = QStringLiteral("编号");
const QString kToDo = QStringLiteral("审批事项[审批]");
// The maker: may browse, add and edit contracts, not approve them.
const QString kClerk = QStringLiteral("周申请");
// Approves contracts (审核) and is the flow's first approver.
const QString kApprover = QStringLiteral("王审批");
// Named for a step by the approver, without the right to approve.
const QString kNamed = QStringLiteral("李文员");

// The three users with the rights an administrator would give them, and a
// contract flow whose first step is the approver's and whose last step
// waits for whoever the approver names.
void SetUpOffice(JourneySession& session) {
    const struct {
        int id;
        QString name;
        QString rights; // on 合同管理 and 资料列表 alike
    } users[] = {{41, kClerk, QStringLiteral("AAAXXXXXXXXXXXX")},
                 {42, kApprover, QStringLiteral("AAAXAXXXXXXXXXX")},
                 {43, kNamed, QStringLiteral("AAAXXXXXXXXXXXX")}};
    for (const auto& user : users)
        AddOfficeUser(session, user.id, user.name, user.rights, ContractCommands());
    session.Execute(QStringLiteral("Update OA_FlowStep Set AuthManList='%1' Where ObjID=101 And StepNo=1").arg(kApprover));
    session.Execute(QStringLiteral("Update OA_FlowStep Set AuthManList='' Where ObjID=101 And StepNo=2"));
}

// Opens the entry from 待我审批 for its waiting step, chooses 通过 and
// presses the form's approval button.
void PassFromToDo(User& user, const QString& code, const QString& button) {
    user.Menu(QStringLiteral("操作/待我审批"));
    user.WaitForWindow(kToDo);
    user.DoubleClickCell(kEntryCode, code, QStringLiteral("名称"));
    user.WaitForWindow(QStringLiteral("合同资料_审批"));
    user.Choose(QStringLiteral("审核结果"), QStringLiteral("通过"));
    user.Click(button);
}

} // namespace approvalrights

// The clerk's contract passes its first step; its approver names the clerk
// himself and a colleague, neither with the right to approve, for the last
// step. Each of them finds it waiting in 待我审批, and each is refused the
// last step, from the form and in the batch alike, because approving needs
// 审核: being named or the contract's maker gives no right. The contract
// stays waiting in the database.
TEST_P(ApprovalRightsJourney, NamedForTheLastStepIsNotTheRightToApproveIt) {
    using namespace approvalrights;
    session->Run([&](User& user) {
        SetUpOffice(*session);
        user.WaitForWindow(QStringLiteral("合同管理"));
        session->SwitchUser(user, kClerk, QString());
        const QString code = SubmitNewContract(user, QStringLiteral("自审演示合同"));
        EXPECT_EQ(ContractApprovalState(*session, code),
                  (QList<QStringList>{{QStringLiteral("等待办理"), QStringLiteral("0"), kApprover + QStringLiteral(",")}}));

        // The approver passes the first step and names the two for the last.
        session->SwitchUser(user, kApprover, QString());
        PassFromToDo(user, code, QStringLiteral("提交"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("下一审核步骤没有审核人，请先选择下阶段审核人！"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("审批步骤未能保存，单据已保存，请重新提交！"));
        user.WaitForWindow(QStringLiteral("合同资料_审批"));
        user.Fill(QStringLiteral("下阶段审核人"), kClerk + QStringLiteral(",") + kNamed);
        user.Click(QStringLiteral("提交"));
        user.WaitForWindow(kToDo);
        const QList<QStringList> named{
            {QStringLiteral("等待办理"), QStringLiteral("1"), kClerk + QStringLiteral(",") + kNamed + QStringLiteral(",")}};
        EXPECT_EQ(ContractApprovalState(*session, code), named);
        user.Click(QStringLiteral("退出"));

        // Both are named, but approving contracts is the right of neither.
        const struct {
            QString who;
            QString refusal;
        } refused[] = {
            {kClerk, QStringLiteral("用户周申请没有审核权限，不能审批此记录，请联系管理员开通审核权限！")},
            {kNamed, QStringLiteral("用户李文员没有审核权限，不能审批此记录，请联系管理员开通审核权限！")},
        };
        for (const auto& [who, refusal] : refused) {
            SCOPED_TRACE(who.toStdString());
            session->SwitchUser(user, who, QString());
            PassFromToDo(user, code, QStringLiteral("审核"));
            EXPECT_EQ(user.Answer(QStringLiteral("确定")), refusal);
            user.WaitForWindow(QStringLiteral("合同资料_审批"));
            EXPECT_EQ(ContractApprovalState(*session, code), named);
            user.Click(QStringLiteral("取消"));
            user.WaitForWindow(kToDo);
            user.ClickCell(kEntryCode, code, QStringLiteral("审核通过"));
            user.Click(QStringLiteral("批量提交"));
            EXPECT_EQ(user.Answer(QStringLiteral("确定")),
                      QStringLiteral("已经提交[1]条记录\n[1]条记录信息不全不能通过审批!"));
            EXPECT_EQ(ContractApprovalState(*session, code), named);
            user.Click(QStringLiteral("退出"));
        }
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From OA_AuthStep S Inner Join HTB H On S.ObjID=H.ID "
                                                "Where H.Code='%1'")
                                     .arg(code)),
                  QStringLiteral("2"))
            << "the submission and the first step only";
    });
}

// The clerk finds his submitted contract in 我的申请 and opens it there;
// the approver copies it with 复制增加: the copy is the approver's own new
// contract, not yet submitted, while the clerk's stays as it was. The
// clerk, who may not approve, may not copy the approver's contract.
TEST_P(ApprovalRightsJourney, MyApplicationsOpenAndACopyIsTheCopiersOwn) {
    using namespace approvalrights;
    session->Run([&](User& user) {
        SetUpOffice(*session);
        user.WaitForWindow(QStringLiteral("合同管理"));
        session->SwitchUser(user, kClerk, QString());
        const QString name = QStringLiteral("我的申请演示合同");
        const QString code = SubmitNewContract(user, name);

        user.Menu(QStringLiteral("操作/我的申请"));
        user.WaitForWindow(QStringLiteral("审批事项"));
        const Grid mine = user.ReadGrid(kEntryCode);
        EXPECT_EQ(mine.Cell(kEntryCode, code, QStringLiteral("名称")), name) << mine.Text().toStdString();
        user.DoubleClickCell(kEntryCode, code, QStringLiteral("名称"));
        user.WaitForWindow(QStringLiteral("合同资料_修改"));
        EXPECT_EQ(user.FieldText(kCode), code);
        EXPECT_EQ(user.FieldText(QStringLiteral("合同名称")), name);
        user.Click(QStringLiteral("取消"));
        user.WaitForWindow(QStringLiteral("审批事项"));
        user.Click(QStringLiteral("退出"));

        session->SwitchUser(user, kApprover, QString());
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.ClickCell(kCode, code, QStringLiteral("合同名称"));
        user.Menu(QStringLiteral("操作/复制增加"));
        user.WaitForWindow(QStringLiteral("合同资料"));
        const QString copy = user.FieldText(kCode);
        EXPECT_NE(copy, code);
        EXPECT_EQ(user.FieldText(QStringLiteral("合同名称")), name);
        EXPECT_EQ(user.FieldText(QStringLiteral("制单人")), kApprover);
        user.Click(QStringLiteral("保存"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.WaitForGrid(kCode, [&](const Grid& g) { return !g.RowsWhere(kCode, copy).isEmpty(); });
        EXPECT_EQ(session->Rows(QStringLiteral("Select Name, BillMan, AuthStatus, AuthStepNo, NextAuthMan, AuthMan "
                                               "From HTB Where Code='%1'")
                                    .arg(copy)),
                  (QList<QStringList>{{name, kApprover, QStringLiteral("未提交/未通过"), QStringLiteral("0"), QString(),
                                       QString()}}));
        EXPECT_EQ(session->Rows(QStringLiteral("Select BillMan, AuthStatus From HTB Where Code='%1'").arg(code)),
                  (QList<QStringList>{{kClerk, QStringLiteral("等待办理")}}))
            << "the copied contract stays as it was";

        // The clerk, without 审核, may not copy the approver's contract: the
        // save is refused and nothing is added.
        session->SwitchUser(user, kClerk, QString());
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.ClickCell(kCode, copy, QStringLiteral("合同名称"));
        user.Menu(QStringLiteral("操作/复制增加"));
        user.WaitForWindow(QStringLiteral("合同资料"));
        EXPECT_EQ(user.FieldText(QStringLiteral("制单人")), kClerk);
        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")),
                  QStringLiteral("只有具审核权限能够修改其他人的信息，无审核权限只能修改自己的信息！ "));
        user.Click(QStringLiteral("取消"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From HTB Where Name='%1'").arg(name)), QStringLiteral("2"));
    });
}

QV_ON_BOTH_ENGINES(Journey, ApprovalRightsJourney);

} // namespace
} // namespace testsupport::journeys
