#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

namespace core {

// The one clock behind "now" and "today" for the rules that depend on the date
// (year and month windows, day counts, daily markers). Tests fix it with a
// FixedClock so those rules can be checked on chosen dates.
QDateTime Now();
QDate Today();

// Fixes the clock for its lifetime and restores the earlier setting after.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& now);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    std::optional<QDateTime> earlier_;
};

} // namespace core
