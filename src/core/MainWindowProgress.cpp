/*
 * Holds one process-wide set of progress callbacks that the free functions forward to, testing the
 * callbacks separately so that a display may supply just some of them.
 */
#include "MainWindowProgress.h"

#include <utility>

namespace core {

namespace {

ProgressDisplay& Display() {
    static ProgressDisplay display;
    return display;
}

} // namespace

void SetProgressDisplay(ProgressDisplay display) {
    Display() = std::move(display);
}

void ResetProgressDisplay() {
    Display() = {};
}

void ProgressOn(const QString& text) {
    if (Display().on)
        Display().on(text);
}

void ProgressValue(int percent) {
    if (Display().value)
        Display().value(percent);
}

void ProgressOff() {
    if (Display().off)
        Display().off();
}

} // namespace core
