#pragma once

#include "platform/ui/UiService.h"

namespace platform::ui {

// The program's service: real Qt dialogs, modal over their owner (DialogOwner.h), the
// desktop's handlers for files and addresses, detached processes. On a
// screen nobody sees (the offscreen or minimal platform) a dialog could never
// be answered, so there it shows nothing, warns, and takes the back-out
// answer instead of waiting for ever.
class QtDialogUi final : public UiService {
public:
    int ShowMessageBox(const MessageBoxRequest& request) override;
    std::optional<QString> AskText(const InputBoxRequest& request) override;
    std::optional<QStringList> AskFiles(const FileDialogRequest& request) override;
    std::optional<QString> AskFolder(const FolderDialogRequest& request) override;
    bool OpenWithShell(const QString& target) override;
    bool StartProgram(const ProgramRequest& request) override;
};

} // namespace platform::ui
