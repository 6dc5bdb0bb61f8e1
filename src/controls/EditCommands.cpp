/*
 * Carries out cut, copy and paste for the widget that has the focus. The three public commands go
 * through Apply, which asks EditTarget which widget to act on and picks a handler by its class.
 * Grids with an open editor and reports use their own commands; the text boxes are edited through
 * their selection and the system clipboard. A widget of no handled kind is left alone, and an
 * exception ends the command silently.
 */
#include "EditCommands.h"

#include "platform/grid/GridControl.h"
#include "platform/report/ReportView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace mdlControl {

namespace {

enum class EditAction { Cut, Copy, Paste };

QClipboard* Clipboard() { return QGuiApplication::clipboard(); }

void OnGrid(platform::grid::GridControl& grid, EditAction action) {
    // The clipboard is emptied even when the grid has no rows below its fixed ones: with Rows() 1
    // and FixedRows() 1 a copy leaves it blank. Paste skips this because it needs the contents.
    if (action != EditAction::Paste)
        Clipboard()->clear();
    if (grid.Rows() <= grid.FixedRows())
        return;
    if (grid.EditWindow()) {
        switch (action) {
        case EditAction::Cut:
            grid.EditCut();
            break;
        case EditAction::Copy:
            grid.EditCopy();
            break;
        case EditAction::Paste:
            grid.EditPaste();
            break;
        }
        return;
    }
    switch (action) {
    case EditAction::Cut:
        Clipboard()->setText(grid.Text());
        grid.SetEditText(QString());
        grid.Select(grid.Row(), grid.Col());
        break;
    case EditAction::Copy:
        Clipboard()->setText(grid.Text());
        break;
    case EditAction::Paste:
        grid.SetEditText(Clipboard()->text());
        grid.Select(grid.Row(), grid.Col());
        break;
    }
}

// A multi-line or rich-text box: the same commands on its selection, as
// plain text.
template <typename Box>
void OnSelection(Box& box, EditAction action) {
    // textCursor() answers a copy, but edits made through it still reach the box's document.
    QTextCursor cursor = box.textCursor();
    // Qt marks paragraph ends in selectedText() with U+2029, so two selected paragraphs need this
    // to reach the clipboard as two ordinary lines.
    const QString selected = cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    switch (action) {
    case EditAction::Cut:
        if (box.isReadOnly())
            return;
        Clipboard()->clear();
        Clipboard()->setText(selected);
        cursor.removeSelectedText();
        break;
    case EditAction::Copy:
        Clipboard()->clear();
        Clipboard()->setText(selected);
        break;
    case EditAction::Paste:
        if (!box.isReadOnly())
            cursor.insertText(Clipboard()->text());
        break;
    }
}

// Writing over the selection, as the commands do, replaces nothing when
// nothing is selected.
void ReplaceSelection(QLineEdit& box, const QString& text) { box.insert(text); }

// A cut tests read-only before touching the clipboard, so a refused cut leaves the earlier
// contents in place; copying works on a read-only box too.
void OnLine(QLineEdit& box, EditAction action) {
    switch (action) {
    case EditAction::Cut:
        if (box.isReadOnly())
            return;
        Clipboard()->clear();
        Clipboard()->setText(box.selectedText());
        ReplaceSelection(box, QString());
        break;
    case EditAction::Copy:
        Clipboard()->clear();
        Clipboard()->setText(box.selectedText());
        break;
    case EditAction::Paste:
        if (!box.isReadOnly())
            ReplaceSelection(box, Clipboard()->text());
        break;
    }
}

// The report control: on its selected cells.
void OnReport(platform::report::ReportControl& report, EditAction action) {
    switch (action) {
    case EditAction::Cut:
        report.EditCut();
        break;
    case EditAction::Copy:
        report.EditCopy();
        break;
    case EditAction::Paste:
        report.EditPaste();
        break;
    }
}

void Apply(QWidget* focused, EditAction action) {
    try {
        // A null target is harmless here: qobject_cast answers null for it, so no branch is taken.
        QWidget* ctrl = EditTarget(focused);
        if (auto* grid = qobject_cast<platform::grid::GridControl*>(ctrl))
            OnGrid(*grid, action);
        else if (auto* report = qobject_cast<platform::report::ReportView*>(ctrl))
            OnReport(report->Control(), action);
        else if (auto* line = qobject_cast<QLineEdit*>(ctrl))
            OnLine(*line, action);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(ctrl))
            OnSelection(*plain, action);
        else if (auto* rich = qobject_cast<QTextEdit*>(ctrl))
            OnSelection(*rich, action);
    } catch (...) {
    }
}

} // namespace

// Climbs from the focused widget through its parents, so a line edit inside a grid resolves to the
// grid and not to itself. Each widget is tested before the window check, so a grid that is itself
// a window still counts, while the climb never goes on to the window's own parent. With no grid or
// report on the way the answer is the focused widget, null included.
QWidget* EditTarget(QWidget* focused) {
    for (QWidget* w = focused; w != nullptr; w = w->parentWidget()) {
        if (qobject_cast<platform::grid::GridControl*>(w) || qobject_cast<platform::report::ReportView*>(w))
            return w;
        if (w->isWindow())
            break;
    }
    return focused;
}

void EditCut(QWidget* focused) { Apply(focused, EditAction::Cut); }
void EditCopy(QWidget* focused) { Apply(focused, EditAction::Copy); }
void EditPaste(QWidget* focused) { Apply(focused, EditAction::Paste); }

} // namespace mdlControl
