/*
 * Keeps track of who is logged in: it writes this run's login row in Sys_Log, loads the user's
 * department, notices a later login from another address and toggles the system lock. A run's row
 * is found by login time, local address and user name, so core::gLoginTime and core::gLocalIP must
 * stay unchanged after AddLoginRecord. The department globals are filled by InitUserInfo and
 * emptied by ResetLoginRecord.
 */
#include "LoginRecord.h"

#include "AccountSetParameters.h"
#include "core/Connections.h"
#include "core/Numbers.h"
#include "core/OperationLog.h"
#include "core/RunGlobals.h"
#include "core/SqlLookupSupport.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

#include <QDateTime>

namespace startup {

// The name, code and branch come from the employee record, while the ID, parent and leader come
// from the user's group, so the two halves may describe different departments.
QString gDeptName;
QString gDeptCode;
QString gBranch;
long gDeptID = 0;
QString gDeptParentName;
QString gDeptLeader;

void ResetLoginRecord() {
    gDeptName.clear();
    gDeptCode.clear();
    gBranch.clear();
    gDeptID = 0;
    gDeptParentName.clear();
    gDeptLeader.clear();
}

namespace {

// The ObjID under which Pub_TypeDetail holds the department names that InitUserInfo accepts.
constexpr long kDepartmentList = 51;

QString UserOrCurrent(const QString& userName) { return userName.isEmpty() ? core::gUserName : userName; }

// " Where" part and values that find this run's login row of a user.
const QString kLoginRowKey =
    QStringLiteral(" Where BillCode=? And ComputerIP=? And LoginUserName=? And Action='Login'");

// The values must stay in the order of the placeholders in kLoginRowKey: time, address, user.
QVariantList LoginRowKey(const QString& userName) { return {core::gLoginTime, core::gLocalIP, userName}; }

bool LoginRowExists(platform::db::DbGate11& db, const QString& userName) {
    const platform::db::RecordsetPtr rs =
        db.OpenRsParams(QStringLiteral("Select ID From Sys_Log") + kLoginRowKey, LoginRowKey(userName));
    // A failed query counts as no row.
    return rs && !rs->Eof();
}

void StampLoginRow(platform::db::DbGate11& db, const QString& userName) {
    // The time goes first because its placeholder in the Set part precedes those of the key.
    QVariantList values{QDateTime::currentDateTime()};
    values.append(LoginRowKey(userName));
    db.ExecSqlParams(QStringLiteral("Update Sys_Log Set OccurTime=?") + kLoginRowKey, values);
}

// Reads the lock setting as a whole number: " 1 " gives 1. Text that is no number, including empty
// text, shows a message and counts as 0, which is unlocked.
int LockStateOf(const QString& text) {
    bool isNumber = false;
    const double number = text.trimmed().toDouble(&isNumber);
    if (!isNumber) {
        platform::ui::MsgBox(QStringLiteral("类型不匹配"), platform::ui::vbExclamation);
        return 0;
    }
    // Halves go to the even neighbour, so "0.5" gives 0 (unlocked) and "1.5" gives 2 (locked).
    return static_cast<int>(core::RoundHalfEven(number));
}

} // namespace

} // namespace startup

namespace mdlSystem {

namespace {

// The user's group as his department, with its parent's name and its leader.
void LoadUserGroupDept(const QString& userName, bool groupsAreDepartments) {
    // Cleared before any early return, so a user without a group does not keep the previous user's
    // values.
    startup::gDeptID = 0;
    startup::gDeptParentName.clear();
    startup::gDeptLeader.clear();
    if (!groupsAreDepartments || !core::gDbAdo)
        return;
    platform::db::DbGate11& db = *core::gDbAdo;
    const platform::db::RecordsetPtr user =
        db.OpenRsParams(QStringLiteral("Select GroupID From v_Sys_Users Where Name=?"), {userName});
    if (!user || user->Eof())
        return;
    startup::gDeptID = long(core::NumberOf(user->Value(QStringLiteral("GroupID"))));
    // The inner join gives no row for a group without a parent, and the parent name then stays
    // empty.
    const platform::db::RecordsetPtr parent = db.OpenRsParams(
        QStringLiteral("Select P.Name From Sys_UGroup G Inner Join Sys_UGroup P On G.ParentID=P.ID Where G.ID=?"),
        {qlonglong(startup::gDeptID)});
    if (parent && !parent->Eof())
        startup::gDeptParentName = core::ValueText(parent->Value(0));
    // Of the group's users with an AuthGrade above 0, the first by OrderNo, then by ID, is taken
    // as leader.
    const platform::db::RecordsetPtr leader = db.OpenRsParams(
        QStringLiteral("Select Name From v_Sys_Users Where GroupID=? And AuthGrade>0 Order By OrderNo, ID"),
        {qlonglong(startup::gDeptID)});
    if (leader && !leader->Eof())
        startup::gDeptLeader = core::ValueText(leader->Value(0));
}

} // namespace

bool AddLoginRecord() {
    if (!core::gDbAdo)
        return false;
    // A second call in the same run finds the row and adds no other.
    if (!startup::LoginRowExists(*core::gDbAdo, core::gUserName))
        mdlJxc::AddLoginLog();
    // An update that matches no row can still succeed, so the row is looked up again; true means
    // it is really there.
    return UpdateLoginState(core::gUserName, 1) && startup::LoginRowExists(*core::gDbAdo, core::gUserName);
}

bool UpdateLoginState(const QString& userName, int resultion) {
    if (!core::gDbAdo)
        return false;
    // The state is passed as text, matching the comparison with '1' in CheckUserLogin.
    QVariantList values{QString::number(resultion)};
    values.append(startup::LoginRowKey(startup::UserOrCurrent(userName)));
    return core::gDbAdo->ExecSqlParams(QStringLiteral("Update Sys_Log Set  Resultion=?") + startup::kLoginRowKey,
                                       values);
}

void InitUserInfo(const QString& userName) {
    // The switch is read and then set to 0, so it serves one call; the next call loads no group
    // department unless it is switched on again.
    const bool groupsAreDepartments = startup::gUseSysUGruopDept == 1;
    startup::gUseSysUGruopDept = 0;
    LoadUserGroupDept(userName, groupsAreDepartments);
    if (core::gDbAdo) {
        const platform::db::RecordsetPtr employee = core::gDbAdo->OpenRsParams(
            QStringLiteral("Select NewDepartMent From RS_Employee  Where Name=?"), {userName});
        if (employee && !employee->Eof()) {
            const QString candidate = core::ValueText(employee->Value(QStringLiteral("NewDepartMent")));
            const platform::db::RecordsetPtr department = core::gDbAdo->OpenRsParams(
                QStringLiteral("Select * From Pub_TypeDetail  Where Name=? And ObjID=") +
                    QString::number(startup::kDepartmentList),
                {candidate});
            // Name and code change only when the employee's department is also in the department
            // list. Otherwise the earlier values stay, so call ResetLoginRecord first when the
            // user changes.
            if (department && !department->Eof()) {
                startup::gDeptName = candidate;
                startup::gDeptCode = core::ValueText(department->Value(QStringLiteral("Code")));
            }
        }
    }
    startup::gBranch = startup::gDeptName;
}

// Answers whether the user may stay logged in. False comes only from a later login found at
// another address; a missing connection or a failed query gives true, so a network fault forces
// nobody out.
bool CheckUserLogin(const QString& userName, const QString& ip) {
    if (!core::gDbAdo)
        return true;
    // Name and address are replaced as a pair: if either is empty, both come from the current run,
    // so a given name without an address is not the one checked.
    const bool useCurrent = userName.isEmpty() || ip.isEmpty();
    const QString user = useCurrent ? core::gUserName : userName;
    const QString address = useCurrent ? core::gLocalIP : ip;
    platform::db::DbGate11& db = *core::gDbAdo;
    // The run's own row has BillCode equal to gLoginTime and is left out by the ">". With a login
    // at "2024-05-01 08:00:00", a row of "2024-05-01 09:30:00" is found, and the earliest such row
    // is the one examined below.
    const platform::db::RecordsetPtr newer = db.OpenRsParams(
        QStringLiteral("Select * From Sys_Log Where  LoginUserName=? And Resultion='1'  And Action='Login'   And "
                       "BillCode>?  Order By BillCode"),
        {user, core::gLoginTime});
    if (!newer) {
        // Reopened in place, the open windows' records write again.
        if (!db.RestoreConnection())
            platform::ui::MsgBox(QStringLiteral("因为长时间不动，PostgreSQL连接自动断开了,请关闭软件之后再重新打开！"),
                                 platform::ui::vbExclamation);
        return true;
    }
    bool mayStay = true;
    if (!newer->Eof()) {
        const QString otherAddress = core::ValueText(newer->Value(QStringLiteral("ComputerIP")));
        if (otherAddress != address) {
            platform::ui::MsgBox(QStringLiteral("系统检测到用户名【") + user + QStringLiteral("】,在IP=[") + otherAddress +
                                     QStringLiteral("]上登录！您将被迫下线！"),
                                 platform::ui::vbExclamation);
            mayStay = false;
        }
    }
    // Stamps this run's row with the present time even when the user is being sent off; the answer
    // does not depend on the update.
    startup::StampLoginRow(db, user);
    return mayStay;
}

// Switches the lock to its other state after a confirmation. Any value above 0 counts as locked,
// and cancelling either question leaves the setting as it was.
void ProcSysLock() {
    const int state = startup::LockStateOf(GetParmValue(QStringLiteral("SysLock"), QStringLiteral("0")));
    if (state > 0) {
        if (platform::ui::MsgBox(QStringLiteral("当前系统已经锁定，是否确定解锁？"),
                                 platform::ui::vbQuestion + platform::ui::vbOKCancel) != platform::ui::vbOK)
            return;
        SaveParmValue(QStringLiteral("SysLock"), QStringLiteral("0"));
        platform::ui::MsgBox(QStringLiteral("系统已解锁！"), platform::ui::vbInformation);
        return;
    }
    if (platform::ui::MsgBox(QStringLiteral("是否确定锁定系统？\r锁定之后，将只有具有系统锁定功能的人进入帐套哦，"
                                            "其他用户均无法进入帐套操作？"),
                             platform::ui::vbQuestion + platform::ui::vbOKCancel) != platform::ui::vbOK)
        return;
    SaveParmValue(QStringLiteral("SysLock"), QStringLiteral("1"));
    platform::ui::MsgBox(QStringLiteral("系统已锁定！"), platform::ui::vbInformation);
}

} // namespace mdlSystem
