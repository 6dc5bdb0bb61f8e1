#include "ModalShow.h"

#include <QDialog>

namespace controls {

namespace {
ModalRunner& Runner() {
    static ModalRunner runner;
    return runner;
}
} // namespace

void ShowModal(QDialog& dialog) {
    if (Runner())
        Runner()(dialog);
    else
        dialog.exec();
}

void SetModalRunner(ModalRunner runner) { Runner() = std::move(runner); }

void ResetModalRunner() { Runner() = nullptr; }

} // namespace controls
