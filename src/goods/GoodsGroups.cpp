// The goods group tree: choosing a group shows its goods and those of every
// group below it; the root "0K" shows all goods. Groups are added, renamed,
// deleted and moved through the group-tree services, and goods are moved
// into another group.
#include "GoodsState.h"
#include "frmGoods.h"

#include "controls/GroupTreeEdit.h"
#include "controls/GroupTreeKeys.h"
#include "controls/GroupTreeLoad.h"
#include "controls/GroupTreeMoves.h"
#include "core/ErrorLog.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "security/UserPermissions.h"

#include <QSet>

using namespace goods;
using platform::tree::Node;

namespace {

const QString kRootKey = QStringLiteral("0K");

} // namespace

// The group and every group below it, as stored (not only the loaded
// nodes), the group itself first.
QString frmGoods::GroupSubtree(long groupID) const {
    QStringList ids{QString::number(groupID)};
    QSet<long> seen{groupID};
    QList<long> pending{groupID};
    while (!pending.isEmpty() && d->db) {
        const long parent = pending.takeFirst();
        const auto rs = d->db->OpenRsParams(QStringLiteral("Select ID From Pub_CJGroup Where ParentID=?"),
                                            {qlonglong(parent)});
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const long child = rs->Value(0).toLongLong();
            if (seen.contains(child))
                continue;
            seen.insert(child);
            ids << QString::number(child);
            pending << child;
        }
    }
    return ids.join(QLatin1Char(','));
}

void frmGoods::treeGroup_NodeClick(const Node& node) {
    try {
        if (!node)
            return;
        // The root is known by its key, whatever a group happens to be named.
        const bool root = node.Key() == kRootKey;
        const long id = root ? 0 : controls::grouptree::KeyID(node.Key());
        if (d->curGroupIndex == id && d->grdPage->Rows() > d->grdPage->FixedRows())
            return;
        d->curGroupIndex = id;
        d->nodeIndexs = root ? QString() : GroupSubtree(id);
        LoadMainRSToGrid(QString());
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("treeGroup_NodeClick"));
    }
}

void frmGoods::treeGroup_Expand(const Node& node) {
    QString extra;
    mdlIndex::LoadIndex(*d->treeGroup, d->db, node, 0, d->showCode, d->TreeScope(), extra);
}

bool frmGoods::SelectGroup(long groupID) {
    platform::tree::TreeView& tree = *d->treeGroup;
    const QString key = groupID == 0 ? kRootKey : controls::grouptree::GroupKey(groupID);
    if (!tree.Nodes().Exists(key)) {
        // Open the levels down to the group, each loaded on opening.
        QList<long> chain;
        for (long id = groupID; id != 0 && d->db && chain.size() < 64;) {
            chain.prepend(id);
            const auto rs = d->db->OpenRsParams(QStringLiteral("Select ParentID From Pub_CJGroup Where ID=?"),
                                                {qlonglong(id)});
            if (!rs || rs->Eof())
                return false;
            id = rs->Value(0).toLongLong();
        }
        for (long id : chain) {
            const QString chainKey = controls::grouptree::GroupKey(id);
            if (tree.Nodes().Exists(chainKey))
                tree.Nodes().Item(chainKey).SetExpanded(true);
        }
        if (!tree.Nodes().Exists(key))
            return false;
    }
    Node node = tree.Nodes().Item(key);
    node.EnsureVisible();
    tree.SetSelectedItem(node);
    treeGroup_NodeClick(node);
    return true;
}

bool frmGoods::MoveGoodsToGroup(long groupID) {
    if (!d->db || groupID <= 0 || mdlSystem::IsNoPermMsg(d->msgID, shell::RecordOperation::Edit))
        return false;
    // Each goods item moves on its own: one the database refuses stays in its
    // group and the others still go. The target group is then chosen, so the
    // grid shows what was moved.
    bool allMoved = true;
    for (const clsMtlPtr& item : SelectedGoods())
        allMoved = d->db->ExecSqlParams(QStringLiteral("Update Pub_CJB Set GroupID=? Where ID=?"),
                                        {qlonglong(groupID), qlonglong(item->ID)}) && allMoved;
    SelectGroup(groupID);
    return allMoved;
}

void frmGoods::tbrGroup_ButtonClick(const QString& key) {
    const QString k = key.toLower();
    try {
        if (k == QLatin1String("groupadd"))
            ProcCommand(shell::Command::AddGroup);
        else if (k == QLatin1String("groupaddchild"))
            ProcCommand(shell::Command::AddSubGroup);
        else if (k == QLatin1String("groupedit"))
            mdlIndex::IndexReNameEx(*d->treeGroup, d->db, QString());
        else if (k == QLatin1String("groupdel"))
            ProcCommand(shell::Command::DeleteGroup);
        else if (k == QLatin1String("open"))
            ProcOpenDBFile();
        else if (k == QLatin1String("save"))
            ProcSaveDBFile();
        else if (k == QLatin1String("impmtl"))
            ProcImpMtlFile();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrGroup_ButtonClick"));
    }
}
