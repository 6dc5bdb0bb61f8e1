/*
 * Turns the owner's stored group permissions into SQL conditions and finds the permission or
 * command id that governs a table, tab, grid or bill type. A table name leads to a module number,
 * then a permission id, then the visible group ids, and last an "In (...)" text for the caller's
 * query. Departments can get a further limit from the user's own department, and gUserCKList keeps
 * the warehouse names found through the same filter. The password check stands apart: it reads
 * Sys_Users and may replace the stored password by a hash.
 */
#include "DataScope.h"

#include "PasswordHash.h"
#include "SecurityEnvironment.h"
#include "UserPermissions.h"

#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "core/GroupParents.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "core/SqlLookupSupport.h"
#include "core/SqlText.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

#include <QHash>
#include <QStringList>

#include <cmath>

namespace mdlSystem {

QString gUserCKList;

namespace {

constexpr long kDepartmentCommand = 1811;
constexpr long kSeeOthersOperation = 5;

// Module number of each grouped table; the permission id is (n / 10 + 1) * 100000.
const QHash<QString, double>& GroupModules() {
    // Keys must be lower case because GetGroupPermID lower-cases the name before the lookup. Where
    // a group table and its item table are both listed, they carry the same number and so share
    // one list of visible groups.
    static const QHash<QString, double> modules = {
        {"jxc_ck", 0.2},        {"pub_cjgroup", 0.5},  {"pub_cjb", 0.5},       {"pub_vengroup", 1},
        {"pub_vender", 1},      {"pub_cusgroup", 2},   {"pub_customer", 2},    {"sys_ugroup", 3},
        {"ht_group", 4},        {"htb", 4},            {"ht_gcb", 4},          {"ht_gcgroup", 4},
        {"equip_group", 5},     {"equipment", 5},      {"rs_empgroup", 7},     {"rs_employee", 7},
        {"hotel_group", 21},    {"hotel", 21},         {"cy_group", 22},       {"cy_table", 22},
        {"ht_filegroup", 23},   {"rs_dagroup", 27},    {"rs_dab", 27},         {"oa_flowgroup", 28},
        {"yl_spgroup", 264},    {"yl_sp", 264},
    };
    return modules;
}

QString InCondition(const QString& field, const QString& ids) {
    // The closing 0 also admits rows whose field is 0: "GroupID" with "3,5" gives "GroupID In
    // (3,5,0)".
    return field + QStringLiteral(" In (") + ids + QStringLiteral(",0)");
}

// The user's department, after its ancestors nearest first when withParents
// is 1; empty when the department is unknown.
QString DepartmentIDs(const QString& table, long withParents) {
    const QString department = security::DepartmentName();
    if (department.isEmpty())
        return {};
    platform::db::DbGate11& db = core::AccountSetDb();
    const platform::db::RecordsetPtr rs =
        db.OpenRsParams(QStringLiteral("select * from ") + table + QStringLiteral(" Where Name =?"), {department});
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    if (rs->Eof())
        return {};
    const long id = core::LeadingInteger(core::ValueText(rs->Value(QStringLiteral("ID"))));
    const QString ancestors = withParents == 1 ? mdlIndex::GetParentIndexS(&db, id, table) : QString();
    // The department itself comes last: ancestors "7,2" and ID 9 give "7,2,9".
    return ancestors.isEmpty() ? QString::number(id) : ancestors + QLatin1Char(',') + QString::number(id);
}

} // namespace

long GetGroupPermID(const QString& tableName) {
    const auto module = GroupModules().constFind(tableName.toLower());
    if (module == GroupModules().constEnd())
        return 0;
    // Module 0.2 gives 1.02 * 100000 = 102000 and module 264 gives 2740000. Rounding keeps a
    // product that lands just below the whole number from being cut to the id beneath it.
    return std::lround((*module / 10.0 + 1.0) * 100000.0);
}

QString GetPermGroupIDs(long groupPermID, long softID) {
    if (groupPermID == 0)
        return {};
    // The stored role number is the permission id plus the edition number, the same sum
    // SaveUserGroupPerm writes, so both sides must change together. The text "|3|12|" becomes
    // ",3,12," and then "3,12"; a lone "|" ends up empty, and "all" passes through unchanged.
    const long role = groupPermID + (softID != 0 ? softID : core::gSoftID);
    QString ids = GetPermString(security::gPermUserID, role);
    ids.replace(QLatin1Char('|'), QLatin1Char(','));
    if (ids.startsWith(QLatin1Char(',')))
        ids.remove(0, 1);
    if (ids.endsWith(QLatin1Char(',')))
        ids.chop(1);
    return ids;
}

QString GetPermGroupFilter(const QString& tableName, const QString& fieldName, long softID, long /*unused*/,
                           long withParents) {
    const QString ids = GetPermGroupIDs(GetGroupPermID(tableName), softID);
    QString filter = ids.isEmpty() || ids == QLatin1String("all") ? QString() : InCondition(fieldName, ids);
    const QString table = tableName.toLower();
    // Reached only when no group row limits the user. v_equipmentex has no module number, so its
    // group list is empty and the department limit is the only one it can get. The table name as
    // passed is also the table DepartmentIDs searches.
    if (filter.isEmpty() && (table == QLatin1String("sys_ugroup") || table == QLatin1String("v_equipmentex")) &&
        IsNoPerm(kDepartmentCommand, kSeeOthersOperation)) {
        const QString departments = DepartmentIDs(tableName, withParents);
        if (!departments.isEmpty())
            filter = InCondition(fieldName, departments);
    }
    return filter;
}

QString GetBillManFilter(long /*softID*/, long commandID) {
    if (!IsNoPerm(commandID, kSeeOthersOperation))
        return {};
    return QStringLiteral("billman = '") + core::SqlLiteralText(core::gUserName) + QStringLiteral("'");
}

void InitUserCKList() {
    // Cleared before the early return, so an unlimited user does not keep the list of whoever was
    // logged in before him.
    gUserCKList.clear();
    const QString filter = GetPermGroupFilter(QStringLiteral("JXC_CK"), QStringLiteral("ID"), 0, 0, 0);
    if (filter.isEmpty())
        return;
    const platform::db::RecordsetPtr rs = core::OpenRows(
        core::AccountSetDb(), QStringLiteral("Select * From JXC_CK where ") + filter + QStringLiteral("  Order By OrderNo"));
    QStringList names;
    for (; !rs->Eof(); rs->MoveNext())
        names << QLatin1Char('\'') + core::SqlLiteralText(core::ValueText(rs->Value(QStringLiteral("Name")))) +
                     QLatin1Char('\'');
    gUserCKList = names.join(QLatin1Char(','));
}

long GetPropPermID(long tabID, long controlType, long gridType) {
    // In these two editions each tab has its own id: tab 3 in edition 82 gives 200000 + 82 + 300 =
    // 200382. Elsewhere only control types 5 and 6 have an id, that of their grid type.
    if (core::gSoftID == 82 || core::gSoftID == 38)
        return 200000 + core::gSoftID + 100 * tabID;
    if (controlType == 5 || controlType == 6)
        return GetGridPermID(gridType);
    return 0;
}

long GetGridPermID(long gridType) { return gridType + 10000; }

long GetMsgIDByOrderType(long orderType) {
    // Several bill types may share one command: types 3, 41 and 48 are all governed by 1084, so a
    // change to that command's rights reaches all three.
    static const QHash<long, long> commands = {
        {1, 1221},  {2, 1083},  {3, 1084},  {4, 1605},  {9, 1611},  {31, 1381},   {33, 1080},   {35, 1079},
        {36, 1081}, {41, 1084}, {42, 1086}, {43, 1087}, {44, 1089}, {45, 1088},   {48, 1084},   {51, 1090},
        {52, 1047}, {53, 1091}, {54, 1049}, {55, 1051}, {56, 1382}, {57, 1094},   {58, 1092},   {71, 1082},
        {81, 1085}, {101, 1612}, {2451, 1602}, {4701, 1420}, {4702, 1423}, {4703, 1425}, {4704, 1424},
        // The money bills and vouchers: the commands that make them govern
        // them wherever they are opened, so no window opens or approves them
        // with no right checked.
        {61, 1063}, {62, 1064}, {63, 1095}, {64, 1268}, {5101, 33101},
    };
    return commands.value(orderType, 0);
}

bool CheckUserPwd(const QString& userName, const QString& password, long commandCode, long operation,
                  bool& allowed) {
    platform::db::DbGate11& db = core::AccountSetDb();
    const platform::db::RecordsetPtr rs =
        db.OpenRsParams(QStringLiteral("Select * From Sys_Users Where Name =?"), {userName});
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    // An unknown user gets the default, refused result, so he and a wrong password lead to the
    // same message.
    const security::PasswordCheck check =
        rs->Eof() ? security::PasswordCheck{} : security::VerifyPassword(rs->Value(QStringLiteral("Pwd")), password);
    if (!check.accepted) {
        platform::ui::MsgBox(QStringLiteral("用户") + userName + QStringLiteral("不存在或者密码错误！请重新输入"),
                             platform::ui::vbExclamation);
        return false;
    }
    const long userID = core::LeadingInteger(core::ValueText(rs->Value(QStringLiteral("ID"))));
    // Must follow the acceptance test, since the typed password is what gets hashed. A failed
    // store does not refuse the user; the old value stays and the next successful check tries
    // again.
    if (check.needsRehash)
        security::StorePasswordHash(db, userID, password);
    // With command code 0, or after a refusal, allowed keeps the value the caller gave it.
    if (commandCode != 0)
        allowed = CheckUserPerm(userID, commandCode, operation);
    return true;
}

} // namespace mdlSystem
