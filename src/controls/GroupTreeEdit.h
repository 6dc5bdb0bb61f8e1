#pragma once

#include "platform/tree/TreeView.h"

#include <QString>

namespace platform::db {
class DbGate11;
}

// Adding, renaming, hiding and deleting groups of a loaded group tree and its
// table together (the table's name is the tree's Tag), on the selected node.
// Names and codes are bound as values, never spliced into statements. While
// the tree is busy loading nothing is done.
namespace mdlIndex {

using platform::tree::TreeView;

// What the node "0K" stands for when a group is added under it.
enum class ZeroNode {
    NoRow,    // a node without a row: nothing is added under it
    TopLevel, // the top of the table: the new group gets ParentID 0
};

// Adds a group after asking its code and name (the parent's code proposed):
// lType 1 as the last child of the selected node (the first node when none
// is selected), else beside the selected node. An empty tree gets only its
// root "所有". Names are unique in the table. The new group is selected and
// its siblings renumbered.
void IndexAdd(TreeView& tree, platform::db::DbGate11* db, long lType, ZeroNode zeroNode = ZeroNode::NoRow);
// The same under its own name in the error log.
void IndexAddEx(TreeView& tree, platform::db::DbGate11* db, long lType, ZeroNode zeroNode = ZeroNode::NoRow);
// Adds the root row "所有" (ParentID 0) and its node (Tag 0). Raises
// platform::AppError when the row cannot be added.
void IndexAddRoot(TreeView& tree, platform::db::DbGate11* db);

// Deletes the selected group when it has no child rows in the table (loaded
// or not); its items (itemTable's GroupID) move to group 0. The node goes
// only when the statements succeeded; a failed statement rolls both back and
// raises platform::AppError to the caller.
void IndexDel(TreeView& tree, platform::db::DbGate11* db, const QString& itemTable, bool allowDel, bool allowTop);
// Writes IsHide of the selected group; 1 also removes its node, after the
// statement succeeded. A failed statement raises platform::AppError.
void IndexHide(TreeView& tree, platform::db::DbGate11* db, const QString& itemTable, long isHide);

// Edits code and name of the selected group in the code and name dialog; the
// items of that group (itemTable's GroupID) take the new name as GroupName.
// Other groups' names are not checked: a rename may give a name in use.
void IndexReName(TreeView& tree, platform::db::DbGate11* db, const QString& itemTable);
// Renames the selected group through an input box, for node texts of the
// form "prefix.name": only the part after the first full stop is the name.
void IndexReNameEx(TreeView& tree, platform::db::DbGate11* db, const QString& itemTable);

} // namespace mdlIndex
