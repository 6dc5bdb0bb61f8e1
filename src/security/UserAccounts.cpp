/*
 * Reads and changes the rows of Sys_Users, Sys_PermGroup and Sys_Permission through the gate the
 * caller passes in, and keeps no state between calls. Functions that change rows turn a refusal by
 * the database into AccountResult::Failed, while UserGroupIDs and FindUserID raise, so that an
 * empty answer cannot be mistaken for a failed read. Deleting an owner and copying rights each run
 * in one Transaction, and their success is known only from Commit. The template columns are added
 * on demand: a failed update leads to AddTemplateColumns, and on ColumnsAdded the caller has to
 * repeat the change.
 */
#include "UserAccounts.h"

#include "PasswordHash.h"

#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "core/mdlIndex.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"

#include <QByteArray>
#include <QRandomGenerator>

namespace security {

namespace {

constexpr char kSystemOwner[] = "mdlSystem";

// Takes the reason from db.ErrorText() at the moment of the call, so it belongs directly after the
// failing statement, before another one can replace the text.
AccountResult Failed(platform::db::DbGate11& db, const char* procedure, const QString& context) {
    mdlFile::WriteErrorLog(kSystemOwner, QString::fromLatin1(procedure), context, db.ErrorText());
    return AccountResult::Failed;
}

// Probes with a query whose condition matches no row, so only the success of the statement counts.
// A failure for another reason also reads as a missing column. Both names are spliced into the
// SQL: pass fixed names only.
bool HasColumn(platform::db::DbGate11& db, const QString& table, const QString& column) {
    return db.OpenRs(QStringLiteral("Select ") + column + QStringLiteral(" From ") + table +
                     QStringLiteral(" Where 1=-1")) != nullptr;
}

// One template column of an account. A failed update on an account set
// made before templates existed adds the columns instead; a failure with
// the columns present is reported as such.
AccountResult SetTemplateColumn(platform::db::DbGate11& db, const QString& column, long userID, long value) {
    // A column name cannot be bound as a parameter, so it is spliced; the callers pass literals.
    // The value and the ID are bound.
    const QString sql = QStringLiteral("Update Sys_Users Set ") + column + QStringLiteral("=? Where ID=?");
    if (db.ExecSqlParams(sql, {static_cast<int>(value), static_cast<int>(userID)}))
        return AccountResult::Done;
    // Kept now, because AddTemplateColumns runs statements of its own that may replace the error
    // text.
    const QString reason = db.ErrorText();
    const AccountResult added = AddTemplateColumns(db);
    // Done means that both columns were already there, so the update failed for some other reason,
    // and the first error is the one to log.
    if (added == AccountResult::Done) {
        mdlFile::WriteErrorLog(kSystemOwner, QStringLiteral("ProcPermTemplate"), sql, reason);
        return AccountResult::Failed;
    }
    // Either ColumnsAdded, with the value still unset, or Failed, which AddTemplateColumns has
    // already logged.
    return added;
}

} // namespace

// Gathers three sets in one pass and combines them at the end, so the order of the rows does not
// matter. Example: rows 1 (parent 0), 2 (parent 1) and 3 (parent 0) give rootRows {1,3} and
// parents {1}; row 1 is a group, while row 3 is a plain user at the root unless IsGroup marks it.
QSet<long> UserGroupIDs(platform::db::DbGate11& db) {
    // Select * rather than the columns: an older account set lacks IsGroup.
    const platform::db::RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From Sys_Users"));
    // An empty set would say that there are no groups, so a failed read must not end as one.
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    // Without the column the position in the tree alone decides, and the field is never asked for.
    const bool marked = rs->HasField(QStringLiteral("IsGroup"));
    QSet<long> groups;
    QSet<long> rootRows;
    QSet<long> parents;
    for (; !rs->Eof(); rs->MoveNext()) {
        const long id = core::IntegerOf(rs->Value(QStringLiteral("ID")));
        const long parentID = core::IntegerOf(rs->Value(QStringLiteral("ParentID")));
        if (marked && core::IntegerOf(rs->Value(QStringLiteral("IsGroup"))) != 0)
            groups.insert(id);
        if (parentID == 0)
            rootRows.insert(id);
        else
            parents.insert(parentID);
    }
    return groups.unite(rootRows.intersect(parents));
}

// The name is compared as given; AddUserAccount trims it before calling. Since 0 stands for
// "none", it cannot serve as the ID of an account.
long FindUserID(platform::db::DbGate11& db, const QString& name) {
    const platform::db::RecordsetPtr rs =
        db.OpenRsParams(QStringLiteral("Select ID From Sys_Users Where Name =?"), {name});
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    return rs->Eof() ? 0 : core::IntegerOf(rs->Value(0));
}

// Works in the order name check, hash, insert, so a taken name or a failed hash leaves the table
// untouched. On every result but Done, userID stays 0.
AddedAccount AddUserAccount(platform::db::DbGate11& db, const QString& name, const QString& password,
                            long parentID) {
    AddedAccount added;
    const QString trimmed = name.trimmed();
    // FindUserID raises on a failed query; it is caught here so that callers get a result instead
    // of an exception.
    try {
        if (FindUserID(db, trimmed) != 0) {
            added.result = AccountResult::NameExists;
            return added;
        }
    } catch (...) {
        added.result = Failed(db, "AddUserAccount", QStringLiteral("Sys_Users"));
        return added;
    }
    const QString hash = HashPassword(password);
    if (hash.isEmpty()) {
        added.result = Failed(db, "AddUserAccount", QStringLiteral("Sys_Users"));
        return added;
    }
    // InsertWithNewID supplies the new ID and the lambda writes the row with it; an empty optional
    // means that no row was added.
    const std::optional<int> id =
        mdlIndex::InsertWithNewID(&db, QStringLiteral("Sys_Users"), QString(), [&](int newID) {
            return db.ExecSqlParams(QStringLiteral("Insert Into Sys_Users (ID,Name,ParentID,Pwd) Values (?,?,?,?)"),
                                    {newID, trimmed, static_cast<int>(parentID), hash});
        });
    if (!id) {
        added.result = Failed(db, "AddUserAccount", QStringLiteral("Sys_Users"));
        return added;
    }
    added.result = AccountResult::Done;
    added.userID = *id;
    return added;
}

// Goes through AddUserAccount with parent 0, so a group's name is trimmed and checked against all
// users and groups alike.
AddedAccount AddUserGroup(platform::db::DbGate11& db, const QString& name) {
    QByteArray secret(32, '\0');
    // fillRange counts in 32-bit words: 32 bytes are 8 words. Base64 turns them into plain text of
    // 44 characters for the hash.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(secret.data()), secret.size() / 4);
    AddedAccount added = AddUserAccount(db, name, QString::fromLatin1(secret.toBase64()), 0);
    if (added.result != AccountResult::Done)
        return added;
    // A failure here is only logged and the group still counts as added, because its row exists.
    // UserGroupIDs recognises an unmarked group at the root once a user hangs below it.
    if (!db.ExecSqlParams(QStringLiteral("Update Sys_Users Set IsGroup=1 Where ID=?"), {static_cast<int>(added.userID)}))
        Failed(db, "AddUserGroup", QStringLiteral("Sys_Users"));
    return added;
}

// Reads the row first, even without checkOld, so that a missing account is reported as such before
// any password is looked at.
AccountResult ChangePassword(platform::db::DbGate11& db, long userID, bool checkOld, const QString& oldPassword,
                             const QString& newPassword) {
    const platform::db::RecordsetPtr rs =
        db.OpenRsParams(QStringLiteral("Select Pwd From Sys_Users Where ID =?"), {static_cast<int>(userID)});
    if (!rs)
        return Failed(db, "ChangePassword", QStringLiteral("Sys_Users"));
    if (rs->Eof())
        return AccountResult::NoSuchAccount;
    if (checkOld && !VerifyPassword(rs->Value(0), oldPassword).accepted)
        return AccountResult::WrongPassword;
    return StorePasswordHash(db, userID, newPassword) ? AccountResult::Done : AccountResult::Failed;
}

namespace {

// The rights stored for an owner and the references of other accounts to
// it (the template a user borrows, the permission group of a user).
void ForgetOwner(platform::db::Transaction& transaction, bool isGroup, const QVariantList& key) {
    // Sys_Permission keeps the ID of a user and of a permission group in the same UserID column.
    // The results of Exec are not looked at here; the caller learns of a failure from Commit.
    transaction.Exec(QStringLiteral("Delete From Sys_Permission Where UserID =?"), key);
    if (isGroup)
        transaction.Exec(QStringLiteral("Update Sys_Users Set PermID=0 Where PermID =?"), key);
    else
        transaction.Exec(QStringLiteral("Update Sys_Users Set UserAuthID=0 Where UserAuthID =?"), key);
}

bool IsPermissionGroupTable(const QString& table) {
    return table.compare(QLatin1String("Sys_PermGroup"), Qt::CaseInsensitive) == 0;
}

bool IsOwnerTable(const QString& table) {
    return IsPermissionGroupTable(table) || table.compare(QLatin1String("Sys_Users"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The caller's table name only selects between two literals and never reaches the SQL. Any other
// name gives Failed before a statement runs, without a log entry.
AccountResult DeleteAccount(platform::db::DbGate11& db, const QString& table, long id) {
    if (!IsOwnerTable(table))
        return AccountResult::Failed;
    const bool isGroup = IsPermissionGroupTable(table);
    const QVariantList key{static_cast<int>(id)};
    platform::db::Transaction transaction(db);
    transaction.Exec(QStringLiteral("Delete From ") + (isGroup ? QStringLiteral("Sys_PermGroup")
                                                                : QStringLiteral("Sys_Users")) +
                         QStringLiteral(" Where ID =?"),
                     key);
    ForgetOwner(transaction, isGroup, key);
    if (!transaction.Commit())
        return Failed(db, "UserDel", table);
    return AccountResult::Done;
}

AccountResult ForgetDeletedOwner(platform::db::DbGate11& db, const QString& table, long id) {
    if (!IsOwnerTable(table))
        return AccountResult::Failed;
    platform::db::Transaction transaction(db);
    ForgetOwner(transaction, IsPermissionGroupTable(table), {static_cast<int>(id)});
    if (!transaction.Commit())
        return Failed(db, "IndexDel", table);
    return AccountResult::Done;
}

AccountResult CopyGroupRights(platform::db::DbGate11& db, long groupID, long userID) {
    // Read before the transaction starts, so that a failed read leaves the user's present rights
    // as they are. A group without rows leaves the user with no stored rights.
    const platform::db::RecordsetPtr rows = db.OpenRsParams(
        QStringLiteral("Select RoleID, PermString From Sys_Permission Where UserID =?"), {static_cast<int>(groupID)});
    if (!rows)
        return Failed(db, "ProcPermCopyPaste", QStringLiteral("Sys_Permission"));
    platform::db::Transaction transaction(db);
    transaction.Exec(QStringLiteral("Delete From Sys_Permission Where UserID =?"), {static_cast<int>(userID)});
    for (; !rows->Eof(); rows->MoveNext())
        transaction.Exec(QStringLiteral("Insert Into Sys_Permission (UserID,RoleID,PermString) Values (?,?,?)"),
                         {static_cast<int>(userID), core::IntegerOf(rows->Value(0)),
                          core::ValueText(rows->Value(1))});
    if (!transaction.Commit())
        return Failed(db, "ProcPermCopyPaste", QStringLiteral("Sys_Permission"));
    return AccountResult::Done;
}

AccountResult SetTemplateFlag(platform::db::DbGate11& db, long userID, long isTemp) {
    return SetTemplateColumn(db, QStringLiteral("IsTemp"), userID, isTemp);
}

AccountResult SetAccountTemplate(platform::db::DbGate11& db, long userID, long templateID) {
    return SetTemplateColumn(db, QStringLiteral("UserAuthID"), userID, templateID);
}

// Each column is tested by itself. If UserAuthID was added and IsTemp then failed, the next call
// finds the first and adds only the second.
AccountResult AddTemplateColumns(platform::db::DbGate11& db) {
    bool added = false;
    for (const char* column : {"UserAuthID", "IsTemp"}) {
        const QString name = QString::fromLatin1(column);
        if (HasColumn(db, QStringLiteral("Sys_Users"), name))
            continue;
        // The same statement serves both engines: the file database's SQL
        // and the server's both take a column with a default this way.
        const QString sql = QStringLiteral("alter table Sys_Users add ") + name + QStringLiteral(" int default 0");
        if (!db.ExecSql(sql))
            return Failed(db, "ProcPermTemplate", sql);
        added = true;
    }
    return added ? AccountResult::ColumnsAdded : AccountResult::Done;
}

} // namespace security
