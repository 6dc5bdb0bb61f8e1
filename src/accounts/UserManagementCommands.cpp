/*
 * Opens the permission editor and the password dialog for the user-management commands. Modal
 * windows live on the stack and are gone when the call returns; the modeless editor lives on the
 * heap and outlasts the call.
 */
#include "UserManagementCommands.h"

#include "dlgPerm.h"
#include "dlgPwd.h"

#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/RunGlobals.h"
#include "windows/CommandIds.h"

namespace security {

namespace {

constexpr long kModelessCommand = shell::Id(shell::Command::UserRights);

} // namespace

void ShowPermissionEditor(long commandID, QWidget* owner) {
    if (commandID == kModelessCommand) {
        auto* editor = new dlgPerm(owner); // owned by its window; deleted when it closes
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->setModal(false);
        editor->show();
        return;
    }
    dlgPerm editor(owner);
    controls::ShowModal(editor);
}

void ShowGroupPermissionEditor(const QString& groupTable, QWidget* owner) {
    dlgPerm editor(owner);
    // Must come before the window is shown: its loading on show picks the content of the middle
    // tree by this setting.
    editor.SetGroupSet(groupTable);
    controls::ShowModal(editor);
}

void ShowChangePassword(QWidget* owner) {
    if (!core::gDbAdo)
        return;
    dlgPwd dialog(owner);
    dialog.Init(core::gDbAdo.get(), core::gUserName, 0);
    controls::ShowModal(dialog);
}

} // namespace security
