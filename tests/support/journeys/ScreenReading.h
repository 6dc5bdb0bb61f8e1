#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

// What a user sees of the program, read on the GUI thread: the window in
// front, the controls in it by their visible text or by the label in front
// of them, and grids as rows of cell texts. Nothing here knows a window
// class of the program; only Qt's own widgets are read.
namespace testsupport::journeys::screen {

// A text as the user reads it: no mnemonic ("确定(&Y)" reads "确定"), no
// trailing colon or required-field star, no spaces.
QString Normalized(const QString& text);

// The window that takes the user's input now: an open pop-up menu or list,
// else the modal window, else the active top-level window.
QWidget* ActiveWindow();
// The pop-up or modal window the program waits on; null when it waits in its
// main loop.
QWidget* Blocker();

// Where to click: a widget and a point in it.
struct Target {
    QPointer<QWidget> widget;
    QPoint position;
    QString what; // for failure messages
    // The target is the » button of a tool bar too narrow for its entry:
    // once it is open, the entry shows.
    bool opensOverflow = false;
};

// The control the user would click for this text in the active window:
// buttons, check boxes, tabs and menu entries first, then grid, tree and
// list cells, then labels. In the main window the active document comes
// before the main window's own bars.
std::optional<Target> FindClickable(const QString& text);
// The button with that text on the tool bar that also holds a button
// reading `neighbour` (where a window has several bars with the same entry).
std::optional<Target> FindOnBar(const QString& text, const QString& neighbour);
// The input that follows this label (on its line, to its right) in the
// active window.
std::optional<Target> FindInput(const QString& label);

// The button beside the input after this label (its "..." picker button).
std::optional<Target> FindFieldButton(const QString& label);

// A grid as the user reads it: the visible rows and columns, each cell's
// text; the first row holds the column captions.
struct GridText {
    QList<QStringList> rows;
};
// The visible grids of the active window, in the active document first.
QList<GridText> Grids();
// A cell of the grid whose caption row holds `caption`: the row whose
// `keyCaption` cell reads `keyText`, in the column `caption`.
std::optional<Target> FindGridCell(const QString& keyCaption, const QString& keyText, const QString& caption);

// An entry of a tree as the user sees it without scrolling: its text, and
// whether that text shows whole or is cut at the tree's edge.
struct TreeEntry {
    QString text;
    bool whole = true;
};
// The entries of the active window's trees that lie in their tree's view
// from top to bottom, as the trees are scrolled now.
QList<TreeEntry> TreeEntriesInView();

// The texts of the active window's grids that their columns cut, read as
// fit::CutGridTexts reads one grid. Each entry is "caption: text".
QStringList CutGridTexts();

// The entries of the open drop-down list, top to bottom; empty when no
// drop-down list is open.
QStringList DropDownEntries();

// Every text of the active window a user reads: title, labels, buttons,
// field contents (for messages when a step fails, and to look for a text).
QStringList VisibleTexts();

} // namespace testsupport::journeys::screen
