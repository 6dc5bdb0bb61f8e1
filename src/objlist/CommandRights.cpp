/*
 * Decides whether a list window's command may run and shows the refusal if not. CommandAllowed
 * sorts the command ids into checks on the general record right, the window's own right or the
 * administrator role. The permission calls answer true when the right is missing, so their results
 * are turned round here.
 */
#include "CommandRights.h"
#include "ListCommandIds.h"
#include "windows/CommandIds.h"

#include "core/RunGlobals.h"
#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"

namespace objlist {

using shell::Code;
using shell::RecordOperation;

using shell::Command;
using shell::Id;

namespace {

// The general record right, in front of the window's own command id.
constexpr long kRecordRights = Id(Command::RecordList);
constexpr long kDelete = Code(RecordOperation::Delete);
constexpr long kExecute = Code(RecordOperation::Execute);

void Refuse(const QString& text) { platform::ui::MsgBox(text, platform::ui::vbExclamation); }

bool ExecuteAllowed(long& msgID, const QString& caption, const QString& what) {
    // The caller's id is changed before the check, so it keeps the general right even when the
    // command is then refused.
    if (msgID == 0)
        msgID = kRecordRights;
    // The silent check is used because the refusal below names the user, the window and the action
    // itself.
    if (!mdlSystem::IsNoPerm(msgID, kExecute))
        return true;
    Refuse(QStringLiteral("用户") + core::gUserName + QStringLiteral("需要有") + caption + QStringLiteral("操作【执行】权限,才能") +
           what + GrantHint());
    return false;
}

bool GroupRightsHeld() { return mdlSystem::IsAdministrator(); }

// The record right, then the window's own when it has one.
bool RecordAndWindowAllowed(long msgID, long operation) {
    // The general right is tested first and ends the check, so the user sees one refusal and not
    // two.
    if (mdlSystem::IsNoPermMsg(kRecordRights, operation))
        return false;
    return msgID == 0 || !mdlSystem::IsNoPermMsg(msgID, operation);
}

} // namespace

QString GrantHint() { return security::GrantHint(); }

long RecordRightsID(long msgID) { return msgID == 0 ? kRecordRights : msgID; }

bool CommandAllowed(long id, long& msgID, const QString& caption) {
    switch (id) {
    case Id(ListCommand::BatchChange): return ExecuteAllowed(msgID, caption, QStringLiteral("批量修改数据！"));
    case Id(Command::ImportData): return ExecuteAllowed(msgID, caption, QStringLiteral("批量导入数据！"));
    case Id(Command::GroupRights): return mdlSystem::IsAdministratorMsg();
    case Id(Command::DeleteGroup):
        if (GroupRightsHeld())
            return true;
        Refuse(QStringLiteral("您没有权限执行此项操作，请联系管理员为您开通此权限， 只有管理员才有此权限！"
                              "在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"));
        return false;
    // Deleting a record asks for the general right alone, whereas deleting empty records also asks
    // for the window's own.
    case Id(Command::DeleteRecord): return !mdlSystem::IsNoPermMsg(kRecordRights, kDelete);
    case Id(Command::DeleteEmptyRecords): return RecordAndWindowAllowed(msgID, kDelete);
    case Id(Command::ReCode): return RecordAndWindowAllowed(msgID, kExecute);
    // A command not listed above runs without a check here, so a new one that needs a right must
    // get its own case.
    default: return true;
    }
}

} // namespace objlist
