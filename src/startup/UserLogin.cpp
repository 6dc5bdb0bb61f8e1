/*
 * Checks a user name against Sys_Users of the open account set and reports a verdict with the
 * user's ID. CheckLogin and CheckRememberedLogin both run through CheckUser and differ only in how
 * they judge the stored password and in what they do once it is accepted. The lock is looked at
 * last, so it is reported only to someone whose password was right. RememberLogin reads the stored
 * password value again and belongs after a login that succeeded.
 */
#include "UserLogin.h"

#include "AccountSetParameters.h"
#include "mdlSoftParm.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "platform/db/DbGate11.h"
#include "security/PasswordHash.h"
#include "security/RememberedLogin.h"
#include "security/UserAccounts.h"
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
    // IsNoPerm answers the opposite question, so its result is negated: true means that the user
    // holds the right.
    return !security::LoadPermissions(db, userID, 0, settings).IsNoPerm(kSysLockCommand, kUseOperation);
}

} // namespace

namespace {

// Finds the user by name and lets `verify` judge the stored password value;
// on acceptance `accepted` runs (with the connection and the user's ID)
// before the lock is checked.
template <typename Verify, typename OnAccepted>
LoginAttempt CheckUser(const QString& userName, Verify verify, OnAccepted accepted) {
    // Starts as NoUserTable with ID 0, which the early returns hand back when there is no
    // connection or the query fails.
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
    // Groups stand in the same table as users, so this comes before the password: a group is
    // refused even if the password would match.
    if (security::UserGroupIDs(db).contains(core::IntegerOf(rs->Value(QStringLiteral("ID"))))) {
        attempt.outcome = LoginVerdict::GroupName;
        return attempt;
    }
    const QVariant stored = rs->Value(QStringLiteral("Pwd"));
    if (!verify(stored)) {
        attempt.outcome = LoginVerdict::WrongPassword;
        return attempt;
    }
    // Set before the lock check, so an AccountSetLocked attempt carries the ID too.
    attempt.userID = core::IntegerOf(rs->Value(QStringLiteral("ID")));
    accepted(db, attempt.userID);
    attempt.outcome = IsAccountSetLocked() && !MayEnterLockedSet(db, attempt.userID) ? LoginVerdict::AccountSetLocked
                                                                                      : LoginVerdict::Accepted;
    return attempt;
}

} // namespace

LoginAttempt CheckLogin(const QString& userName, const QString& password) {
    // Set by the first lambda and read by the second; CheckUser calls them in that order, and the
    // second only after acceptance.
    bool needsRehash = false;
    return CheckUser(
        userName,
        [&](const QVariant& stored) {
            const security::PasswordCheck check = security::VerifyPassword(stored, password);
            needsRehash = check.needsRehash;
            return check.accepted;
        },
        [&](platform::db::DbGate11& db, long userID) {
            if (needsRehash)
                security::StorePasswordHash(db, userID, password);
        });
}

LoginAttempt CheckRememberedLogin(const QString& userName, const QString& remembered) {
    return CheckUser(
        userName,
        [&](const QVariant& stored) { return security::RememberedLoginMatches(stored, userName, remembered); },
        [](platform::db::DbGate11&, long) {});
}

QString RememberLogin(const QString& userName) {
    if (!core::gDbAdo)
        return {};
    const platform::db::RecordsetPtr rs =
        core::gDbAdo->OpenRsParams(QStringLiteral("Select Pwd From Sys_Users Where Name =?"), {userName});
    if (!rs || rs->Eof())
        return {};
    return security::MakeRememberedLogin(rs->Value(QStringLiteral("Pwd")), userName);
}

bool IsAccountSetLocked() {
    const QString text = mdlSystem::ReadParmValue(QStringLiteral("SysLock"), QStringLiteral("0")).toString();
    bool isNumber = false;
    const double number = text.trimmed().toDouble(&isNumber);
    // Text that is no number counts as unlocked. The value is rounded first: "0.5" gives 0 and
    // leaves the set open, "1" locks it.
    return isNumber && core::RoundHalfEven(number) > 0;
}

void InstallPermissionSettings() {
    // The lambda reads both globals whenever it is called, so values loaded after start-up count.
    security::SetPermissionSettingsSource([] { return security::PermissionSettings{gRoleStrIndex, gUsePermGroup}; });
}

void ResetUserLogin() { gUserPwd.clear(); }

} // namespace startup
