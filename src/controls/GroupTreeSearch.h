#pragma once

#include "core/GroupParents.h"
#include "platform/tree/TreeView.h"

#include <QString>
#include <QVariant>


namespace platform::db {
class DbGate11;
}

// Finding a group's node in a lazily loaded tree, opening the chain of its
// ancestors on the way, and reading a group's parents from its table.
namespace mdlIndex {

using platform::tree::Node;
using platform::tree::TreeView;

// Whether a node has exactly this key (letter case counts).
bool IsExistNode(const QString& key, TreeView& tree);

// The node of the group ID, now selected; Nothing when it is not loaded.
Node FindNode(TreeView& tree, long id);

// The node of the group ID, now selected, reading the levels above it first
// when it is not loaded yet; Nothing when it cannot be shown (not in the
// table, or left out by the extra condition). loaderFlag 1 reads through
// LoadIndexEx, any other value through LoadIndex with the extra condition.
Node FindNodeByDB(platform::db::DbGate11* db, TreeView& tree, long id, QString& extraCondition, long loaderFlag);

// Reads the levels from the topmost loaded ancestor of the group down to its
// parent, opening each.
void LoadParentNodes(platform::db::DbGate11* db, TreeView& tree, long id, QString& extraCondition, long loaderFlag);

// GetParentIndexS and GetParentID live in core/GroupParents.h, below the
// rights' data scopes that walk the same chain.

// The ID of the row of the table named like the user's department, when the
// account set presets the department (rules::PresetDepartment); Empty otherwise.
QVariant GetDeptIDByName(const QString& table);

} // namespace mdlIndex
