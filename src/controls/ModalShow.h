#pragma once

#include <functional>

class QDialog;

// Showing a dialog modal. The program runs the dialog's own loop; a test
// installs a runner that plays the user, calling the dialog's handlers, so
// no test waits on a modal loop even when the dialog is made and shown deep
// inside the procedure under test.
namespace controls {

using ModalRunner = std::function<void(QDialog& dialog)>;

// Shows the dialog modal and returns when it has closed.
void ShowModal(QDialog& dialog);

// Installs how dialogs are shown (tests); an empty runner restores exec().
void SetModalRunner(ModalRunner runner);
void ResetModalRunner();

} // namespace controls
