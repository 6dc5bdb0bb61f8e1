/*
 * Passes on the shell's main window lookup under this namespace.
 */
#include "MainWindowOwner.h"
#include "windows/MainWindowLookup.h"

#include <QApplication>
#include <QWidget>

namespace billbrowser {

QWidget* MainWindowWidget() { return shell::MainWindowWidget(); }

} // namespace billbrowser
