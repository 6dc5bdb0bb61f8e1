/*
 * Runs each dialog request in the same four steps: check that somebody can answer, build the
 * dialog over the current owner, block in exec(), then turn the outcome into the caller's result.
 * A refusal at the first step and a cancel by the user give the same kind of answer, so callers
 * need no separate case. The two system actions at the end skip that check, because they wait for
 * nobody.
 */
#include "platform/ui/QtDialogUi.h"

#include "platform/ui/DialogOwner.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/ShellTarget.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace platform::ui {

namespace {

// The text in what goes only into the warning, so that a log shows which question was skipped.
// Without an application object there is no event loop for a dialog either, so that counts as
// unanswerable too.
bool CanAskUser(const QString& what) {
    const QString platform = QGuiApplication::platformName();
    if (qApp && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        return true;
    qWarning("platform::ui: no visible screen, %s left unanswered", qPrintable(what));
    return false;
}

} // namespace

int QtDialogUi::ShowMessageBox(const MessageBoxRequest& request) {
    if (!CanAskUser(QStringLiteral("message box \"%1\"").arg(request.text)))
        return BackOutResult(request.style);
    // The box has to outlive exec(), because the answer is read from the button it remembers as
    // clicked.
    const auto box = BuildMessageBox(request, DialogOwner());
    box->exec();
    return MessageBoxAnswer(*box, request.style);
}

std::optional<QString> QtDialogUi::AskText(const InputBoxRequest& request) {
    if (!CanAskUser(QStringLiteral("input box \"%1\"").arg(request.prompt)))
        return std::nullopt;
    const auto dialog = BuildInputDialog(request, DialogOwner());
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->textValue();
}

std::optional<QStringList> QtDialogUi::AskFiles(const FileDialogRequest& request) {
    if (!CanAskUser(QStringLiteral("file dialog \"%1\"").arg(request.title)))
        return std::nullopt;
    const auto dialog = BuildFileDialog(request, DialogOwner());
    // An accepted dialog without a path is treated as cancelled, so a list that is returned holds
    // at least one entry and AskFolder can take front().
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles();
}

std::optional<QString> QtDialogUi::AskFolder(const FolderDialogRequest& request) {
    if (!CanAskUser(QStringLiteral("folder dialog \"%1\"").arg(request.title)))
        return std::nullopt;
    const auto dialog = BuildFolderDialog(request, DialogOwner());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().front();
}

// The result tells whether the desktop accepted the request, not whether the file or page really
// came up.
bool QtDialogUi::OpenWithShell(const QString& target) {
    return QDesktopServices::openUrl(ShellTargetUrl(target));
}

// The QProcess only carries the settings: a detached program lives on after this local object is
// destroyed. The modifier has to be set before startDetached(), which applies it while creating
// the process.
bool QtDialogUi::StartProgram(const ProgramRequest& request) {
    QProcess process;
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    process.setWorkingDirectory(request.workingFolder);
#ifdef Q_OS_WIN
    // Windows lets the starter choose how the first window shows; elsewhere
    // the program's own window manager decides.
    if (request.window == ProgramWindow::MinimisedFocused)
        process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
            // Windows ignores wShowWindow unless this flag is set; it is or-ed in to keep the
            // flags Qt has already chosen.
            args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            args->startupInfo->wShowWindow = SW_SHOWMINIMIZED;
        });
#endif
    return process.startDetached();
}

} // namespace platform::ui
