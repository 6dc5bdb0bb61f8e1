/*
 * Small helpers that read ids and depths from the permission editor's tree nodes, add nodes and
 * list them.
 */
#include "PermTree.h"

#include "core/Numbers.h"

namespace security::permtree {

namespace {

constexpr int kImage = 1;
constexpr int kSelectedImage = 2;

} // namespace

// A key such as "12K" gives 12.
long NodeID(const Node& node) { return node ? core::LeadingInteger(node.Key()) : 0; }

int NodeDepth(const Node& node) { return node ? core::IntegerOf(node.Tag()) : 0; }

QString TreeTable(const TreeView& tree) { return tree.Tag().toString(); }

Node AddNode(TreeView& tree, const Node& parent, const QString& key, const QString& text, int depth) {
    Node node = parent ? tree.Nodes().Add(parent, platform::tree::tvwChild, key, text, kImage, kSelectedImage)
                       : tree.Nodes().Add(key, text, kImage, kSelectedImage);
    node.SetTag(depth);
    return node;
}

QList<Node> NodesInOrder(TreeView& tree) {
    QList<Node> nodes;
    const int count = tree.Nodes().Count();
    // The node collection counts from 1, so the loop runs up to and including the count. The
    // returned list is separate from the collection and does not pick up nodes added later.
    for (int index = 1; index <= count; ++index)
        nodes.append(tree.Nodes().Item(index));
    return nodes;
}

} // namespace security::permtree
