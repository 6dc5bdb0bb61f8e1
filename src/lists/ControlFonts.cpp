#include "ControlFonts.h"

#include "core/UserOptions.h"
#include "platform/cmdbars/CommandBars.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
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

bool IsDesignedControl(const QWidget& widget) {
    const QString name = widget.objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// Labels, check boxes, option buttons, command buttons and frames; caption
// bars keep their size.
bool IsCaptionControl(const QWidget& widget) {
    if (widget.inherits("ShortcutCaption"))
        return false;
    return qobject_cast<const QLabel*>(&widget) || qobject_cast<const QCheckBox*>(&widget) ||
           qobject_cast<const QRadioButton*>(&widget) || qobject_cast<const QPushButton*>(&widget) ||
           qobject_cast<const QGroupBox*>(&widget);
}

void SizeCommandBars(platform::cmdbars::CommandBars& bars, int points) {
    const auto sizeControl = [points](platform::cmdbars::CommandBarControl& control) {
        if (QAction* action = control.Action()) {
            QFont font = action->font();
            font.setPointSize(points);
            action->setFont(font);
        }
    };
    for (int b = 1; b <= bars.Count(); ++b) {
        platform::cmdbars::CommandBar* bar = bars.Bar(b);
        for (int position = 1; bar && position <= bar->Count(); ++position) {
            platform::cmdbars::CommandBarControl* control = bar->Item(position);
            if (!control)
                continue;
            sizeControl(*control);
            platform::cmdbars::CommandBarControl* byId = bars.FindControl(control->Id());
            if (byId && byId->IsPopup() && byId->SubBar())
                for (const auto& entry : byId->SubBar()->Controls())
                    sizeControl(*entry);
        }
    }
}

// A control that takes the size when passed alone or met on a window; false
// for every other object.
bool SizeSingleControl(QObject& obj, int points) {
    if (auto* bars = qobject_cast<platform::cmdbars::CommandBars*>(&obj)) {
        SizeCommandBars(*bars, points);
        return true;
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(&obj)) {
        SetPointSize(*tabs->tabBar(), points); // the captions, not the pages
        return true;
    }
    auto* widget = qobject_cast<QWidget*>(&obj);
    if (widget && (qobject_cast<platform::grid::GridControl*>(widget) ||
                   qobject_cast<platform::tree::TreeView*>(widget) || qobject_cast<QTreeWidget*>(widget) ||
                   qobject_cast<QListWidget*>(widget))) {
        SetPointSize(*widget, points);
        return true;
    }
    return false;
}

// A font set on a frame or a window part reaches every child that has none
// of its own; the controls that keep their size are held at it.
void SizeWindow(QWidget& window, int points) {
    const QList<QWidget*> controls = window.findChildren<QWidget*>();
    QHash<QWidget*, qreal> designed;
    for (QWidget* control : controls)
        if (IsDesignedControl(*control))
            designed.insert(control, control->font().pointSizeF());
    QSet<QWidget*> sized;
    for (QWidget* control : controls) {
        if (!IsDesignedControl(*control))
            continue;
        if (IsCaptionControl(*control)) {
            SetPointSize(*control, points);
            sized.insert(control);
        } else if (SizeSingleControl(*control, points)) {
            sized.insert(control);
        }
    }
    for (platform::cmdbars::CommandBars* bars : window.findChildren<platform::cmdbars::CommandBars*>())
        SizeCommandBars(*bars, points);
    for (auto it = designed.constBegin(); it != designed.constEnd(); ++it) {
        QWidget* control = it.key();
        if (sized.contains(control) || control->font().pointSizeF() == it.value())
            continue;
        QFont font = control->font();
        font.setPointSizeF(it.value());
        control->setFont(font);
    }
}

} // namespace

void LoadCtrlFont(QObject& obj) {
    const int points = PointSizeOfOption(core::gSysFontSize);
    if (points == 0)
        return;
    try {
        if (SizeSingleControl(obj, points))
            return;
        if (auto* window = qobject_cast<QWidget*>(&obj))
            SizeWindow(*window, points);
    } catch (...) {
        // a control that refuses the size keeps its own
    }
}

} // namespace mdlReg
