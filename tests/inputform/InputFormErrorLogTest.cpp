// A step of the input form that fails is written to the error log under the
// form and the procedure that ran it, and the form goes on: nothing a user
// started fails without a trace.
#include "InputFormFixture.h"

#include "platform/grid/GridControl.h"
#include "support/ErrorLogWatch.h"

#include <QComboBox>

#include <functional>

namespace {

using inputformtest::Engine;
using inputformtest::InputFormTest;

class InputFormErrorLog : public InputFormTest {
public:
    // A record type that needs approval, with one flow Admin may start.
    void OneFlowForContracts() {
        ExecSys("Update DBTblList Set NeedAuth=1 Where ID=4001");
        ASSERT_TRUE(Exec("Insert Into OA_FlowList (ID, DBID, Name, UserListPerm) Values (7, 4001, '经理审批', 'Admin')"));
        ASSERT_TRUE(Exec("Insert Into OA_FlowStep (ObjID, StepNo, Name, AuthManList) Values (7, 1, '部门审批', '王')"));
    }
};

struct FailingStep {
    const char* name;
    // Breaks what the step reads once the form is open, and mends it after.
    const char* breaking;
    const char* mending;
    std::function<void(InputFormErrorLog&)> arrange;
    std::function<void(dlgInputEx&)> act;
    // The part of the log line that names the form and the procedure.
    const char* logged;
    // What shows that the form went on after the failure.
    std::function<void(dlgInputEx&)> after;
};

TEST_P(InputFormErrorLog, AFailingStepIsLoggedUnderTheFormAndItsProcedure) {
    const std::vector<FailingStep> steps{
        {"focus on a group list whose rows cannot be read", "Alter Table HT_Group Rename Column Name To GroupName",
         "Alter Table HT_Group Rename Column GroupName To Name",
         [](InputFormErrorLog&) {},
         [](dlgInputEx& form) {
             ControlItem* group = InputFormTest::Input(form, "GroupID");
             ASSERT_TRUE(group && group->cmbBox);
             group->cmbBox->clear();
             group->IsLoadList = false;
             form.mCtrlItems_GotFocus(group);
         },
         " dlgInputEx.mCtrlItems_GotFocus(",
         [](dlgInputEx& form) {
             EXPECT_FALSE(InputFormTest::Input(form, "GroupID")->IsLoadList) << "the next focus tries again";
         }},
        {"a flow chosen whose steps cannot be read", "Alter Table OA_FlowStep Rename To OA_FlowStep_Away",
         "Alter Table OA_FlowStep_Away Rename To OA_FlowStep",
         [](InputFormErrorLog& test) { test.OneFlowForContracts(); },
         [](dlgInputEx& form) {
             form.cmbFlow->setCurrentIndex(form.cmbFlow->findText(QStringLiteral("经理审批")));
             form.cmbFlow_Click();
         },
         " dlgInputEx.LoadAuthStep(",
         [](dlgInputEx& form) { EXPECT_EQ(form.cmbFlow->currentText(), QStringLiteral("经理审批")) << "the flow stays chosen"; }},
    };
    for (const FailingStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.arrange(*this);
        auto form = Open(dlgInputEx::kAdd, 4001, QStringLiteral("HTB"));
        ASSERT_NE(form->CtrlItems(), nullptr);
        const testsupport::ErrorLogWatch log;
        ASSERT_TRUE(Exec(QString::fromLatin1(step.breaking)));
        step.act(*form);
        ASSERT_TRUE(Exec(QString::fromLatin1(step.mending)));
        ASSERT_EQ(log.Lines().size(), 1) << log.Lines().join('|').toStdString();
        EXPECT_TRUE(log.Lines()[0].contains(QLatin1String(step.logged))) << log.Lines()[0].toStdString();
        step.after(*form);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, InputFormErrorLog, ::testing::Values(Engine::File, Engine::Server),
                         inputformtest::EngineName);

} // namespace
