/*
 * Builds a user's permission set from the database and answers single permission questions
 * straight from it. GetPermUserID first decides whose rows count: the user's own, those of his
 * permission group or those of a template user. LoadPermissions then enters the defaults of the
 * role tree, lays the owner's own rows over them and adds the report row, in that order. Each
 * loader logs its own failure and returns false, and a set whose command rights were not fully
 * read refuses everything.
 */
#include "PermissionLoad.h"

#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "core/StructureVersions.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"

#include <QSet>

namespace security {

namespace {

constexpr char kOwner[] = "mdlSystem";
// Account sets up to and including this version skip the owner query, and each user owns his
// permissions.
constexpr long kLastVersionWithoutOwners = 13;
constexpr long kReportRoleBase = 100000;

long NumberField(const platform::db::RecordsetPtr& rs, const char* name) {
    return core::LeadingInteger(core::ValueText(rs->Value(QString::fromLatin1(name))));
}

QString TextField(const platform::db::RecordsetPtr& rs, const char* name) {
    return core::ValueText(rs->Value(QString::fromLatin1(name)));
}

// " Where R.ParentID In ( roots )" for the edition's tree (nothing when the
// edition names no roots), " Where R.ParentID =folder" below a folder.
QString ChildrenCondition(long parentRoleID, const PermissionSettings& settings) {
    if (parentRoleID != 0)
        return QStringLiteral(" Where R.ParentID =") + QString::number(parentRoleID);
    if (settings.roleRoots.trimmed().isEmpty())
        return {};
    // With no roots named the condition is empty, so the query returns rows of every level at
    // once. Commands inside folders then turn up more than once, which the callbacks have to
    // tolerate.
    return QStringLiteral(" Where R.ParentID In ( ") + settings.roleRoots + QStringLiteral(")");
}

// Walks the role tree below a parent: folders (Code 0) are descended once
// each, so a folder that names itself as its parent cannot loop.
class RoleTreeWalk {
public:
    RoleTreeWalk(platform::db::DbGate11& db, const PermissionSettings& settings, const char* procedure)
        : mDb(db), mSettings(settings), mProcedure(procedure) {}

    bool Failed() const { return mFailed; }

    template <typename OnCommandRow>
    void Walk(const QString& selectFrom, long parentRoleID, OnCommandRow onCommandRow) {
        // The trap sits inside each level, so a folder that cannot be read is logged and skipped
        // while its siblings are still walked. The failure is remembered for the whole walk and is
        // not reset.
        try {
            const platform::db::RecordsetPtr rs =
                core::OpenRows(mDb, selectFrom + ChildrenCondition(parentRoleID, mSettings));
            for (; !rs->Eof(); rs->MoveNext()) {
                const long id = NumberField(rs, "ID");
                if (NumberField(rs, "Code") == 0) {
                    // Take folder 7 with ParentID 7: it is marked and descended, appears again
                    // among its own children, and is passed over. The set is shared by all levels,
                    // which also stops longer rings and folders that a join returns several times.
                    if (id != 0 && !mVisitedFolders.contains(id)) {
                        mVisitedFolders.insert(id);
                        Walk(selectFrom, id, onCommandRow);
                    }
                    continue;
                }
                onCommandRow(rs);
            }
        } catch (...) {
            mFailed = true;
            mdlFile::WriteErrorLog(kOwner, QString::fromLatin1(mProcedure));
        }
    }

private:
    platform::db::DbGate11& mDb;
    const PermissionSettings& mSettings;
    const char* mProcedure;
    QSet<long> mVisitedFolders;
    bool mFailed = false;
};

} // namespace

bool LoadRoleDefaults(platform::db::DbGate11& db, const PermissionSettings& settings, PermissionSet& set) {
    RoleTreeWalk walk(db, settings, "InitUserRoles");
    walk.Walk(QStringLiteral(" SELECT R.* FROM Sys_Roles As R "), 0, [&](const platform::db::RecordsetPtr& rs) {
        clsPerm perm;
        perm.UserID = set.permUserID;
        perm.PermString = TextField(rs, "PermString");
        perm.RoleID = TextField(rs, "ID");
        perm.MsgID = NumberField(rs, "Code");
        // The first row for a command wins; later rows with the same code do not replace it.
        if (!set.entries.contains(perm.Key()))
            set.entries.insert(perm.Key(), perm);
    });
    return !walk.Failed();
}

bool OverlayOwnerRows(platform::db::DbGate11& db, long parentRoleID, const PermissionSettings& settings,
                      PermissionSet& set) {
    RoleTreeWalk walk(db, settings, "InitUserPermission");
    // The left join is needed so that folders come back even though no permission row points at
    // them; an inner join, or a user condition in the query, would cut the walk off there. Rows of
    // other users therefore arrive too, and the callback drops them.
    walk.Walk(QStringLiteral(" SELECT R.ParentID,R.ID, R.Code, R.Name, P.PermString,P.RoleID,P.UserID "
                             " FROM Sys_Roles AS R LEFT JOIN Sys_Permission AS P ON R.ID = P.RoleID "),
              parentRoleID, [&](const platform::db::RecordsetPtr& rs) {
                  if (platform::IsNullOrEmpty(rs->Value(QStringLiteral("UserID"))) ||
                      NumberField(rs, "UserID") != set.permUserID)
                      return;
                  const auto entry = set.entries.find(PermKey(set.permUserID, NumberField(rs, "Code")));
                  // Only commands that already have a default entry are changed, which is why
                  // LoadRoleDefaults must run first. The owner's text replaces the default as a
                  // whole and is not merged with it.
                  if (entry != set.entries.end())
                      entry->PermString = TextField(rs, "PermString");
              });
    return !walk.Failed();
}

bool LoadReportRow(platform::db::DbGate11& db, PermissionSet& set) {
    try {
        const long reportRole = ReportRoleID(core::gSoftID);
        const platform::db::RecordsetPtr rs =
            core::OpenRows(db, QStringLiteral("Select * From Sys_Permission Where UserID=") +
                                   QString::number(set.permUserID) + QStringLiteral(" And RoleID=") +
                                   QString::number(reportRole));
        // No row is not a failure: the set simply gets no report entry.
        if (rs->Eof())
            return true;
        clsPerm perm;
        perm.UserID = set.permUserID;
        perm.MsgID = reportRole;
        perm.PermString = TextField(rs, "PermString");
        set.entries.insert(perm.Key(), perm);
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog(kOwner, "InitUserRptPerm");
        return false;
    }
}

bool LoadGroupRow(platform::db::DbGate11& db, long groupPermID, long userID, PermDictionary& entries) {
    try {
        // The entry is stored under the role number, permission id plus edition, in the place
        // where command entries have their command id. Without a row the dictionary is left as it
        // was.
        const long role = groupPermID + core::gSoftID;
        const platform::db::RecordsetPtr rs =
            core::OpenRows(db, QStringLiteral("Select * From Sys_Permission Where UserID=") + QString::number(userID) +
                                   QStringLiteral(" And RoleID=") + QString::number(role));
        if (rs->Eof())
            return true;
        clsPerm perm;
        perm.UserID = userID;
        perm.MsgID = role;
        perm.PermString = TextField(rs, "PermString");
        entries.insert(perm.Key(), perm);
        return true;
    } catch (...) {
        mdlFile::WriteErrorLog(kOwner, "InitUserGroupPerm");
        return false;
    }
}

// Edition 82 gives 100082.
long ReportRoleID(long softID) { return softID + kReportRoleBase; }

bool PermissionSet::IsNoPerm(long commandID, long operation) const {
    // An incomplete set refuses every operation, because a missing owner row could otherwise leave
    // a wider default in force.
    return !complete || IsRefused(entries, permUserID, commandID, operation);
}

long GetPermUserID(platform::db::DbGate11& db, long userID, const PermissionSettings& settings, long& isTemp,
                   QString& ownerName) {
    if (core::gDBVer <= kLastVersionWithoutOwners)
        return userID;
    try {
        const QString id = QString::number(userID);
        // With permission groups in use, the id returned is one from Sys_PermGroup, not a user's,
        // and isTemp is not written. A user whose PermID is 0 stays his own owner.
        if (settings.usePermGroup != 0) {
            const platform::db::RecordsetPtr rs = core::OpenRows(
                db, QStringLiteral("SELECT S.PermID,  U.Name AS UserAuthName   FROM Sys_Users AS S LEFT JOIN "
                                   "Sys_PermGroup AS U ON S.PermID = U.ID Where S.ID=") + id);
            if (rs->Eof() || NumberField(rs, "PermID") == 0)
                return userID;
            ownerName = TextField(rs, "UserAuthName");
            return NumberField(rs, "PermID");
        }
        const platform::db::RecordsetPtr rs = core::OpenRows(
            db, QStringLiteral("SELECT S.IsTemp, S.ID, S.UserAuthID, U.Name AS UserAuthName   FROM Sys_Users AS S "
                               "LEFT JOIN Sys_Users AS U ON S.UserAuthID = U.ID Where S.ID=") + id);
        if (rs->Eof())
            return userID;
        isTemp = NumberField(rs, "IsTemp");
        // A user with ID 12 and UserAuthID 5 works with the rows of user 5; UserAuthID 0 leaves
        // him with his own. The out values are written only on some paths, so callers must
        // initialise them.
        const long template_ = NumberField(rs, "UserAuthID");
        if (template_ == 0)
            return userID;
        ownerName = TextField(rs, "UserAuthName");
        return template_;
    } catch (...) {
        // An account set without the owner columns: the user is his own
        // owner, as on the old versions; nothing worth a log line.
        return userID;
    }
}

PermissionSet LoadPermissions(platform::db::DbGate11& db, long userID, long parentRoleID,
                              const PermissionSettings& settings) {
    PermissionSet set;
    long isTemp = 0;
    QString ownerName;
    set.permUserID = GetPermUserID(db, userID, settings, isTemp, ownerName);
    const bool defaultsRead = LoadRoleDefaults(db, settings, set);
    const bool ownRowsRead = OverlayOwnerRows(db, parentRoleID, settings, set);
    // Covers only the two command passes. A report row that cannot be read is logged but does not
    // block the user's commands.
    set.complete = defaultsRead && ownRowsRead;
    LoadReportRow(db, set);
    return set;
}

QString GetPermString(platform::db::DbGate11& db, long ownerID, long roleID) {
    const platform::db::RecordsetPtr rs =
        core::OpenRows(db, QStringLiteral("Select * From Sys_Permission Where UserID=") + QString::number(ownerID) +
                               QStringLiteral(" And RoleID=") + QString::number(roleID));
    const QString text = rs->Eof() ? QString() : TextField(rs, "PermString");
    // Both a missing row and an empty text mean "all". The text "|", saved when no group is
    // ticked, is not empty and is returned as it stands.
    return text.isEmpty() ? QStringLiteral("all") : text;
}

bool CheckUserPerm(platform::db::DbGate11& db, long userID, long commandCode, long operation,
                   const PermissionSettings& settings) {
    try {
        long isTemp = 0;
        QString ownerName;
        const long owner = GetPermUserID(db, userID, settings, isTemp, ownerName);
        // Asks the database directly, so it works for a user other than the one logged in, such as
        // a second signer. The inner join finds stored rows only: without one the answer is no,
        // whatever default Sys_Roles holds for the command.
        const platform::db::RecordsetPtr rs = core::OpenRows(
            db, QStringLiteral("SELECT R.Code, R.Name, P.UserID, P.RoleID, P.PermString  FROM Sys_Roles AS R "
                               "INNER JOIN Sys_Permission AS P ON R.ID = P.RoleID  Where  UserID=") +
                    QString::number(owner) + QStringLiteral(" and Code='") + QString::number(commandCode) +
                    QStringLiteral("'"));
        if (rs->Eof())
            return false;
        clsPerm perm;
        perm.PermString = TextField(rs, "PermString");
        return perm.IsValidOper(operation);
    } catch (...) {
        mdlFile::WriteErrorLog(kOwner, "CheckUserPerm");
        // A failed query counts as a refusal.
        return false;
    }
}

} // namespace security
