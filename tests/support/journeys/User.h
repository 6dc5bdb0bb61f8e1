#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// The user of a journey, on a thread of their own: looks at the window in
// front, clicks and types with real input events, answers message boxes by
// their buttons and reads grids as text. Each step waits, as a user does,
// until what it needs is on screen, and fails the journey (JourneyFailure)
// when it never comes.
namespace testsupport::journeys {

// A grid read as text; row 0 holds the column captions.
class Grid {
public:
    explicit Grid(QList<QStringList> rows) : mRows(std::move(rows)) {}

    int Column(const QString& caption) const; // -1 when no such column
    // The data rows (the caption row left out) whose cell in keyCaption reads keyText.
    QList<QStringList> RowsWhere(const QString& keyCaption, const QString& keyText) const;
    // The cell in `caption` of the first data row whose keyCaption cell reads
    // keyText; fails the journey when there is none.
    QString Cell(const QString& keyCaption, const QString& keyText, const QString& caption) const;
    // Every data cell of a column.
    QStringList ColumnTexts(const QString& caption) const;
    int DataRowCount() const { return mRows.isEmpty() ? 0 : mRows.size() - 1; }
    const QList<QStringList>& Rows() const { return mRows; }
    QString Text() const; // the whole grid, for failure messages

private:
    QList<QStringList> mRows;
};

class User {
public:
    // The patience is that of a user on a loaded machine, where a window may
    // take many times its usual time to come.
    explicit User(std::chrono::milliseconds patience = std::chrono::seconds(30));

    // Clicks the button, check box, tab, menu entry, cell or label with that text.
    void Click(const QString& text);
    void DoubleClick(const QString& text);
    void RightClick(const QString& text);
    // Clicks the button on the tool bar that also holds `neighbour`.
    void ClickOnBar(const QString& text, const QString& neighbour);
    // A menu path from the menu bar, "操作/增加".
    void Menu(const QString& path);
    // Clicks a grid cell: the row whose keyCaption cell reads keyText, in column caption.
    void ClickCell(const QString& keyCaption, const QString& keyText, const QString& caption);
    void DoubleClickCell(const QString& keyCaption, const QString& keyText, const QString& caption);
    void RightClickCell(const QString& keyCaption, const QString& keyText, const QString& caption);

    // Clicks into the input after that label, selects what it holds and types.
    void Fill(const QString& label, const QString& text);
    // Clicks the button beside the input after that label (its picker).
    void ClickFieldButton(const QString& label);
    // Opens the drop-down after that label and clicks the entry.
    void Choose(const QString& label, const QString& entry);
    // Opens the drop-down after that label, reads its entries from top to
    // bottom and closes it again without choosing.
    QStringList DropDownEntries(const QString& label);
    // The text the input after that label shows.
    QString FieldText(const QString& label);
    // Types into the input that has the focus.
    void Type(const QString& text);
    void Key(int key, int modifiers = 0);

    // Maximizes the window in front, as its title bar's button does.
    void Maximize();
    // Brings the maximized window in front back to its normal size, as its
    // title bar's button does.
    void Restore();
    // Closes the window in front, as its title bar's close button does.
    void CloseWindow();
    // Waits for a message box, clicks its button and returns its text.
    QString Answer(const QString& button);
    // Waits until the window in front has a title containing `title`.
    void WaitForWindow(const QString& title);
    QString WindowTitle();
    // What the window in front looks like, and where it lies on the screen.
    QImage Picture();
    QRect WindowPlace();
    // Waits until the active window shows this text somewhere; false when it never does.
    bool Sees(const QString& text, std::chrono::milliseconds within = std::chrono::seconds(3));

    // The visible grid of the active window whose captions hold `caption`.
    Grid ReadGrid(const QString& caption);
    // Waits until that grid satisfies `done`; returns the grid last read.
    Grid WaitForGrid(const QString& caption, const std::function<bool(const Grid&)>& done);
    // The entries of the active window's trees in view without scrolling,
    // and those among them whose text is cut at the tree's edge.
    QStringList TreeEntriesInView();
    QStringList CutTreeEntries();
    // The grid texts of the active window that their columns cut
    // (screen::CutGridTexts).
    QStringList CutGridTexts();
    // The first visible label text that contains `part` ("共[" for the record counter).
    QString LabelContaining(const QString& part);

    // What the active window shows, for exploring and failure messages.
    QString Describe();

    // Closes what the program waits on (menus, modal windows) so that it can end.
    void CloseEverything();

private:
    // Opens the drop-down after that label, by a click or, where the click
    // only puts the cursor in it, by Alt+Down.
    void OpenDropDown(const QString& label);
    // Runs an input on the GUI thread and waits until the program has taken
    // it: the handler has returned, or a new modal window or menu waits on
    // the user.
    void Act(const QString& what, std::function<void()> input);
    // Notes the window in front as one the user works in, and gives the
    // input back to the latest of them still open when the window in front
    // has closed (on the GUI thread). A window the program shows is reported
    // active a moment later, on a loaded machine after the input that showed
    // it has been taken: each look and each input notes it.
    void KeepTrackOfWindows();
    template <typename Find>
    auto WaitFor(const QString& what, Find find);
    void ClickAt(const QString& what, int button, bool twice);
    void ClickCellWith(const QString& keyCaption, const QString& keyText, const QString& caption, int button, bool twice);

    std::chrono::milliseconds mPatience;
    // The windows the user has worked in, the latest last (touched on the GUI
    // thread only).
    QList<QPointer<QWidget>> mWindowsUsed;
};

} // namespace testsupport::journeys
