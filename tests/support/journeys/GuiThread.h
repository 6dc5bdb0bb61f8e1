#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>

#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

// The program runs on the GUI thread, the journey's user on a thread of its
// own. Everything the user reads or does is handed to the GUI thread as a
// queued call, so it runs whenever the program waits for input: in its main
// loop, or in the loop of a modal window it has opened.
namespace testsupport::journeys {

// A step the user could not take: a control not found, a window that never
// came, the program not answering. Ends the journey with its text.
class JourneyFailure : public std::runtime_error {
public:
    explicit JourneyFailure(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// Runs `work` on the GUI thread and returns its result; fails when the
// program does not come back to its event loop within the timeout.
template <typename Work>
auto OnGui(Work work, std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    using Result = std::invoke_result_t<Work&>;
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> future = promise->get_future();
    QMetaObject::invokeMethod(
        qApp,
        [promise, work = std::move(work)]() mutable {
            try {
                if constexpr (std::is_void_v<Result>) {
                    work();
                    promise->set_value();
                } else {
                    promise->set_value(work());
                }
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
        },
        Qt::QueuedConnection);
    if (future.wait_for(timeout) != std::future_status::ready)
        throw JourneyFailure(QStringLiteral("the program did not answer within %1 s").arg(timeout.count() / 1000));
    return future.get();
}

} // namespace testsupport::journeys
