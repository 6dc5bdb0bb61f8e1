#include "UserPermissions.h"

#include "core/ErrorLog.h"
#include "core/RunGlobals.h"
#include "core/SqlLookupSupport.h"
#include "platform/ui/Dialogs.h"

namespace security {

PermDictionary gDicPerm;
long gPermUserID = 0;

namespace {

PermissionSettingsSource& SettingsSource() {
    static PermissionSettingsSource source;
    return source;
}

} // namespace

void SetPermissionSettingsSource(PermissionSettingsSource source) { SettingsSource() = std::move(source); }

PermissionSettings CurrentPermissionSettings() {
    return SettingsSource() ? SettingsSource()() : PermissionSettings{};
}

void ResetPermissions() {
    gDicPerm.clear();
    gPermUserID = 0;
    SettingsSource() = nullptr;
}

} // namespace security

namespace mdlSystem {

void InitUserPerm(long parentRoleID) {
    security::gDicPerm.clear();
    try {
        security::PermissionSet set = security::LoadPermissions(core::AccountSetDb(), core::gUserID, parentRoleID,
                                                                security::CurrentPermissionSettings());
        security::gPermUserID = set.permUserID;
        security::gDicPerm = std::move(set.entries);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", "InitUserPerm");
    }
}

bool IsNoPerm(long commandID, long operation) {
    return security::IsRefused(security::gDicPerm, security::gPermUserID, commandID, operation);
}

bool IsNoPermMsg(long commandID, long operation) {
    if (!IsNoPerm(commandID, operation))
        return false;
    platform::ui::MsgBox(QStringLiteral("用户") + core::gUserName +
                             QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\r\r"
                                            "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
                         platform::ui::vbExclamation);
    return true;
}

} // namespace mdlSystem
