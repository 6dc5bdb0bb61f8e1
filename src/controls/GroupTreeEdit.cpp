/*
 * Carries out group edits on the table and on the tree node that shows the row. Adding, renaming
 * and deleting first check that the tree is idle and the user has the right, then ask the user,
 * and write the table through ExecOrRaise, which raises on failure. Adding and renaming catch such
 * failures and log them, whereas IndexDel, IndexHide and IndexAddRoot pass them to their caller.
 * Deleting and hiding touch the node only after the table has accepted the change; renaming sets
 * the node's text first.
 */
#include "controls/GroupTreeEdit.h"

#include "controls/GroupTreeKeys.h"
#include "controls/GroupTreeMoves.h"
#include "controls/GroupTreeSupport.h"
#include "controls/ModalShow.h"
#include "controls/dlgInputDB.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/mdlIndex.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

namespace mdlIndex {

using namespace controls::grouptree;
using platform::db::DbGate11;
using platform::db::RecordsetPtr;
using platform::tree::Node;

namespace {

const QString kRootName = QStringLiteral("所有");
const QString kDialogCaption = QStringLiteral("分组维护");

struct CodeAndName {
    QString code;
    QString name;
};

// The code and name dialog over the tree's window; nothing when not confirmed.
std::optional<CodeAndName> AskCodeAndName(TreeView& tree, const QString& code, const QString& name) {
    dlgInputDB input(tree.window());
    input.Init(kDialogCaption, code, name);
    controls::ShowModal(input);
    if (input.Modal != 1) return std::nullopt;
    return CodeAndName{input.mstrCode, input.mstrName};  // trimmed by the dialog
}

RecordsetPtr GroupRow(DbGate11* db, const QString& table, long id) {
    return OpenParamsOrRaise(db, QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"),
                             {QVariant::fromValue(id)});
}

long CountRows(DbGate11* db, const QString& sql, const QVariantList& params) {
    RecordsetPtr rs = OpenParamsOrRaise(db, sql, params);
    return rs->Eof() ? 0 : core::IntegerOf(rs->Value(0));
}

void WarnNameExists(const QString& name) {
    Warn(QStringLiteral("分组[") + name + QStringLiteral("]已经存在，请重新输入！"));
}

// The items of a renamed group carry its new name.
void RenameItemsOfGroup(DbGate11* db, const QString& itemTable, long groupID, const QString& name) {
    if (itemTable.isEmpty()) return;
    ExecOrRaise(db, QStringLiteral("Update ") + itemTable + QStringLiteral(" Set GroupName =? Where GroupID =?"),
                {name, QVariant::fromValue(groupID)});
}

// A new row numbered with the next ID; the ID it received.
long InsertGroupRow(DbGate11* db, const QString& table, long parentID, const QString& code, const QString& name) {
    // InsertWithNewID picks the ID and hands it to the callback, which runs the insert with it. No
    // value in return means that the insert did not succeed, and the gate's error text goes into
    // the raised error.
    const std::optional<int> id = mdlIndex::InsertWithNewID(db, table, QStringLiteral("ID"), [&](int newID) {
        return db->ExecSqlParams(QStringLiteral("Insert Into ") + table +
                                     QStringLiteral(" (ID, ParentID, Code, Name) Values (?, ?, ?, ?)"),
                                 {newID, QVariant::fromValue(parentID), code, name});
    });
    if (!id) throw platform::AppError(platform::errnum::DatabaseError, db->ErrorText());
    return *id;
}

// Shared body of IndexAdd and IndexAddEx; `procedure` is the name a logged failure carries. On a
// tree that has nodes, every check comes before the first statement that writes, so a refusal
// changes neither table nor tree.
void AddGroup(TreeView& tree, DbGate11* db, long lType, ZeroNode zeroNode, const char* procedure) {
    try {
        if (tree.IsBusy() || RefusedGroupRight(2, kNoRightText)) return;
        // An empty tree takes its root whatever lType says, and no dialog is shown. A failure
        // raised in there is logged by the handler below.
        if (tree.Nodes().Count() == 0) {
            IndexAddRoot(tree, db);
            return;
        }
        Node parent;
        if (lType == 1) {
            parent = tree.SelectedItem();
            if (!parent) parent = tree.Nodes().Item(1);
        } else {
            const Node selected = tree.SelectedItem();
            if (!selected) // nothing to add beside: a failure for the log
                throw platform::AppError(91, QStringLiteral("对象变量未设置"));
            // The new group shares the selected node's parent, so from here on both cases add a
            // child of `parent`.
            parent = selected.Parent();
            if (!parent) {
                Warn(QStringLiteral("该节点为根节点，不能增加同级节点！"));
                return;
            }
        }
        const QString table = TableOf(tree);
        QString parentRelKey;
        long parentID = 0;
        QString parentCode;
        // A tree that shows one node above all its groups adds top-level
        // groups under it; that node has no row of its own.
        if (NodeID(parent) != 0 || zeroNode != ZeroNode::TopLevel) {
            RecordsetPtr parentRow = GroupRow(db, table, NodeID(parent));
            if (parentRow->Eof()) return;
            parentRelKey = TextOf(parentRow->Value(QStringLiteral("RelKey")));
            parentID = core::IntegerOf(parentRow->Value(QStringLiteral("ID")));
            parentCode = TextOf(parentRow->Value(QStringLiteral("Code")));
        }

        const std::optional<CodeAndName> entered = AskCodeAndName(tree, parentCode, QString());
        if (!entered) return;
        if (entered->name.isEmpty()) {
            Warn(QStringLiteral("分组名称不能为空！"));
            return;
        }
        // Counts the name in the whole table, not just among the siblings, so the same name in
        // another branch is refused too.
        if (CountRows(db, QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where Name=?"),
                      {entered->name}) > 0) {
            WarnNameExists(entered->name);
            return;
        }
        const long newID = InsertGroupRow(db, table, parentID, entered->code, entered->name);
        // RelKey is the path of IDs down to the group, each after a comma: below a parent with
        // ",3,7" group 12 gets ",3,7,12", and on the top level ",12". It is written second because
        // it contains the ID the insert returned.
        ExecOrRaise(db, QStringLiteral("Update ") + table + QStringLiteral(" set RelKey=? Where ID=?"),
                    {parentRelKey + QLatin1Char(',') + QString::number(newID), QVariant::fromValue(newID)});

        Node node = tree.Nodes().Add(parent, platform::tree::tvwChild, GroupKey(newID), entered->name,
                                     kImageGroup, kImageGroupSelected);
        // The Tag is the parent's level plus one: under a root of level 0 the group gets 1.
        node.SetTag(NodeLevel(parent) + 1);
        node.SetSelected(true);
        UpdateIndexOrder(tree, node, db);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", procedure, QString(), core::CurrentError().Description);
    }
}

// The selected node when it may be hidden or deleted; a refusal is shown.
bool MayRemove(const Node& node, bool allowTop, bool allowWithoutChildren, const QString& topRefusal,
               const QString& childRefusal) {
    // The order picks the message: a level 1 node with allowTop false gets topRefusal even when it
    // has children. The root, level 0, passes this test and is then refused with childRefusal
    // whatever the flags say.
    if (NodeLevel(node) == 1 && !allowTop) {
        Warn(topRefusal);
        return false;
    }
    if (NodeLevel(node) == 0 || node.Children() > 0 || !allowWithoutChildren) {
        Warn(childRefusal + QStringLiteral("\r\r"));
        return false;
    }
    return true;
}

} // namespace

void IndexAdd(TreeView& tree, DbGate11* db, long lType, ZeroNode zeroNode) {
    AddGroup(tree, db, lType, zeroNode, "IndexAdd");
}

void IndexAddEx(TreeView& tree, DbGate11* db, long lType, ZeroNode zeroNode) {
    AddGroup(tree, db, lType, zeroNode, "IndexAddEx");
}

void IndexAddRoot(TreeView& tree, DbGate11* db) {
    // The node needs the row's ID for its key, so the row is inserted first; if that raises, no
    // node is added.
    const long id = InsertGroupRow(db, TableOf(tree), 0, QString(), kRootName);
    Node node = tree.Nodes().Add(GroupKey(id), kRootName, kImageGroup, kImageGroupSelected);
    node.SetTag(0);
}

void IndexDel(TreeView& tree, DbGate11* db, const QString& itemTable, bool allowDel, bool allowTop) {
    if (tree.IsBusy() || RefusedGroupRight(4, kNoRightText)) return;
    Node node = tree.SelectedItem();
    if (!node) return;
    const QString childRefusal = QStringLiteral("不能删除此目录,请先删除该目录的子目录!");
    // MayRemove knows only the nodes in the tree; the count below asks the table itself.
    if (!MayRemove(node, allowTop, allowDel, QStringLiteral("根目录不能删除！"), childRefusal)) return;
    const QString table = TableOf(tree);
    const long id = NodeID(node);
    // Children not loaded (or left out by a filter) still count.
    if (CountRows(db, QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where ParentID=?"),
                  {QVariant::fromValue(id)}) > 0) {
        Warn(childRefusal + QStringLiteral("\r\r"));
        return;
    }
    if (!Confirmed(QStringLiteral("确实要删除分组：\r\r") + node.Text() +
                   QStringLiteral("吗？删除后该分组所属的信息将会转移到所有分组下！")))
        return;
    // Deleting the group and moving its items to group 0 belong together: leaving without Commit,
    // as when ExecOrRaise raises, undoes both.
    Transaction transaction(db);
    ExecOrRaise(db, QStringLiteral("Delete From ") + table + QStringLiteral(" Where ID =?"), {QVariant::fromValue(id)});
    if (!itemTable.isEmpty())
        ExecOrRaise(db, QStringLiteral("Update ") + itemTable + QStringLiteral(" Set GroupID=0 where GroupID=?"),
                    {QVariant::fromValue(id)});
    transaction.Commit();
    tree.Nodes().Remove(node);
}

void IndexHide(TreeView& tree, DbGate11* db, const QString&, long isHide) {
    if (tree.IsBusy()) return;
    Node node = tree.SelectedItem();
    if (!node) return;
    // With allowTop false and allowWithoutChildren true, levels 0 and 1 and nodes with children
    // are refused, and a deeper group without child nodes passes.
    if (!MayRemove(node, false, true, QStringLiteral("根目录不能隐藏！"),
                   QStringLiteral("不能隐藏此目录,请先删隐藏该目录的子目录!")))
        return;
    if (!Confirmed(QStringLiteral("确实要隐藏分组：\r\r") + node.Text() +
                   QStringLiteral("吗？隐藏后该分组所属的信息将会转移到所有分组下！")))
        return;
    ExecOrRaise(db, QStringLiteral("Update  ") + TableOf(tree) + QStringLiteral(" Set IsHide=? Where ID =?"),
                {QVariant::fromValue(isHide), QVariant::fromValue(NodeID(node))});
    if (isHide == 1) tree.Nodes().Remove(node);
}

void IndexReName(TreeView& tree, DbGate11* db, const QString& itemTable) {
    try {
        if (tree.IsBusy() || RefusedGroupRight(3, kNoRightText)) return;
        Node node = tree.SelectedItem();
        if (NodeLevel(node) == 0) return; // the root keeps its name (nothing selected: a failure for the log)
        const QString table = TableOf(tree);
        const long id = NodeID(node);
        // The dialog is filled from the row and not from the node's text, which may carry the code
        // as well, as in "code|name" from LoadIndex.
        RecordsetPtr row = GroupRow(db, table, id);
        if (row->Eof()) return;
        const std::optional<CodeAndName> entered =
            AskCodeAndName(tree, TextOf(row->Value(QStringLiteral("Code"))), TextOf(row->Value(QStringLiteral("Name"))));
        // A rename checks no other group's name: only adding keeps names apart.
        if (!entered || entered->name.isEmpty()) return;
        // The node shows the new name at once; should the row refuse it, the
        // failure is logged and the tree's text lasts until it is reloaded.
        node.SetText(entered->name);
        ExecOrRaise(db, QStringLiteral("Update ") + table + QStringLiteral(" Set Name =? Where ID =?"),
                    {entered->name, QVariant::fromValue(id)});
        ExecOrRaise(db, QStringLiteral("Update ") + table + QStringLiteral(" Set Code =? Where ID =?"),
                    {entered->code, QVariant::fromValue(id)});
        // GroupName in the item table is a copy of the group's name, so it has to follow each
        // rename; with an empty itemTable the call does nothing.
        RenameItemsOfGroup(db, itemTable, id, entered->name);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", "IndexReName", QString(), core::CurrentError().Description);
    }
}

// Same flow as IndexReName, but it works from the node's text, reads no row and leaves Code alone.
void IndexReNameEx(TreeView& tree, DbGate11* db, const QString& itemTable) {
    try {
        if (tree.IsBusy() || RefusedGroupRight(3, kNoRightText)) return;
        Node node = tree.SelectedItem();
        if (NodeLevel(node) == 0) return;
        const QString text = node.Text();
        const qsizetype stop = text.indexOf(QLatin1Char('.'));
        // For "12.Tools" head is "12." and oldName "Tools"; entering "Parts" shows "12.Parts"
        // while the table gets "Parts". In "1.2.Tools" the name is "2.Tools". Text without a full
        // stop has an empty head and is all name.
        const QString head = stop < 0 ? QString() : text.left(stop + 1);
        const QString oldName = stop < 0 ? text : text.mid(stop + 1);
        const QString newName = platform::ui::InputBox(
            QStringLiteral("请输入目录 [") + oldName + QStringLiteral("] 的新名称："), QString(), oldName);
        if (newName.isEmpty()) return;
        const QString table = TableOf(tree);
        const long id = NodeID(node);
        node.SetText(head + newName);
        ExecOrRaise(db, QStringLiteral("Update ") + table + QStringLiteral(" Set Name =? Where ID =?"),
                    {newName, QVariant::fromValue(id)});
        RenameItemsOfGroup(db, itemTable, id, newName);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", "IndexReNameEx", QString(), core::CurrentError().Description);
    }
}

} // namespace mdlIndex
