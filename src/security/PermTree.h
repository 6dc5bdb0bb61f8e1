#pragma once

#include "platform/tree/TreeView.h"

#include <QList>
#include <QString>

// The keyed trees of the permission editor (users or permission groups,
// roles, reports or the groups of a group table): each node keyed by its
// row's ID followed by "K", its text the row's Name, its Tag its depth (1 at
// the root level); the tree's own Tag names its table.
namespace security::permtree {

using platform::tree::Node;
using platform::tree::TreeView;

long NodeID(const Node& node); // the number at the start of the key; 0 for Nothing
int NodeDepth(const Node& node); // an empty Tag counts as 0

QString TreeTable(const TreeView& tree);

// Adds a node as the last child of parent (Nothing: at the root level).
Node AddNode(TreeView& tree, const Node& parent, const QString& key, const QString& text, int depth);
// Every node in the tree's node order.
QList<Node> NodesInOrder(TreeView& tree);

} // namespace security::permtree
