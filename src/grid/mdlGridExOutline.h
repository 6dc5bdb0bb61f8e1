#pragma once

#include "platform/grid/GridNode.h"

#include <QString>

namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// Self-referencing tables (rows pointing to their parent through ParentID)
// as outline trees in a grid. Every loaded record is a node row whose
// RowData is its ID. LoadGridIndex gives each node a hidden placeholder
// child whose RowData tells whether sub-rows exist (-2) or not (-1); the
// expand handler of the window picks the loader by it.
namespace mdlGridEx {

inline constexpr int kPlaceholderHasChildren = -2;
inline constexpr int kPlaceholderNoChildren = -1;

// Loads the children of `node` (an invalid node: the top level) from table,
// collapsed, each with its placeholder. A node whose children are loaded
// already gets nothing.
void LoadGridIndex(platform::grid::GridControl& grid, platform::db::DbGate11& db, const QString& table,
                   platform::grid::GridNode node);

// Loads the rows of table whose groupField holds the node's ID under the
// node, as leaves ordered by OrderNo, in place of a -1 placeholder.
void LoadGridChild(platform::grid::GridControl& grid, platform::db::DbGate11& db, const QString& table,
                   platform::grid::GridNode node, const QString& groupField, const QString& extraCondition);

// Two levels at once: each row of parentSql as a top-level node followed by
// the rows of childSql whose parentField equals the row's idField value
// (between quotes when quoteKeys). The child query is sent in lower case.
void LoadGridIndexEx(platform::grid::GridControl& grid, platform::db::DbGate11& db, const QString& parentSql,
                     const QString& childSql, const QString& parentField, const QString& idField, bool quoteKeys);

} // namespace mdlGridEx
