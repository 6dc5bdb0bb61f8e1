#pragma once

#include <Qt>

namespace platform::ui {

// Shows the busy pointer for its lifetime; guards nest.
class WaitCursor {
public:
    // Qt::WaitCursor is the hourglass, Qt::BusyCursor the arrow with one.
    explicit WaitCursor(Qt::CursorShape shape = Qt::WaitCursor);
    ~WaitCursor();

    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool mShown;
};

} // namespace platform::ui
