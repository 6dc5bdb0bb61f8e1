/*
 * Turns the exception in flight into a number and text by rethrowing it and catching it by type,
 * unless this thread has marked that same exception as cleared.
 */
#include "CurrentError.h"

#include "platform/base/AppError.h"

#include <exception>
#include <new>
#include <stdexcept>

namespace core {
namespace {

// The exception whose error was cleared; a later one is current again.
thread_local std::exception_ptr cleared;

} // namespace

void ClearCurrentError() {
    // Keeping the pointer also keeps the exception object alive, so a later exception cannot take
    // its place in memory and pass for it.
    cleared = std::current_exception();
}

ErrInfo CurrentError() {
    const std::exception_ptr inFlight = std::current_exception();
    if (!inFlight || inFlight == cleared)
        return {};
    // The handlers run from specific to general: bad_alloc and out_of_range derive from
    // std::exception and would get the general number 5 if it were caught first.
    try {
        std::rethrow_exception(inFlight);
    } catch (const platform::AppError& e) {
        return {e.Number(), e.Description()};
    } catch (const std::bad_alloc&) {
        return {7, QStringLiteral("内存溢出")};
    } catch (const std::out_of_range& e) {
        return {9, QStringLiteral("下标越界：%1").arg(QString::fromLocal8Bit(e.what()))};
    } catch (const std::exception& e) {
        return {5, QStringLiteral("无效的过程调用或参数：%1").arg(QString::fromLocal8Bit(e.what()))};
    } catch (...) {
        return {5, QStringLiteral("无效的过程调用或参数")};
    }
}

} // namespace core
