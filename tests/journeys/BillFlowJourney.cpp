#include "JourneyOnEngines.h"

namespace testsupport::journeys {
namespace billflow {

class BillFlowJourney : public JourneyOnEngines {};

const QString kRequestTitle = QStringLiteral("费用申请单");
const QString kEntriesTitle = QStringLiteral("审批事项[审批]");
const QString kEntryCode = QStringLiteral("编号");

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

QList<QStringList> RequestState(JourneySession& session, const QString& code) {
    return session.Rows(QStringLiteral("Select AuthStatus, FlowID From JXC_Order Where Code='%1'").arg(code));
}

// An expense request submitted into its flow from the bill editor, found in
// 待我审批, opened there for its approval step and approved: the bill ends
// its flow and leaves the list.
TEST_P(BillFlowJourney, ExpenseRequestApprovedFromMyApprovals) {
    session->Run([&](User& user) {
        user.Menu(QStringLiteral("单据/订单/费用申请单"));
        user.WaitForWindow(kRequestTitle);
        const QString code = user.FieldText(QStringLiteral("单据编号"));
        TypeRequestLine(user, QStringLiteral("010001"), QStringLiteral("2"));
        user.Click(QStringLiteral("提交审批"));
        user.WaitForWindow(QStringLiteral("请选择审核流程"));
        user.Choose(QStringLiteral("请选择审核流程"), QStringLiteral("采购申请审批流程"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("合同管理"));
        EXPECT_EQ(RequestState(*session, code), (QList<QStringList>{{QStringLiteral("等待办理"), QStringLiteral("2901")}}));

        user.Menu(QStringLiteral("操作/待我审批"));
        user.WaitForWindow(kEntriesTitle);
        Grid entries = user.ReadGrid(kEntryCode);
        EXPECT_EQ(entries.Cell(kEntryCode, code, QStringLiteral("审核步骤")), QStringLiteral("发起申请"))
            << entries.Text().toStdString();
        EXPECT_EQ(entries.Cell(kEntryCode, code, QStringLiteral("待审核人")), QStringLiteral("Admin"));

        // The entry opens the bill itself, for its approval step.
        user.DoubleClickCell(kEntryCode, code, kEntryCode);
        user.WaitForWindow(kRequestTitle);
        EXPECT_EQ(user.FieldText(QStringLiteral("单据编号")), code);
        user.Click(QStringLiteral("提交审批"));
        user.WaitForWindow(QStringLiteral("请输入评审意见"));
        user.Choose(QStringLiteral("请输入评审意见"), QStringLiteral("通过"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(kEntriesTitle);
        EXPECT_EQ(RequestState(*session, code), (QList<QStringList>{{QStringLiteral("办理审结"), QStringLiteral("2901")}}));
        EXPECT_EQ(session->Rows(QStringLiteral("Select S.StepName, S.AuthMan, S.AuthResult From OA_AuthStep S Inner Join "
                                               "JXC_Order B On S.ObjID=B.ID And S.DBID=1009 Where B.Code='%1' Order By S.ID")
                                    .arg(code)),
                  (QList<QStringList>{{QStringLiteral("发起申请"), QStringLiteral("Admin"), QStringLiteral("通过")},
                                      {QStringLiteral("部门审核"), QStringLiteral("Admin"), QStringLiteral("通过")}}));
        entries = user.WaitForGrid(kEntryCode, [&](const Grid& g) { return g.RowsWhere(kEntryCode, code).isEmpty(); });
        EXPECT_TRUE(entries.RowsWhere(kEntryCode, code).isEmpty()) << entries.Text().toStdString();
    });
}

QV_ON_BOTH_ENGINES(Journey, BillFlowJourney);

} // namespace billflow
} // namespace testsupport::journeys
