#pragma once

class QWidget;

namespace billbrowser {

// The program's main window, owner of the windows opened here; null without one.
QWidget* MainWindowWidget();

} // namespace billbrowser
