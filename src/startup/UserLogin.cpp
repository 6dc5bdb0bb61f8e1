#include "UserLogin.h"

#include "AccountSetParameters.h"
#include "mdlSoftParm.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "platform/db/DbGate11.h"
#include "security/PasswordHash.h"
#include "security/UserPermissions.h"

namespace startup {

QString gUserPwd;

namespace {

constexpr long kUseOperation = 1;

bool MayEnterLockedSet(platform::db::DbGate11& db, long userID) {
    security::PermissionSettings settings = security::CurrentPermissionSettings();
    // The options of this account set may not be loaded yet at login.
    settings.usePermGroup =
        core::LeadingInteger(mdlSystem::ReadParmValue(QStringLiteral("UsePermGroup"), QStringLiteral("0")).toString());
    return !security::LoadPermissions(db, userID, 0, settings).IsNoPerm(kSysLockCommand, kUseOperation);
}

} // namespace

LoginAttempt CheckLogin(const QString& userName, const QString& password) {
    LoginAttempt attempt;
    if (!core::gDbAdo)
        return attempt;
    platform::db::DbGate11& db = *core::gDbAdo;
    const platform::db::RecordsetPtr rs =
        db.OpenRsParams(QStringLiteral("Select * From Sys_Users Where Name =?"), {userName});
    if (!rs)
        return attempt;
    if (rs->Eof()) {
        attempt.outcome = LoginVerdict::UnknownUser;
        return attempt;
    }
    const security::PasswordCheck check = security::VerifyPassword(rs->Value(QStringLiteral("Pwd")), password);
    if (!check.accepted) {
        attempt.outcome = LoginVerdict::WrongPassword;
        return attempt;
    }
    attempt.userID = core::IntegerOf(rs->Value(QStringLiteral("ID")));
    if (check.needsRehash)
        security::StorePasswordHash(db, attempt.userID, password);
    attempt.outcome = IsAccountSetLocked() && !MayEnterLockedSet(db, attempt.userID) ? LoginVerdict::AccountSetLocked
                                                                                      : LoginVerdict::Accepted;
    return attempt;
}

bool IsAccountSetLocked() {
    const QString text = mdlSystem::ReadParmValue(QStringLiteral("SysLock"), QStringLiteral("0")).toString();
    bool isNumber = false;
    const double number = text.trimmed().toDouble(&isNumber);
    return isNumber && core::RoundHalfEven(number) > 0;
}

void InstallPermissionSettings() {
    security::SetPermissionSettingsSource([] { return security::PermissionSettings{gRoleStrIndex, gUsePermGroup}; });
}

void ResetUserLogin() { gUserPwd.clear(); }

} // namespace startup
