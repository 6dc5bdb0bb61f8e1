/*
 * Checks three ways of carrying on after a failing step. LoggedSteps writes each failure to the
 * error log and gives a neutral result, PassOver drops it without a trace, and ResumeStep hands it
 * to the ResumingSteps command around it, which can report the last one. Steps are lambdas that
 * fail by throwing, and ErrorLogWatch shows what reached the log. For ResumeStep it is the objects
 * alive at the time of the call that decide whether a failure is kept or thrown on.
 */
#include "core/PassOver.h"
#include "core/CurrentError.h"
#include "platform/base/AppError.h"
#include "support/ErrorLogWatch.h"

#include <QObject>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Marked as never returning so that a lambda which only calls it may promise an int without a
// return statement.
[[noreturn]] void Fail(const QString& description) { throw platform::AppError(3021, description); }

TEST(LoggedSteps, AFailingStepIsLoggedGivesItsNeutralResultAndTheNextStepRuns) {
    testsupport::ErrorLogWatch log;
    core::LoggedSteps steps("mdlDemo", QStringLiteral("BuildAll"));
    QStringList ran;

    // The result type is spelled out because the lambda returns nothing it could be deduced from.
    // Run needs it to make the neutral value, here 0.
    const int count = steps.Run([&]() -> int { Fail(QStringLiteral("第一步失败")); }, QStringLiteral("Select 1"));
    const QString text = steps.Run([&] {
        ran << "second";
        return QStringLiteral("第二步");
    });
    // A standard exception that is no AppError is caught as well, and the neutral value of a
    // pointer is null.
    const auto pointer = steps.Run([&]() -> std::shared_ptr<int> { throw std::runtime_error("not an AppError"); });
    steps.Run([&] { ran << "last"; });

    EXPECT_EQ(count, 0);
    EXPECT_EQ(text, "第二步");
    EXPECT_EQ(pointer, nullptr);
    EXPECT_EQ(ran, QStringList({"second", "last"}));
    EXPECT_TRUE(steps.Failed());

    const QStringList lines = log.Lines();
    ASSERT_EQ(lines.size(), 2);
    // The optional text given to Run appears between the parentheses; the second failure gave
    // none, so its parentheses are empty.
    EXPECT_TRUE(lines[0].contains("mdlDemoBuildAll(Select 1) Err(3021): : 第一步失败")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("mdlDemoBuildAll() Err(")) << lines[1].toStdString();
}

TEST(LoggedSteps, StepsThatSucceedLeaveNoTrace) {
    testsupport::ErrorLogWatch log;
    QObject window;
    window.setObjectName("dlgDemo");
    core::LoggedSteps steps(&window, QStringLiteral("Form_Load"));
    EXPECT_TRUE(steps.Run([] { return true; }));
    steps.Run([] {});
    EXPECT_FALSE(steps.Failed());
    EXPECT_TRUE(log.Lines().isEmpty());

    // A window owner is named by its class.
    core::LoggedSteps(&window, QStringLiteral("Form_Unload")).Run([] { Fail(QStringLiteral("保存失败")); });
    ASSERT_EQ(log.Lines().size(), 1);
    // The class name is used and not the object name "dlgDemo", and a dot follows it, whereas an
    // owner given as text is joined to the procedure directly.
    EXPECT_TRUE(log.Lines()[0].contains("QObject.Form_Unload() Err(3021): : 保存失败")) << log.Lines()[0].toStdString();
}

TEST(PassOver, AFailingStepLeavesNoTraceAndTheNextStepRuns) {
    testsupport::ErrorLogWatch log;
    int ran = 0;
    core::PassOver([] { Fail(QStringLiteral("略过")); });
    core::PassOver([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log.Lines().isEmpty());
}

} // namespace

namespace {

struct EndRequest {}; // no error: as the program's end request

// Inside a command a failing step is passed over and the next one runs; the
// command reports the last failure once. Outside any command, and inside a
// modal window's own loop within one, a failure reaches its caller; so does
// an end request anywhere.
TEST(ResumingSteps, FailingStepsAreNotedInsideACommandAndReachTheCallerElsewhere) {
    // No ResumingSteps object exists yet, so the failure is thrown on to the caller.
    EXPECT_THROW(core::ResumeStep([] { Fail(QStringLiteral("无命令")); }), platform::AppError);
    {
        // The command lasts as long as this object, so the closing brace of the block ends it and
        // the check after the block is outside again.
        core::ResumingSteps command;
        QStringList ran;
        core::ResumeStep([] { Fail(QStringLiteral("第一步失败")); });
        core::ResumeStep([&] { ran << "second"; });
        core::ResumeStep([] { Fail(QStringLiteral("第三步失败")); });
        core::ResumeStep([&] { ran << "last"; });
        EXPECT_EQ(ran, (QStringList{"second", "last"}));
        EXPECT_TRUE(command.Failed());
        QString reported;
        int reports = 0;
        // The callback runs once for two failures, and while it runs CurrentError holds the later
        // one, from the third step.
        command.ReportLast([&] {
            ++reports;
            reported = core::CurrentError().Description;
        });
        EXPECT_EQ(reports, 1);
        EXPECT_EQ(reported, QStringLiteral("第三步失败"));

        // EndRequest is not an error type, so it passes straight through a command that would have
        // kept an AppError.
        EXPECT_THROW(core::ResumeStep([] { throw EndRequest{}; }), EndRequest);
        {
            // This suspends the surrounding command only while it is in scope. The step after the
            // inner block fails without throwing, so the command has taken over again.
            const core::OutsideResumingSteps modalLoop;
            EXPECT_THROW(core::ResumeStep([] { Fail(QStringLiteral("对话框里")); }), platform::AppError);
        }
        core::ResumeStep([] { Fail(QStringLiteral("又回到命令")); });
    }
    EXPECT_THROW(core::ResumeStep([] { Fail(QStringLiteral("命令之后")); }), platform::AppError);
    // A new command starts with no failures, whatever happened in the earlier one, and ReportLast
    // then leaves its callback uncalled.
    core::ResumingSteps quiet;
    EXPECT_FALSE(quiet.Failed());
    quiet.ReportLast([] { ADD_FAILURE() << "nothing failed"; });
}

} // namespace
