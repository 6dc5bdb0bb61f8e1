/*
 * Fills a table with seven approval flows and checks which of them the input box offers in its
 * flow mode. Offered sets the current user by name, opens a box for record type 50 and returns its
 * entries as "text=ID"; the second test confirms a choice and reads it back. Both tests run on the
 * file and the server engine.
 */
#include "InputBoxFixture.h"

namespace flowchoicetests {

namespace {

using admintest::Engine;
using admintest::InputBoxTest;

// The flow choice offers the flows of the record type whose starters hold the
// logged-in user, in the order of their steps; none is chosen at first.
class FlowChoice : public InputBoxTest {
protected:
    void SetUp() override {
        InputBoxTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that call, so it is tested
        // here before the table is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        Exec("Delete From OA_FlowList"); // the template's own flows
        Exec("Insert Into OA_FlowList (ID,DBID,Name,UserListPerm,StepS) Values (1,50,'总经理审批','李四,王五',2)");
        Exec("Insert Into OA_FlowList (ID,DBID,Name,UserListPerm,StepS) Values (2,50,'部门审批','[所有人]',1)");
        // This starter's name begins with another user's whole name, so a plain substring match
        // would wrongly offer flow 3.
        Exec("Insert Into OA_FlowList (ID,DBID,Name,UserListPerm,StepS) Values (3,50,'李四丰流程','李四丰',0)");
        Exec("Insert Into OA_FlowList (ID,DBID,Name,UserListPerm,StepS) Values (4,51,'其他类型','李四',0)");
        Exec("Insert Into OA_FlowList (ID,DBID,Name,UserListPerm,StepS) Values (5,50,'财务审批','赵六,李四',2)");
        Exec("Insert Into OA_FlowList (ID,DBID,Name,UserListPerm,StepS) Values (6,50,'外聘审批','O''Brien',4)");
        Exec("Insert Into OA_FlowList (ID,DBID,Name,UserListPerm,StepS) Values (7,50,'空名单',Null,0)");
    }
    QStringList Offered(const QString& user) {
        core::gUserName = user;
        dlgInput box;
        box.SetGridType(50);
        box.Init(dlgInput::kModeFlow, QString(), QString());
        EXPECT_EQ(box.windowTitle(), QStringLiteral("请选择审核流程"));
        EXPECT_EQ(box.lblInput->text(), QStringLiteral("请选择审核流程"));
        EXPECT_EQ(Shown(box), QStringLiteral("--E-"));
        EXPECT_EQ(box.cmbEdit->currentIndex(), -1);
        return Entries(*box.cmbEdit);
    }
};

TEST_P(FlowChoice, OffersTheFlowsTheUserMayStart) {
    // Flow 2 has step 1 and comes first; flows 1 and 5 share step 2 and follow in ID order.
    EXPECT_EQ(Offered(QStringLiteral("李四")), QStringList({"部门审批=2", "总经理审批=1", "财务审批=5"}));
    EXPECT_EQ(Offered(QStringLiteral("O'Brien")), QStringList({"部门审批=2", "外聘审批=6"}));
    EXPECT_EQ(Offered(QStringLiteral("李")), QStringList({"部门审批=2"}));
    EXPECT_EQ(Count("Select Count(*) From OA_FlowList"), 7);
}

TEST_P(FlowChoice, TheCallerReadsTheChosenFlow) {
    dlgInput box;
    box.SetGridType(50);
    box.Init(dlgInput::kModeFlow, QString(), QString());
    box.cmdOK_Click();
    EXPECT_EQ(box.cmbEdit->currentIndex(), -1) << "confirmed without a choice";
    // Entry 1 is flow 1, since flow 2 sorts before it.
    box.cmbEdit->setCurrentIndex(1);
    box.cmdOK_Click();
    EXPECT_EQ(box.SelectedID(), 1);
    EXPECT_EQ(box.mlngGridType, 50);
}

INSTANTIATE_TEST_SUITE_P(Engines, FlowChoice, ::testing::Values(Engine::File, Engine::Server), admintest::EngineName);

} // namespace

} // namespace flowchoicetests
