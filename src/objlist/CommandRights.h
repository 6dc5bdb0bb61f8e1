#pragma once

#include <QString>

// The rights the list window checks before a command runs, and the refusals
// it shows. Checks use the logged-in user's rights (security::IsNoPerm).
namespace objlist {

// The window's command id as its record commands use it: 1133 when it has none.
long RecordRightsID(long msgID);

// Whether the command may run. Refusals show their message (as a warning
// box, or the check's own); batch change (-2) and import (1076) first turn a
// window id of 0 into 1133, which the window keeps.
bool CommandAllowed(long id, long& msgID, const QString& caption);

// The line a refusal ends with: where the user can have the right granted.
QString GrantHint();

} // namespace objlist
