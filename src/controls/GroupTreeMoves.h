#pragma once

#include "platform/tree/TreeView.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform::db {
class DbGate11;
}

// Moving groups inside a loaded group tree with their stored parent and
// order, the drop feedback while grid rows are dragged over a group tree,
// and the IDs of a group's subtree.
namespace mdlIndex {

using platform::tree::Node;
using platform::tree::TreeView;

// The control in which the current drag started (grids set it when a drag
// of rows begins); empty when no drag is under way.
extern QPointer<QWidget> gDragSource;
void ResetDragSource();

// Moves the selected group one level: lDir 0 or less in (last child of its
// previous sibling), above 0 out (right after its parent); writes ParentID.
// The node keeps its Tag; OrderNo is not rewritten.
void IndexMove(TreeView& tree, platform::db::DbGate11* db, long lDir);
// Moves the selected group one place among its siblings: lDir 0 or less up,
// above 0 down; renumbers OrderNo.
void IndexMoveUpDown(TreeView& tree, platform::db::DbGate11* db, long lDir);
// Writes OrderNo of the node and its siblings in tree order: 1, 2, ... on the
// top level, 0, 1, ... under a parent.
void UpdateIndexOrder(TreeView& tree, const Node& node, platform::db::DbGate11* db);

// The drop feedback at a point of the tree's viewport (pixels): effect 2 and
// the node highlighted over a group node other than the selected one and
// "0K" while rows dragged from a data row of a grid are over it; effect 0
// and no highlight otherwise. Without a drag source nothing changes.
void IndexDragOver(TreeView& tree, int x, int y, long& effect);

// The IDs of the node's subtree, each branch first and the node itself last
// (4,2,3,1); "0" for a node where reading fails.
QString GetNodeChildIndexS(const Node& node);

// Adds a copy of the node and its subtree as the last child of newParent,
// each key followed by "M".
void CopyIndexNode(const Node& source, const Node& newParent, TreeView& tree);
// Gives the copied subtree its keys back: a key ending in "M" loses it, any
// other key becomes its ID and "K".
void ResetIndexKey(const Node& node);

} // namespace mdlIndex
