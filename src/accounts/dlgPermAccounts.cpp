/*
 * Turns menu commands, toolbar buttons and tree clicks of the permission editor into changes of
 * accounts and groups. Commands arrive as ids in CmdBars_Execute and as text keys in the two
 * toolbar handlers; both lead to shared add and delete methods, and mlngUsePermGroup decides
 * between users and permission groups. A click in the user tree records the node in mlngCurUserID
 * and mstrCurUserName before its rights are loaded, so these members name the node last shown.
 * User adds and deletes touch the tree only after the dialog or the database call has reported
 * success.
 */
#include "dlgPerm.h"

#include "security/GroupPermTrees.h"
#include "security/PermTree.h"
#include "security/UserAccounts.h"
#include "security/UserPermissions.h"
#include "dlgAddUser.h"
#include "dlgPwd.h"

#include "core/ErrorLog.h"
#include "core/SqlLookupSupport.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"
#include "controls/GroupTreeEdit.h"
#include "controls/GroupTreeMoves.h"
#include "controls/ModalShow.h"
#include "platform/cmdbars/CommandBar.h"
#include "platform/cmdbars/CommandBarControl.h"
#include "platform/cmdbars/CommandBars.h"
#include "windows/WindowRegistry.h"
#include "windows/CommandIds.h"

// Accounts, the toolbars, the tree events and the pop-up menus of the
// permission editor.

namespace pt = security::permtree;
using platform::tree::Node;
using platform::ui::MsgBox;

namespace {

} // namespace

// ---------------------------------------------------------------- accounts

void dlgPerm::ProcUserAdd(platform::tree::TreeView& tree, long kind) {
    // Kind 1 makes an entry at the root, with 0 as the group handed to the dialog; any other kind
    // puts the account into a group. A selection is asked for in both cases, even though the root
    // entry makes no use of it.
    try {
        Node selected = tree.SelectedItem();
        if (!selected) {
            MsgBox(QStringLiteral("请选定要增加的节点！"), platform::ui::vbExclamation);
            return;
        }
        // A user goes into a group: below a selected user, into that user's group.
        Node parent = selected;
        // Root entries are added with depth 1, so depth 2 or more means a node inside a group.
        // With a user at depth 2 selected, parent becomes the group at depth 1 and the new node
        // gets 1 + 1 = 2: beside the selected user, not below him.
        if (kind != 1 && pt::NodeDepth(selected) >= 2 && selected.Parent())
            parent = selected.Parent();
        dlgAddUser dialog(this);
        dialog.Init(kind == 1 ? 0 : pt::NodeID(parent));
        controls::ShowModal(dialog);
        if (dialog.ModalResult != 1)
            return;
        // The key is the account's id followed by K, so id 12 gives 12K. ProcGroupAdd builds its
        // key the same way, which gives groups and users one key form.
        const QString key = QString::number(dialog.mlngUserID) + QLatin1Char('K');
        if (kind == 1)
            pt::AddNode(tree, Node(), key, dialog.mstrUserName, 1);
        else {
            pt::AddNode(tree, parent, key, dialog.mstrUserName, pt::NodeDepth(parent) + 1);
            parent.SetExpanded(true); // the new user in view
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcUserAdd"));
    }
}

// Stores the group first and then adds its root node with the id that came back. A name that is
// empty or only blanks ends the method without a message, since trimming leaves nothing.
void dlgPerm::ProcGroupAdd() {
    try {
        const QString name =
            platform::ui::InputBox(QStringLiteral("请输入权限组的名称："), QStringLiteral("增加权限组")).trimmed();
        if (name.isEmpty())
            return;
        const security::AddedAccount added = security::AddUserGroup(core::AccountSetDb(), name);
        // A taken name has its own message, so it is tested before the general failure. Past both
        // tests, added.userID belongs to a stored group.
        if (added.result == security::AccountResult::NameExists) {
            MsgBox(QStringLiteral("用户名") + name + QStringLiteral("已经存在，请重新输入！"), platform::ui::vbExclamation);
            return;
        }
        if (added.result != security::AccountResult::Done) {
            MsgBox(QStringLiteral("增加权限组") + name + QStringLiteral("失败！"), platform::ui::vbExclamation);
            return;
        }
        Node node = pt::AddNode(*treeUser, Node(), QString::number(added.userID) + QLatin1Char('K'), name, 1);
        // The new group is shown as chosen, with its own (empty) rights, so
        // that 保存 never stores another node's ticks on it.
        treeUser_NodeClick(node);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcGroupAdd"));
    }
}

// The selection, not a result of IndexAdd, decides what happens next. If it still rests on the
// node already shown, the ids match, nothing is reloaded and ticks not yet saved stay in the grid.
void dlgPerm::AddPermissionGroup(long type) {
    mdlIndex::IndexAdd(*treeUser, &core::AccountSetDb(), type);
    // The group tree selects the group it added: show that group's rights.
    const Node selected = treeUser->SelectedItem();
    if (selected && pt::NodeID(selected) != mlngCurUserID)
        treeUser_NodeClick(selected);
}

void dlgPerm::DeletePermissionGroup() {
    platform::db::DbGate11& db = core::AccountSetDb();
    // Key, id and table are read before the delete, because the node cannot be asked once it is
    // gone. Without a selection the key is empty, and the test after IndexDel then ends the method
    // before any rights are removed.
    const Node node = treeUser->SelectedItem();
    const QString key = node ? node.Key() : QString();
    const long id = node ? pt::NodeID(node) : 0;
    const QString table = pt::TreeTable(*treeUser);
    const bool userTree = table.compare(QLatin1String("Sys_Users"), Qt::CaseInsensitive) == 0;
    // In user mode the tree also holds the users themselves: a user goes
    // through the user delete, which keeps the administrator and asks about
    // the user, never through the group delete.
    if (userTree && node && !security::UserGroupIDs(db).contains(id)) {
        UserDel(*treeUser, db, QString(), true);
        return;
    }
    // A user group's users are its items; a permission group has none by
    // GroupID (its users point at it through PermID, cleared below).
    const QString itemTable = userTree ? table : QString();
    mdlIndex::IndexDel(*treeUser, &db, itemTable, true, false);
    if (key.isEmpty() || treeUser->Nodes().Exists(key))
        return; // refused, cancelled or failed: nothing was deleted
    // The deleted owner's rights go too, so that a group or user that later
    // receives the same ID starts without them.
    security::ForgetDeletedOwner(db, table, id);
}

void dlgPerm::ShowUserList() {
    // Authorisation mode's users, grouped by the permission group whose
    // rights they take: adding a user into a group, or moving him there,
    // is what lets the group's rights reach him.
    constexpr long kUserList = 534;
    using shell::SetUpCall;
    // Each call asks for a new window, so a list already open elsewhere is not reused for the
    // modal one.
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::ListWindow, QStringLiteral("用户设置"),
        {SetUpCall{QStringLiteral("InitEx"), {qlonglong(kUserList), QStringLiteral("DBTblList")}},
         SetUpCall{QStringLiteral("SetShowProp"), {false}}, SetUpCall{QStringLiteral("SetShowNav"), {true}}},
        shell::WindowShow::Modal, shell::WindowInstance::New);
    request.owner = this;
    shell::OpenWindow(request);
}

// Takes the table from the tree it is given, so the same steps serve whichever account tree is
// passed. Selection, children, administrator and the user's answer are checked in that order, and
// nothing is changed until all have passed.
void dlgPerm::UserDel(platform::tree::TreeView& tree, platform::db::DbGate11& db, const QString& strRelTblName,
                      bool bAllow) {
    Node node = tree.SelectedItem();
    if (!node)
        return;
    // A node with children is refused, as removing it would take its users out of the tree while
    // their accounts remained. With bAllow false, every delete of a selected node ends here with
    // the same message.
    if (node.Children() > 0 || pt::NodeDepth(node) == 0 || !bAllow) {
        MsgBox(QStringLiteral("不能删除管理员分组,请先删除该分组的用户!\r\r"), platform::ui::vbExclamation);
        return;
    }
    // The administrator is known by the node's text, not by an id, and is stopped before the
    // question is asked.
    if (node.Text() == QLatin1String("Admin")) {
        MsgBox(QStringLiteral("系统管理员不能删除!\r\r"), platform::ui::vbExclamation);
        return;
    }
    if (MsgBox(QStringLiteral("确实要删除用户：\r\r") + node.Text(),
               platform::ui::vbOKCancel | platform::ui::vbQuestion) != platform::ui::vbOK)
        return;
    // Read while the node is still there: the update of the related table needs the id after the
    // node has been removed.
    const long id = pt::NodeID(node);
    if (security::DeleteAccount(db, pt::TreeTable(tree), id) != security::AccountResult::Done) {
        MsgBox(QStringLiteral("删除失败！"), platform::ui::vbExclamation);
        return;
    }
    // The node goes only once the account is deleted; after a failure it stays, so the tree keeps
    // matching the table.
    tree.Nodes().Remove(node);
    // Rows that pointed at the deleted account move to group 1: with id 7, GroupID 7 becomes 1.
    // The table name is joined into the text because a parameter can stand only for a value. An
    // empty name skips the step.
    if (!strRelTblName.isEmpty())
        db.ExecSqlParams(QStringLiteral("Update ") + strRelTblName + QStringLiteral(" set GroupID=1 where GroupID=?"),
                         {static_cast<int>(id)});
}

// ---------------------------------------------------------------- commands

namespace {

using shell::Command;

// Must stay a constant expression, as its results serve as case labels beside the shell's command
// ids. Two entries with the same value would then fail to compile.
constexpr long Of(PermEditorEntry entry) { return static_cast<long>(entry); }

} // namespace

// An id that matches no case does nothing. In user mode AddGroup makes an account at the root and
// AddSubGroup one inside the selected group; in authorisation mode the same two ids add permission
// groups.
void dlgPerm::CmdBars_Execute(long id) {
    try {
        switch (id) {
        case Of(PermEditorEntry::SelectAll): SelectPerm(QStringLiteral("selall")); break;
        case Of(PermEditorEntry::ClearAll): SelectPerm(QStringLiteral("unselall")); break;
        case Of(PermEditorEntry::SelectRows): SelectPerm(QStringLiteral("selrow")); break;
        case Of(PermEditorEntry::ClearRows): SelectPerm(QStringLiteral("unselrow")); break;
        case Id(Command::AddGroup):
            if (mlngUsePermGroup == 1)
                AddPermissionGroup(0);
            else
                ProcUserAdd(*treeUser, 1);
            break;
        case Id(Command::AddSubGroup):
            // Authorisation mode: a permission group below the selected one.
            if (mlngUsePermGroup == 1)
                AddPermissionGroup(1);
            else
                ProcUserAdd(*treeUser, 0);
            break;
        case Id(Command::DeleteGroup): UserDel(*treeUser, core::AccountSetDb(), QString(), true); break;
        case Id(Command::RenameGroup): mdlIndex::IndexReName(*treeUser, &core::AccountSetDb(), QString()); break;
        // The last argument is the direction: 0 moves the entry up, 1 moves it down.
        case Id(Command::MoveGroupUp): mdlIndex::IndexMoveUpDown(*treeUser, &core::AccountSetDb(), 0); break;
        case Id(Command::MoveGroupDown): mdlIndex::IndexMoveUpDown(*treeUser, &core::AccountSetDb(), 1); break;
        case Of(PermEditorEntry::SetTemplate):
        case Of(PermEditorEntry::RemoveTemplate):
        case Of(PermEditorEntry::ChooseTemplate):
        case Of(PermEditorEntry::CopyGroupRights):
            // The pop-up menu offers these four entries in user mode only; this test also holds
            // for an id that arrives another way.
            if (mlngUsePermGroup == 1)
                break;
            // The three template entries share one call: SetTemplate gives (1, 0), RemoveTemplate
            // (0, 0) and ChooseTemplate (0, 1), the flag first and the mode second.
            if (id == Of(PermEditorEntry::CopyGroupRights))
                ProcPermCopyPaste();
            else
                ProcPermTemplate(id == Of(PermEditorEntry::SetTemplate) ? 1 : 0, id == Of(PermEditorEntry::ChooseTemplate) ? 1 : 0);
            break;
        default: break;
        }
    } catch (...) {
        // The operations log their own failures.
    }
}

void dlgPerm::tbrTop_ButtonClick(const QString& key) {
    try {
        // Keys are compared in lower case, so AddPerm and addperm name the same button; an unknown
        // key does nothing.
        const QString button = key.toLower();
        if (button == QLatin1String("addperm")) {
            // In user mode the groups of the tree are user groups (Sys_Users
            // rows): a group is named, it has no password of its own.
            if (mlngUsePermGroup == 1)
                AddPermissionGroup(0);
            else
                ProcGroupAdd();
        } else if (button == QLatin1String("delperm")) {
            DeletePermissionGroup();
        } else if (button == QLatin1String("deluser")) {
            UserDel(*treeUser, core::AccountSetDb(), QString(), true);
        } else if (button == QLatin1String("adduser")) {
            // Kind 0 in both modes: the account goes into the selected group, or into the group of
            // the selected user.
            ProcUserAdd(*treeUser, 0);
        } else if (button == QLatin1String("editpwd")) {
            const Node node = treeUser->SelectedItem();
            if (!node) {
                MsgBox(QStringLiteral("请选择用户 ！"), platform::ui::vbExclamation);
                return;
            }
            dlgPwd dialog(this);
            dialog.Init(&core::AccountSetDb(), node.Text(), 1);
            controls::ShowModal(dialog);
        } else if (button == QLatin1String("userset")) {
            ShowUserList();
        } else if (button == QLatin1String("exit")) {
            close();
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"));
    }
}

void dlgPerm::tblSel_ButtonClick(const QString& key) {
    try {
        const QString button = key.toLower();
        // With a group table set, selecting and saving concern the middle tree alone. Those cases
        // are tested before the general ones, which would otherwise send the click to the role
        // grid and its stored rights.
        const bool selection = button == QLatin1String("selall") || button == QLatin1String("unselall") ||
                               button == QLatin1String("unsel");
        if (selection && mlngGroupSet == 1)
            mdlIndex::SelectTree(*treeRpt, button);
        else if (selection)
            SelectPerm(button);
        else if (button == QLatin1String("save") && mlngGroupSet == 1)
            mdlIndex::SaveUserGroupPerm(*treeUser, *treeRpt, mlngGroupPermID, mlngCurUserID);
        else if (button == QLatin1String("save"))
            SavePermission();
        else if (button == QLatin1String("exit"))
            close();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tblSel_ButtonClick"));
    }
}

void dlgPerm::treeUser_NodeClick(const Node& node) {
    try {
        // A click on the node already shown is ignored, which keeps its unsaved ticks; another
        // node's load replaces them. As mlngCurUserID starts at -1, a first click on a node with
        // id 1 gets through.
        if (!node || pt::NodeID(node) == mlngCurUserID)
            return;
        // The selection has to be set before loading, because LoadPerm reads the tree's selected
        // node and not this argument. ProcGroupAdd, for one, passes a node it has just added.
        treeUser->SetSelectedItem(node);
        mlngCurUserID = pt::NodeID(node);
        mstrCurUserName = node.Text();
        // The caption shows the name alone at first; in user mode LoadPerm adds the template part
        // once the holder is known.
        UpdateCaption(nullptr);
        if (mlngGroupSet == 1) {
            mdlIndex::LoadUserGroupPerm(*treeUser, *treeRpt, mlngGroupPermID, mlngCurUserID);
            return;
        }
        ReloadGrid();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("treeUser_NodeClick"));
    }
}

void dlgPerm::treeUser_MouseDown(int button) {
    if (button == 2)
        ShowPopupMenu(0);
}

void dlgPerm::treeRole_NodeClick(const Node& node) {
    try {
        // A second click on the current role leaves unsaved ticks alone, while another role reads
        // the grid from the database again.
        if (!node || pt::NodeID(node) == mlngCurRoleID)
            return;
        mlngCurRoleID = pt::NodeID(node);
        ReloadGrid();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("treeRole_NodeClick"));
    }
}

void dlgPerm::treeRole_NodeCheck(const Node& node) {
    try {
        // Ticking and unticking both pass to the direct children; this loop does not go deeper.
        for (Node child = node.Child(); child; child = child.Next())
            child.SetChecked(node.Checked());
    } catch (...) {
    }
}

void dlgPerm::treeRpt_NodeCheck(const Node& node) {
    try {
        for (Node child = node.Child(); child; child = child.Next())
            child.SetChecked(node.Checked());
        // A ticked node ticks its whole chain of ancestors: on the third level, both the parent
        // and the root entry follow. Unticking leaves them as they are, since other nodes below
        // them may still be ticked.
        if (node.Checked())
            for (Node parent = node.Parent(); parent; parent = parent.Parent())
                parent.SetChecked(true);
    } catch (...) {
    }
}

void dlgPerm::ShowPopupMenu(int iType) {
    try {
        // The bar is built for one showing and deleted after it, so its entries fit the current
        // mode. Their ids are the ones CmdBars_Execute tests.
        platform::cmdbars::CommandBar* bar = CmdBars->AddPopupBar(QStringLiteral("Popup"));
        using platform::cmdbars::ControlType;
        if (iType == 0) {
            bar->Add(ControlType::Button, Id(Command::AddGroup), QStringLiteral("增加分组"));
            // One id with two captions: CmdBars_Execute makes the same choice by mlngUsePermGroup,
            // so caption and action have to change together.
            bar->Add(ControlType::Button, Id(Command::AddSubGroup),
                     mlngUsePermGroup == 1 ? QStringLiteral("增加角色组") : QStringLiteral("增加用户"));
            bar->Add(ControlType::Button, Id(Command::DeleteGroup), QStringLiteral("删除"));
            bar->Add(ControlType::Button, Id(Command::RenameGroup), QStringLiteral("重命名"));
            bar->Add(ControlType::Button, Id(Command::MoveGroupUp), QStringLiteral("上移"));
            bar->Add(ControlType::Button, Id(Command::MoveGroupDown), QStringLiteral("下移"))->SetBeginGroup(true);
            // Templates and copied rights belong to user accounts only.
            if (mlngUsePermGroup == 0) {
                bar->Add(ControlType::Button, Of(PermEditorEntry::SetTemplate), QStringLiteral("设为权限模板"))->SetBeginGroup(true);
                bar->Add(ControlType::Button, Of(PermEditorEntry::RemoveTemplate), QStringLiteral("取消权限模板"));
                bar->Add(ControlType::Button, Of(PermEditorEntry::ChooseTemplate), QStringLiteral("选择权限模板"));
                bar->Add(ControlType::Button, Of(PermEditorEntry::CopyGroupRights), QStringLiteral("复制分组权限"));
            }
        } else {
            bar->Add(ControlType::Button, Of(PermEditorEntry::SelectAll), QStringLiteral("全选"));
            bar->Add(ControlType::Button, Of(PermEditorEntry::ClearAll), QStringLiteral("全清"));
            bar->Add(ControlType::Button, Of(PermEditorEntry::SelectRows), QStringLiteral("选中选定行"));
            bar->Add(ControlType::Button, Of(PermEditorEntry::ClearRows), QStringLiteral("全清选定行"))->SetBeginGroup(true);
        }
        CmdBars->ShowPopup(bar);
        CmdBars->DeletePopupBar(bar);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlPublic", QStringLiteral("ShowPopupMenu"));
    }
}
