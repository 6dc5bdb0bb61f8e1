#include "BackRestoreCommand.h"

#include "AccountSetConnection.h"
#include "dlgBackRestore.h"

#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/SysIni.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

#include <memory>

namespace startup {

namespace {
ActiveDocumentCloser& Closer() {
    static ActiveDocumentCloser closer;
    return closer;
}
} // namespace

void SetActiveDocumentCloser(ActiveDocumentCloser closer) { Closer() = std::move(closer); }

void ResetActiveDocumentCloser() { Closer() = nullptr; }

} // namespace startup

namespace mdlSystem {

void ShowBackRestore(long lOperType, long lModal, const QString& proposedBackup) {
    const long operation = lOperType == 0 ? 0 : 1;
    // A start that could not open its account set (a damaged file) leaves
    // none; a restore is the way out, so it goes to the account set the
    // connection settings name. There is nothing to back up.
    std::unique_ptr<platform::db::DbGate11> unopened;
    if (!core::gDbAdo) {
        if (operation == 0 || core::gDBSource.isEmpty())
            return;
        unopened = mdlSystem::AccountSetOfSettings();
    }
    if (operation == 1) {
        if (platform::ui::MsgBox(QStringLiteral("恢复必须关掉当前窗口,是否继续恢复？"),
                                 platform::ui::vbYesNo | platform::ui::vbQuestion) != platform::ui::vbYes)
            return;
        // The account set is closed first, so nothing the closing window
        // still writes reaches the data the restore replaces. The window
        // closes before the dialog exists, so the closer cannot take the
        // dialog with it.
        if (core::gDbAdo)
            core::gDbAdo->CloseDB();
        if (const startup::ActiveDocumentCloser& close = startup::Closer())
            close();
    }
    auto dialog = std::make_unique<dlgBackRestore>(startup::MainWindowWidget());
    if (unopened)
        dialog->Init(std::move(unopened), operation);
    else
        dialog->Init(core::gDbAdo.get(), operation);
    if (operation == 1)
        dialog->ProposeBackup(proposedBackup);
    if (lModal == 1) {
        controls::ShowModal(*dialog);
        return;
    }
    // Modeless: the window deletes itself when it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog.release();
}

} // namespace mdlSystem
