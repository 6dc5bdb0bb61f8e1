#include "controls/GroupTreeMoves.h"

#include "controls/GroupTreeKeys.h"
#include "controls/GroupTreeSupport.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QStringList>

namespace mdlIndex {

using namespace controls::grouptree;
using platform::db::DbGate11;
namespace ptree = platform::tree;

QPointer<QWidget> gDragSource;

void ResetDragSource() { gDragSource.clear(); }

namespace {

const QString kRootKey = QStringLiteral("0K");
constexpr QChar kCopyMark = QLatin1Char('M');

// The copy of a node placed by `relationship` to `relative`, with its
// subtree; the original is removed and the copy takes its keys back.
Node ReplaceByCopy(TreeView& tree, const Node& node, const Node& relative, int relationship) {
    Node copy = tree.Nodes().Add(relative, relationship, node.Key() + kCopyMark, node.Text(), node.Image(),
                                 node.SelectedImage());
    copy.SetTag(node.Tag());
    for (Node child = node.Child(); child; child = child.Next()) CopyIndexNode(child, copy, tree);
    tree.Nodes().Remove(node);
    ResetIndexKey(copy);
    return copy;
}

bool StartedOnDataRow(const QWidget* source) {
    const auto* grid = qobject_cast<const platform::grid::GridControl*>(source);
    return grid && grid->Row() >= grid->FixedRows();
}

// A group with no neighbour or parent to move by: the move cannot be made,
// and the log says so.
[[noreturn]] void RaiseNoTarget() { throw platform::AppError(91, QStringLiteral("对象变量未设置")); }

} // namespace

void IndexMove(TreeView& tree, DbGate11* db, long lDir) {
    if (tree.IsBusy() || RefusedGroupRight(3, kNoChangeRightText)) return;
    try {
        const QString table = TableOf(tree);
        const Node node = tree.SelectedItem();
        if (node.Key() == kRootKey) return;
        Node relative;
        int relationship = ptree::tvwChild;
        long newParentID = 0;
        if (lDir <= 0) {
            relative = node.Previous();
            if (!relative) RaiseNoTarget(); // the first of its level has nothing to move under
            newParentID = NodeID(relative);
        } else {
            relative = node.Parent();
            if (!relative) RaiseNoTarget(); // a top-level node cannot move out
            relationship = ptree::tvwNext;
            const Node grandParent = relative.Parent();
            newParentID = grandParent ? NodeID(grandParent) : 0;
        }
        // The row first: the tree shows the move only once it is stored.
        ExecOrRaise(db, QStringLiteral("Update ") + table + QStringLiteral(" Set ParentID=? Where ID =?"),
                    {QVariant::fromValue(newParentID), QVariant::fromValue(NodeID(node))});
        ReplaceByCopy(tree, node, relative, relationship).SetSelected(true);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", "IndexMove", QString(), core::CurrentError().Description);
    }
}

void IndexMoveUpDown(TreeView& tree, DbGate11* db, long lDir) {
    if (tree.IsBusy() || RefusedGroupRight(3, kNoChangeRightText)) return;
    try {
        const Node node = tree.SelectedItem();
        if (node.Key() == kRootKey) return;
        const Node neighbour = lDir <= 0 ? node.Previous() : node.Next();
        if (!neighbour) RaiseNoTarget(); // the first (or last) of its level stays where it is
        Node copy = ReplaceByCopy(tree, node, neighbour, lDir <= 0 ? ptree::tvwPrevious : ptree::tvwNext);
        UpdateIndexOrder(tree, copy, db);
        copy.SetSelected(true);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", "IndexMoveUpDown", QString(), core::CurrentError().Description);
    }
}

void UpdateIndexOrder(TreeView& tree, const Node& node, DbGate11* db) {
    try {
        const QString table = TableOf(tree);
        const Node parent = node.Parent();
        long number = parent ? 0 : 1;
        for (Node sibling = parent ? parent.Child() : node.FirstSibling(); sibling; sibling = sibling.Next()) {
            if (IsPlaceholder(sibling)) continue; // stands for no row
            ExecOrRaise(db, QStringLiteral("Update ") + table + QStringLiteral(" Set OrderNo =? Where ID =?"),
                        {QVariant::fromValue(number++), QVariant::fromValue(NodeID(sibling))});
        }
    } catch (...) {
        // Numbers already written stay; the rest keep their old ones.
    }
}

void IndexDragOver(TreeView& tree, int x, int y, long& effect) {
    try {
        const Node target = tree.HitTest(x, y);
        bool allowed = static_cast<bool>(target);
        if (allowed) {
            if (!gDragSource) return;
            const Node selected = tree.SelectedItem();
            if (selected && selected.Key() == target.Key())
                allowed = false;
            else if (target.Key() == kRootKey || !StartedOnDataRow(gDragSource))
                allowed = false; // other sources, and drags from a fixed row, never drop here
        }
        effect = allowed ? ptree::vbDropEffectMove : ptree::vbDropEffectNone;
        tree.SetDropHighlight(allowed ? target : Node());
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", "IndexDragOver", QString(), core::CurrentError().Description);
    }
}

QString GetNodeChildIndexS(const Node& node) {
    try {
        QString list;
        for (Node child = node.Child(); child; child = child.Next()) {
            if (IsPlaceholder(child)) continue;
            list += GetNodeChildIndexS(child) + QLatin1Char(',');
        }
        return list + QString::number(NodeID(node));
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", "GetNodeChildIndexS", QString(), core::CurrentError().Description);
        return QStringLiteral("0");
    }
}

void CopyIndexNode(const Node& source, const Node& newParent, TreeView& tree) {
    try {
        Node copy = tree.Nodes().Add(newParent, ptree::tvwChild, source.Key() + kCopyMark, source.Text(),
                                     source.Image());
        // Item nodes keep their code; group nodes take the level under the new parent.
        const bool isItem = source.Key().endsWith(QLatin1Char('C'));
        copy.SetTag(isItem ? source.Tag() : QVariant(NodeLevel(newParent) + 1));
        for (Node child = source.Child(); child; child = child.Next()) CopyIndexNode(child, copy, tree);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", "CopyIndexNode", QString(), core::CurrentError().Description);
    }
}

void ResetIndexKey(const Node& node) {
    try {
        const QString key = node.Key();
        // The copy mark comes off, so item and placeholder keys survive the move.
        Node(node).SetKey(key.endsWith(kCopyMark) ? key.chopped(1) : GroupKey(KeyID(key)));
        for (Node child = node.Child(); child; child = child.Next()) ResetIndexKey(child);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", "ResetIndexKey", QString(), core::CurrentError().Description);
    }
}

} // namespace mdlIndex
