/*
 * Shows message boxes and text, file and folder dialogs in nested event loops and turns each
 * outcome into the caller's return value. Shell targets and program starts are appended to one
 * shared list instead and reported as successful. A dialog call blocks its caller until something
 * handled by that nested loop, such as posted input, closes the dialog.
 */
#include "ShownDialogsUi.h"

#include "platform/ui/DialogOwner.h"
#include "platform/ui/QtDialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace testsupport::journeys {

using namespace platform::ui;

int ShownDialogsUi::ShowMessageBox(const MessageBoxRequest& request) {
    const auto box = BuildMessageBox(request, DialogOwner());
    box->exec();
    return MessageBoxAnswer(*box, request.style);
}

std::optional<QString> ShownDialogsUi::AskText(const InputBoxRequest& request) {
    const auto dialog = BuildInputDialog(request, DialogOwner());
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->textValue();
}

std::optional<QStringList> ShownDialogsUi::AskFiles(const FileDialogRequest& request) {
    const auto dialog = BuildFileDialog(request, DialogOwner());
    // An accepted dialog without a selection counts as cancelled, so a returned list has at least
    // one file.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles();
}

std::optional<QString> ShownDialogsUi::AskFolder(const FolderDialogRequest& request) {
    const auto dialog = BuildFolderDialog(request, DialogOwner());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().front();
}

bool ShownDialogsUi::OpenWithShell(const QString& target) {
    mHanded << target;
    return true;
}

bool ShownDialogsUi::StartProgram(const ProgramRequest& request) {
    mHanded << request.program;
    return true;
}

} // namespace testsupport::journeys
