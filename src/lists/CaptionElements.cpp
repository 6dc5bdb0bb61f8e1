/*
 * Lists the texts of a window or control that can be given another caption. CaptionElementsOf
 * picks a reader by the type of the object, and the reader returns one element per text: a key,
 * the present text, a proposed title, a function that writes a new text back and, for some kinds,
 * a marker in brackets. The list is a snapshot, while the write functions act on the live control
 * later. Most of them hold it through a QPointer, so a call after the control is gone does
 * nothing.
 */
#include "CaptionElements.h"

#include "platform/cmdbars/CommandBars.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include <QPointer>

namespace lists {

namespace {

// Marker("12") gives "[12]". Command bars put the control's key inside, while trees, lists and
// tabs put the form id.
QString Marker(const QString& inside) { return QLatin1Char('[') + inside + QLatin1Char(']'); }

// Controls placed by the window's designer carry their designed name; parts
// Qt builds inside composite widgets carry none, or a "qt_" one.
bool IsDesignedControl(const QWidget& widget) {
    const QString name = widget.objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// The pre-filled title of a window element: its name without the prefixes
// that make it a control's name, so frmGoods reads Goods and cmdOK reads OK.
QString WindowElementTitle(const QString& name, bool isWindow) {
    QString title = name;
    if (isWindow)
        return title.remove(QStringLiteral("frm"));
    // The longest prefix must come first: if "lbl" were removed before it, "lblframeParentName"
    // would end as "frameParentName" instead of "Name".
    for (const char* prefix : {"lblframeParent", "lbl", "chk", "cmd"})
        title.remove(QString::fromLatin1(prefix));
    return title;
}

// The QPointer turns null when the widget is deleted, so the function may outlive the window it
// was made for.
template <typename Widget>
std::function<void(const QString&)> Writer(Widget* widget, void (Widget::*set)(const QString&)) {
    QPointer<Widget> guarded(widget);
    return [guarded, set](const QString& text) {
        if (guarded)
            (guarded.data()->*set)(text);
    };
}

// A child of another kind, such as a line edit or a combo box, adds nothing: its text is data, not
// a caption. Subclasses of the four kinds are included, because qobject_cast accepts them.
void AddWindowControl(std::vector<CaptionElement>& out, QWidget& child) {
    const QString key = child.objectName();
    const QString title = WindowElementTitle(key, false);
    if (auto* label = qobject_cast<QLabel*>(&child))
        out.push_back({key, label->text(), title, Writer<QLabel>(label, &QLabel::setText), {}});
    else if (auto* check = qobject_cast<QCheckBox*>(&child))
        out.push_back({key, check->text(), title, Writer<QAbstractButton>(check, &QAbstractButton::setText), {}});
    else if (auto* button = qobject_cast<QPushButton*>(&child))
        out.push_back({key, button->text(), title, Writer<QAbstractButton>(button, &QAbstractButton::setText), {}});
    else if (auto* frame = qobject_cast<QGroupBox*>(&child))
        out.push_back({key, frame->title(), title, Writer<QGroupBox>(frame, &QGroupBox::setTitle), {}});
}

// Whether the widget lies in the window itself, not in a window it owns (a
// dialog opened over it, say), whose controls are that window's own.
bool InWindowItself(const QWidget& widget, const QWidget& window) {
    // The walk stops at the window before asking isWindow() of it; otherwise the window itself
    // would make all its children fail.
    for (const QWidget* w = &widget; w && w != &window; w = w->parentWidget())
        if (w->isWindow())
            return false;
    return true;
}

std::vector<CaptionElement> WindowElements(QWidget& window) {
    std::vector<CaptionElement> out;
    out.push_back({window.objectName(), window.windowTitle(), WindowElementTitle(window.objectName(), true),
                   Writer<QWidget>(&window, &QWidget::setWindowTitle), {}});
    // findChildren goes down through all levels, including dialogs owned by the window, hence the
    // second test.
    for (QWidget* child : window.findChildren<QWidget*>())
        if (IsDesignedControl(*child) && InWindowItself(*child, window))
            AddWindowControl(out, *child);
    return out;
}

std::function<void(const QString&)> ControlWriter(platform::cmdbars::CommandBarControl* control) {
    QPointer<platform::cmdbars::CommandBarControl> guarded(control);
    return [guarded](const QString& text) {
        if (guarded)
            guarded->SetCaption(text);
    };
}

std::vector<CaptionElement> CommandBarElements(platform::cmdbars::CommandBars& bars) {
    std::vector<CaptionElement> out;
    for (int b = 1; b <= bars.Count(); ++b) {
        platform::cmdbars::CommandBar* bar = bars.Bar(b);
        for (int position = 1; bar && position <= bar->Count(); ++position) {
            platform::cmdbars::CommandBarControl* control = bar->Item(position);
            if (!control)
                continue;
            // The id and the position, counted from 1, are joined without a separator: id 12 in
            // third place gives "123". A control that moves within its bar therefore gets another
            // key.
            const QString key = QString::number(control->Id()) + QString::number(position);
            out.push_back({key, control->Caption(), key + control->Caption(), ControlWriter(control), Marker(key)});
            // A pop-up's own bar, one level only, keyed by the ids alone.
            platform::cmdbars::CommandBarControl* byId = bars.FindControl(control->Id());
            // The pop-up is taken from the control that the whole set finds under this id, not
            // from the one at this position.
            if (!byId || !byId->IsPopup() || !byId->SubBar())
                continue;
            for (const auto& entry : byId->SubBar()->Controls()) {
                const QString entryKey = QString::number(entry->Id());
                out.push_back({entryKey, entry->Caption(), entryKey + entry->Caption(), ControlWriter(entry.get()),
                               {}});
            }
        }
    }
    return out;
}

std::vector<CaptionElement> GridElements(platform::grid::GridControl& grid) {
    std::vector<CaptionElement> out;
    QPointer<platform::grid::GridControl> guarded(&grid);
    // A grid without fixed rows still has its captions in row 0, so at least one row is written.
    const int headerRows = std::max(grid.FixedRows(), 1);
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
        const QString key = grid.ColKey(col);
        // The caption is read from the first row only, but written to every header row, so a
        // header of two rows shows the new text in both. The column number is fixed at reading
        // time; after columns are moved or removed the elements have to be read again.
        out.push_back({key, grid.TextMatrix(0, col), key,
                       [guarded, col, headerRows](const QString& text) {
                           for (int row = 0; guarded && row < headerRows; ++row)
                               guarded->SetTextMatrix(row, col, text);
                       },
                       {}});
    }
    return out;
}

std::vector<CaptionElement> TreeElements(platform::tree::TreeView& tree, int formID) {
    std::vector<CaptionElement> out;
    platform::tree::NodeCollection nodes = tree.Nodes();
    for (int i = 1; i <= nodes.Count(); ++i) {
        const platform::tree::Node node = nodes.Item(i);
        out.push_back({node.Key(), node.Text(), node.Key(),
                       [node](const QString& text) {
                           // The captured node is const inside the lambda, so SetText is called on
                           // a temporary copy. This relies on Node being a handle to the tree's
                           // node and not a copy of its data.
                           if (!node.IsNothing())
                               platform::tree::Node(node).SetText(text);
                       },
                       Marker(QString::number(formID))});
    }
    return out;
}

std::function<void(const QString&)> ActionWriter(QAction* action) {
    QPointer<QAction> guarded(action);
    return [guarded](const QString& text) {
        if (guarded)
            guarded->setText(text);
    };
}

std::vector<CaptionElement> ToolBarElements(QToolBar& toolbar) {
    std::vector<CaptionElement> out;
    for (QAction* button : toolbar.actions()) {
        const QString key = button->objectName();
        // Buttons are known by their object name, so one without a name has no key and is left out
        // along with its menu.
        if (button->isSeparator() || key.isEmpty())
            continue;
        if (QMenu* menu = button->menu()) {
            for (QAction* entry : menu->actions()) {
                if (entry->isSeparator())
                    continue;
                // The key of an entry starts with that of its button, so that equal entry names
                // under two buttons stay apart: PrintDirect under Print becomes
                // "PrintPrintDirect". The entries come before their button in the list.
                const QString entryKey = key + entry->objectName();
                out.push_back({entryKey, entry->text(), entryKey, ActionWriter(entry), {}});
            }
        }
        out.push_back({key, button->text(), key, ActionWriter(button), {}});
    }
    return out;
}

std::vector<CaptionElement> ListViewElements(QListWidget& list, int formID) {
    std::vector<CaptionElement> out;
    for (int i = 0; i < list.count(); ++i) {
        QListWidgetItem* item = list.item(i);
        const QString key = item->data(kListItemKeyRole).toString();
        QPointer<QListWidget> guarded(&list);
        // The proposed title joins key and text with a bar: key "A1" with text "Stock" gives
        // "A1|Stock".
        out.push_back({key, item->text(), key + QLatin1Char('|') + item->text(),
                       [guarded, item](const QString& text) {
                           if (guarded)
                               item->setText(text);
                       },
                       Marker(QString::number(formID))});
    }
    return out;
}

std::vector<CaptionElement> TabElements(QTabWidget& tabs, int formID) {
    std::vector<CaptionElement> out;
    QPointer<QTabWidget> guarded(&tabs);
    for (int i = 0; i < tabs.count(); ++i) {
        const int data = tabs.tabBar()->tabData(i).toInt();
        // A positive number stored with the tab identifies it wherever it stands; otherwise its
        // index, counted from 0, is used. Stored data 7 gives "7K", and a third tab without data
        // gives "2K".
        const QString key = QString::number(data > 0 ? data : i) + QLatin1Char('K');
        out.push_back({key, tabs.tabText(i), key + QLatin1Char('_') + tabs.tabText(i),
                       [guarded, i](const QString& text) {
                           if (guarded)
                               guarded->setTabText(i, text);
                       },
                       Marker(QString::number(formID))});
    }
    return out;
}

} // namespace

// The QWidget test must stay last: tool bars, lists and tabs are widgets too and would be read as
// plain windows if it came earlier. The form id matters only to trees, lists and tabs. An object
// of no known kind gives an empty list.
std::vector<CaptionElement> CaptionElementsOf(QObject& obj, int formID) {
    if (auto* bars = qobject_cast<platform::cmdbars::CommandBars*>(&obj))
        return CommandBarElements(*bars);
    if (auto* grid = qobject_cast<platform::grid::GridControl*>(&obj))
        return GridElements(*grid);
    if (auto* tree = qobject_cast<platform::tree::TreeView*>(&obj))
        return TreeElements(*tree, formID);
    if (auto* toolbar = qobject_cast<QToolBar*>(&obj))
        return ToolBarElements(*toolbar);
    if (auto* list = qobject_cast<QListWidget*>(&obj))
        return ListViewElements(*list, formID);
    if (auto* tabs = qobject_cast<QTabWidget*>(&obj))
        return TabElements(*tabs, formID);
    if (auto* window = qobject_cast<QWidget*>(&obj))
        return WindowElements(*window);
    return {};
}

} // namespace lists
