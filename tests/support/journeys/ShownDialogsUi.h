#pragma once

#include "platform/ui/UiService.h"

#include <QStringList>

// The program's own message boxes and prompts, built as the program builds
// them and shown for real, though no screen is visible: the journey's user
// answers them by their buttons. Files and programs are never handed to the
// desktop; they are recorded instead.
namespace testsupport::journeys {

class ShownDialogsUi final : public platform::ui::UiService {
public:
    int ShowMessageBox(const platform::ui::MessageBoxRequest& request) override;
    std::optional<QString> AskText(const platform::ui::InputBoxRequest& request) override;
    std::optional<QStringList> AskFiles(const platform::ui::FileDialogRequest& request) override;
    std::optional<QString> AskFolder(const platform::ui::FolderDialogRequest& request) override;
    bool OpenWithShell(const QString& target) override;
    bool StartProgram(const platform::ui::ProgramRequest& request) override;

    const QStringList& HandedToDesktop() const { return mHanded; }

private:
    QStringList mHanded;
};

} // namespace testsupport::journeys
