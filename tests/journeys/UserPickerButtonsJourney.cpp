#include "JourneyOnEngines.h"
#include "OfficeSteps.h"

namespace testsupport::journeys {
namespace {

class UserPickerButtonsJourney : public JourneyOnEngines {};

// The user list opened as a picker shows no toolbars of its own; its own
// buttons hand the chosen user back (确定) and leave without choosing (关闭).
TEST_P(UserPickerButtonsJourney, ThePickersButtonsHandBackAndLeave) {
    const QString picked = QStringLiteral("王审批");
    const QString other = QStringLiteral("李审批");
    const QString maker = QStringLiteral("周录入");
    session->Run([&](User& user) {
        for (const auto& [id, name] : {std::pair{32, picked}, std::pair{33, other}})
            AddOfficeUser(*session, id, name, QStringLiteral("AAAXAXXXXXXXXXX"), ContractCommands());
        AddOfficeUser(*session, 30, maker, QStringLiteral("AAAXXXXXXXXXXXX"), ContractCommands());
        session->Execute(QStringLiteral("Update OA_FlowStep Set AuthManList='' Where ObjID=101 And StepNo=2"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        session->SwitchUser(user, maker, QString());
        const QString code = SubmitNewContract(user, QStringLiteral("选审批人合同"));
        session->SwitchUser(user, QStringLiteral("Admin"), QString());
        user.Menu(QStringLiteral("操作/待我审批"));
        user.WaitForWindow(QStringLiteral("审批事项[审批]"));
        user.DoubleClickCell(QStringLiteral("编号"), code, QStringLiteral("名称"));
        user.WaitForWindow(QStringLiteral("合同资料_审批"));
        user.Choose(QStringLiteral("审核结果"), QStringLiteral("通过"));

        // Chosen with the button: the name is handed back; the picker, open
        // for more picks, is left with its close button.
        user.ClickFieldButton(QStringLiteral("下阶段审核人"));
        user.WaitForWindow(QStringLiteral("用户列表"));
        user.Click(picked);
        user.Click(QStringLiteral("确定"));
        user.Click(QStringLiteral("关闭"));
        user.WaitForWindow(QStringLiteral("合同资料_审批"));
        EXPECT_EQ(user.FieldText(QStringLiteral("下阶段审核人")), picked);

        // Left without choosing: another user marked, then closed; nothing changes.
        user.ClickFieldButton(QStringLiteral("下阶段审核人"));
        user.WaitForWindow(QStringLiteral("用户列表"));
        user.Click(other);
        user.Click(QStringLiteral("关闭"));
        user.WaitForWindow(QStringLiteral("合同资料_审批"));
        EXPECT_EQ(user.FieldText(QStringLiteral("下阶段审核人")), picked);

        // The step then waits for the one handed back.
        user.Click(QStringLiteral("提交"));
        user.WaitForWindow(QStringLiteral("审批事项[审批]"));
        EXPECT_EQ(ContractApprovalState(*session, code),
                  (QList<QStringList>{{QStringLiteral("等待办理"), QStringLiteral("1"), picked + QStringLiteral(",")}}));
    });
}

QV_ON_BOTH_ENGINES(Journey, UserPickerButtonsJourney);

} // namespace
} // namespace testsupport::journeys
