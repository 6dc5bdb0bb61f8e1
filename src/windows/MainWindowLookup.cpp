/*
 * Finds the main window by scanning the top-level widgets on each call, caching nothing.
 */
#include "MainWindowLookup.h"

#include <QApplication>
#include <QWidget>

namespace shell {

QWidget* MainWindowWidget() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("frmMain"))
            return widget;
    return nullptr;
}

} // namespace shell
