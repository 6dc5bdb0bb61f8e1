#pragma once

#include "platform/ui/ActiveUi.h"
#include "platform/ui/UiService.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

// Test support: a script that answers the program's dialogs and records what
// was shown, so no test waits on a modal loop and a test can assert the exact
// text a user would see.
//
//     platform::ui::ScriptedUi ui;            // active until it goes out of scope
//     ui.AnswerMsgBox(platform::ui::vbYes);
//     codeUnderTest();
//     EXPECT_EQ(ui.Shown().at(0).text, "确定要删除吗?");
//     EXPECT_EQ(ui.ScriptProblems(), "");     // nothing unexpected, nothing left over
//
// Answers are queued per kind of dialog and taken in order. A dialog with no
// queued answer does not block: it gets the answer of a user who backs out
// (Cancel, else No, else Abort, else OK; Cancel for the other dialogs) and is
// reported by ScriptProblems().
namespace platform::ui {

enum class DialogKind { MessageBox, InputBox, OpenFile, SaveFile, Folder, ShellOpen, StartProgram };

// What was shown, as the user saw it.
struct ShownDialog {
    DialogKind kind = DialogKind::MessageBox;
    QString text;             // message, prompt, shell target or program
    QString caption;          // caption or title
    int style = 0;            // a message box's buttons + icon + default button
    QString defaultText;      // an input box's default; a file dialog's proposed name
    QString filter;           // file dialogs, in the common-dialog form
    QString defaultExtension; // file dialogs
    QString initialFolder;    // file and folder dialogs; a started program's working folder
    bool multiSelect = false; // Open dialog
    QStringList arguments;    // a started program's arguments
    ProgramWindow programWindow = ProgramWindow::Normal; // how a started program's window comes up
    QString owner;            // object name of the window it opened over (DialogOwner.h); empty for none
    bool answeredByScript = true;
};

class ScriptedUi final : public UiService {
public:
    ScriptedUi();
    ~ScriptedUi() override;

    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

    // Queue answers; each call adds one.
    ScriptedUi& AnswerMsgBox(int result);
    ScriptedUi& AnswerInput(const QString& text);
    ScriptedUi& CancelInput();
    ScriptedUi& AnswerOpenFile(const QString& path);
    ScriptedUi& AnswerOpenFiles(const QStringList& paths);
    ScriptedUi& CancelOpenFile();
    ScriptedUi& AnswerSaveFile(const QString& path);
    ScriptedUi& CancelSaveFile();
    ScriptedUi& AnswerFolder(const QString& folder);
    ScriptedUi& CancelFolder();
    // Shell opens and program starts succeed unless told otherwise.
    ScriptedUi& SetShellActionsSucceed(bool succeed);

    // Everything shown, in order.
    const std::vector<ShownDialog>& Shown() const { return mShown; }
    std::vector<ShownDialog> ShownOf(DialogKind kind) const;
    // The texts of the message boxes shown, in order.
    QStringList Messages() const;

    // Dialogs that found no answer, answers that found no dialog or did not
    // fit it; one line each, the empty text when the script went as planned.
    QString ScriptProblems() const;

    // Forgets what was shown, the queued answers and the problems.
    void Reset();

    int ShowMessageBox(const MessageBoxRequest& request) override;
    std::optional<QString> AskText(const InputBoxRequest& request) override;
    std::optional<QStringList> AskFiles(const FileDialogRequest& request) override;
    std::optional<QString> AskFolder(const FolderDialogRequest& request) override;
    bool OpenWithShell(const QString& target) override;
    bool StartProgram(const ProgramRequest& request) override;

private:
    // nullopt as an answer stands for Cancel.
    template <typename Answer>
    using Queue = std::deque<std::optional<Answer>>;

    // Moves the next answer of a queue into answer; when the queue is empty,
    // leaves answer alone, marks the dialog unanswered and answers false.
    template <typename Answer>
    bool Take(std::deque<Answer>& queue, ShownDialog& shown, Answer& answer);
    ShownDialog& Record(DialogKind kind, const QString& text, const QString& caption);

    ScopedUiService mInstalled;
    std::vector<ShownDialog> mShown;
    QStringList mProblems;
    std::deque<int> mMsgBoxAnswers;
    Queue<QString> mInputAnswers;
    Queue<QStringList> mOpenAnswers;
    Queue<QString> mSaveAnswers;
    Queue<QString> mFolderAnswers;
    bool mShellActionsSucceed = true;
};

} // namespace platform::ui
