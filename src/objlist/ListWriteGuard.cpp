#include "ListWriteGuard.h"

#include "CommandRights.h"
#include "ListState.h"

#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"

namespace objlist {

bool ListModeAllowsWrites(const ListState& s) {
    if (!s.receiver && s.browState != 1 && s.authState != 1)
        return true;
    platform::ui::MsgBox(QStringLiteral("当前列表用于选择、查看或审批，不能修改记录！"), platform::ui::vbExclamation);
    return false;
}

bool ListWriteAllowed(const ListState& s, long operation) {
    return ListModeAllowsWrites(s) && !mdlSystem::IsNoPermMsg(RecordRightsID(s.msgID), operation);
}

} // namespace objlist
