#pragma once

#include "platform/ui/UiService.h"

#include <memory>

class QFileDialog;
class QInputDialog;
class QMessageBox;
class QWidget;

// The Qt dialogs that answer each request, built but not shown, and the
// reading of their answers. QtDialogUi runs them; tests inspect them.
namespace platform::ui {

// Buttons with the Chinese texts, in the order Windows shows them, each
// carrying its result; Enter and Escape as the style says.
std::unique_ptr<QMessageBox> BuildMessageBox(const MessageBoxRequest& request, QWidget* parent = nullptr);
// The result of the button clicked; the back-out result when none was.
int MessageBoxAnswer(const QMessageBox& box, int style);

std::unique_ptr<QInputDialog> BuildInputDialog(const InputBoxRequest& request, QWidget* parent = nullptr);

std::unique_ptr<QFileDialog> BuildFileDialog(const FileDialogRequest& request, QWidget* parent = nullptr);
std::unique_ptr<QFileDialog> BuildFolderDialog(const FolderDialogRequest& request, QWidget* parent = nullptr);

} // namespace platform::ui
