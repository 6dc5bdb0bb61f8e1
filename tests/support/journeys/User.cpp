/*
 * Drives the program from outside the GUI thread: waits until it is idle, looks for a target on
 * screen, then posts mouse or key input to the GUI event loop. WaitFor does the looking, polling a
 * finder until it yields a value or patience runs out with a JourneyFailure. Act does the input
 * and returns once it has run or a new modal or pop-up window holds it up. Steps that click a
 * target search for it again inside the queued input, since the screen may have changed meanwhile.
 * mWindowsUsed keeps the order in which windows were used, so that the input can go back to an
 * earlier one.
 */
#include "User.h"

#include "GuiThread.h"
#include "MouseInput.h"
#include "ProgramIdle.h"
#include "ProgramInput.h"
#include "ScreenReading.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

namespace testsupport::journeys {

namespace {

using namespace std::chrono_literals;
using screen::Target;

// Texts and window list are read in one GUI-thread call, so both describe the same moment.
QString ScreenDescription() {
    return OnGui([] {
        // The windows open behind it too: a step that waits for a window
        // tells whether it opened and lies behind, or never opened.
        QStringList windows;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !top->windowTitle().isEmpty())
                windows << (top == QApplication::activeWindow() ? top->windowTitle() + QStringLiteral(" (active)")
                                                                 : top->windowTitle());
        return screen::VisibleTexts().join(QStringLiteral(" | ")) + QStringLiteral("; open windows: ") +
               windows.join(QStringLiteral(", "));
    });
}

// What a user does to reach an input out of sight: scrolls the area that
// holds it, and enlarges the window it lies outside of.
void BringIntoView(QWidget& widget) {
    // Each scroll area on the way up scrolls in turn, so an input inside nested areas comes into
    // view from the inner area outward.
    for (QWidget* up = widget.parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up))
            area->ensureWidgetVisible(&widget);
    QWidget* top = widget.window();
    const QRect rect(widget.mapTo(top, QPoint(0, 0)), widget.size());
    // The widget's centre decides. Example: in a 400x300 window, a widget 70 or more pixels wide
    // may hang over the edge untouched, but one at x 370 to 449 has its centre at 409, so with its
    // bottom at 199 the window grows to 489x300; expandedTo takes the larger value per side and so
    // does not shrink it.
    if (!top->rect().contains(rect.center()) && !qobject_cast<QMenu*>(top))
        top->resize(top->size().expandedTo(QSize(rect.right() + 40, rect.bottom() + 40)));
}

// Where the user sees the widget: the point asked for when nothing lies over
// it there, else the first point along its middle line that shows the widget
// itself.
QPoint UncoveredPoint(QWidget& widget, const QPoint& wanted) {
    QWidget* top = widget.window();
    // childAt gives the innermost visible child at the point. A hit on a child of the widget still
    // counts as the widget; a hit on something else means it is covered there.
    const auto shows = [&](const QPoint& at) {
        QWidget* hit = top->childAt(widget.mapTo(top, at));
        return hit && (hit == &widget || widget.isAncestorOf(hit));
    };
    if (shows(wanted))
        return wanted;
    // A widget 30 pixels wide is probed at x 4, 12, 20 and 28, at the height asked for.
    for (int x = 4; x < widget.width(); x += 8)
        if (const QPoint at(x, wanted.y()); shows(at))
            return at;
    // Also reached when the widget is itself the window, as a pop-up menu is: childAt then finds
    // no child there and the point stays as asked.
    return wanted;
}

// Typing as the keyboard and the input method deliver it: a key event per
// character, with the character as its text.
// Each key goes where the focus is when it is typed: the first key typed
// into a grid cell opens the cell's editor, which takes the rest.
void TypeInto(QWidget* focus, const QString& text) {
    for (const QChar ch : text) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : focus;
        // Printable ASCII has a key code of its own, so "a" arrives as Qt::Key_A. Other
        // characters, such as 确, go out as an unknown key that carries the character as its text,
        // which is what text inputs insert.
        if (ch.unicode() < 128 && ch.isPrint())
            QTest::keyClick(target, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// A real click as the window system delivers it: to the window, at the
// point, reaching whatever widget lies there.
void SendClick(const Target& target, Qt::MouseButton button, bool twice) {
    // A QPointer reads null once its widget is destroyed; such a target gets no click.
    if (!target.widget)
        return;
    QWidget* top = target.widget->window();
    // Scrolling and resizing move the widget within its window, so they must come before the point
    // is mapped below.
    BringIntoView(*target.widget);
    // While a pop-up is open it has the input, so no window is activated over it.
    if (!QApplication::activePopupWidget() && !top->isActiveWindow())
        top->activateWindow();
    QWindow* window = top->windowHandle();
    const QPoint at = target.widget->mapTo(top, UncoveredPoint(*target.widget, target.position));
    MouseClick(window, at, button, twice);
}

// A menu bar draws its entries itself instead of holding a widget for each, so the target is the
// bar plus the centre of the entry's rectangle. Both texts are normalised, so the caller can leave
// out the mnemonic.
std::optional<Target> MenuBarEntry(const QString& text) {
    QWidget* window = screen::ActiveWindow();
    if (!window)
        return std::nullopt;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        if (bar->isVisible())
            for (QAction* action : bar->actions())
                if (action->isVisible() && screen::Normalized(action->text()) == screen::Normalized(text))
                    return Target{bar, bar->actionGeometry(action).center(), QStringLiteral("menu %1").arg(text)};
    return std::nullopt;
}

// An input of another kind reads as an empty string, just like an empty input, so the caller
// cannot tell the two apart.
QString InputText(QWidget* input) {
    if (auto* edit = qobject_cast<QLineEdit*>(input))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(input))
        return combo->currentText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(input))
        return spin->text();
    if (auto* text = qobject_cast<QTextEdit*>(input))
        return text->toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(input))
        return plain->toPlainText();
    return QString();
}

// Empty when the window has no MDI area or the area has no active document; a non-empty title
// searched for in it then does not match.
QString ActiveDocumentTitle() {
    QWidget* window = screen::ActiveWindow();
    if (auto* area = window ? window->findChild<QMdiArea*>() : nullptr)
        if (QMdiSubWindow* document = area->activeSubWindow())
            return document->windowTitle();
    return QString();
}

} // namespace

// Captions are compared normalised, so one can be asked for without its colon or star. The
// leftmost of equal captions wins, and -1 stands for an empty grid as well as for an unknown
// caption.
int Grid::Column(const QString& caption) const {
    if (mRows.isEmpty())
        return -1;
    for (int c = 0; c < mRows.front().size(); ++c)
        if (screen::Normalized(mRows.front().at(c)) == screen::Normalized(caption))
            return c;
    return -1;
}

// Row 0 holds the captions, so the search starts at 1. Cell texts must match exactly, unlike
// captions. A row too short for the key column reads as empty there, and an unknown key caption
// gives an empty list instead of a failure.
QList<QStringList> Grid::RowsWhere(const QString& keyCaption, const QString& keyText) const {
    QList<QStringList> found;
    const int key = Column(keyCaption);
    for (int r = 1; key >= 0 && r < mRows.size(); ++r)
        if (mRows.at(r).value(key) == keyText)
            found << mRows.at(r);
    return found;
}

// The first row wins when the key text occurs more than once. A missing row or column throws with
// the whole grid in the message, whereas a row too short for the column gives an empty string.
QString Grid::Cell(const QString& keyCaption, const QString& keyText, const QString& caption) const {
    const QList<QStringList> rows = RowsWhere(keyCaption, keyText);
    const int column = Column(caption);
    if (rows.isEmpty() || column < 0)
        throw JourneyFailure(QStringLiteral("no cell %1 in the row %2=%3 of the grid:\n%4")
                                 .arg(caption, keyCaption, keyText, Text()));
    return rows.front().value(column);
}

// Short rows contribute an empty string, so entry i belongs to grid row i + 1. An unknown caption
// gives an empty list, the same as a grid that has just its captions.
QStringList Grid::ColumnTexts(const QString& caption) const {
    QStringList texts;
    const int column = Column(caption);
    for (int r = 1; column >= 0 && r < mRows.size(); ++r)
        texts << mRows.at(r).value(column);
    return texts;
}

QString Grid::Text() const {
    QStringList lines;
    for (const QStringList& row : mRows)
        lines << row.join(QStringLiteral(" | "));
    return lines.join(QLatin1Char('\n'));
}

// The patience limits a single wait, not a whole step: Fill, for one, makes two searches and one
// Act, each with a time limit of its own.
User::User(std::chrono::milliseconds patience) : mPatience(patience) {}

// find runs on the GUI thread and must return an optional. One that holds a value ends the wait
// even if that value is false, which is why the yes-or-no finders return nullopt for "not yet".
// The deadline is checked after the search, so an idle program is looked at at least once.
template <typename Find>
auto User::WaitFor(const QString& what, Find find) {
    const auto deadline = std::chrono::steady_clock::now() + mPatience;
    for (;;) {
        WaitUntilProgramWaits(deadline);
        // Tracking comes before each search: when a dialog has just closed, it activates the
        // earlier window, which the finders depend on to see the right controls.
        if (auto found = OnGui([this, find] {
                KeepTrackOfWindows();
                return find();
            }))
            return *found;
        if (std::chrono::steady_clock::now() > deadline)
            throw JourneyFailure(QStringLiteral("%1: not on screen; the window shows: %2").arg(what, ScreenDescription()));
        std::this_thread::sleep_for(50ms);
    }
}

// Runs the input on the GUI thread without getting stuck behind a dialog it opens. Such a dialog
// runs a nested event loop, so the input does not return until it closes; a new blocker therefore
// ends the wait as well. The input may still be running after Act has returned, so it must own
// what it captures.
void User::Act(const QString& what, std::function<void()> input) {
    // An input given while the program is still at work would run in the
    // middle of that work.
    WaitUntilProgramWaits(std::chrono::steady_clock::now() + mPatience);
    // The window the input goes to is one the user works in, though the
    // platform may have reported it active only after the last input.
    QWidget* before = OnGui([this] {
        KeepTrackOfWindows();
        return screen::Blocker();
    });
    // Shared, because the queued lambda may set the flag long after this call has left.
    auto done = std::make_shared<std::atomic_bool>(false);
    QMetaObject::invokeMethod(
        qApp,
        [input = std::move(input), done] {
            DeliverInput(input);
            done->store(true);
        },
        Qt::QueuedConnection);
    // With a patience of 5 s the input gets 20 s before it counts as stuck.
    const auto deadline = std::chrono::steady_clock::now() + 4 * mPatience;
    for (;;) {
        std::this_thread::sleep_for(20ms);
        if (done->load())
            break;
        QWidget* now = OnGui([] { return screen::Blocker(); });
        // A blocker that was already open does not end the wait: typing into an open dialog ends
        // through the flag, while a second dialog on top of it differs from `before`. The old
        // pointer is compared but not dereferenced, so that window may be gone by now.
        if (now && now != before)
            break;
        if (std::chrono::steady_clock::now() > deadline)
            throw JourneyFailure(QStringLiteral("%1: the program is still busy").arg(what));
    }
    // What the input set going (posted events, zero timers) runs before the
    // user looks again.
    for (int round = 0; round < 3; ++round) {
        // An event handled in one round can post another, which the next round picks up; the sleep
        // leaves the event loop time for timers too.
        std::this_thread::sleep_for(20ms);
        OnGui([] { QCoreApplication::sendPostedEvents(); });
    }
    OnGui([this] { KeepTrackOfWindows(); });
}

void User::KeepTrackOfWindows() {
    // As a window manager does: when the window in front has closed, the
    // window the user worked in before takes the input again. The window
    // given the input back is the one in front, though the platform may
    // take a moment to report it active.
    QWidget* reactivated = nullptr;
    // An open pop-up or modal window has the input itself, so nothing is activated then. The scan
    // runs from the latest window back: with A, B and C used and C closed, B gets the input.
    if (!QApplication::activeWindow() && !screen::Blocker())
        for (auto it = mWindowsUsed.rbegin(); it != mWindowsUsed.rend(); ++it)
            if (*it && (*it)->isVisible()) {
                reactivated = *it;
                reactivated->activateWindow();
                break;
            }
    mWindowsUsed.removeAll(nullptr);
    if (QWidget* now = reactivated ? reactivated : screen::ActiveWindow()) {
        // Removing before appending keeps each window in the list once, with the latest at the
        // end. A window that is merely hidden stays listed and can come back later.
        mWindowsUsed.removeAll(now);
        mWindowsUsed.append(now);
    }
}

// Waits for the target, checks that its widget is enabled, then searches once more at the moment
// of the click, so that a control moved or rebuilt in between is hit where it is now.
void User::ClickAt(const QString& what, int button, bool twice) {
    const auto find = [what] { return screen::FindClickable(what); };
    const Target target = WaitFor(what, find);
    if (!OnGui([target] { return target.widget && target.widget->isEnabled(); }))
        throw JourneyFailure(QStringLiteral("%1 is disabled; the window shows: %2").arg(what, ScreenDescription()));
    Act(what, [find, button, twice] {
        // An overflow button is opened with a plain left click; the right or double click asked
        // for is kept for the entry itself.
        if (const auto fresh = find())
            SendClick(*fresh, fresh->opensOverflow ? Qt::LeftButton : Qt::MouseButton(button),
                      twice && !fresh->opensOverflow);
    });
    if (target.opensOverflow) {
        const Target shown = WaitFor(what, find);
        // Finding the overflow button again means that opening it did not bring up the entry.
        // Failing here keeps the call below from opening it over and over.
        if (shown.opensOverflow)
            throw JourneyFailure(QStringLiteral("%1: its tool bar's » does not show it").arg(what));
        ClickAt(what, button, twice);
    }
}

void User::Click(const QString& text) { ClickAt(text, Qt::LeftButton, false); }
void User::DoubleClick(const QString& text) { ClickAt(text, Qt::LeftButton, true); }
void User::RightClick(const QString& text) { ClickAt(text, Qt::RightButton, false); }

void User::ClickOnBar(const QString& text, const QString& neighbour) {
    const auto find = [text, neighbour] { return screen::FindOnBar(text, neighbour); };
    const QString what = QStringLiteral("%1 beside %2").arg(text, neighbour);
    const Target target = WaitFor(what, find);
    if (!OnGui([target] { return target.widget && target.widget->isEnabled(); }))
        throw JourneyFailure(QStringLiteral("%1 is disabled").arg(what));
    Act(what, [find] {
        if (const auto fresh = find())
            SendClick(*fresh, Qt::LeftButton, false);
    });
}

QString User::Describe() { return ScreenDescription(); }

// For "File/Open" the first part is looked up on the menu bar and the rest by Click, which
// searches the menu just opened because an open pop-up counts as the active window. A path without
// a slash just opens the menu, and a slash always separates steps, even within an entry's text.
void User::Menu(const QString& path) {
    const QStringList steps = path.split(QLatin1Char('/'));
    const QString top = steps.front();
    WaitFor(top, [top] { return MenuBarEntry(top); });
    Act(top, [top] {
        if (const auto entry = MenuBarEntry(top))
            SendClick(*entry, Qt::LeftButton, false);
    });
    for (int i = 1; i < steps.size(); ++i)
        Click(steps.at(i));
}

// The cell is found by its content, and again at click time, so rows sorted or added in between do
// not send the click to another row.
void User::ClickCellWith(const QString& keyCaption, const QString& keyText, const QString& caption, int button,
                         bool twice) {
    const auto find = [=] { return screen::FindGridCell(keyCaption, keyText, caption); };
    const QString what = QStringLiteral("the cell %1 of the row %2=%3").arg(caption, keyCaption, keyText);
    WaitFor(what, find);
    Act(what, [find, button, twice] {
        if (const auto fresh = find())
            SendClick(*fresh, Qt::MouseButton(button), twice);
    });
}

void User::ClickCell(const QString& keyCaption, const QString& keyText, const QString& caption) {
    ClickCellWith(keyCaption, keyText, caption, Qt::LeftButton, false);
}

void User::DoubleClickCell(const QString& keyCaption, const QString& keyText, const QString& caption) {
    ClickCellWith(keyCaption, keyText, caption, Qt::LeftButton, true);
}

void User::RightClickCell(const QString& keyCaption, const QString& keyText, const QString& caption) {
    ClickCellWith(keyCaption, keyText, caption, Qt::RightButton, false);
}

// Replaces the content of an input in three stages: find it, wait until its window is active, then
// click, clear and type as one queued input.
void User::Fill(const QString& label, const QString& text) {
    const auto find = [label] { return screen::FindInput(label); };
    WaitFor(QStringLiteral("the input %1").arg(label), find);
    // A window given back the input after a modal one closed may take a
    // moment to be reported active; until then a click focuses nothing and
    // the typing would go nowhere.
    WaitFor(QStringLiteral("the window of the input %1 to take the input").arg(label), [find]() -> std::optional<bool> {
        const auto input = find();
        if (input && input->widget && QApplication::activeWindow() == input->widget->window())
            return true;
        // Each miss asks for activation again, and WaitFor's polling repeats that until the window
        // is reported active.
        if (input && input->widget)
            input->widget->window()->activateWindow();
        return std::nullopt;
    });
    auto typed = std::make_shared<std::atomic_bool>(false);
    Act(QStringLiteral("fill %1").arg(label), [find, text, typed] {
        const auto input = find();
        if (!input)
            return;
        SendClick(*input, Qt::LeftButton, false);
        // The keys go to whatever the click gave the focus to, which need not be the widget the
        // search returned.
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return;
        // Set before the first key: a key may open a dialog, and Act then returns while this input
        // is still running.
        typed->store(true);
        // Without clearing, the text would be added to the old content: "12" typed behind a "7"
        // would read "712".
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(focus, Qt::Key_Delete);
        TypeInto(focus, text);
        // A file dialog suggests the files the typing matches; the user
        // looks past the list, as a click elsewhere closes it.
        if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            if (QCompleter* completer = edit->completer(); completer && completer->popup()->isVisible())
                completer->popup()->hide();
    });
    if (!typed->load())
        throw JourneyFailure(QStringLiteral("fill %1: nothing took the typing; the window shows: %2").arg(label, ScreenDescription()));
}

void User::ClickFieldButton(const QString& label) {
    const auto find = [label] { return screen::FindFieldButton(label); };
    WaitFor(QStringLiteral("the button of %1").arg(label), find);
    Act(QStringLiteral("the button of %1").arg(label), [find] {
        if (const auto button = find())
            SendClick(*button, Qt::LeftButton, false);
    });
}

// Leaves the list open for the next step, which clicks an entry or reads the list. The Alt+Down is
// skipped when a pop-up is already there, since it could close the list again.
void User::OpenDropDown(const QString& label) {
    const auto find = [label] { return screen::FindInput(label); };
    WaitFor(QStringLiteral("the drop-down %1").arg(label), find);
    Act(QStringLiteral("open %1").arg(label), [find] {
        if (const auto input = find())
            SendClick(*input, Qt::LeftButton, false);
    });
    // A click opens a plain drop-down; one that takes typing opens on
    // Alt+Down once the click has put the cursor in it.
    if (!OnGui([] { return QApplication::activePopupWidget() != nullptr; }))
        Key(Qt::Key_Down, Qt::AltModifier);
}

// The open list is the active window, so Click looks for the entry there and not in the form
// behind it, which may show the same text.
void User::Choose(const QString& label, const QString& entry) {
    OpenDropDown(label);
    Click(entry);
}

QStringList User::DropDownEntries(const QString& label) {
    OpenDropDown(label);
    WaitFor(QStringLiteral("the list of %1 to open").arg(label), []() -> std::optional<bool> {
        if (QApplication::activePopupWidget())
            return true;
        return std::nullopt;
    });
    const QStringList entries = OnGui([] { return screen::DropDownEntries(); });
    // Escape closes the list without choosing, so reading the entries leaves the field's value as
    // it was.
    Key(Qt::Key_Escape);
    return entries;
}

QString User::FieldText(const QString& label) {
    const Target input = WaitFor(QStringLiteral("the input %1").arg(label), [label] { return screen::FindInput(label); });
    // The widget may be destroyed between the search and this call; the field then reads as empty.
    return OnGui([input] { return input.widget ? InputText(input.widget) : QString(); });
}

// Makes no click of its own, so an earlier step must have put the focus where the text belongs.
void User::Type(const QString& text) {
    Act(QStringLiteral("type %1").arg(text), [text] {
        if (QWidget* focus = QApplication::focusWidget())
            TypeInto(focus, text);
    });
}

// With no widget in focus the key goes to the active window itself, so Escape, for example, can
// still reach a dialog.
void User::Key(int key, int modifiers) {
    Act(QStringLiteral("key %1").arg(key), [key, modifiers] {
        QWidget* window = screen::ActiveWindow();
        if (QWidget* focus = QApplication::focusWidget())
            QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        else if (window)
            QTest::keyClick(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    });
}

void User::Maximize() {
    Act(QStringLiteral("maximize"), [] {
        if (QWidget* window = screen::ActiveWindow())
            window->showMaximized();
    });
}

void User::Restore() {
    Act(QStringLiteral("restore"), [] {
        if (QWidget* window = screen::ActiveWindow())
            window->showNormal();
    });
}

// Closing can bring up a question that runs its own event loop; through Act this step returns with
// that question showing, ready for Answer.
void User::CloseWindow() {
    Act(QStringLiteral("close the window"), [] {
        if (QWidget* window = screen::ActiveWindow())
            window->close();
    });
}

// The text is read before the click, because the click closes the box. A blocker of another kind
// than QMessageBox does not match and keeps the step waiting.
QString User::Answer(const QString& button) {
    const QString text = WaitFor(QStringLiteral("a message box"), [] {
        auto* box = qobject_cast<QMessageBox*>(screen::Blocker());
        return box ? std::optional<QString>(box->text()) : std::nullopt;
    });
    Click(button);
    return text;
}

// Part of a title is enough, either of the active window or of its active MDI document: "Orders"
// matches a window titled "Main - Orders".
void User::WaitForWindow(const QString& title) {
    WaitFor(QStringLiteral("the window %1").arg(title), [title] {
        QWidget* window = screen::ActiveWindow();
        const bool shown = window && (window->windowTitle().contains(title) || ActiveDocumentTitle().contains(title));
        return shown ? std::optional<bool>(true) : std::nullopt;
    });
}

QString User::WindowTitle() {
    return OnGui([] {
        QWidget* window = screen::ActiveWindow();
        return window ? window->windowTitle() : QString();
    });
}

// grab() renders the widget instead of copying the screen, so windows lying over it do not appear.
// Without an active window the image is null.
QImage User::Picture() {
    return OnGui([] {
        QWidget* window = screen::ActiveWindow();
        return window ? window->grab().toImage() : QImage();
    });
}

// frameGeometry includes the frame drawn around the window, unlike geometry().
QRect User::WindowPlace() {
    return OnGui([] {
        QWidget* window = screen::ActiveWindow();
        return window ? window->frameGeometry() : QRect();
    });
}

// Returns false instead of throwing when the text does not appear. `within` limits the looking,
// while a busy program gets at least the usual patience to finish: with 0 ms and a patience of 5
// s, it still has those 5 s before the first look.
bool User::Sees(const QString& text, std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
        WaitUntilProgramWaits(std::max(deadline, std::chrono::steady_clock::now() + mPatience));
        const bool seen = OnGui([text] {
            for (const QString& shown : screen::VisibleTexts())
                if (shown.contains(text))
                    return true;
            // A grid cell must equal the text, whereas the texts above need just contain it: "12"
            // matches the label "Total 12" but not a cell "120".
            for (const screen::GridText& grid : screen::Grids())
                for (const QStringList& row : grid.rows)
                    if (row.contains(text))
                        return true;
            return false;
        });
        if (seen)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
}

QStringList User::TreeEntriesInView() {
    return OnGui([] {
        QStringList texts;
        for (const screen::TreeEntry& entry : screen::TreeEntriesInView())
            texts << entry.text;
        return texts;
    });
}

QStringList User::CutTreeEntries() {
    return OnGui([] {
        QStringList texts;
        for (const screen::TreeEntry& entry : screen::TreeEntriesInView())
            if (!entry.whole)
                texts << entry.text;
        return texts;
    });
}

QStringList User::CutGridTexts() {
    return OnGui([] { return screen::CutGridTexts(); });
}

// Takes the first grid with that caption, and since grids of the active document come first, they
// win over others in the window. The caption row is enough, so the result may have no data rows
// yet; WaitForGrid can wait for those.
Grid User::ReadGrid(const QString& caption) {
    const auto deadline = std::chrono::steady_clock::now() + mPatience;
    for (;;) {
        // A list still loading shows the rows it has so far.
        WaitUntilProgramWaits(deadline);
        const QList<screen::GridText> grids = OnGui([] { return screen::Grids(); });
        for (const screen::GridText& grid : grids)
            if (!grid.rows.isEmpty() && Grid(grid.rows).Column(caption) >= 0)
                return Grid(grid.rows);
        if (std::chrono::steady_clock::now() > deadline) {
            QStringList captions;
            for (const screen::GridText& grid : grids)
                captions << (grid.rows.isEmpty() ? QStringLiteral("(empty)") : grid.rows.front().join(QLatin1Char(',')));
            throw JourneyFailure(QStringLiteral("no grid with the column %1; the grids' captions: %2")
                                     .arg(caption, captions.join(QStringLiteral(" / "))));
        }
        std::this_thread::sleep_for(50ms);
    }
}

// When time runs out the last grid read is returned even though `done` refused it, so the caller
// has to check the content itself. ReadGrid brings its own patience and throws if the grid is
// missing, so the whole wait can last about twice mPatience.
Grid User::WaitForGrid(const QString& caption, const std::function<bool(const Grid&)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + mPatience;
    for (;;) {
        const Grid grid = ReadGrid(caption);
        if (done(grid) || std::chrono::steady_clock::now() > deadline)
            return grid;
        std::this_thread::sleep_for(100ms);
    }
}

// Gives back the whole text, not just the part: "Total" may return "Total: 12". Titles, buttons
// and field contents are searched as well, and the first match wins.
QString User::LabelContaining(const QString& part) {
    return WaitFor(QStringLiteral("a label with %1").arg(part), [part] {
        for (const QString& text : screen::VisibleTexts())
            if (text.contains(part))
                return std::optional<QString>(text);
        return std::optional<QString>();
    });
}

void User::CloseEverything() {
    // The limit of 20 rounds ends the loop when a window refuses to close or keeps asking; a
    // blocker may then still be open on return.
    for (int round = 0; round < 20; ++round) {
        if (!OnGui([] { return screen::Blocker() != nullptr; }))
            return;
        // Closing may itself ask something (a question before closing a
        // form), so it is an input like any other, not a call to wait on.
        Act(QStringLiteral("close the window in front"), [] {
            // Looked up anew, as the window in front may have changed since the check. Rejecting a
            // dialog gives its exec() caller the result of a cancel; pop-ups and other windows are
            // just closed.
            QWidget* blocker = screen::Blocker();
            if (auto* dialog = qobject_cast<QDialog*>(blocker))
                dialog->reject();
            else if (blocker)
                blocker->close();
        });
    }
}

} // namespace testsupport::journeys
