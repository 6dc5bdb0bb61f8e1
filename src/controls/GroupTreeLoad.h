#pragma once

#include "platform/db/Recordset.h"
#include "platform/tree/TreeView.h"

#include <QString>

#include <functional>

namespace platform::db {
class DbGate11;
}

// Loading a group table (rows ID, ParentID, Code, Name, OrderNo) into a tree
// view whose Tag holds the table's name. Every group node is keyed by its ID
// and "K"; images are 1, and 2 when selected, of the tree's image list.
// Each operation traps its own errors into the error log.
namespace mdlIndex {

using platform::tree::Node;
using platform::tree::TreeView;

// The lazy loader: one level at a time. Without ndParent it loads the top
// level (the rows of ParentID 0, or the single row parentID when it is not
// 0); with ndParent it loads that node's children, but only when the node
// still carries its placeholder, and then opens it. A group whose level has
// rows gets a placeholder child. Node Tag: the level (1 on the top level).
// showCode shows "Code|Name" and is switched off (here and for the caller)
// when the table has no Code; idList ("3,5,12") limits the rows read;
// extraCondition (trimmed here, for the caller too) is appended with "And".
void LoadIndex(TreeView& tree, platform::db::DbGate11* db, const Node& ndParent, long parentID, bool& showCode,
               const QString& idList, QString& extraCondition);

// As LoadIndex, but every group gets a placeholder (its items may still be
// hung under it), codes show as Code followed by Name, the Tag is 0 on the
// top level and the row's ID below, idList applies to the top level only,
// and there is no extra condition.
void LoadIndexEx(TreeView& tree, platform::db::DbGate11* db, const Node& ndParent, long parentID, bool showCode,
                 const QString& idList);

// The whole tree at once, without placeholders; codes and idList apply to
// the first level only. The event loop runs after every row while the tree
// is busy; a ParentID cycle is cut where a row would repeat an ancestor.
void LoadIndexAll(TreeView& tree, platform::db::DbGate11* db, const Node& ndParent, long parentID, bool showCode,
                  const QString& idList);

// Hangs the items of a group under its node, keyed node key + item ID + "C",
// each once. itemSource is a table (rows whose groupField is the group's ID)
// or a whole SELECT statement run as it is. Text: "Code|Name" with showCode,
// else the nameField, followed by "[code]" when codeField is given; Tag: the
// item's Code.
void LoadIndexChild(TreeView& tree, platform::db::DbGate11* db, const QString& itemSource, const QString& groupField,
                    const Node& ndParent, bool showCode, const QString& nameField,
                    const QString& codeField = QString());

// Opens every node present when called (each opening may load a level).
void ExpandNode(TreeView& tree);
void ExpandNodeAll(TreeView& tree);
void ColapseNode(TreeView& tree);
// Removes every node, last index first.
void ClearNodes(TreeView& tree);

// The IDs of the ticked nodes ("3,5,12"), empty when none is ticked.
QString GetSelectNodeIndex(TreeView& tree);
// Ticks every node whose ID is in the list; no tick is removed.
void SetSelectNodeIndex(TreeView& tree, const QString& idList);

// Whether the recordset has a field of that name (any letter case); false
// for no recordset.
bool IsExistRsField(const platform::db::RecordsetPtr& rs, const QString& fieldName);

// The goods list's ORDER BY clause (grid type 4, with the ID fallback, no
// table prefix) for goods hung under their groups, which the grid subsystem
// installs at start-up. Without one goods are read " Order By ID".
void SetGoodsOrderSource(std::function<QString()> source);
void ResetGoodsOrderSource();

} // namespace mdlIndex
