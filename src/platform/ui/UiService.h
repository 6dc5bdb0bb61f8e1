#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program asks of the user, and the one interface through which it
// asks: message boxes, input prompts, the common file and folder dialogs, and
// handing a file, address or program to the system. The program runs the Qt
// dialogs (QtDialogUi); tests run a script (ScriptedUi). Callers use the
// functions of Dialogs.h, which go to the active service (ActiveUi.h).
namespace platform::ui {

struct MessageBoxRequest {
    QString text;
    int style = 0; // buttons + icon + default button (MsgBoxStyle.h)
    QString caption;
};

struct InputBoxRequest {
    QString prompt;
    QString title;
    QString defaultText;
};

enum class FileDialogMode { Open, Save };

struct FileDialogRequest {
    FileDialogMode mode = FileDialogMode::Open;
    QString title;
    QString filter;           // the common-dialog form "desc|*.a|desc2|*.b;*.c"
    QString defaultExtension; // added to a typed name that has none
    QString initialFolder;
    QString fileName;         // the proposed name
    bool multiSelect = false; // Open only
};

struct FolderDialogRequest {
    QString title;
    QString initialFolder;
};

// How a started program's first window comes up.
enum class ProgramWindow {
    Normal,
    MinimisedFocused, // minimised, yet the active window
};

struct ProgramRequest {
    QString program;
    QStringList arguments;
    QString workingFolder;
    ProgramWindow window = ProgramWindow::Normal;
};

class UiService {
public:
    virtual ~UiService() = default;

    // The result of the button chosen (vbOK, vbYes, ...).
    virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
    // The text entered; nullopt when the user cancelled.
    virtual std::optional<QString> AskText(const InputBoxRequest& request) = 0;
    // The chosen paths (one unless multiSelect); nullopt when cancelled.
    virtual std::optional<QStringList> AskFiles(const FileDialogRequest& request) = 0;
    // The chosen folder; nullopt when cancelled.
    virtual std::optional<QString> AskFolder(const FolderDialogRequest& request) = 0;
    // Opens a file with its program, or a web or mail address; true when the
    // system took it.
    virtual bool OpenWithShell(const QString& target) = 0;
    // Starts a program without waiting for it; true when it started.
    virtual bool StartProgram(const ProgramRequest& request) = 0;
};

} // namespace platform::ui
