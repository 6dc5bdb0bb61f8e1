/*
 * Loads and saves which groups a user may see, using a user tree to pick the user and a group tree
 * whose ticks are the permission. Both directions go through one Sys_Permission row per user and
 * role, holding the ticked ids between bars. Saving ends by refreshing the permission entry in
 * memory, so the database and the running program agree. Errors are written to the log and do not
 * reach the caller.
 */
#include "GroupPermTrees.h"

#include "PermTree.h"
#include "UserPermissions.h"

#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "core/SqlLookupSupport.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"


namespace mdlIndex {

namespace {

constexpr char kOwner[] = "mdlIndex";

QString GroupRowQuery(long userID, long groupPermID) {
    // The edition number is part of the role, so each edition keeps its own group row for the same
    // user.
    return QStringLiteral("Select * From Sys_Permission Where UserID=") + QString::number(userID) +
           QStringLiteral(" And RoleID=") + QString::number(groupPermID + core::gSoftID);
}

long UserOf(const platform::tree::Node& node, long userID) {
    return userID > 0 ? userID : security::permtree::NodeID(node);
}

// Bars on both sides make the search exact: "|3|" is found in "|3|12|" but not in "|13|".
QString IdMark(long id) { return QLatin1Char('|') + QString::number(id) + QLatin1Char('|'); }

} // namespace

void LoadUserGroupPerm(platform::tree::TreeView& userTree, platform::tree::TreeView& groupTree, long groupPermID, long userID) {
    namespace pt = security::permtree;
    try {
        const platform::tree::Node user = userTree.SelectedItem();
        // A node with children is a folder of users and has no group row of its own.
        if (!user || user.Children() > 0)
            return;
        const QList<platform::tree::Node> groups = pt::NodesInOrder(groupTree);
        // Cleared before the query, so a user without a stored row shows no ticks instead of those
        // of the user selected before.
        for (platform::tree::Node group : groups)
            group.SetChecked(false);
        const platform::db::RecordsetPtr rs =
            core::OpenRows(core::AccountSetDb(), GroupRowQuery(UserOf(user, userID), groupPermID));
        if (rs->Eof())
            return;
        const QString stored = core::ValueText(rs->Value(QStringLiteral("PermString")));
        for (platform::tree::Node group : groups)
            group.SetChecked(stored.contains(IdMark(pt::NodeID(group))));
    } catch (...) {
        mdlFile::WriteErrorLog(kOwner, "LoadUserGroupPerm");
    }
}

void SaveUserGroupPerm(platform::tree::TreeView& userTree, platform::tree::TreeView& groupTree, long groupPermID, long userID) {
    namespace pt = security::permtree;
    try {
        const platform::tree::Node user = userTree.SelectedItem();
        if (!user) {
            platform::ui::MsgBox(QStringLiteral("请选定要保存的用户！"), platform::ui::vbExclamation);
            return;
        }
        if (user.Children() > 0) {
            platform::ui::MsgBox(QStringLiteral("请选定要授权的用户"), platform::ui::vbExclamation);
            return;
        }
        const long owner = UserOf(user, userID);
        QString ticked;
        // Each ticked group adds a leading bar and its id, and the last bar is added after the
        // loop: groups 3 and 12 give "|3|12|", no ticks give "|". The closing bar is needed for
        // IdMark to find the last id when the row is loaded again.
        for (const platform::tree::Node& group : pt::NodesInOrder(groupTree))
            if (group.Checked())
                ticked += QLatin1Char('|') + QString::number(pt::NodeID(group));
        ticked += QLatin1Char('|');
        platform::db::DbGate11& db = core::AccountSetDb();
        const platform::db::RecordsetPtr rs = core::OpenRows(db, GroupRowQuery(owner, groupPermID));
        // The two key fields are set only for a new row; an existing row already matches them
        // through the query.
        if (rs->Eof()) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("UserID"), static_cast<int>(owner));
            rs->SetValue(QStringLiteral("RoleID"), static_cast<int>(groupPermID + core::gSoftID));
        }
        rs->SetValue(QStringLiteral("PermString"), ticked);
        rs->Update();
        rs->Close();
        platform::ui::MsgBox(QStringLiteral("已经成功保存！"), platform::ui::vbInformation);
        // Runs after the row is written, because the reload has to pick up the new text.
        mdlSystem::InitUserGroupPerm(groupPermID, owner);
    } catch (...) {
        mdlFile::WriteErrorLog(kOwner, "SaveUserGroupPerm");
    }
}

void SelectTree(platform::tree::TreeView& tree, const QString& mode) {
    namespace pt = security::permtree;
    const QString lowered = mode.toLower();
    try {
        for (platform::tree::Node node : pt::NodesInOrder(tree)) {
            // The mode is tested for each node, so an unknown one walks the tree and changes
            // nothing.
            if (lowered == QLatin1String("selall"))
                node.SetChecked(true);
            else if (lowered == QLatin1String("unselall"))
                node.SetChecked(false);
            else if (lowered == QLatin1String("unsel"))
                node.SetChecked(!node.Checked());
        }
    } catch (...) {
        mdlFile::WriteErrorLog(kOwner, "SelectTree");
    }
}

} // namespace mdlIndex
