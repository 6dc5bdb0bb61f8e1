#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
}

namespace mdlControl {

// Spreads a saved cost-apportionment header (Equip_FYM, any letter case)
// over its cost lines (Equip_FY rows whose PID is the header): each of the
// seven apportioned totals in equal shares, the header's statistics date,
// the source text "费用分摊" and IOType -1. A header without lines changes
// nothing; any other table name does nothing.
void EquipADDFYMX(QString& strTable, long& lID);
void EquipADDFYMX(platform::db::DbGate11& db, const QString& strTable, long lID);

} // namespace mdlControl
