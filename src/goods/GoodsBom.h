#pragma once

#include "bills/clsMtl.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform::db {
class DbGate11;
}

// The bill of materials of a goods item: its component lines replaced as a
// whole, refused when a component leads back to the item through the stored
// bills of materials.
namespace goods {

// The chain of codes from the parent back to itself ("A->B->A") through a
// component of the lines and the stored bills of materials (the parent's
// own stored lines left out, as the lines replace them); empty when there is
// no loop. A failed look-up counts as a loop of the codes read so far.
QString FindBomLoop(platform::db::DbGate11& db, const QString& parentCode, const QStringList& componentCodes);

// Replaces the parent's component lines by the given ones, in order, in one
// transaction. Each line takes the table's next ID, the parent's code and
// its place (1, 2, ...), and its row stores every column the line has.
// False when a line has no code or a statement failed: then the stored
// lines stay.
bool SaveBomLines(platform::db::DbGate11& db, const QString& parentCode, const std::vector<clsMtlPtr>& lines);

} // namespace goods
