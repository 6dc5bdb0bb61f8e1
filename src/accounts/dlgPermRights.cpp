/*
 * Keeps the operation ticks of the selected node in mGrid and shows them in the grid control,
 * while the report ticks live in treeRpt itself. ReloadGrid empties the model and LoadPerm fills
 * it: it finds whose rights count for the node, reads the role rows, paints them and then ticks
 * the reports. Edits and select words change the model first, and ShowGrid copies it to the
 * control. Saving reads the model and the ticked reports, never the control's cells.
 */
#include "dlgPerm.h"

#include "security/GroupPermTrees.h"
#include "security/PermTree.h"
#include "security/PermissionStore.h"
#include "security/UserAccounts.h"
#include "security/UserPermissions.h"

#include "core/ErrorLog.h"
#include "core/SqlLookupSupport.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"

// The role grid and the rights of the node selected in the user tree.

namespace pt = security::permtree;
using platform::tree::Node;
using platform::ui::MsgBox;

namespace {

// OLE colours keep red in the lowest byte, so 255 is full red. With the top bit set, as in the
// next two, the low part is an index into the system's colours.
constexpr platform::grid::OleColor kRed = 255;
constexpr platform::grid::OleColor kInfoBackground = 0x80000018; // the system's tooltip background
constexpr platform::grid::OleColor kWindowBackground = 0x80000005;

// The ids of the ticked nodes of the report tree, in tree order.
QList<long> TickedIDs(platform::tree::TreeView& tree) {
    QList<long> ids;
    for (const Node& node : pt::NodesInOrder(tree))
        if (node.Checked())
            ids.append(pt::NodeID(node));
    return ids;
}

} // namespace

// ---------------------------------------------------------------- the role grid

void dlgPerm::ClearGrid() {
    mGrid.Clear();
    ShowGrid();
}

void dlgPerm::ShowGrid() {
    // Redrawing is off while the cells are filled, so the control is not repainted for each one.
    // The row count is set before the loop, which needs those rows to write to.
    grdPage->SetRedraw(false);
    grdPage->SetRows(mGrid.Rows());
    for (int row = security::RoleGridModel::kFixedRows; row < mGrid.Rows(); ++row) {
        const bool selectRow = row == security::RoleGridModel::kSelectRow && mGrid.HasSelectRow();
        for (int col = 0; col < mGrid.Cols(); ++col) {
            if (mGrid.IsPermissionColumn(col)) {
                // A cell without a value gets empty text, which keeps it apart from a right that
                // is present but not given (False).
                const std::optional<bool> value = mGrid.Cell(row, col);
                grdPage->SetTextMatrix(row, col, value ? (*value ? QStringLiteral("True") : QStringLiteral("False"))
                                                       : QString());
            } else {
                grdPage->SetTextMatrix(row, col, mGrid.Text(row, col));
            }
            // Column 0 keeps its own colour. For the others the select row's background wins over
            // red, and the window colour is written out so that a cell no longer red loses its old
            // colour.
            if (col >= 1)
                grdPage->SetCell(platform::grid::CellBackColor, row, col,
                                 selectRow ? kInfoBackground : (mGrid.IsRed(row, col) ? kRed : kWindowBackground));
        }
    }
    grdPage->SetRedraw(true);
}

void dlgPerm::grdPage_BeforeEdit(int row, int col, bool& cancel) { cancel = mGrid.BeforeEdit(row, col); }

void dlgPerm::grdPage_AfterEdit(int row, int col) {
    if (row < security::RoleGridModel::kFixedRows || row >= mGrid.Rows() || !mGrid.IsPermissionColumn(col))
        return;
    // Either sign counts as ticked: the text True in any letter case, or a checked state of 1. The
    // value has to be in the model before AfterEdit runs on it, and the full repaint then shows
    // whatever the model changed in other cells.
    mGrid.SetCell(row, col, grdPage->TextMatrix(row, col).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
                                grdPage->CellChecked(row, col) == 1);
    mGrid.AfterEdit(row, col);
    ShowGrid();
}

void dlgPerm::grdPage_MouseDown(int button) {
    if (button == platform::grid::RightButton)
        ShowPopupMenu(1);
}

void dlgPerm::SelectPerm(const QString& sSelType) {
    try {
        const auto outcome = mGrid.Select(sSelType, grdPage->Row());
        if (outcome == security::RoleGridModel::Selection::NoCurrentRow) {
            MsgBox(QStringLiteral("请选定行！"), platform::ui::vbExclamation);
            return;
        }
        ShowGrid();
        const QString word = sSelType.toLower();
        // Only the words for the whole grid also reach the report tree; selrow and unselrow stay
        // within the grid's rows.
        if (word == QLatin1String("selall") || word == QLatin1String("unselall") || word == QLatin1String("unsel"))
            mdlIndex::SelectTree(*treeRpt, word);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("SelectPerm"));
    }
}

// ---------------------------------------------------------------- rights

void dlgPerm::UpdateCaption(const security::RightsHolder* holder) {
    // The parts add up: user U1 borrowing from T1 gives 权限管理[U1]-[T1], and an account that is
    // itself a template ends in -(权限模板). A null holder leaves just the name.
    QString caption = QStringLiteral("权限管理[") + mstrCurUserName + QLatin1Char(']');
    if (holder && holder->borrowed)
        caption += QStringLiteral("-[") + holder->templateName + QLatin1Char(']');
    if (holder && holder->isTemp == 1)
        caption += QStringLiteral("-(权限模板)");
    setWindowTitle(caption);
}

void dlgPerm::LoadPerm() {
    try {
        const Node node = treeUser->SelectedItem();
        if (!node)
            return;
        // The holder is the owner whose rights count, which for a borrowing user is not the user
        // himself. LoadRoleRows therefore gets both the holder and the node's own id.
        const security::RightsHolder holder =
            security::ResolveHolder(core::AccountSetDb(), pt::NodeID(node), mlngUsePermGroup);
        if (mlngUsePermGroup == 0)
            UpdateCaption(&holder);
        mGrid.Clear();
        security::LoadRoleRows(core::AccountSetDb(), security::CurrentPermissionSettings().roleRoots, holder,
                               pt::NodeID(node), mGrid);
        ShowGrid();
        LoadUserRptPerm();
    } catch (...) {
        // Paints what the model holds at the moment of failure, so the control does not go on
        // showing the previous node's ticks.
        ShowGrid();
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadPerm"));
    }
}

void dlgPerm::LoadUserRptPerm() {
    try {
        const Node node = treeUser->SelectedItem();
        if (!node)
            return;
        const security::RightsHolder holder =
            security::ResolveHolder(core::AccountSetDb(), pt::NodeID(node), mlngUsePermGroup);
        const QList<Node> reports = pt::NodesInOrder(*treeRpt);
        // All ticks are cleared first, so a holder without a stored string ends up with none
        // instead of the last node's.
        for (Node report : reports)
            report.SetChecked(false);
        const std::optional<QString> stored = security::LoadReportString(core::AccountSetDb(), holder.id);
        if (!stored)
            return;
        // The bars on both sides make the match exact: in |3|12| report 12 is found, while report
        // 1 looks for |1| and is not.
        for (Node report : reports)
            report.SetChecked(stored->contains(QLatin1Char('|') + QString::number(pt::NodeID(report)) +
                                               QLatin1Char('|')));
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadUserRptPerm"));
    }
}

void dlgPerm::SavePermission() {
    try {
        const Node node = treeUser->SelectedItem();
        if (!node) {
            MsgBox(QStringLiteral("请选定要保存的用户！"), platform::ui::vbExclamation);
            return;
        }
        // The grid holds the ticks of the node last shown; when the selection
        // has moved without showing its node (an add or a delete moved it),
        // saving would hand those ticks to another account.
        if (pt::NodeID(node) != mlngCurUserID) {
            // Shows the newly selected node but saves nothing; the user has to press save again.
            // With 7 on screen and 9 selected, for example, 9 is loaded in place of 7's ticks.
            treeUser_NodeClick(node);
            MsgBox(QStringLiteral("请选定要保存的用户！"), platform::ui::vbExclamation);
            return;
        }
        const security::RightsHolder holder =
            security::ResolveHolder(core::AccountSetDb(), pt::NodeID(node), mlngUsePermGroup);
        // The ticks on screen are the template's here, so a save is refused and the message sends
        // the user to the template.
        if (mlngUsePermGroup == 0 && holder.borrowed) {
            MsgBox(QStringLiteral("用户[") + node.Text() + QStringLiteral("]是取了权限模板[") + holder.templateName +
                       QStringLiteral("]的权限设置，请对[") + holder.templateName +
                       QStringLiteral("]进行权限设置，会自动更改该用户的权限！\r"
                                      "您也可以去右键选择权限模板选择空模板，不启用权限模板,为该用户单独设置权限！"),
                   platform::ui::vbExclamation);
            return;
        }
        if (!security::SaveRights(core::AccountSetDb(), holder.id, mGrid, TickedIDs(*treeRpt), mlngUsePermGroup)) {
            MsgBox(QStringLiteral("保存权限失败，权限没有改变！"), platform::ui::vbExclamation);
            return;
        }
        ShowGrid();
        MsgBox(QStringLiteral("已经成功保存！"), platform::ui::vbInformation);
        mdlSystem::InitUserPerm(0);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("SavePermission"));
    }
}

void dlgPerm::ReloadGrid() {
    // Emptied before LoadPerm starts, so that if finding the holder fails, its handler paints an
    // empty grid.
    mGrid.Clear();
    LoadPerm();
}

Node dlgPerm::SelectedUserInGroup() {
    const Node node = treeUser->SelectedItem();
    if (!node) {
        MsgBox(QStringLiteral("请选定要保存的用户！"), platform::ui::vbExclamation);
        return Node();
    }
    if (node.Children() > 0) {
        MsgBox(QStringLiteral("请选定要授权的用户"), platform::ui::vbExclamation);
        return Node();
    }
    // A root group without users passes the test for children above and is stopped here, as it has
    // no parent.
    if (!node.Parent()) {
        MsgBox(QStringLiteral("该选择没有组"), platform::ui::vbExclamation);
        return Node();
    }
    return node;
}

void dlgPerm::ProcPermCopyPaste() {
    try {
        const Node node = SelectedUserInGroup();
        if (!node)
            return;
        // The parent is the source and the user the target. After success the grid is read from
        // the database again, which drops ticks not yet saved.
        if (security::CopyGroupRights(core::AccountSetDb(), pt::NodeID(node.Parent()), pt::NodeID(node)) !=
            security::AccountResult::Done) {
            MsgBox(QStringLiteral("复制权限失败，权限没有改变！"), platform::ui::vbExclamation);
            return;
        }
        MsgBox(QStringLiteral("已经成功复制了权限！"), platform::ui::vbInformation);
        mdlSystem::InitUserPerm(0);
        ReloadGrid();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcPermCopyPaste"));
    }
}

