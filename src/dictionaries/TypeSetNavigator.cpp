// Choosing a list in the navigator, the entry grid or entry tree that shows
// its entries, the entry tree's own operations and the leaf pick.
#include "dlgTypeSet.h"

#include "controls/ModalShow.h"
#include "controls/GroupTreeEdit.h"
#include "controls/GroupTreeIcons.h"
#include "controls/GroupTreeLoad.h"
#include "controls/GroupTreeMoves.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "designers/DesignerSupport.h"
#include "grid/mdlGridExComboLists.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "inputform/dlgInputEx.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"
#include "platform/tree/TreeView.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QToolBar>

using platform::grid::GridControl;
using platform::tree::Node;

namespace {

// The comparison ignores letter case. A true result means the entries of several lists share the
// table, so callers narrow their reads by ObjID.
bool IsTypeDetail(const QString& table) { return table.compare(QLatin1String("Pub_TypeDetail"), Qt::CaseInsensitive) == 0; }

// A null field becomes an empty string, so callers can join or test the text without a null check
// of their own.
QString FieldText(const platform::db::RecordsetPtr& rs, const char* field) {
    const QVariant value = rs->Value(QString::fromLatin1(field));
    return value.isNull() ? QString() : value.toString();
}

} // namespace

// Shows the entries of the clicked list. The key has to be in the navigator. It is stored in
// mstrCurKey before anything else because CurrentListID, the saved window position and the pane
// name all read it from there. A return inside the steps leaves only the lambda.
void dlgTypeSet::treeNavigate_NodeClick(const QString& key) {
    core::LoggedSteps steps(this, QStringLiteral("treeNavigate_NodeClick"));
    steps.Run([&] {
        platform::db::DbGate11* db = Db();
        if (!db || !treeNavigate->Nodes().Exists(key))
            return;
        const Node node = treeNavigate->Nodes().Item(key);
        mstrCurKey = key;
        const long listID = CurrentListID();
        // This comes before the choice between tree and grid below, since it sets mlngGridShowTree
        // and fits the toolbar to it.
        LoadTreeMode(listID);
        QString sql;
        // In mode 1, InitEx has already fixed the table, name and grid type, and a click changes
        // only the ObjID filter. In the other mode each node is a list with its own table and grid
        // type, which are read again here.
        if (mlngTypeListMode == 1) {
            setWindowTitle(mstrName + QStringLiteral("[") + node.Text() + QStringLiteral("]"));
            sql = QStringLiteral("Select * From ") + mstrTableName + QStringLiteral(" Where ObjID=") +
                  QString::number(listID) + QStringLiteral(" Order By OrderNo");
        } else {
            setWindowTitle(node.Text());
            ClearEntryGrid();
            // The widths are saved while mlngGridType still holds the type of the list being left.
            // LoadTypeListInfo replaces it, and after that they would be stored under the wrong
            // type.
            if (mbColWidthChanged) {
                mdlGridEx::SaveGridColWidth(grdPage, mlngGridType);
                mbColWidthChanged = false;
            }
            LoadTypeListInfo(listID);
            // Only the shared detail table is filtered by the list's ID. Any other table is read
            // whole.
            sql = IsTypeDetail(mstrTableName)
                      ? QStringLiteral("Select * From ") + mstrTableName + QStringLiteral(" Where ObjID=") +
                            QString::number(listID) + QStringLiteral(" Order By OrderNo")
                      : QStringLiteral("Select * From ") + mstrTableName + QStringLiteral(" Order By OrderNo");
        }
        // A table name cannot be bound as a parameter and is joined into the SQL text, so it is
        // checked before either branch reads with it. When it fails, the toolbar and title have
        // changed but no entries are loaded.
        if (!designers::IsPlainName(mstrTableName))
            return;
        if (mlngGridShowTree != 0) {
            treeRight->setVisible(true);
            grdPage->setVisible(false);
            treeRight->SetImageList(controls::TreeIcons());
            // IndexAddDlg reads the table name back from this tag when it adds an entry.
            treeRight->SetTag(mstrTableName);
            bool showCode = true;
            // For list 5 in the detail table the condition is "objid=5". For other tables it stays
            // empty.
            QString condition = IsTypeDetail(mstrTableName) ? QStringLiteral("objid=") + QString::number(listID)
                                                            : QString();
            mdlIndex::LoadIndex(*treeRight, db, Node(), 0, showCode, QString(), condition);
        } else {
            treeRight->setVisible(false);
            grdPage->setVisible(true);
            mdlGridEx::LoadGridBySQL(*grdPage, *db, sql, true, 0, false);
        }
        SetEntryColumns();
        ShowColours();
    });
}

// Takes the display mode from the list's IsTree field. With no recordset the mode falls back to
// the plain grid. When the list has no row, the method returns early and leaves both the mode and
// the toolbar as they were, so a value given through SetGridShowTree survives.
void dlgTypeSet::LoadTreeMode(long lTypeID) {
    platform::db::DbGate11* db = Db();
    if (!db)
        return;
    const platform::db::RecordsetPtr rs =
        db->OpenRsParams(QStringLiteral("Select IsTree From Pub_TypeList Where ID=?"), {qlonglong(lTypeID)});
    if (!rs)
        mlngGridShowTree = 0;
    else if (!rs->Eof())
        mlngGridShowTree = long(core::NumberOf(rs->Value(0)));
    else
        return;
    SetToolbarForm(mlngGridShowTree == 1);
}

// Switches the toolbar between its tree and grid forms. Add, Delete, Up and Down keep their
// visibility, so what Form_Load hides for read-only use stays hidden when another list is chosen.
void dlgTypeSet::SetToolbarForm(bool tree) {
    // Read-only hides Edit with Add and Delete; moving entries left and right stays.
    ToolButton(QStringLiteral("Edit"))->setVisible(tree && mlngReadMode != 1);
    for (const char* key : {"Left", "Right"})
        ToolButton(QString::fromLatin1(key))->setVisible(tree);
    for (const char* key : {"Import", "Export", "Top", "Bottom"})
        ToolButton(QString::fromLatin1(key))->setVisible(!tree);
    QAction* add = ToolButton(QStringLiteral("Add"));
    // The items are addressed by position, so BuildControls must keep adding "Add" first and
    // "AddChild" second.
    const QList<QAction*> items = mAddMenu->actions();
    items.at(0)->setVisible(false);   // the button itself adds a sibling
    items.at(1)->setVisible(tree);
    add->setMenu(tree ? mAddMenu : nullptr);
    // The popup mode belongs to the button widget, not to the action. MenuButtonPopup gives the
    // menu its own arrow, so pressing the button itself still triggers the plain Add.
    if (auto* button = qobject_cast<QToolButton*>(tbrTop->widgetForAction(add)))
        button->setPopupMode(tree ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    // Drops the nodes of the list shown before, ahead of the load that treeNavigate_NodeClick does
    // next.
    if (tree)
        treeRight->Nodes().Clear();
}

// Reads the list's own row into the members that the entry views work from. When no row is found
// they keep their earlier values, and the defaults below still apply.
void dlgTypeSet::LoadTypeListInfo(long lTypeID) {
    // The lists themselves are the account set's, whatever connection the entries come through.
    platform::db::DbGate11* db = core::gDbAdo.get();
    if (!db)
        return;
    const platform::db::RecordsetPtr rs =
        db->OpenRsParams(QStringLiteral("Select * From Pub_TypeList Where ID=?"), {qlonglong(lTypeID)});
    if (rs && !rs->Eof()) {
        mstrCode = FieldText(rs, "Code");
        mstrName = FieldText(rs, "Name");
        mstrTableName = FieldText(rs, "TblName");
        mlngGridType = long(core::NumberOf(rs->Value(QStringLiteral("GridType"))));
    }
    // A grid type of 0 is replaced before the grid is set up, because both the set-up and the
    // saved column widths go by this number.
    if (mlngGridType == 0)
        mlngGridType = 12;
    mdlGridEx::InitGridByType(*grdPage, mlngGridType, true, 0);
    // An empty name leads to the shared detail table, which also turns on the ObjID filter. A name
    // such as "HTB01" is cut to "HTB"; this test is case-sensitive, unlike IsTypeDetail.
    if (mstrTableName.isEmpty())
        mstrTableName = QStringLiteral("Pub_TypeDetail");
    else if (mstrTableName.startsWith(QLatin1String("HTB")))
        mstrTableName = QStringLiteral("HTB");
}

// Shrinking to the fixed rows removes the entries and keeps the headings.
void dlgTypeSet::ClearEntryGrid() { grdPage->SetRows(grdPage->FixedRows()); }

// Gives the columns their choice lists. Which columns exist depends on the grid type, so a key the
// grid does not have is skipped. In a list such as "#1;入库类" the number is the value and the text
// after the semicolon is its caption.
void dlgTypeSet::SetEntryColumns() {
    GridControl& grid = *grdPage;
    const auto setList = [&](const char* key, const QString& list) {
        const int col = grid.ColIndex(QString::fromLatin1(key));
        if (col >= 0)
            grid.SetColComboList(col, list);
    };
    setList("ChangeType", QStringLiteral("|#0;借入借出|#1;还入还出"));
    setList("InOutType", QStringLiteral("|#1;入库类|#-1;出库类"));
    setList("FileName", QStringLiteral("..."));
    mdlGridEx::InitGridComboList(grid, mlngGridType, false);
}

// Turns each stored colour number into a swatch. Background and text get the same colour, so the
// digits vanish into the cell while its text stays available. Rows without a value keep the grid's
// own colours.
void dlgTypeSet::ShowColours() {
    GridControl& grid = *grdPage;
    const int col = grid.ColIndex(QStringLiteral("BackColor"));
    if (col < 0)
        return;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const QString text = grid.TextMatrix(row, col);
        if (text.isEmpty())
            continue;
        const QVariant colour = qlonglong(core::LeadingNumber(text));
        grid.SetCell(platform::grid::CellBackColor, row, col, colour);
        grid.SetCell(platform::grid::CellForeColor, row, col, colour);
    }
}

// A double click picks an entry only in selection mode, and only on a node without children.
void dlgTypeSet::treeRight_DblClick() {
    const Node node = treeRight->SelectedItem();
    if (!node || node.Children() > 0 || mlngSelMode != 1)
        return;
    Confirm();
}

// Adds an entry next to the selected one, or below it when lAddType is 1. The input form creates
// the row, then the parent and list are written to it, and last the node is put into the tree. In
// an empty tree a root is created instead and lAddType plays no part.
void dlgTypeSet::IndexAddDlg(long lAddType) {
    core::LoggedSteps steps(this, QStringLiteral("IndexAddDlg"));
    steps.Run([&] {
        platform::db::DbGate11* db = Db();
        const QString table = treeRight->Tag().toString();
        if (!db || !designers::IsPlainName(table))
            return;
        const long listID = CurrentListID();
        // Some entry tables have no ObjID column, and the updates that set it must be skipped for
        // them.
        const bool ownsEntries = !designers::TableColumn(*db, table, QStringLiteral("ObjID")).isEmpty();
        if (treeRight->Nodes().Count() == 0) {
            mdlIndex::IndexAddRoot(*treeRight, db);
            // The root belongs to the list, so that it shows when the list is chosen again.
            const Node root = treeRight->Nodes().Item(1);
            if (ownsEntries && IsTypeDetail(table))
                db->ExecSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set ObjID=? Where ID=?"),
                                  {qlonglong(listID), qlonglong(core::LeadingNumber(root.Key()))});
            return;
        }
        const Node chosen = treeRight->SelectedItem();
        if (!chosen)
            return;
        const platform::db::RecordsetPtr rs = db->OpenRsParams(
            QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"), {qlonglong(core::LeadingNumber(chosen.Key()))});
        if (!rs || rs->Eof())
            return;
        // With an entry of ID 7 and ParentID 3 selected, a child gets parent 7 and a sibling gets
        // parent 3.
        const long parentID = lAddType == 1 ? long(core::NumberOf(rs->Value(QStringLiteral("ID"))))
                                            : long(core::NumberOf(rs->Value(QStringLiteral("ParentID"))));
        dlgInputEx form;
        form.SetDbAdo(db);
        form.InitEx(dlgInputEx::kAdd, mlngGridType, parentID, treeRight, rs, 0);
        form.ShowModal(this);
        // Anything but a confirmed form with a recordset ends here, before the table or the tree
        // is touched.
        if (form.mRet != 1 || !form.mAdoRs)
            return;
        const platform::db::RecordsetPtr& added = form.mAdoRs;
        const long newID = long(core::NumberOf(added->Value(QStringLiteral("ID"))));
        db->ExecSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set ParentID=? Where ID=?"),
                          {qlonglong(parentID), qlonglong(newID)});
        if (ownsEntries)
            db->ExecSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set ObjID=? Where ID=?"),
                              {qlonglong(listID), qlonglong(newID)});
        // "Code|Name" is the form that ChosenEntry splits again at the first bar.
        const QString text = FieldText(added, "Code") + QStringLiteral("|") + FieldText(added, "Name");
        // The key is the ID followed by K, such as "57K", from which LeadingNumber gets the ID
        // back. tvwNext places a sibling directly after the selected node.
        Node node = lAddType == 1
                              ? treeRight->Nodes().Add(chosen, platform::tree::tvwChild, QString::number(newID) + QStringLiteral("K"), text, 1, 2)
                              : treeRight->Nodes().Add(chosen, platform::tree::tvwNext, QString::number(newID) + QStringLiteral("K"), text, 1, 2);
        node.SetTag(core::NumberOf(chosen.Tag()) + 1);
        treeRight->SetSelectedItem(node);
        // The node must already stand in its place, since the order is worked out from the tree
        // and this node.
        mdlIndex::UpdateIndexOrder(*treeRight, node, db);
    });
}
