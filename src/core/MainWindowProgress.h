#pragma once

#include <QString>

#include <functional>

// The main window's progress bar, for core procedures that run long. The
// main window sits above the core services and registers its progress
// calls at start-up; without them (tests, tools) progress goes nowhere.
namespace core {

struct ProgressDisplay {
    // Shows the text and the bar at 0 and lets pending window messages run once.
    std::function<void(const QString& text)> on;
    // Sets the bar; 100 and above show 100.
    std::function<void(int percent)> value;
    // Empties the text and hides the bar.
    std::function<void()> off;
};

void SetProgressDisplay(ProgressDisplay display);
void ResetProgressDisplay();

// The registered calls; each does nothing when its call is not registered.
void ProgressOn(const QString& text);
void ProgressValue(int percent);
void ProgressOff();

// The progress shown for the length of one piece of work, off again on
// every way out of it.
class ProgressShown {
public:
    explicit ProgressShown(const QString& text) { ProgressOn(text); }
    ~ProgressShown() { ProgressOff(); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;
};

} // namespace core
