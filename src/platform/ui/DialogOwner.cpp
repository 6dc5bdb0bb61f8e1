/*
 * Picks a dialog's parent from the active window or the start-up window held in a function-local
 * static.
 */
#include "platform/ui/DialogOwner.h"

#include <QApplication>

namespace platform::ui {

namespace {

QPointer<QWidget>& StartupWindow() {
    static QPointer<QWidget> window;
    return window;
}

} // namespace

QWidget* DialogOwner() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // The QPointer reads as null once the window is destroyed, so the visibility test never
    // touches a dead widget.
    QWidget* startup = StartupWindow();
    return startup && startup->isVisible() ? startup : nullptr;
}

ScopedStartupWindow::ScopedStartupWindow(QWidget* window) : mPrevious(StartupWindow()) { StartupWindow() = window; }

ScopedStartupWindow::~ScopedStartupWindow() { StartupWindow() = mPrevious; }

} // namespace platform::ui
