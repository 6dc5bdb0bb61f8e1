#pragma once

#include <QString>

namespace frontdesk {

// Whether a table or field name can go into a statement as it is: letters,
// digits and underscores, not starting with a digit.
bool IsPlainName(const QString& name);

// The resource table of an edition: Hotel (21, or any edition for a room
// flagged as a hotel room), CY_Table (22), YL_Hotel (24), YL_SP otherwise.
QString ResourceTable(long softID, bool isHotel);
// The resource noun of captions and messages: "房间" in the hotel and
// leisure editions and for a room flagged as a hotel room, "餐桌" in the
// restaurant edition, "手牌" otherwise.
QString ResourceNoun(long softID, long isHotel);
// Whether the name is one of the four resource tables (letter case ignored).
bool IsResourceTable(const QString& name);

} // namespace frontdesk

namespace platform::db {
class DbGate11;
}

namespace frontdesk {

// The open account set; raises error 91 when none is open.
platform::db::DbGate11& AccountSet();

} // namespace frontdesk
