#include "JourneyOnEngines.h"
#include "OfficeSteps.h"

namespace testsupport::journeys {
namespace billflow {

class BillFlowJourney : public JourneyOnEngines {};

const QString kRequestTitle = QStringLiteral("费用申请单");
const QString kEntriesTitle = QStringLiteral("审批事项[审批]");
const QString kEntryCode = QStringLiteral("编号");
// Makes expense requests: may browse, add and edit them, not approve them.
const QString kClerk = QStringLiteral("周申请");
// Named for a request's step without the right to approve requests.
const QString kNamed = QStringLiteral("李文员");

// A user with the rights an administrator would give him on 费用申请单 and on
// the record lists (待我审批).
void AddUser(JourneySession& session, int id, const QString& name, const QString& rights) {
    AddOfficeUser(session, id, name, rights, {QStringLiteral("1611"), QStringLiteral("1133")});
}

// A goods line typed by code into the entry row, then its quantity.
void TypeRequestLine(User& user, const QString& code, const QString& amount) {
    user.ClickCell(QString(), QString::number(user.ReadGrid(QStringLiteral("商品编码")).DataRowCount()),
                   QStringLiteral("商品编码"));
    user.Type(code);
    user.Key(Qt::Key_Return);
    user.ClickCell(QStringLiteral("商品编码"), code, QStringLiteral("数量"));
    user.Type(amount);
    user.Key(Qt::Key_Return);
}

// A new expense request of one line submitted into the requisition flow;
// returns its number.
QString SubmitNewRequest(User& user) {
    user.Menu(QStringLiteral("单据/订单/费用申请单"));
    user.WaitForWindow(kRequestTitle);
    const QString code = user.FieldText(QStringLiteral("单据编号"));
    TypeRequestLine(user, QStringLiteral("010001"), QStringLiteral("2"));
    user.Click(QStringLiteral("审核"));
    user.WaitForWindow(QStringLiteral("请选择审核流程"));
    user.Choose(QStringLiteral("请选择审核流程"), QStringLiteral("采购申请审批流程"));
    user.Click(QStringLiteral("确定"));
    user.WaitForWindow(QStringLiteral("合同管理"));
    return code;
}

QList<QStringList> RequestState(JourneySession& session, const QString& code) {
    return session.Rows(QStringLiteral("Select AuthStatus, FlowID From JXC_Order Where Code='%1'").arg(code));
}

QList<QStringList> RequestSteps(JourneySession& session, const QString& code) {
    return session.Rows(QStringLiteral("Select S.StepName, S.AuthMan, S.AuthResult From OA_AuthStep S Inner Join "
                                       "JXC_Order B On S.ObjID=B.ID And S.DBID=1009 Where B.Code='%1' Order By S.ID")
                            .arg(code));
}

// Opens the request from 待我审批, where it waits for its first step.
void OpenFromMyApprovals(User& user, const QString& code, const QString& waitingFor) {
    user.Menu(QStringLiteral("操作/待我审批"));
    user.WaitForWindow(kEntriesTitle);
    const Grid entries = user.ReadGrid(kEntryCode);
    EXPECT_EQ(entries.Cell(kEntryCode, code, QStringLiteral("审核步骤")), QStringLiteral("发起申请"))
        << entries.Text().toStdString();
    EXPECT_EQ(entries.Cell(kEntryCode, code, QStringLiteral("待审核人")), waitingFor);
    user.DoubleClickCell(kEntryCode, code, kEntryCode);
    user.WaitForWindow(kRequestTitle);
    EXPECT_EQ(user.FieldText(QStringLiteral("单据编号")), code);
}

// A clerk's expense request submitted into its flow from the bill editor;
// Admin, the flow's approver, finds it in 待我审批, opens it there for its
// approval step and approves it: the bill ends its flow and leaves the list.
TEST_P(BillFlowJourney, ExpenseRequestApprovedFromMyApprovals) {
    session->Run([&](User& user) {
        AddUser(*session, 41, kClerk, QStringLiteral("AAAXXXXXXXXXXXX"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        session->SwitchUser(user, kClerk, QString());
        const QString code = SubmitNewRequest(user);
        EXPECT_EQ(RequestState(*session, code), (QList<QStringList>{{QStringLiteral("等待办理"), QStringLiteral("2901")}}));

        session->SwitchUser(user, QStringLiteral("Admin"), QString());
        OpenFromMyApprovals(user, code, QStringLiteral("Admin"));
        user.Click(QStringLiteral("审核"));
        user.WaitForWindow(QStringLiteral("请输入评审意见"));
        user.Choose(QStringLiteral("请输入评审意见"), QStringLiteral("通过"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(kEntriesTitle);
        EXPECT_EQ(RequestState(*session, code), (QList<QStringList>{{QStringLiteral("办理审结"), QStringLiteral("2901")}}));
        EXPECT_EQ(RequestSteps(*session, code),
                  (QList<QStringList>{{QStringLiteral("发起申请"), kClerk, QStringLiteral("通过")},
                                      {QStringLiteral("部门审核"), QStringLiteral("Admin"), QStringLiteral("通过")}}));
        const Grid entries =
            user.WaitForGrid(kEntryCode, [&](const Grid& g) { return g.RowsWhere(kEntryCode, code).isEmpty(); });
        EXPECT_TRUE(entries.RowsWhere(kEntryCode, code).isEmpty()) << entries.Text().toStdString();
    });
}

// The flow's step names the clerk himself and a colleague, neither of whom
// may approve requests. Each finds the clerk's request waiting in 待我审批
// and opens it, and each is refused its step because approving needs 审核:
// being its maker gives no right. The request stays waiting in the
// database with its submission alone.
TEST_P(BillFlowJourney, NamedForARequestsStepIsNotTheRightToDecideIt) {
    session->Run([&](User& user) {
        AddUser(*session, 41, kClerk, QStringLiteral("AAAXXXXXXXXXXXX"));
        AddUser(*session, 43, kNamed, QStringLiteral("AAAXXXXXXXXXXXX"));
        session->Execute(QStringLiteral("Update OA_FlowStep Set AuthManList='%1,%2' Where ObjID=2901 And StepNo=1")
                             .arg(kClerk, kNamed));
        user.WaitForWindow(QStringLiteral("合同管理"));
        session->SwitchUser(user, kClerk, QString());
        const QString code = SubmitNewRequest(user);
        const QList<QStringList> waiting{{QStringLiteral("等待办理"), QStringLiteral("2901")}};
        EXPECT_EQ(RequestState(*session, code), waiting);
        const QList<QStringList> submitted{{QStringLiteral("发起申请"), kClerk, QStringLiteral("通过")}};

        const struct {
            QString user;
            QString refusal;
        } deciders[] = {
            {kClerk, QStringLiteral("用户周申请没有审核权限，不能审批此记录，请联系管理员开通审核权限！")},
            {kNamed, QStringLiteral("用户李文员没有审核权限，不能审批此记录，请联系管理员开通审核权限！")},
        };
        for (const auto& decider : deciders) {
            SCOPED_TRACE(decider.user.toStdString());
            session->SwitchUser(user, decider.user, QString());
            OpenFromMyApprovals(user, code, kClerk + QStringLiteral(",") + kNamed);
            user.Click(QStringLiteral("审核"));
            EXPECT_EQ(user.Answer(QStringLiteral("确定")), decider.refusal);
            user.WaitForWindow(kRequestTitle);
            EXPECT_EQ(RequestState(*session, code), waiting);
            EXPECT_EQ(RequestSteps(*session, code), submitted);
            user.Click(QStringLiteral("退出"));
            user.WaitForWindow(kEntriesTitle);
            user.Click(QStringLiteral("退出"));
        }
    });
}

QV_ON_BOTH_ENGINES(Journey, BillFlowJourney);

} // namespace billflow
} // namespace testsupport::journeys
