#pragma once

#include <QPointer>
#include <QWidget>

// Which window a dialog opens over. A dialog owned by a window stays above
// it, so a message box can never hide behind the window it is about.
namespace platform::ui {

// The active window; while start-up shows its first window (the splash) and
// no window is active yet, that window; else none.
QWidget* DialogOwner();

// Names the window start-up shows before the main window, for the object's
// lifetime; the one named before comes back afterwards. A window that is
// hidden or destroyed meanwhile owns nothing.
class ScopedStartupWindow {
public:
    explicit ScopedStartupWindow(QWidget* window);
    ~ScopedStartupWindow();

    ScopedStartupWindow(const ScopedStartupWindow&) = delete;
    ScopedStartupWindow& operator=(const ScopedStartupWindow&) = delete;

private:
    QPointer<QWidget> mPrevious;
};

} // namespace platform::ui
