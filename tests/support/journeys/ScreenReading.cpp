/*
 * Finds on the live widgets what a user would see, and where to click for it. The finders start
 * from ActiveWindow, take its widgets from WidgetsInView, compare captions after Normalized and
 * return a Target: a widget with a point in that widget's own coordinates, or nothing. The grid,
 * tree and text readers walk the same widgets but return the texts unchanged. Everything here
 * touches widgets and so has to run on the GUI thread. Looking for a cell is not a pure read,
 * since CellOf scrolls the view to it.
 */
#include "ScreenReading.h"

#include "support/WindowFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <limits>

namespace testsupport::journeys::screen {

namespace {

QWidget* MainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && qobject_cast<QMainWindow*>(widget))
            return widget;
    return nullptr;
}

// The visible widgets of the active window, the active document's first.
QList<QWidget*> WidgetsInView() {
    // Without any window to look at, the list is empty and the finders built on it find nothing.
    QWidget* window = ActiveWindow();
    if (!window)
        return {};
    QList<QWidget*> first;
    QList<QWidget*> rest;
    QMdiSubWindow* activeDocument = nullptr;
    if (auto* area = window->findChild<QMdiArea*>())
        activeDocument = area->activeSubWindow();
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Windows the window owns are windows of their own.
        if (!widget->isVisible() || widget->window() != window)
            continue;
        QMdiSubWindow* document = nullptr;
        // The nearest enclosing document window decides which document a widget belongs to;
        // widgets outside the documents, such as bars, reach the top without finding one.
        for (QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(up)) {
                document = sub;
                break;
            }
        // Widgets of background documents go into neither list. Qt still calls them visible when
        // another document covers them, so without this a finder could pick a control the user
        // cannot see.
        if (!document)
            rest << widget;
        else if (document == activeDocument)
            first << widget;
    }
    return first + rest;
}

// Brings widgets with different parents into one coordinate system so that their places can be
// compared. mapTo requires `top` to be the widget itself or one of its ancestors.
QRect RectIn(QWidget* widget, QWidget* top) {
    return QRect(widget->mapTo(top, QPoint(0, 0)), widget->size());
}

bool IsDataView(QAbstractItemView* view) {
    // The grid's frozen header strip is a view inside the grid's own view.
    return view->model() && !qobject_cast<QAbstractItemView*>(view->parentWidget());
}

// Scrolling comes first, because visualRect depends on the scroll position. The target is the
// viewport, not the view, since the rectangle is in viewport coordinates. A cell that stays out of
// sight after scrolling gives nothing.
std::optional<Target> CellOf(QAbstractItemView* view, const QModelIndex& index, const QString& what) {
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    if (!rect.isValid() || !view->viewport()->rect().intersects(rect))
        return std::nullopt;
    return Target{view->viewport(), rect.center(), what};
}

// A column squeezed to width 0 is not marked hidden but shows just as little.
bool ColumnShown(QTableView* table, int column) {
    return !table->isColumnHidden(column) && table->columnWidth(column) > 0;
}

bool RowShownIn(QTableView* table, int row) { return !table->isRowHidden(row) && table->rowHeight(row) > 0; }

// A row shows in the view itself or, for header rows, in the strip laid over
// its top that keeps them in place while the rows scroll.
bool RowShown(QTableView* table, int row) {
    if (RowShownIn(table, row))
        return true;
    // Sharing the model is what makes the row number mean the same row in the strip and in the
    // grid.
    for (auto* strip : table->findChildren<QTableView*>(Qt::FindDirectChildrenOnly))
        if (strip->isVisible() && strip->model() == table->model() && RowShownIn(strip, row))
            return true;
    return false;
}

// Expects `wanted` to be normalized already; the cell texts are normalized here. The first match
// decides: if CellOf cannot bring it into view, no later match is tried.
std::optional<Target> FindCell(QAbstractItemView* view, const QString& wanted) {
    QAbstractItemModel* model = view->model();
    if (auto* table = qobject_cast<QTableView*>(view)) {
        // Goes row by row and left to right, so of two equal texts the upper one wins, then the
        // left one.
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                if (RowShown(table, row) && ColumnShown(table, column) &&
                    Normalized(model->index(row, column).data().toString()) == wanted)
                    return CellOf(view, model->index(row, column), QStringLiteral("cell %1").arg(wanted));
        return std::nullopt;
    }
    // For a view that isn't a tree this is null, and the walk covers just the first column of the
    // top level.
    auto* tree = qobject_cast<QTreeView*>(view);
    // Depth first over the expanded branches: what a tree shows.
    std::function<std::optional<Target>(const QModelIndex&)> walk = [&](const QModelIndex& parent) -> std::optional<Target> {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            // Skipping a hidden row skips its whole branch as well.
            if (tree && tree->isRowHidden(row, parent))
                continue;
            if (Normalized(index.data().toString()) == wanted)
                return CellOf(view, index, QStringLiteral("item %1").arg(wanted));
            if (tree && tree->isExpanded(index))
                if (auto found = walk(index))
                    return found;
        }
        return std::nullopt;
    };
    return walk(QModelIndex());
}

} // namespace

// The order of the steps matters. The bracketed mnemonic goes before the single '&', or "(&F)"
// would leave "(F)" behind; white space goes before the tail is trimmed, or a final blank would
// shield the colon. "文件(&F)" becomes "文件", and "&Save as: *" becomes "Saveas:*" and then "Saveas".
// U+FF1A is the full-width colon.
QString Normalized(const QString& text) {
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)"));
    QString result = text;
    result.remove(mnemonic);
    result.remove(QLatin1Char('&'));
    result.remove(QRegularExpression(QStringLiteral("\\s")));
    while (result.endsWith(QLatin1Char(':')) || result.endsWith(QChar(0xFF1A)) || result.endsWith(QLatin1Char('*')))
        result.chop(1);
    return result;
}

// Reads the list inside the popup that is open now; with no popup, or one without a list, the
// result is empty.
QStringList DropDownEntries() {
    QStringList entries;
    QWidget* popup = QApplication::activePopupWidget();
    auto* list = popup ? popup->findChild<QAbstractItemView*>() : nullptr;
    if (!list || !list->model())
        return entries;
    const QAbstractItemModel& model = *list->model();
    auto* plain = qobject_cast<QListView*>(list);
    // A list view may show a column other than the first, and that one is what the user reads.
    const int column = plain ? plain->modelColumn() : 0;
    for (int row = 0; row < model.rowCount(list->rootIndex()); ++row)
        if (!plain || !plain->isRowHidden(row))
            entries << model.index(row, column, list->rootIndex()).data().toString();
    return entries;
}

// The popup is asked for first, because a menu or drop-down list opened from a modal window lies
// in front of it.
QWidget* Blocker() {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

// Tries the blocker, then the active window, then a visible main window, and is null if there is
// none of these. The last step covers moments when Qt reports no window as active.
QWidget* ActiveWindow() {
    if (QWidget* blocker = Blocker())
        return blocker;
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    return MainWindow();
}

// The kinds of target are tried one after another, so a button wins over a cell or label with the
// same text wherever they stand. Within one kind the active document comes first, through the
// order of WidgetsInView.
std::optional<Target> FindClickable(const QString& text) {
    const QString wanted = Normalized(text);
    const QList<QWidget*> widgets = WidgetsInView();
    QWidget* window = ActiveWindow();
    // An open menu is itself the active window. Its entries are actions and not widgets, so their
    // places come from the menu.
    if (auto* menu = qobject_cast<QMenu*>(window))
        for (QAction* action : menu->actions())
            // An entry reads as its caption, without the shortcut shown after a tab.
            if (action->isVisible() && Normalized(action->text().section(QLatin1Char('\t'), 0, 0)) == wanted)
                return Target{menu, menu->actionGeometry(action).center(), QStringLiteral("menu entry %1").arg(text)};
    for (QWidget* widget : widgets)
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && Normalized(button->text()) == wanted)
            return Target{button, button->rect().center(), QStringLiteral("button %1").arg(text)};
    for (QWidget* widget : widgets)
        if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i) && Normalized(tabs->tabText(i)) == wanted)
                    return Target{tabs, tabs->tabRect(i).center(), QStringLiteral("tab %1").arg(text)};
    for (QWidget* widget : widgets)
        if (auto* bar = qobject_cast<QMenuBar*>(widget))
            for (QAction* action : bar->actions())
                if (action->isVisible() && Normalized(action->text()) == wanted)
                    return Target{bar, bar->actionGeometry(action).center(), QStringLiteral("menu %1").arg(text)};
    // Frozen strips are left out here and tried at the very end, so an ordinary cell or label with
    // the same text is preferred.
    for (QWidget* widget : widgets)
        if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && IsDataView(view))
            if (auto found = FindCell(view, wanted))
                return found;
    for (QWidget* widget : widgets)
        if (auto* label = qobject_cast<QLabel*>(widget); label && Normalized(label->text()) == wanted)
            return Target{label, label->rect().center(), QStringLiteral("label %1").arg(text)};
    // Last, an entry its tool bar has no room for: behind the bar's ».
    for (QWidget* widget : widgets)
        if (auto* bar = qobject_cast<QToolBar*>(widget))
            for (QAction* action : bar->actions()) {
                // An entry that didn't fit still has its widget on the bar, but an invisible one.
                // The button looked up next goes by the object name Qt gives to a tool bar's
                // extension button.
                QWidget* shown = bar->widgetForAction(action);
                auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
                // The target is the » button and not the entry, so a click there only brings the
                // entry into reach. The final true sets this result apart from direct hits.
                if (action->isVisible() && Normalized(action->text()) == wanted && shown && !shown->isVisible() && more &&
                    more->isVisible())
                    return Target{more, more->rect().center(), QStringLiteral("» before %1").arg(text), true};
            }
    // Last of all, a column caption in a grid's frozen header strip.
    for (QWidget* widget : widgets)
        if (auto* strip = qobject_cast<QTableView*>(widget);
            strip && strip->model() && qobject_cast<QAbstractItemView*>(strip->parentWidget()))
            if (auto found = FindCell(strip, wanted))
                return found;
    return std::nullopt;
}

// Settles a caption that stands on several bars by a second one on the same bar: with bars "Add,
// Delete" and "Add, Print", asking for Add beside Print gives the second bar's button. If both
// texts are equal, a single button satisfies both.
std::optional<Target> FindOnBar(const QString& text, const QString& neighbour) {
    for (QWidget* widget : WidgetsInView()) {
        auto* bar = qobject_cast<QToolBar*>(widget);
        if (!bar)
            continue;
        QAbstractButton* wanted = nullptr;
        bool hasNeighbour = false;
        for (auto* button : bar->findChildren<QAbstractButton*>()) {
            if (!button->isVisible())
                continue;
            const QString shown = Normalized(button->text());
            if (shown == Normalized(text) && !wanted)
                wanted = button;
            hasNeighbour = hasNeighbour || shown == Normalized(neighbour);
        }
        if (wanted && hasNeighbour)
            return Target{wanted, wanted->rect().center(), QStringLiteral("button %1 beside %2").arg(text, neighbour)};
    }
    return std::nullopt;
}

// How far under its prompt an input may lie.
constexpr int kPromptGap = 40;

std::optional<Target> FindInput(const QString& labelText) {
    const QString wanted = Normalized(labelText);
    QWidget* window = ActiveWindow();
    const QList<QWidget*> widgets = WidgetsInView();
    for (QWidget* widget : widgets) {
        auto* label = qobject_cast<QLabel*>(widget);
        if (!label || Normalized(label->text()) != wanted)
            continue;
        // A visible buddy is the explicit link between label and input, so it settles the matter
        // without measuring.
        if (QWidget* buddy = label->buddy(); buddy && buddy->isVisible())
            return Target{buddy, buddy->rect().center(), QStringLiteral("input %1").arg(labelText)};
        const QRect at = RectIn(label, window);
        // The input on the label's line to its right; failing that, the one
        // right under it, as a prompt stands over its input.
        QWidget* best = nullptr;
        int bestDistance = std::numeric_limits<int>::max();
        QWidget* below = nullptr;
        // Starts one above the limit because the comparison is strict: a gap of 40 is accepted and
        // 41 is not.
        int belowDistance = kPromptGap + 1;
        for (QWidget* candidate : widgets) {
            // Combo boxes and spin boxes hold a line edit of their own. It is left out so that the
            // target is the whole control and not its inner part.
            const bool isInput = qobject_cast<QComboBox*>(candidate) || qobject_cast<QAbstractSpinBox*>(candidate) ||
                                 qobject_cast<QTextEdit*>(candidate) || qobject_cast<QPlainTextEdit*>(candidate) ||
                                 (qobject_cast<QLineEdit*>(candidate) &&
                                  !qobject_cast<QComboBox*>(candidate->parentWidget()) &&
                                  !qobject_cast<QAbstractSpinBox*>(candidate->parentWidget()));
            if (!isInput)
                continue;
            const QRect rect = RectIn(candidate, window);
            const int middle = rect.center().y();
            // Counts as below when it starts no more than 2 pixels above the label's bottom edge
            // and overlaps the label sideways. For a label with top 10 and height 20, bottom() is
            // 29, so an input at top 34 has a gap of 5. Such a candidate is never measured as one
            // on the line, even when its gap is too large.
            if (rect.top() >= at.bottom() - 2 && rect.left() <= at.right() && rect.right() >= at.left()) {
                if (const int gap = rect.top() - at.bottom(); gap < belowDistance) {
                    belowDistance = gap;
                    below = candidate;
                }
                continue;
            }
            // The input's middle may lie up to 6 pixels outside the label's height. Its left edge
            // is held against the label's centre and not its right edge, since a wide label may
            // reach under its input: with the label spanning x 10 to 69, an input starting at 60
            // counts, at distance -9.
            if (middle < at.top() - 6 || middle > at.bottom() + 6 || rect.left() < at.center().x())
                continue;
            const int distance = rect.left() - at.right();
            if (distance < bestDistance) {
                bestDistance = distance;
                best = candidate;
            }
        }
        // An input on the line wins over one below, whatever their distances. With neither, the
        // search goes on to the next label of the same text.
        if (!best)
            best = below;
        if (best)
            return Target{best, best->rect().center(), QStringLiteral("input %1").arg(labelText)};
    }
    return std::nullopt;
}

// Builds on FindInput and takes the nearest button to the right on the field's line. There is no
// upper limit to the distance, so a field without a button of its own yields the next one along
// the line.
std::optional<Target> FindFieldButton(const QString& label) {
    const std::optional<Target> input = FindInput(label);
    if (!input || !input->widget)
        return std::nullopt;
    QWidget* window = ActiveWindow();
    const QRect field = RectIn(input->widget, window);
    QAbstractButton* best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    for (QWidget* widget : WidgetsInView()) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!button)
            continue;
        const QRect rect = RectIn(button, window);
        // The button may overlap the field by 4 pixels: with the field's right edge at 200, a left
        // edge of 196 passes and 195 does not.
        if (rect.center().y() < field.top() || rect.center().y() > field.bottom() || rect.left() < field.right() - 4)
            continue;
        if (const int distance = rect.left() - field.right(); distance < bestDistance) {
            bestDistance = distance;
            best = button;
        }
    }
    if (!best)
        return std::nullopt;
    return Target{best, best->rect().center(), QStringLiteral("the button of %1").arg(label)};
}

QList<GridText> Grids() {
    QList<GridText> grids;
    for (QWidget* widget : WidgetsInView()) {
        auto* table = qobject_cast<QTableView*>(widget);
        if (!table || !IsDataView(table))
            continue;
        // Hidden rows and columns are left out, so positions in the result are not model
        // positions: with column 1 hidden, model column 2 is found at index 1. A grid without
        // shown rows is still added, as an empty one.
        GridText grid;
        QAbstractItemModel* model = table->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (!RowShown(table, row))
                continue;
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                if (ColumnShown(table, column))
                    cells << model->index(row, column).data().toString();
            grid.rows << cells;
        }
        grids << grid;
    }
    return grids;
}

// Finds a cell by the row whose key column holds `keyText` and by the column caption. A grid
// lacking either caption, or the key, is passed over for the next one.
std::optional<Target> FindGridCell(const QString& keyCaption, const QString& keyText, const QString& caption) {
    for (QWidget* widget : WidgetsInView()) {
        auto* table = qobject_cast<QTableView*>(widget);
        if (!table || !IsDataView(table) || table->model()->rowCount() == 0)
            continue;
        QAbstractItemModel* model = table->model();
        // Model row 0 is taken as the caption row. The first shown column with a caption wins, and
        // both captions may name the same column.
        int keyColumn = -1;
        int column = -1;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (!ColumnShown(table, c))
                continue;
            const QString text = Normalized(model->index(0, c).data().toString());
            if (keyColumn < 0 && text == Normalized(keyCaption))
                keyColumn = c;
            if (column < 0 && text == Normalized(caption))
                column = c;
        }
        if (keyColumn < 0 || column < 0)
            continue;
        // Starts below the captions, so a key text equal to a caption does not match the caption
        // row.
        for (int row = 1; row < model->rowCount(); ++row)
            if (RowShown(table, row) && Normalized(model->index(row, keyColumn).data().toString()) == Normalized(keyText))
                return CellOf(table, model->index(row, column), QStringLiteral("cell %1 of %2").arg(caption, keyText));
    }
    return std::nullopt;
}

QList<TreeEntry> TreeEntriesInView() {
    QList<TreeEntry> entries;
    for (QWidget* widget : WidgetsInView()) {
        auto* tree = qobject_cast<QTreeView*>(widget);
        if (!tree || !IsDataView(tree))
            continue;
        const QRect view = tree->viewport()->rect();
        QAbstractItemModel* model = tree->model();
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                if (tree->isRowHidden(row, parent))
                    continue;
                const QModelIndex index = model->index(row, 0, parent);
                const QRect rect = tree->visualRect(index);
                // An entry cut at the top or bottom edge is left out, while one cut at the side is
                // listed with its flag false. In a viewport 200 wide, right() is 199: an entry at
                // left 40 fits if it needs 160, since 200 is not above 200, but not if it needs
                // 161.
                if (rect.isValid() && rect.top() >= view.top() && rect.bottom() <= view.bottom()) {
                    // The entry's picture and text need this much room from its left edge.
                    const int needed = tree->sizeHintForIndex(index).width();
                    entries << TreeEntry{index.data().toString(),
                                         rect.left() >= view.left() && rect.left() + needed <= view.right() + 1};
                }
                // Done for entries out of view as well, because the children of a branch scrolled
                // off the top can still be in view.
                if (tree->isExpanded(index))
                    walk(index);
            }
        };
        walk(QModelIndex());
    }
    return entries;
}

QStringList CutGridTexts() {
    QStringList cut;
    for (QWidget* widget : WidgetsInView())
        if (auto* table = qobject_cast<QTableView*>(widget); table && IsDataView(table))
            cut << fit::CutGridTexts(*table);
    return cut;
}

// Describes the screen for failure messages. Texts stay as shown, without normalizing, and grid
// and tree cells are not included.
QStringList VisibleTexts() {
    QStringList texts;
    if (QWidget* window = ActiveWindow())
        texts << QStringLiteral("[%1]").arg(window->windowTitle());
    for (QWidget* widget : WidgetsInView()) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            texts << edit->text();
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            texts << combo->currentText();
        else if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
    }
    // Drops controls without text. The window title stays even when blank, since its brackets keep
    // the string from being empty.
    texts.removeAll(QString());
    return texts;
}

} // namespace testsupport::journeys::screen
