#pragma once

#include "shell/DocumentCommands.h"
#include "shell/windows/ListDocument.h"
#include "shell/windows/ListPickReceiver.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QSplitter;
class QTabWidget;
class QToolBar;

namespace platform::grid {
class GridControl;
}
namespace platform::tree {
class TreeView;
}

namespace objlist {

using shell::ListPickReceiver;
struct ListState;

// The object list window: the records of one record type in a grid, with a
// navigation and group pane on the left, a query bar above the grid and the
// property area below it. What it shows comes from a definition row named by
// the caller (Init: a SoftParm row; InitEx: a TypeList, DBTblList or
// OrderList row), never from the window's design.
//
// One class for both shapes: the main window's document ("frmDocument", an
// MDI child) and the top-level list or picker ("dlgCustomer", hosted in a
// dialog). A picker is a window with a receiver: picked rows go back to it.
//
// The window's concerns live in files of their own, all sharing ListState:
// set-up (ListSetUp.cpp), widgets and layout (ListWidgets.cpp,
// ListLayout.cpp), loading (ListLoading.cpp) and its pages (ListPaging.cpp, ListPages.cpp), navigation tree
// (ListNavigation.cpp), query bar (ListQueryBar.cpp), commands
// (ListCommands.cpp), grid events (ListGridEvents.cpp), hand-back
// (ListHandBack.cpp) and member cards (ListMemberCards.cpp).
class dlgCustomer : public QWidget, public shell::ListDocument, public shell::DocumentCommandTarget {
    Q_OBJECT

public:
    explicit dlgCustomer(QWidget* parent = nullptr);
    ~dlgCustomer() override;

    // ---- set-up (before the window loads) -----------------------------------
    // From the SoftParm row of lType; a receiver makes the window a picker.
    void Init(long lType, ListPickReceiver* frmP = nullptr);
    // From the row ID = lType of strTable ("" reads TypeList and the caller's
    // text becomes "TypeList"), "DBTblList" or "OrderList".
    void InitEx(long lType, QString& strTable, ListPickReceiver* frmP = nullptr);
    // The record type's DBTblList row by grid type (navigation list, rights
    // id, print template, property list); Init and InitEx call it.
    void InitDBTbl();

    void SetCaption(const QString& strCaption);
    void SetParm(const QString& sCaption);
    void SetSqlCont(const QString& strCont);
    void SetGroupList(const QString& strGroupList);
    void SetAuthState(long lAuthState);
    void SetAuthStateZH(long lAuthStateZH);
    void SetAuthAuthBatch(long lAuthBatch);
    void SetBrowState(long lBrowState);
    void SetNeedAuth(long lNeedAuth);
    void SetHideToolBar(long lHideToolBarTop);
    void SetHideTreeGroup(long lHideTreeGroup);
    void SetShowSelObj(long lShowSelObj);
    void SetPropID(long lPropID);
    void SetShowToolBar(long lShowToolBarTop);
    void SetMsgID(long lMsgID);
    void SetShowProp(bool bShow);
    void SetShowNav(bool bShow);
    void SetShowTree(long bShow);
    void SetLoadAll(long lLoadAll);
    void SetMulInsert(long lngIsMulInsert);

    QString GetTableGroup() const;
    long GetGridTye() const;
    QString GetTableName() const;
    // The property pages' tables joined by "|" (empty before the pages exist).
    QString GetTablePropList() const;
    QVariant GetShowSelObj() const;

    // shell::ListDocument
    long SoftID() const override;
    long GetMsgID() const override;
    long GetAuthState() const override;
    void SetSoftID(long softID);

    // ---- loading --------------------------------------------------------------
    // Applies the set-up once: caption, panes, query fields, navigation tree,
    // first load. Hosts call it before the window is first shown.
    void Form_Load();
    // Reloads the list and shows its first page: strCont (a condition, or ""
    // for the selected group), the fixed condition and the data scope, each
    // in its own parentheses; vTop above 0 reads only the newest vTop rows.
    // False (the database's message shown and logged) when the statement fails.
    bool LoadMainRSToGrid(const QString& strCont, long vTop = 0);
    // Batch approval: the tick columns and the "BatchSubmit" button after a
    // load, and the run over the ticked rows (ListBatchApproval.cpp).
    void SetUpBatchApproval();
    void BatchSubmit();
    // Page commands by key: "First", "Pre", "Next", "Last".
    void tbrPage_ButtonClick(const QString& key);
    // The rows per page the next page command uses (the page count and label
    // keep the last load's until the next load).
    void txtPageSize_Change();
    // Saves the pane sizes and options (the window unloads).
    void Form_Unload();
    // Closes the window whichever host it has (its MDI frame or dialog).
    void Unload();

    // ---- navigation tree --------------------------------------------------------
    void LoadNavigate();
    void ProcSetNav();
    // Keeps the navigation list the user chose for the next opening.
    void StoreNavIndex(const QString& list);
    void treeNavigate_NodeClick(const QString& nodeKey);
    void treeGroup_NodeClick(const QString& nodeKey);

    // ---- query bar ----------------------------------------------------------------
    void cmbField_Click();
    QString GetSqlContent();
    void ProcAdvSearch(long lType);
    void ProcCheckSame(const QString& strField);
    void chkSelType_Click();
    void chkShowSum_Click();
    void chkShowPropSum_Click();
    void chkShowSelGroup_Click();
    void chkSqlUnion_Click();
    void cmbValue_KeyPress(int keyAscii);
    void tbrTop_ButtonClick(const QString& key);

    // ---- commands -------------------------------------------------------------
    // Runs one command id of the window; ids it does not serve are ignored.
    void WinCmdMsg(long iMsgID) override;
    // The command bars' update: whether the control of that id shows.
    bool CommandVisible(long id) const;

    // ---- layout ---------------------------------------------------------------
    void elcLeft_Layout();
    void elcMain_Layout();

    // ---- main grid events --------------------------------------------------------
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_AfterEdit(int row, int col);
    void grdPage_DblClick();
    void grdPage_KeyDown(int& keyCode, int shift);
    void ProcAuthZH(long eOper);

    // ---- controls (their designed names) -------------------------------------------
    platform::grid::GridControl* grdPage() const;
    platform::grid::GridControl* grdSum() const;
    platform::tree::TreeView* treeNavigate() const;
    platform::tree::TreeView* treeGroup() const;
    QComboBox* cmbField() const;
    QComboBox* cmbValue() const;
    QLineEdit* txtValue() const;
    QDateEdit* dtpStart() const;
    QDateEdit* dtpEnd() const;
    QCheckBox* chkShowSum() const;
    QCheckBox* chkShowSelGroup() const;
    QCheckBox* chkSqlUnion() const;
    QCheckBox* chkSelType() const;
    QSplitter* elcMain() const;
    QSplitter* elcRight() const;
    QToolBar* tbrTop() const;
    QToolBar* tbrPage() const;
    QLineEdit* txtPageSize() const;
    QLabel* lblPageInfo() const;

    // The window's state, for the window's own files (not for callers).
    ListState& State() { return *d; }
    const ListState& State() const { return *d; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildWidgets();
    // Stores the pane sizes under the names they were restored from.
    void SaveLayout();
    void ConnectEvents();
    // The main grid's pop-up menu (a first share: the record and view
    // commands), shown after the command-bar update has hidden what the
    // list's mode does not allow.
    void ShowPopupMenu(const QPoint& globalPos);

    std::unique_ptr<ListState> d;
};

} // namespace objlist
