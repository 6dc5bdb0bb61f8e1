/*
 * Looks up the list's rights ID from msgID and negates the no-permission test's answer.
 */
#include "ListWriteGuard.h"

#include "CommandRights.h"
#include "ListState.h"

#include "security/UserPermissions.h"

namespace objlist {

bool ListWriteAllowed(const ListState& s, long operation) {
    return !mdlSystem::IsNoPermMsg(RecordRightsID(s.msgID), operation);
}

} // namespace objlist
