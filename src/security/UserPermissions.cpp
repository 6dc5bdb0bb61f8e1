/*
 * Keeps the logged-in user's rights in gDicPerm, so that command checks need no query.
 * InitUserPerm must run before the checks: it fills the dictionary, sets the owner whose ID is
 * part of each key, and sets gPermLoadFailed when something could not be read. A command without
 * an entry is allowed, so a failed load has to be remembered separately from an empty dictionary.
 * The functions at the end read the stored rights of any user from the database instead.
 */
#include "UserPermissions.h"

#include "DataScope.h"
#include "SecurityEnvironment.h"

#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "core/RunGlobals.h"
#include "core/SqlLookupSupport.h"
#include "platform/ui/Dialogs.h"

namespace security {

PermDictionary gDicPerm;
// May differ from core::gUserID when the user's rights come from another owner, so look-ups in
// gDicPerm must build their keys with this ID.
long gPermUserID = 0;
bool gPermLoadFailed = false;

namespace {

constexpr long kUserSettingsCommand = 1073;
constexpr long kOperatorCommand = 1249;
constexpr long kOpenOperation = 1;

// A static inside the function exists from its first use, so installing the source does not depend
// on the order in which globals are initialised.
PermissionSettingsSource& SettingsSource() {
    static PermissionSettingsSource source;
    return source;
}

// Runs one load step on the current dictionary and owner.
template <typename Step>
bool OnCurrentSet(Step step) {
    PermissionSet set;
    set.permUserID = gPermUserID;
    // From here until the move back gDicPerm holds no usable entries, so a step must not call the
    // permission checks.
    set.entries = std::move(gDicPerm);
    bool ok = false;
    try {
        ok = step(core::AccountSetDb(), set);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", "InitUserPerm");
    }
    gDicPerm = std::move(set.entries);
    return ok;
}

} // namespace

QString GrantPath() {
    return QStringLiteral("单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");
}

QString GrantHint() { return QStringLiteral("\r\r您也可以 ") + GrantPath(); }

QString OperationRefusalText() {
    return QStringLiteral("用户") + core::gUserName + QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！") +
           GrantHint();
}

void ShowOperationRefusal() { platform::ui::MsgBox(OperationRefusalText(), platform::ui::vbExclamation); }

void SetPermissionSettingsSource(PermissionSettingsSource source) { SettingsSource() = std::move(source); }

// Asks the source anew on each call, so a changed option counts from the next load.
PermissionSettings CurrentPermissionSettings() {
    return SettingsSource() ? SettingsSource()() : PermissionSettings{};
}

void ResetPermissions() {
    gDicPerm.clear();
    gPermUserID = 0;
    gPermLoadFailed = false;
    SettingsSource() = nullptr;
    ResetSecurityEnvironment();
    mdlSystem::gUserCKList.clear();
}

} // namespace security

namespace mdlSystem {

using security::gDicPerm;
using security::gPermUserID;

bool InitUserPerm(long parentRoleID) {
    gDicPerm.clear();
    // Assumed failed until the load proves complete, so every early way out leaves commands
    // refused.
    security::gPermLoadFailed = true;
    try {
        security::PermissionSet set = security::LoadPermissions(core::AccountSetDb(), core::gUserID, parentRoleID,
                                                                security::CurrentPermissionSettings());
        gPermUserID = set.permUserID;
        security::gPermLoadFailed = !set.complete;
        // Entries of an incomplete set are dropped: a command whose entry is missing would pass as
        // allowed.
        if (set.complete)
            gDicPerm = std::move(set.entries);
    } catch (...) {
        // The owner is the new user's own, as when his owner cannot be read:
        // the data-scope filters must not go on reading the previous user's.
        gPermUserID = core::gUserID;
        mdlFile::WriteErrorLog("mdlSystem", "InitUserPerm");
    }
    if (security::gPermLoadFailed)
        return false;
    try {
        InitUserCKList();
    } catch (...) {
        // Without the list a warehouse-limited user would see every warehouse.
        mdlFile::WriteErrorLog("mdlSystem", "InitUserCKList");
        // CheckRptPerm does not look at the flag; the empty dictionary makes it refuse as well.
        gDicPerm.clear();
        security::gPermLoadFailed = true;
        return false;
    }
    return true;
}

void InitUserRoles() {
    security::OnCurrentSet([](platform::db::DbGate11& db, security::PermissionSet& set) {
        return security::LoadRoleDefaults(db, security::CurrentPermissionSettings(), set);
    });
}

void InitUserPermission(long parentRoleID) {
    security::OnCurrentSet([parentRoleID](platform::db::DbGate11& db, security::PermissionSet& set) {
        return security::OverlayOwnerRows(db, parentRoleID, security::CurrentPermissionSettings(), set);
    });
}

void InitUserRptPerm() {
    security::OnCurrentSet([](platform::db::DbGate11& db, security::PermissionSet& set) {
        return security::LoadReportRow(db, set);
    });
}

void InitUserGroupPerm(long groupPermID, long userID) {
    security::OnCurrentSet([groupPermID, userID](platform::db::DbGate11& db, security::PermissionSet& set) {
        return security::LoadGroupRow(db, groupPermID, userID, set.entries);
    });
}

// The flag is tested first, because after a failed load the dictionary is empty and would allow
// every command.
bool IsNoPerm(long commandID, long operation) {
    return security::gPermLoadFailed || security::IsRefused(gDicPerm, gPermUserID, commandID, operation);
}

bool IsNoPermMsg(long commandID, long operation) {
    if (!IsNoPerm(commandID, operation))
        return false;
    security::ShowOperationRefusal();
    return true;
}

// Differs from IsNoPerm when the command has no entry: there only an administrator passes. An
// existing entry decides for administrators too.
bool HoldsPerm(long commandID, long operation) {
    if (security::gPermLoadFailed)
        return false;
    const auto entry = gDicPerm.constFind(security::PermKey(gPermUserID, commandID));
    if (entry != gDicPerm.constEnd())
        return entry->IsValidOper(operation);
    return IsAdministrator();
}

bool HoldsPermMsg(long commandID, long operation) {
    if (HoldsPerm(commandID, operation))
        return true;
    security::ShowOperationRefusal();
    return false;
}

// All reports share one entry, stored under the role number that ReportRoleID computes for the
// edition. Unlike a command, a report is refused when that entry is missing.
bool CheckRptPerm(long reportID) {
    const auto entry = gDicPerm.constFind(security::PermKey(gPermUserID, security::ReportRoleID(core::gSoftID)));
    if (entry != gDicPerm.constEnd() && entry->IsValidRpt(reportID))
        return true;
    platform::ui::MsgBox(QStringLiteral("用户") + core::gUserName +
                             QStringLiteral("没有对该报表查询的权限，请联系管理员为您开通权限！") + security::GrantHint(),
                         platform::ui::vbExclamation);
    return false;
}

// Built on IsNoPerm, not HoldsPerm, which calls this function and would recurse. Missing entries
// count as allowed; a failed load makes nobody an administrator.
bool IsAdministrator() {
    return !IsNoPerm(security::kUserSettingsCommand, security::kOpenOperation) &&
           !IsNoPerm(security::kOperatorCommand, security::kOpenOperation);
}

bool IsAdministratorMsg() {
    if (IsAdministrator())
        return true;
    security::ShowOperationRefusal();
    return false;
}

long GetPermUserID(long userID, long& isTemp, QString& ownerName) {
    try {
        return security::GetPermUserID(core::AccountSetDb(), userID, security::CurrentPermissionSettings(), isTemp,
                                       ownerName);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", "GetPermUserID");
        // On failure the user counts as his own owner, the same fallback InitUserPerm uses.
        return userID;
    }
}

long GetPermUserID(long userID) {
    long isTemp = 0;
    QString ownerName;
    return GetPermUserID(userID, isTemp, ownerName);
}

QString GetPermString(long ownerID, long roleID) {
    return security::GetPermString(core::AccountSetDb(), ownerID, roleID);
}

// Reads the database rather than gDicPerm, which holds only the current user's rights. A failed
// read refuses.
bool CheckUserPerm(long userID, long commandCode, long operation) {
    try {
        return security::CheckUserPerm(core::AccountSetDb(), userID, commandCode, operation,
                                       security::CurrentPermissionSettings());
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", "CheckUserPerm");
        return false;
    }
}

} // namespace mdlSystem
