/*
 * Answers the time from one shared override, or from the system clock when none is set. Each
 * FixedClock puts back the override it found, so overlapping ones must end in reverse order.
 */
#include "core/Clock.h"

namespace core {
namespace {

std::optional<QDateTime>& FixedNow() {
    static std::optional<QDateTime> fixed;
    return fixed;
}

} // namespace

QDateTime Now() { return FixedNow() ? *FixedNow() : QDateTime::currentDateTime(); }

QDate Today() { return Now().date(); }

FixedClock::FixedClock(const QDateTime& now) : earlier_(FixedNow()) { FixedNow() = now; }

FixedClock::~FixedClock() { FixedNow() = earlier_; }

} // namespace core
