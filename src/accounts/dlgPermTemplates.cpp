#include "dlgPerm.h"

#include "security/PermTree.h"
#include "security/UserAccounts.h"
#include "security/UserPermissions.h"

#include "admin/dlgInput.h"
#include "controls/ModalShow.h"
#include "core/ErrorLog.h"
#include "core/SqlLookupSupport.h"
#include "platform/ui/Dialogs.h"

#include <QComboBox>

// Permission templates: an account marked as a template lends its rights to
// the accounts that choose it.

namespace pt = security::permtree;
using platform::tree::Node;
using platform::ui::MsgBox;

namespace {

// The flag decides the text, also when a template was chosen (lIsTemp 0).
QString DoneMessage(long lIsTemp) {
    return lIsTemp == 1 ? QStringLiteral("已经成功设置权限模板,其他用户可以选择该用户作为权限模板！")
                        : QStringLiteral("已经取消设置权限模板,其他用户将不能再选择该用户作为权限模板！");
}

} // namespace

void dlgPerm::ProcPermTemplate(long lIsTemp, long lMode) {
    try {
        const Node node = SelectedUserInGroup();
        if (!node)
            return;
        // The account is the node the checks above passed, not the last one
        // whose rights were loaded: the two differ once the selection moves
        // without a click.
        const long account = pt::NodeID(node);
        platform::db::DbGate11& db = core::AccountSetDb();
        long templateID = 0;
        security::AccountResult result;
        if (lMode == 1) {
            dlgInput dialog(this);
            dialog.Init(dlgInput::kModePermTemplate, QStringLiteral("请选择权限模板"), QString());
            controls::ShowModal(dialog);
            // Only OK goes on: a box closed from its title bar keeps the
            // result it had when it was made.
            if (dialog.mRet != 1)
                return;
            templateID = dialog.SelectedID();
            result = security::SetAccountTemplate(db, account, templateID);
        } else {
            result = security::SetTemplateFlag(db, account, lIsTemp);
        }
        switch (result) {
        case security::AccountResult::Done:
            MsgBox(DoneMessage(lIsTemp), platform::ui::vbInformation);
            break;
        case security::AccountResult::ColumnsAdded:
            MsgBox(QStringLiteral("系统检测到您，目前使用的是旧版本的数据库，已经自动升级为支持设置模板权限，请重新设置一次！"),
                   platform::ui::vbExclamation);
            break;
        default:
            MsgBox(QStringLiteral("设置权限模板失败！"), platform::ui::vbExclamation);
            break;
        }
        mdlSystem::InitUserPerm(0);
        ReloadGrid();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcPermCopyPaste"));
    }
}
