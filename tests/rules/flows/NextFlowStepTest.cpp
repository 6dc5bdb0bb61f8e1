// The step an approval row added now belongs to, from the record's last
// approval row and the flow's steps.
#include "core/SqlLookupFixture.h"

#include "rules/flows/NextFlowStep.h"

#include <gtest/gtest.h>

namespace flowrules {

class NextFlowStep : public LookupAccountSetTest {
protected:
    void SetUp() override {
        LookupAccountSetTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        Exec(QStringLiteral("Create Table Test_Steps (ID int, ObjID int, FlowCurNo int, AuthResult varchar(20))"));
        for (int step = 1; step <= 3; ++step)
            Exec(QStringLiteral("Insert Into OA_FlowDetail (ObjID, OrderNo, Name) Values (9085, %1, '第%1步')").arg(step));
    }
    // A step of 0 is stored as Null.
    void Row(long owner, int step, const char* result) {
        Exec(QStringLiteral("Insert Into Test_Steps (ObjID, FlowCurNo, AuthResult) Values (%1, %2, %3)")
                 .arg(owner)
                 .arg(step == 0 ? QStringLiteral("Null") : QString::number(step))
                 .arg(result ? QStringLiteral("'") + QString::fromUtf8(result) + QStringLiteral("'") : QStringLiteral("Null")));
    }
};

TEST_P(NextFlowStep, TheLastRowDecidesTheStep) {
    struct Case {
        long owner;
        std::vector<std::pair<int, const char*>> rows;
        long step;
        QString name;
    };
    const Case cases[] = {
        {1, {}, 1, QStringLiteral("第1步")},
        {2, {{1, "通过"}, {2, "通过"}}, 3, QStringLiteral("第3步")},
        {3, {{1, "通过"}, {2, "未通过"}}, 2, QStringLiteral("第2步")},
        {4, {{1, "通过"}, {2, ""}}, 2, QStringLiteral("第2步")},
        // A row without a result yet keeps its step: it is approved again.
        {5, {{1, "通过"}, {2, nullptr}}, 2, QStringLiteral("第2步")},
        // Passed on the last step: the flow is finished.
        {6, {{3, "通过"}}, 4, QString()},
        // A row without a step number is not the last one, on either engine.
        {7, {{1, "通过"}, {0, "通过"}}, 2, QStringLiteral("第2步")},
    };
    for (const Case& c : cases) {
        for (const auto& [step, result] : c.rows)
            Row(c.owner, step, result);
        long step = -1;
        EXPECT_EQ(mdlSystem::GetNextFlowStep(9085, c.owner, QStringLiteral("Test_Steps"), step), c.name) << c.owner;
        EXPECT_EQ(step, c.step) << c.owner;
    }
    EXPECT_EQ(ErrorLogText(), QString());
}

TEST_P(NextFlowStep, AFlowWithoutStepsOrABadTableGivesNoStep) {
    long step = 0;
    EXPECT_EQ(mdlSystem::GetNextFlowStep(7777, 1, QStringLiteral("Test_Steps"), step), QString());
    EXPECT_EQ(step, 1);
    EXPECT_EQ(ErrorLogText(), QString());
    EXPECT_EQ(mdlSystem::GetNextFlowStep(9085, 1, QStringLiteral("Test_Steps Where 1=1;"), step), QString());
    EXPECT_EQ(mdlSystem::GetNextFlowStep(9085, 1, QStringLiteral("No_Such_Table"), step), QString());
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("GetNextFlowStep")));
    EXPECT_TRUE(ErrorLogText().contains(QStringLiteral("No_Such_Table")));
}

QV_LOOKUP_ON_BOTH_ENGINES(NextFlowStep);

} // namespace flowrules
