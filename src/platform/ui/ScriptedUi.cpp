/*
 * Stands in for the user: answers are queued in advance, and each request records what would have
 * been shown, then takes the front answer of its own queue. Requests follow one path, Record, fill
 * in the details, Take, and the details come before Take because a problem text describes the
 * dialog as it is at that moment. Shell opens and program starts have no queue and answer with one
 * shared flag. Problems gather in mProblems while the script runs, whereas unused answers are
 * counted only when ScriptProblems is called.
 */
#include "platform/ui/ScriptedUi.h"

#include "platform/ui/DialogOwner.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QWidget>

namespace platform::ui {

namespace {

QString KindName(DialogKind kind) {
    switch (kind) {
    case DialogKind::MessageBox: return QStringLiteral("message box");
    case DialogKind::InputBox: return QStringLiteral("input box");
    case DialogKind::OpenFile: return QStringLiteral("open dialog");
    case DialogKind::SaveFile: return QStringLiteral("save dialog");
    case DialogKind::Folder: return QStringLiteral("folder dialog");
    case DialogKind::ShellOpen: return QStringLiteral("shell open");
    case DialogKind::StartProgram: return QStringLiteral("program start");
    }
    return {};
}

QString Describe(const ShownDialog& shown) {
    return QStringLiteral("%1 \"%2\" (caption \"%3\", style %4)")
        .arg(KindName(shown.kind), shown.text, shown.caption)
        .arg(shown.style);
}

// Works for both kinds of queue, plain numbers and optionals. Two queued answers and one box shown
// give "1 unused message box answer(s)".
template <typename Queue>
void ReportUnused(QStringList& problems, const Queue& queue, DialogKind kind) {
    if (!queue.empty())
        problems.append(QStringLiteral("%1 unused %2 answer(s)").arg(queue.size()).arg(KindName(kind)));
}

} // namespace

// mInstalled is the first member, so it receives *this before the queues below it are constructed,
// and it is destroyed after them.
ScriptedUi::ScriptedUi() : mInstalled(*this) {}

ScriptedUi::~ScriptedUi() = default;

// The number cannot be checked yet, because the style of the box is not known until ShowMessageBox
// takes it.
ScriptedUi& ScriptedUi::AnswerMsgBox(int result) {
    mMsgBoxAnswers.push_back(result);
    return *this;
}

// An empty text is a real answer, different from the nullopt that CancelInput queues.
ScriptedUi& ScriptedUi::AnswerInput(const QString& text) {
    mInputAnswers.emplace_back(text);
    return *this;
}

// The nullopt takes up a place in the queue, so Take succeeds and a planned cancel is not reported
// as a problem.
ScriptedUi& ScriptedUi::CancelInput() {
    mInputAnswers.emplace_back(std::nullopt);
    return *this;
}

ScriptedUi& ScriptedUi::AnswerOpenFile(const QString& path) {
    return AnswerOpenFiles({path});
}

ScriptedUi& ScriptedUi::AnswerOpenFiles(const QStringList& paths) {
    mOpenAnswers.emplace_back(paths);
    return *this;
}

ScriptedUi& ScriptedUi::CancelOpenFile() {
    mOpenAnswers.emplace_back(std::nullopt);
    return *this;
}

// The queue holds a single path; AskFiles wraps it into a list to fit its result type.
ScriptedUi& ScriptedUi::AnswerSaveFile(const QString& path) {
    mSaveAnswers.emplace_back(path);
    return *this;
}

ScriptedUi& ScriptedUi::CancelSaveFile() {
    mSaveAnswers.emplace_back(std::nullopt);
    return *this;
}

ScriptedUi& ScriptedUi::AnswerFolder(const QString& folder) {
    mFolderAnswers.emplace_back(folder);
    return *this;
}

ScriptedUi& ScriptedUi::CancelFolder() {
    mFolderAnswers.emplace_back(std::nullopt);
    return *this;
}

ScriptedUi& ScriptedUi::SetShellActionsSucceed(bool succeed) {
    mShellActionsSucceed = succeed;
    return *this;
}

// Returns copies, which stay valid when later dialogs are recorded; references into Shown() may
// not.
std::vector<ShownDialog> ScriptedUi::ShownOf(DialogKind kind) const {
    std::vector<ShownDialog> shown;
    for (const ShownDialog& dialog : mShown) {
        if (dialog.kind == kind)
            shown.push_back(dialog);
    }
    return shown;
}

QStringList ScriptedUi::Messages() const {
    QStringList texts;
    for (const ShownDialog& dialog : ShownOf(DialogKind::MessageBox))
        texts.append(dialog.text);
    return texts;
}

// Starts from a copy of mProblems and changes no state, so it can be called repeatedly. Called
// before the tested code has finished, it also lists answers that are still waiting.
QString ScriptedUi::ScriptProblems() const {
    QStringList problems = mProblems;
    ReportUnused(problems, mMsgBoxAnswers, DialogKind::MessageBox);
    ReportUnused(problems, mInputAnswers, DialogKind::InputBox);
    ReportUnused(problems, mOpenAnswers, DialogKind::OpenFile);
    ReportUnused(problems, mSaveAnswers, DialogKind::SaveFile);
    ReportUnused(problems, mFolderAnswers, DialogKind::Folder);
    return problems.join(QLatin1Char('\n'));
}

// The service stays installed; only the script and the record start again, with shell actions
// succeeding as at first.
void ScriptedUi::Reset() {
    mShown.clear();
    mProblems.clear();
    mMsgBoxAnswers.clear();
    mInputAnswers.clear();
    mOpenAnswers.clear();
    mSaveAnswers.clear();
    mFolderAnswers.clear();
    mShellActionsSucceed = true;
}

// The reference points into mShown and may dangle once the next dialog is recorded, so callers
// finish with it before they return. The owner is noted now, since another window may own the next
// dialog.
ShownDialog& ScriptedUi::Record(DialogKind kind, const QString& text, const QString& caption) {
    ShownDialog& shown = mShown.emplace_back();
    shown.kind = kind;
    shown.text = text;
    shown.caption = caption;
    if (const QWidget* owner = DialogOwner())
        shown.owner = owner->objectName();
    return shown;
}

// Queue and answer must have the same element type: int for message boxes, an optional for the
// others. The caller therefore sets answer to its back-out value beforehand, which is what remains
// when the queue is empty.
template <typename Answer>
bool ScriptedUi::Take(std::deque<Answer>& queue, ShownDialog& shown, Answer& answer) {
    if (queue.empty()) {
        shown.answeredByScript = false;
        mProblems.append(QStringLiteral("no answer queued for ") + Describe(shown));
        return false;
    }
    answer = std::move(queue.front());
    queue.pop_front();
    return true;
}

int ScriptedUi::ShowMessageBox(const MessageBoxRequest& request) {
    ShownDialog& shown = Record(DialogKind::MessageBox, request.text, request.caption);
    shown.style = request.style;
    int answer = BackOutResult(request.style);
    // The button check runs only for an answer that came from the queue. A number that fits no
    // button is reported but still returned.
    if (Take(mMsgBoxAnswers, shown, answer) && !HasButton(request.style, answer))
        mProblems.append(QStringLiteral("answer %1 is no button of ").arg(answer) + Describe(shown));
    return answer;
}

std::optional<QString> ScriptedUi::AskText(const InputBoxRequest& request) {
    ShownDialog& shown = Record(DialogKind::InputBox, request.prompt, request.title);
    shown.defaultText = request.defaultText;
    std::optional<QString> answer;
    // The result of Take can be ignored: with an empty queue answer is still nullopt, the same as
    // a cancel.
    Take(mInputAnswers, shown, answer);
    return answer;
}

std::optional<QStringList> ScriptedUi::AskFiles(const FileDialogRequest& request) {
    const bool open = request.mode == FileDialogMode::Open;
    // Open and save requests arrive through one method but are recorded as different kinds and
    // draw on separate queues, so a queued open answer never serves a save dialog.
    ShownDialog& shown = Record(open ? DialogKind::OpenFile : DialogKind::SaveFile, {}, request.title);
    shown.defaultText = request.fileName;
    shown.filter = request.filter;
    shown.defaultExtension = request.defaultExtension;
    shown.initialFolder = request.initialFolder;
    shown.multiSelect = request.multiSelect;
    if (open) {
        std::optional<QStringList> paths;
        Take(mOpenAnswers, shown, paths);
        return paths;
    }
    std::optional<QString> path;
    Take(mSaveAnswers, shown, path);
    // A cancel stays nullopt instead of becoming a list with an empty path; a path "a.txt" becomes
    // the list {"a.txt"}.
    return path ? std::optional<QStringList>(QStringList{*path}) : std::nullopt;
}

std::optional<QString> ScriptedUi::AskFolder(const FolderDialogRequest& request) {
    ShownDialog& shown = Record(DialogKind::Folder, {}, request.title);
    shown.initialFolder = request.initialFolder;
    std::optional<QString> folder;
    Take(mFolderAnswers, shown, folder);
    return folder;
}

// Needs no queued answer, so the record keeps answeredByScript true and no problem arises.
bool ScriptedUi::OpenWithShell(const QString& target) {
    Record(DialogKind::ShellOpen, target, {});
    return mShellActionsSucceed;
}

bool ScriptedUi::StartProgram(const ProgramRequest& request) {
    ShownDialog& shown = Record(DialogKind::StartProgram, request.program, {});
    shown.arguments = request.arguments;
    shown.initialFolder = request.workingFolder;
    shown.programWindow = request.window;
    return mShellActionsSucceed;
}

} // namespace platform::ui
