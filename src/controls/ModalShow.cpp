/*
 * Shows a dialog through a replaceable function kept in one static variable, and falls back to the
 * dialog's own exec() while that function is empty.
 */
#include "ModalShow.h"

#include "core/PassOver.h"

#include <QDialog>

namespace controls {

namespace {
ModalRunner& Runner() {
    static ModalRunner runner;
    return runner;
}
} // namespace

void ShowModal(QDialog& dialog) {
    const core::OutsideResumingSteps ownLoop;
    if (Runner())
        Runner()(dialog);
    else
        dialog.exec();
}

void SetModalRunner(ModalRunner runner) { Runner() = std::move(runner); }

void ResetModalRunner() { Runner() = nullptr; }

} // namespace controls
