#pragma once

#include "security/RoleGrid.h"

#include "platform/tree/TreeView.h"

#include <QDialog>
#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QSplitter;
class QToolBar;

namespace platform::cmdbars {
class CommandBars;
}
namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}
namespace security {
struct RightsHolder;
}

// The editor's own entries of its pop-up menus; the user tree's group
// entries are the group commands (shell::Command::AddGroup and so on).
enum class PermEditorEntry : long {
    SelectAll = 5,         // 全选
    ClearAll = 6,          // 全清
    SelectRows = 7,        // 选中选定行
    ClearRows = 8,         // 全清选定行
    SetTemplate = 11,      // 设为权限模板
    RemoveTemplate = 12,   // 取消权限模板
    ChooseTemplate = 13,   // 选择权限模板
    CopyGroupRights = 14,  // 复制分组权限
};

// "用户权限设置": the permission editor. Its left tree lists users (user
// mode) or permission groups (authorisation mode); for the node selected
// there the role grid shows and edits the operations of every command role
// and the middle tree the reports, both stored in Sys_Permission. Opened
// for a group table (SetGroupSet), the middle tree holds that table's groups
// and the window edits which of them each user may see.
class dlgPerm : public QDialog {
    Q_OBJECT
public:
    explicit dlgPerm(QWidget* parent = nullptr);
    ~dlgPerm() override;

    // Group-permission mode for a group table (before showing the window).
    void SetGroupSet(const QString& strGroupName);

    // ---- the public operations ----
    // "selall", "unselall", "unsel" (grid and report tree), "selrow", "unselrow".
    void SelectPerm(const QString& sSelType);
    // Deletes the selected account of the tree after confirmation, with its
    // rights and the references of other accounts to it.
    void UserDel(platform::tree::TreeView& tree, platform::db::DbGate11& db, const QString& strRelTblName, bool bAllow);

    // ---- loading and saving rights ----
    void LoadPerm();
    void LoadUserRptPerm();
    void SavePermission();
    // Replaces the selected user's rights by his group's.
    void ProcPermCopyPaste();
    // Permission templates of the selected user (user mode): lMode 0 marks
    // (lIsTemp 1) or unmarks (0) the account as a template; lMode 1 lets the
    // user choose the template whose rights the account borrows.
    void ProcPermTemplate(long lIsTemp, long lMode);

    // ---- handlers (the window's events; tests call them directly) ----
    void Form_Load();
    void Form_Unload();
    void chkUserPermGorup_Click();
    void CmdBars_Execute(long id);
    void CmdBars_Execute(PermEditorEntry entry) { CmdBars_Execute(static_cast<long>(entry)); }
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_AfterEdit(int row, int col);
    void grdPage_MouseDown(int button);
    void tbrTop_ButtonClick(const QString& key);
    void tblSel_ButtonClick(const QString& key);
    void treeUser_NodeClick(const platform::tree::Node& node);
    void treeUser_MouseDown(int button);
    void treeUser_Expand(const platform::tree::Node& node);
    void treeRole_NodeClick(const platform::tree::Node& node);
    void treeRole_Expand(const platform::tree::Node& node);
    void treeRole_NodeCheck(const platform::tree::Node& node);
    void treeRpt_NodeCheck(const platform::tree::Node& node);
    void ProcUserAdd(platform::tree::TreeView& tree, long kind);
    // User mode's "增加权限": a user group at the root, asked for by name only.
    void ProcGroupAdd();
    // Authorisation mode: a permission group through the group tree's add
    // (type 0 beside, 1 below the selected one), then shown with its rights.
    void AddPermissionGroup(long type);
    // "删除权限组": the group tree's delete of the selected group, which
    // refuses a group at the root, then the deleted owner's rights.
    void DeletePermissionGroup();
    // "用户设置": the list of users by permission group, modal over the editor.
    void ShowUserList();
    // Builds and shows a pop-up menu: 0 the user tree's, 1 the role grid's.
    void ShowPopupMenu(int iType);

    // ---- state ----
    long mlngCurUserID = -1;
    QString mstrCurUserName;
    long mlngCurRoleID = 0;
    long mlngGroupSet = 0;
    long mlngGroupPermID = 0;
    QString mstrGroupTable;
    // The rights owner mode the window works in: 1 permission groups, 0 users.
    long UsePermGroup() const { return mlngUsePermGroup; }

    // ---- controls ----
    platform::tree::TreeView* treeUser;
    platform::tree::TreeView* treeRpt;
    platform::tree::TreeView* treeRole;
    platform::grid::GridControl* grdPage;
    QToolBar* tbrTop;
    QToolBar* tblSel;
    QCheckBox* chkUserPermGorup;
    QLabel* Label1;
    QLabel* Label2;
    platform::cmdbars::CommandBars* CmdBars;

    QAction* ToolButton(const QString& key) const; // by key, on either toolbar
    const security::RoleGridModel& RoleGrid() const { return mGrid; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void BuildControls();
    void FitPanesToTheGrid(QSplitter& panes);
    void LoadUserTree();
    void LoadMiddleTree();
    void ClearGrid();
    void ReloadGrid();
    void ShowGrid();
    void ApplyModeButtons();
    void UpdateCaption(const security::RightsHolder* holder);
    void ApplyLanguage();
    // The selected node of the user tree when it is a user inside a group;
    // otherwise warns and gives an empty node.
    platform::tree::Node SelectedUserInGroup();

    security::RoleGridModel mGrid;
    long mlngUsePermGroup = 0;
    bool mUnloaded = true;
};
