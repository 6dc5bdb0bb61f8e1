/*
 * Fills in default captions and titles, packs the arguments into request structs and passes them
 * to whichever service is active at the moment of the call. The service does the showing and
 * launching; only small conversions of its answers happen here.
 */
#include "platform/ui/Dialogs.h"

#include "platform/ui/ActiveUi.h"

namespace platform::ui {

namespace {

QString OrApplicationTitle(const QString& caption) {
    return caption.isEmpty() ? ApplicationTitle() : caption;
}

} // namespace

int MsgBox(const QString& prompt, int style, const QString& caption) {
    return ActiveUi().ShowMessageBox({prompt, style, OrApplicationTitle(caption)});
}

std::optional<QString> InputText(const QString& prompt, const QString& title, const QString& defaultText) {
    return ActiveUi().AskText({prompt, OrApplicationTitle(title), defaultText});
}

// Cancel and an empty answer both come out as empty text; callers that must tell them apart use
// InputText.
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    return InputText(prompt, title, defaultText).value_or(QString());
}

std::optional<QStringList> OpenFileDialog(FileDialogRequest request) {
    // Overwrites whatever mode the caller set, so a request can be reused between the open and
    // save calls.
    request.mode = FileDialogMode::Open;
    if (request.title.isEmpty())
        request.title = QStringLiteral("打开");
    return ActiveUi().AskFiles(request);
}

std::optional<QString> SaveFileDialog(FileDialogRequest request) {
    request.mode = FileDialogMode::Save;
    // A save has one target, so multiple selection is switched off even if the caller asked for
    // it.
    request.multiSelect = false;
    if (request.title.isEmpty())
        request.title = QStringLiteral("另存为");
    const std::optional<QStringList> files = ActiveUi().AskFiles(request);
    // An empty list counts as Cancel too, which also keeps front() from being called on nothing.
    if (!files || files->isEmpty())
        return std::nullopt;
    return files->front();
}

std::optional<QString> BrowseForFolder(const QString& title, const QString& initialFolder) {
    return ActiveUi().AskFolder({title.isEmpty() ? QStringLiteral("浏览文件夹") : title, initialFolder});
}

bool ShellOpen(const QString& target) {
    return ActiveUi().OpenWithShell(target.trimmed());
}

bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                  ProgramWindow window) {
    return ActiveUi().StartProgram({program, arguments, workingFolder, window});
}

} // namespace platform::ui
