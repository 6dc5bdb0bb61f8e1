#include "MainWindowOwner.h"
#include "shell/windows/MainWindowLookup.h"

#include <QApplication>
#include <QWidget>

namespace billbrowser {

QWidget* MainWindowWidget() { return shell::MainWindowWidget(); }

} // namespace billbrowser
