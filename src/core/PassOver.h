#pragma once

#include "ErrorLog.h"

#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

// Procedures whose steps each go on after a failure of the step before.
namespace core {

// Runs one step whose failure is passed over without a trace: whatever the
// step raises, the procedure goes on with its next step.
template <typename Step>
void PassOver(Step&& step) {
    try {
        step();
    } catch (...) {
    }
}

// Runs the steps of one procedure, each on its own: a step that raises is
// written to the error log under the procedure's owner and name (with the
// step's context, and the failure's description as the message), gives its
// neutral result (a value-initialised one: false, 0, an empty text or list,
// a null pointer), and the procedure goes on with its next step.
//
//     core::LoggedSteps steps(this, QStringLiteral("Form_Load"));
//     steps.Run([&] { mdlReg::LoadFormPos(*this); });
//     const QString scope = steps.Run([&] { return ScopeCondition(); }, sql);
//     if (steps.Failed()) ...
class LoggedSteps {
public:
    LoggedSteps(ErrOwner owner, QString procedure) : mOwner(std::move(owner)), mProcedure(std::move(procedure)) {}

    template <typename Step, typename Result = std::remove_cvref_t<std::invoke_result_t<Step&>>>
    Result Run(Step&& step, const QString& context = QString()) {
        static_assert(std::is_void_v<Result> || std::is_default_constructible_v<Result>,
                      "a step's result needs a neutral (default) value");
        try {
            return step();
        } catch (...) {
            mFailed = true;
            mdlFile::WriteErrorLog(mOwner, mProcedure, context);
        }
        if constexpr (!std::is_void_v<Result>)
            return Result{};
    }

    // Whether a step run so far failed.
    bool Failed() const { return mFailed; }

private:
    ErrOwner mOwner;
    QString mProcedure;
    bool mFailed = false;
};

// A command whose steps each go on after a failure, however deep they lie:
// while one is open, every step run through ResumeStep that fails is passed
// over and noted, and the command learns afterwards whether any failed (and
// which failure came last) to report it once. Outside such a command
// ResumeStep runs its step plainly and a failure reaches the caller as
// before. Only errors are passed over: a request to end the program is no
// error and goes on its way.
//
//     core::ResumingSteps steps;
//     ... (code that reaches core::ResumeStep) ...
//     steps.ReportLast([] { mdlFile::WriteErrorLog(owner, procedure, QString(), CurrentError().Description); });
class ResumingSteps {
public:
    ResumingSteps() : mOuter(Current()) { Current() = this; }
    ~ResumingSteps() { Current() = mOuter; }
    ResumingSteps(const ResumingSteps&) = delete;
    ResumingSteps& operator=(const ResumingSteps&) = delete;

    bool Failed() const { return mLastFailure != nullptr; }
    // Called in a trap: notes the failure being handled.
    void NoteCurrent() { mLastFailure = std::current_exception(); }
    // When a step failed, runs the report as a trap of the last failure
    // (CurrentError() reads it there).
    template <typename Report>
    void ReportLast(Report&& report) const {
        if (!mLastFailure)
            return;
        try {
            std::rethrow_exception(mLastFailure);
        } catch (...) {
            report();
        }
    }

    // The innermost open command; null when none is.
    static ResumingSteps*& Current() {
        static thread_local ResumingSteps* current = nullptr;
        return current;
    }

private:
    ResumingSteps* mOuter;
    std::exception_ptr mLastFailure;
};

// While a modal window runs its own loop inside a command, what the user
// does there is no step of that command: its failures reach their own traps.
class OutsideResumingSteps {
public:
    OutsideResumingSteps() : mOuter(ResumingSteps::Current()) { ResumingSteps::Current() = nullptr; }
    ~OutsideResumingSteps() { ResumingSteps::Current() = mOuter; }
    OutsideResumingSteps(const OutsideResumingSteps&) = delete;
    OutsideResumingSteps& operator=(const OutsideResumingSteps&) = delete;

private:
    ResumingSteps* mOuter;
};

template <typename Step>
void ResumeStep(Step&& step) {
    ResumingSteps* command = ResumingSteps::Current();
    if (!command) {
        step();
        return;
    }
    try {
        step();
    } catch (const std::exception&) {
        command->NoteCurrent();
    }
}

} // namespace core
