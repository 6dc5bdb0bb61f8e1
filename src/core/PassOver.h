#pragma once

#include "ErrorLog.h"

#include <QString>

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

} // namespace core
