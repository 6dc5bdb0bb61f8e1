#include "ControlFonts.h"

#include "core/UserOptions.h"
#include "platform/cmdbars/CommandBars.h"
#include "platform/cmdbars/ShortcutCaption.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QWidget>

#include <utility>
#include <vector>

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

// Labels, check boxes, option buttons, command buttons and frames, named or
// not; caption bars are labels that keep their size.
bool IsCaptionControl(const QWidget& widget) {
    if (qobject_cast<const platform::cmdbars::ShortcutCaption*>(&widget))
        return false;
    return qobject_cast<const QLabel*>(&widget) || qobject_cast<const QCheckBox*>(&widget) ||
           qobject_cast<const QRadioButton*>(&widget) || qobject_cast<const QPushButton*>(&widget) ||
           qobject_cast<const QGroupBox*>(&widget);
}

// A list view shows its items as pictures with captions (attachments, rooms);
// a list box is a plain list of texts and keeps its size.
bool IsListView(const QWidget& widget) {
    const auto* list = qobject_cast<const QListWidget*>(&widget);
    return list && list->viewMode() == QListView::IconMode;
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

// Grids, trees and list views take the size as a whole.
bool IsSizedAsAWhole(const QWidget& widget) {
    return qobject_cast<const platform::grid::GridControl*>(&widget) ||
           qobject_cast<const platform::tree::TreeView*>(&widget) || qobject_cast<const QTreeWidget*>(&widget) ||
           IsListView(widget);
}

// The widgets that take the size when passed alone or met on a window.
bool IsSizedAlone(const QWidget& widget) { return qobject_cast<const QTabWidget*>(&widget) || IsSizedAsAWhole(widget); }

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
    if (widget && IsSizedAsAWhole(*widget)) {
        SetPointSize(*widget, points);
        return true;
    }
    return false;
}

// Controls whose inner parts are their own business: what Qt builds inside
// them (an edit box in a spin box, the view of a combo box, a toolbar's
// buttons, the panels of a status bar) is no control of the window.
bool IsClosedControl(const QWidget& widget) {
    if (qobject_cast<const QAbstractScrollArea*>(&widget))
        return !qobject_cast<const QScrollArea*>(&widget);
    return qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractButton*>(&widget) ||
           qobject_cast<const QLabel*>(&widget) || qobject_cast<const QToolBar*>(&widget) ||
           qobject_cast<const QTabBar*>(&widget) || qobject_cast<const QMenuBar*>(&widget) ||
           qobject_cast<const QStatusBar*>(&widget) || qobject_cast<const QCalendarWidget*>(&widget) ||
           qobject_cast<const QAbstractSlider*>(&widget) || qobject_cast<const QProgressBar*>(&widget) ||
           qobject_cast<const platform::grid::GridControl*>(&widget) ||
           qobject_cast<const platform::tree::TreeView*>(&widget);
}

// The controls of a window, whatever container holds them: frames, panels,
// tab pages and scrolled areas are walked through; windows of their own (a
// dialog the window owns) are not.
void CollectControls(QWidget& container, std::vector<QWidget*>& out) {
    QList<QWidget*> children;
    if (auto* tabs = qobject_cast<QTabWidget*>(&container)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (QWidget* page = tabs->widget(i))
                children << page;
    } else if (auto* scroll = qobject_cast<QScrollArea*>(&container)) {
        if (scroll->widget())
            children << scroll->widget();
    } else {
        children = container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    }
    for (QWidget* child : children) {
        if (child->isWindow())
            continue;
        out.push_back(child);
        if (!IsClosedControl(*child))
            CollectControls(*child, out);
    }
}

// False for an object held by a window of its own inside this one (a dialog
// the window owns): that window sizes its own bars when it loads.
bool BelongsToWindow(const QObject& obj, const QWidget& window) {
    for (const QObject* up = obj.parent(); up && up != &window; up = up->parent()) {
        const auto* widget = qobject_cast<const QWidget*>(up);
        if (widget && widget->isWindow())
            return false;
    }
    return true;
}

// A window is a top-level widget or the document of a child window frame; a
// frame or a panel passed alone is none.
bool IsWindow(const QWidget& widget) {
    return widget.isWindow() || qobject_cast<const QMdiSubWindow*>(widget.parentWidget());
}

// A font set on a frame or a panel reaches every child that has none of its
// own, so the controls that keep their size are held at their designed one.
void SizeWindow(QWidget& window, int points) {
    std::vector<QWidget*> controls;
    CollectControls(window, controls);
    std::vector<std::pair<QWidget*, qreal>> kept;
    std::vector<QWidget*> sized;
    for (QWidget* control : controls) {
        if (IsCaptionControl(*control) || IsSizedAlone(*control))
            sized.push_back(control);
        else
            kept.emplace_back(control, control->font().pointSizeF());
    }
    for (QWidget* control : sized) {
        if (IsCaptionControl(*control))
            SetPointSize(*control, points);
        else
            SizeSingleControl(*control, points);
    }
    for (platform::cmdbars::CommandBars* bars : window.findChildren<platform::cmdbars::CommandBars*>())
        if (BelongsToWindow(*bars, window))
            SizeCommandBars(*bars, points);
    for (const auto& [control, designed] : kept) {
        if (control->font().pointSizeF() == designed)
            continue;
        QFont font = control->font();
        font.setPointSizeF(designed);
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
        auto* window = qobject_cast<QWidget*>(&obj);
        if (window && IsWindow(*window))
            SizeWindow(*window, points);
    } catch (...) {
        // a control that refuses the size keeps its own
    }
}

} // namespace mdlReg
