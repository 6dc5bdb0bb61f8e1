#pragma once

// Pieces the group-tree operations share; not for other callers.

#include "platform/db/Recordset.h"
#include "platform/tree/TreeView.h"

#include <QString>
#include <QVariant>

namespace platform::db {
class DbGate11;
}

namespace controls::grouptree {

using platform::tree::Node;
using platform::tree::TreeView;

// Images of the shared tree image list: a group, and a group opened/selected.
inline constexpr int kImageGroup = 1;
inline constexpr int kImageGroupSelected = 2;

// The group table of a tree: its Tag.
QString TableOf(const TreeView& tree);
// A field value as text; Null and Empty give the empty text.
QString TextOf(const QVariant& value);

// The query's rows; raises the connection's error text when it fails.
platform::db::RecordsetPtr OpenOrRaise(platform::db::DbGate11* db, const QString& sql, int lockType = 3);
platform::db::RecordsetPtr OpenParamsOrRaise(platform::db::DbGate11* db, const QString& sql,
                                             const QVariantList& params);
// Runs a statement; raises the connection's error text when it fails.
void ExecOrRaise(platform::db::DbGate11* db, const QString& sql, const QVariantList& params = {});

// A group node: on the top level (no parent) with image 1 only, below a
// parent as its last child with images 1 and 2.
Node AddGroupNode(TreeView& tree, const Node& parent, const QString& key, const QString& text);
// Removes the placeholder under a node; false when it has none (read already).
bool TakePlaceholder(TreeView& tree, const Node& node);

// The group ID of a node: the digits its key begins with.
long NodeID(const Node& node);
// A node's Tag read as a number (its level in a lazily loaded tree).
double NodeLevel(const Node& node);
// Whether a node is the placeholder of an unread group.
bool IsPlaceholder(const Node& node);

// The group-management right (command 1034) for an operation; a refusal
// shows "用户<name>" + refusal + the hint where rights are granted.
bool RefusedGroupRight(long operation, const QString& refusal);
inline const QString kNoRightText = QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！");
inline const QString kNoChangeRightText =
    QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限,需要有分组管理修改权限！");

// A warning box, and a question answered with OK or Cancel (true for OK).
void Warn(const QString& text);
bool Confirmed(const QString& question);

// A transaction that rolls back unless committed; Commit raises the
// connection's error when the commit fails.
class Transaction {
public:
    explicit Transaction(platform::db::DbGate11* db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    platform::db::DbGate11* mDb;
    bool mOpen = false;
};

// The ORDER BY clause of items read from a table: " Order By OrderNo", and
// for the goods table the goods list's own order.
QString ItemOrderClause(const QString& itemTable);

} // namespace controls::grouptree
