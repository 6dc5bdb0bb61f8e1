#include "JourneyOnEngines.h"
#include "OfficeSteps.h"

namespace testsupport::journeys {
namespace {

class ApprovalDecisionsJourney : public JourneyOnEngines {};

namespace decisions {

const QString kCode = QStringLiteral("合同编号");
const QString kEntryCode = QStringLiteral("编号");
const QString kToDo = QStringLiteral("审批事项[审批]");
const QString kForm = QStringLiteral("合同资料_审批");
// Enters contracts: browse, add and edit, no approval right.
const QString kMaker = QStringLiteral("周录入");

void AddMaker(JourneySession& session) {
    AddOfficeUser(session, 30, kMaker, QStringLiteral("AAAXXXXXXXXXXXX"), ContractCommands());
}

// Opens the contract from 待我审批, chooses the result, types the opinion
// and presses the form's button.
void Decide(User& user, const QString& code, const QString& result, const QString& opinion, const QString& button) {
    user.Menu(QStringLiteral("操作/待我审批"));
    user.WaitForWindow(kToDo);
    user.DoubleClickCell(kEntryCode, code, QStringLiteral("名称"));
    user.WaitForWindow(kForm);
    user.Choose(QStringLiteral("审核结果"), result);
    user.Fill(QStringLiteral("审核意见"), opinion);
    user.Click(button);
}

void LeaveToDo(User& user) {
    if (user.WindowTitle().contains(kToDo))
        user.Click(QStringLiteral("退出"));
    user.WaitForWindow(QStringLiteral("合同管理"));
}

QList<QStringList> History(JourneySession& session, const QString& code) {
    return session.Rows(QStringLiteral("Select S.StepName, S.AuthResult, S.AuthNote From OA_AuthStep S Inner Join HTB H "
                                       "On S.ObjID=H.ID Where H.Code='%1' Order By S.ID")
                            .arg(code));
}

} // namespace decisions

// What the approver types as his opinion is what the history keeps, for a
// pass as for a rejection; a pass without one reads 同意.
TEST_P(ApprovalDecisionsJourney, TheApproversOpinionIsKept) {
    using namespace decisions;
    session->Run([&](User& user) {
        AddMaker(*session);
        user.WaitForWindow(QStringLiteral("合同管理"));
        session->SwitchUser(user, kMaker, QString());
        const QString code = SubmitNewContract(user, QStringLiteral("审核意见演示合同"));
        session->SwitchUser(user, QStringLiteral("Admin"), QString());
        Decide(user, code, QStringLiteral("通过"), QStringLiteral("材料齐全，请总经理审批"), QStringLiteral("提交"));
        user.WaitForWindow(kToDo);
        user.Click(QStringLiteral("退出"));
        Decide(user, code, QStringLiteral("通过"), QStringLiteral("同意签约，按期执行"), QStringLiteral("审核"));
        LeaveToDo(user);
        EXPECT_EQ(History(*session, code),
                  (QList<QStringList>{{QStringLiteral("发起申请"), QStringLiteral("通过"), QStringLiteral("同意")},
                                      {QStringLiteral("部门审核"), QStringLiteral("通过"), QStringLiteral("材料齐全，请总经理审批")},
                                      {QStringLiteral("总经理审批"), QStringLiteral("通过"), QStringLiteral("同意签约，按期执行")}}));
        EXPECT_EQ(ContractApprovalState(*session, code),
                  (QList<QStringList>{{QStringLiteral("办理审结"), QStringLiteral("2"), QStringLiteral(",")}}));

        // The opinion shows in the steps of the contract's form.
        user.DoubleClickCell(kCode, code, QStringLiteral("合同名称"));
        user.WaitForWindow(QStringLiteral("合同资料"));
        user.Click(QStringLiteral("审批"));
        const Grid steps = user.ReadGrid(QStringLiteral("审核意见"));
        EXPECT_EQ(steps.Cell(QStringLiteral("步骤名称"), QStringLiteral("部门审核"), QStringLiteral("审核意见")),
                  QStringLiteral("材料齐全，请总经理审批"));
        user.Click(QStringLiteral("取消"));
    });
}

// Once its flow has finished, the maker cannot change the contract, neither
// in its form nor in the list: each is refused with the reason, and the
// contract stays as approved.
TEST_P(ApprovalDecisionsJourney, AnApprovedContractIsNotChangedByItsMaker) {
    using namespace decisions;
    session->Run([&](User& user) {
        AddMaker(*session);
        user.WaitForWindow(QStringLiteral("合同管理"));
        session->SwitchUser(user, kMaker, QString());
        const QString name = QStringLiteral("审结后修改合同");
        const QString code = SubmitNewContract(user, name);
        session->SwitchUser(user, QStringLiteral("Admin"), QString());
        Decide(user, code, QStringLiteral("通过"), QString(), QStringLiteral("提交"));
        user.WaitForWindow(kToDo);
        user.Click(QStringLiteral("退出"));
        Decide(user, code, QStringLiteral("通过"), QString(), QStringLiteral("审核"));
        LeaveToDo(user);
        ASSERT_EQ(ContractApprovalState(*session, code),
                  (QList<QStringList>{{QStringLiteral("办理审结"), QStringLiteral("2"), QStringLiteral(",")}}));

        session->SwitchUser(user, kMaker, QString());
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.DoubleClickCell(kCode, code, QStringLiteral("合同名称"));
        user.WaitForWindow(QStringLiteral("合同资料"));
        user.Fill(QStringLiteral("合同名称"), QStringLiteral("审结后改名"));
        user.Click(QStringLiteral("确定"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")),
                  name + QStringLiteral("已提交审核，不能修改或删除！\n如果想要删除该记录，除非取得相应的审核权限\n"
                                        "或请下阶段审核不通过退回，修改后重新提交！"));
        user.WaitForWindow(QStringLiteral("合同资料"));
        user.Click(QStringLiteral("取消"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_EQ(session->Rows(QStringLiteral("Select Name, AuthStatus From HTB Where Code='%1'").arg(code)),
                  (QList<QStringList>{{name, QStringLiteral("办理审结")}}));

        // Nor in the list, whose cells take no edits.
        const QString signedOn = QStringLiteral("签订日期");
        const QString stored = session->Value(QStringLiteral("Select BillDate From HTB Where Code='%1'").arg(code));
        const QString shown = user.ReadGrid(kCode).Cell(kCode, code, signedOn);
        user.ClickCell(kCode, code, signedOn);
        user.Key(Qt::Key_F2);
        user.Type(QStringLiteral("2030"));
        EXPECT_EQ(user.ReadGrid(kCode).Cell(kCode, code, signedOn), shown);
        EXPECT_EQ(session->Value(QStringLiteral("Select BillDate From HTB Where Code='%1'").arg(code)), stored);
    });
}

// A name typed into 下阶段审核人 that is no user of the account set is
// refused with the name: nobody could ever decide a step waiting for it.
// With a user's name the step is recorded and waits for that user too.
TEST_P(ApprovalDecisionsJourney, AnUnknownNextApproverIsRefused) {
    using namespace decisions;
    session->Run([&](User& user) {
        AddMaker(*session);
        AddOfficeUser(*session, 32, QStringLiteral("王审批"), QStringLiteral("AAAXAXXXXXXXXXX"), ContractCommands());
        user.WaitForWindow(QStringLiteral("合同管理"));
        session->SwitchUser(user, kMaker, QString());
        const QString code = SubmitNewContract(user, QStringLiteral("指定未知审核人合同"));
        session->SwitchUser(user, QStringLiteral("Admin"), QString());
        user.Menu(QStringLiteral("操作/待我审批"));
        user.WaitForWindow(kToDo);
        user.DoubleClickCell(kEntryCode, code, QStringLiteral("名称"));
        user.WaitForWindow(kForm);
        user.Choose(QStringLiteral("审核结果"), QStringLiteral("通过"));
        user.Fill(QStringLiteral("下阶段审核人"), QStringLiteral("王五"));
        user.Click(QStringLiteral("提交"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("下阶段审核人[王五]不是系统用户，请重新选择下阶段审核人！"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("审批步骤未能保存，单据已保存，请重新提交！"));
        user.WaitForWindow(kForm);
        EXPECT_EQ(ContractApprovalState(*session, code),
                  (QList<QStringList>{{QStringLiteral("等待办理"), QStringLiteral("0"), QStringLiteral("Admin,")}}));

        user.Fill(QStringLiteral("下阶段审核人"), QStringLiteral("王审批"));
        user.Click(QStringLiteral("提交"));
        user.WaitForWindow(kToDo);
        EXPECT_EQ(ContractApprovalState(*session, code),
                  (QList<QStringList>{{QStringLiteral("等待办理"), QStringLiteral("1"), QStringLiteral("Admin,王审批,")}}));
    });
}

QV_ON_BOTH_ENGINES(Journey, ApprovalDecisionsJourney);

} // namespace
} // namespace testsupport::journeys
