#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
class Recordset;
}
namespace platform::grid {
class GridControl;
}

// The loaders without their busy guard, for the toolkit's own loaders that
// already hold the grid's guard (an outline load fills children through them).
namespace mdlGridEx::support {

void LoadRows(platform::grid::GridControl& grid, platform::db::Recordset& rs, bool clear, int level, bool node,
              long insertAt, long page, long pageSize);
void LoadQueryRows(platform::grid::GridControl& grid, platform::db::DbGate11& db, const QString& sql, bool clear,
                   int level, bool node);

} // namespace mdlGridEx::support
