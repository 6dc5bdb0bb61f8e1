#include "ControlFonts.h"

#include "core/ErrorLog.h"
#include "core/UserOptions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace mdlReg {

namespace {

// The point size of the option; 0 leaves the fonts alone.
int PointSizeOfOption(const QString& option) {
    if (option == QLatin1String("MiddleSize"))
        return 11;
    if (option == QLatin1String("LargeSize"))
        return 13;
    return 0;
}

void SetPointSize(QWidget& widget, int points) {
    QFont font = widget.font();
    font.setPointSize(points);
    widget.setFont(font);
}

// Grids, trees, lists and tabs: the controls that take the size even when
// passed alone.
bool IsSizedControl(const QWidget& widget) {
    return qobject_cast<const QAbstractItemView*>(&widget) || qobject_cast<const QTabWidget*>(&widget) ||
           qobject_cast<const QTabBar*>(&widget);
}

// The caption-bearing controls of a window.
bool IsCaptionControl(const QWidget& widget) {
    return qobject_cast<const QLabel*>(&widget) || qobject_cast<const QAbstractButton*>(&widget) ||
           qobject_cast<const QGroupBox*>(&widget);
}

} // namespace

void LoadCtrlFont(QWidget& obj) {
    try {
        const int points = PointSizeOfOption(core::gSysFontSize);
        if (points == 0)
            return;
        if (IsSizedControl(obj)) {
            SetPointSize(obj, points);
            return;
        }
        // A window: its own font stays; its controls, at any depth, change.
        for (QWidget* child : obj.findChildren<QWidget*>()) {
            if (IsCaptionControl(*child) || IsSizedControl(*child))
                SetPointSize(*child, points);
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlReg", QStringLiteral("LoadCtrlFont"));
    }
}

} // namespace mdlReg
