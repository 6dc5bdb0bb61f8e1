#include "ApprovalRights.h"

#include "core/TableNames.h"

#include "core/Connections.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "platform/db/DbGate11.h"
#include "security/DataScope.h"
#include "security/UserPermissions.h"
#include "windows/CommandIds.h"

namespace mdlDoc {

namespace {
constexpr long kRecordListRights = shell::Id(shell::Command::RecordList);
} // namespace

long RecordTypeRightsID(long dbID, long msgID) {
    if (msgID > 0)
        return msgID;
    if (core::gDbSys) {
        const auto rs = core::gDbSys->OpenRsParams(QStringLiteral("Select MsgID From DBTblList Where GridType=?"),
                                                   {qlonglong(dbID)});
        if (rs && !rs->Eof()) {
            const long own = core::LeadingInteger(rs->Value(0).toString());
            if (own > 0)
                return own;
        }
        // A bill's approval is governed by the command of its bill type; a
        // bill type without one gives no command, whose approval right only
        // an administrator holds, never the record lists' rights.
        if (!rs || rs->Eof()) {
            const auto kind = core::gDbSys->OpenRsParams(
                QStringLiteral("Select OrderType From OrderList Where GridType=? Order By ID"), {qlonglong(dbID)});
            if (kind && !kind->Eof())
                return mdlSystem::GetMsgIDByOrderType(core::LeadingInteger(kind->Value(0).toString()));
        }
    }
    return kRecordListRights;
}

QString StepDecisionRefusal(long dbID, long msgID) {
    // The approval right decides, for one's own application too: a company
    // of one user, or an administrator who enters and approves his own
    // contracts, could otherwise never finish a flow.
    if (!mdlSystem::HoldsPerm(RecordTypeRightsID(dbID, msgID), shell::RecordOperation::Audit))
        return QStringLiteral("用户") + core::gUserName +
               QStringLiteral("没有审核权限，不能审批此记录，请联系管理员开通审核权限！");
    return QString();
}

} // namespace mdlDoc
