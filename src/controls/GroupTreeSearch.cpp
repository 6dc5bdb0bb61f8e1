/*
 * Finds a group's node by key and selects it. When the node is not loaded yet, the group's parent
 * chain is read from the database, the levels are loaded through the lazy loaders from the top
 * down, and the lookup is repeated. Failures in the tree functions end here as an empty node or
 * false, while the department lookup lets its errors reach the caller.
 */
#include "controls/GroupTreeSearch.h"

#include "controls/GroupTreeKeys.h"
#include "controls/GroupTreeLoad.h"
#include "controls/GroupTreeSupport.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SqlLookup.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "core/FieldCmb.h"

#include <QSet>
#include <QStringList>

namespace mdlIndex {

using namespace controls::grouptree;
using platform::db::DbGate11;

bool IsExistNode(const QString& key, TreeView& tree) {
    try {
        return tree.Nodes().Exists(key);
    } catch (...) {
        return false;
    }
}

Node FindNode(TreeView& tree, long id) {
    try {
        const QString key = GroupKey(id);
        if (!IsExistNode(key, tree)) return Node();
        Node node = tree.Nodes().Item(key);
        node.SetSelected(true);
        return node;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", "FindNode", QString(), core::CurrentError().Description);
        return Node();
    }
}

Node FindNodeByDB(DbGate11* db, TreeView& tree, long id, QString& extraCondition, long loaderFlag) {
    try {
        if (Node node = FindNode(tree, id)) return node;
        LoadParentNodes(db, tree, id, extraCondition, loaderFlag);
        return FindNode(tree, id);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", "FindNodeByDB", QString(), core::CurrentError().Description);
        return Node();
    }
}

void LoadParentNodes(DbGate11* db, TreeView& tree, long id, QString& extraCondition, long loaderFlag) {
    try {
        const QString chain = GetParentIndexS(db, id, TableOf(tree));
        const QStringList ancestors = chain.split(QLatin1Char(','), Qt::SkipEmptyParts);
        // The walk runs from the back of the chain because loading one ancestor creates the node
        // of the next. With a chain of "3,2,1", 1 is opened first, which brings in 2, then 3.
        // Ancestors that are not in the tree are skipped.
        for (auto it = ancestors.crbegin(); it != ancestors.crend(); ++it) {
            const long ancestor = KeyID(*it);
            if (!IsExistNode(GroupKey(ancestor), tree)) continue;
            // FindNode also selects, so the selection follows the walk and stays on the last
            // ancestor found if the group itself never appears.
            const Node node = FindNode(tree, ancestor);
            // LoadIndex takes this by reference and may change it, so each level starts with a
            // fresh variable.
            bool showCode = false;
            if (loaderFlag == 1)
                LoadIndexEx(tree, db, node, 0, false, QString());
            else
                LoadIndex(tree, db, node, 0, showCode, QString(), extraCondition);
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", "LoadParentNodes", QString(), core::CurrentError().Description);
    }
}

QVariant GetDeptIDByName(const QString& table) {
    const std::optional<QString> department = rules::PresetDepartment();
    if (!department) return QVariant();
    platform::db::RecordsetPtr rs = mdlJxc::GetRsByName(*department, table);
    // No recordset means the read failed and raises; a recordset without rows just means no such
    // department and gives Empty.
    if (!rs) throw platform::AppError(platform::errnum::DatabaseError, QStringLiteral("读取部门失败"));
    if (rs->RecordCount() < 1) return QVariant();
    return QVariant(core::NumberOf(rs->Value(QStringLiteral("ID"))));
}


} // namespace mdlIndex
