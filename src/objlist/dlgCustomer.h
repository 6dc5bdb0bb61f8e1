#pragma once

#include "windows/DocumentCommands.h"
#include "windows/ListDocument.h"
#include "windows/ListPickReceiver.h"
#include "windows/WindowRegistry.h"
#include "rules/events/PanelOwner.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

class ControlItems;
class QCheckBox;
class QComboBox;
class QDate;
class QDateEdit;
namespace controls {
class CellDatePicker;
}
class QLabel;
class QLineEdit;
class QSplitter;
class QTabWidget;
class QToolBar;

namespace mdlDraw {
struct Gallery;
}
namespace platform::grid {
class GridControl;
}
namespace platform::tree {
class TreeView;
}

namespace objlist {

using shell::ListPickReceiver;
struct ListState;
struct ListOpening;
struct clsProp;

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
// (ListHandBack.cpp) and member cards (ListMemberCards.cpp); the set-up from
// stored settings and the close (ListSetUpDisplay.cpp, ListClose.cpp), the
// toolbars and their commands (ListToolbars.cpp, ListTopCommands.cpp), group
// and navigation events (ListGroupEvents.cpp, ListNavigationEvents.cpp),
// committed edits and the date editor (ListGridValidate.cpp,
// ListDatePicker.cpp) and the context menus (ListPopupMenu.cpp); the property
// area: its controls (ListPropArea.cpp), tabs (ListPropTabs.cpp), pages
// (ListPropLoad.cpp, ListPropDisplay.cpp, ListPropEvents.cpp), row commands
// (ListPropRows.cpp, ListPropAttachments.cpp), asset disposal
// (ListEquipBF.cpp), bills (ListBills.cpp) and what other windows hand back
// (ListReceive.cpp).
class dlgCustomer : public QWidget,
                    public shell::ListDocument,
                    public shell::DocumentCommandTarget,
                    public shell::ListPickReceiver,
                    public rules::PanelOwner {
    Q_OBJECT

public:
    explicit dlgCustomer(QWidget* parent = nullptr);
    ~dlgCustomer() override;

    // ---- set-up (before the window loads) -----------------------------------
    // What a caller opens the window with: its definition row, then the
    // settings the caller gives over the row's.
    void Open(const ListOpening& opening);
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
    long GetShowSelObj() const override;

    // shell::ListDocument
    long SoftID() const override;
    long GetMsgID() const override;

    // The common panel of the property area, built by whoever lays it out:
    // its clicks, focus and Enter reach the shared field rules, and the
    // clicked field is remembered for the picker's hand-back.
    void SetCommonPanel(ControlItems* panel);
    ControlItems* CommonPanel() const;
    long GetAuthState() const override;
    void ShowRecordAgain(const QString& table, long recordID) override;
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
    // A batch list's tick-all row and ticks on a freshly shown page.
    void PrepareBatchPage();
    // The approval-state rule: at "未提交/未通过" the top band's 批量提交 and
    // the submit column are offered, at "等待办理" and "办理审结" neither.
    void ShowSubmitByApprovalState();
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
    // Prints the list as its grid shows it on the template chosen in the
    // print-template list, through the report window (preview first).
    void PrintList();

    // ---- commands -------------------------------------------------------------
    // Runs one command id of the window; ids it does not serve are ignored.
    void WinCmdMsg(long iMsgID) override;
    // The command bars' update: whether the control of that id may be used;
    // the others stay in their menu, greyed.
    bool CommandEnabled(long id) const;

    // ---- layout ---------------------------------------------------------------
    void elcLeft_Layout();
    void elcMain_Layout();

    // ---- main grid events --------------------------------------------------------
    // The record of the current row becomes the selected one, its property
    // tab loaded, when it is another record than the tabs show: a new row
    // is current before its record is saved, and only then has its ID.
    void FollowCurrentRecord();
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_AfterEdit(int row, int col);
    // After a tick in an approval box of the edited row: pass and no-pass
    // exclude each other; a tick on the first data row goes to the whole column.
    void GridAuthSel(platform::grid::GridControl& Grid, const QString& sColKey, long lAuthState, long& lRow);
    void grdPage_DblClick();
    void grdPage_KeyDown(int& keyCode, int shift);
    void ProcAuthZH(long eOper);

    // ---- set-up from stored settings, toolbars (ListSetUpDisplay.cpp, ListToolbars.cpp)
    // The tool button of a key on tbrTop(index) (0 to 3), or on tbrGroup for
    // index -1; null when the bar has no such key.
    QAction* ToolButton(int index, const QString& key) const;
    void tbrTop_ButtonMenuClick(const QString& key);
    void tbrGroup_ButtonClick(const QString& key);
    void cmbFile_Click();

    // ---- groups (ListGroupEvents.cpp) ------------------------------------------------
    // Chooses the record-type layout of the selected group (0) or of it and
    // every group below it (1).
    void SetGroupGridType(long lMode);
    // Writes the layout chosen for the groups of lMode (the designer's answer).
    void WriteGroupGridType(long lMode, long gridType);
    void treeGroup_Expand(const QString& nodeKey);
    void treeGroup_MouseDown(int button);
    // Rows of grdPage dropped on the group highlighted in treeGroup.
    void treeGroup_OLEDragDrop();
    void grdPage_StartDrag();

    // ---- navigation tree and keys (ListNavigationEvents.cpp) -----------------------
    void treeNavigate_Expand(const QString& nodeKey);
    void treeNavigate_MouseDown(int button);
    // The batch-submit button and column follow the chosen approval state.
    void UpdateUI();
    platform::grid::GridControl* GetActiveGrid() const;
    // Insert, Ctrl+Insert and Down on the last row add a record.
    void grdPage_KeyDownEx(platform::grid::GridControl& grid, int keyCode, int shift);

    // ---- main-grid editing (ListGridValidate.cpp, ListDatePicker.cpp) ----------------
    void grdPage_ValidateEdit(int row, int col, bool& cancel);
    void grdPage_MouseDown(int button, int shift, int x, int y);
    void grdPage_StartEdit(int row, int col, bool& cancel);
    // The date editor: each date picked is written at once; Esc (27) puts the
    // cell's old text back, Enter (13) closes the editor.
    void dtPick_KeyDown(int keyCode);
    void dtPick_Change(const QDate& date);
    void dtPick_LostFocus();
    controls::CellDatePicker* dtPick() const;

    // ---- context menus (ListPopupMenu.cpp) ---------------------------------------------
    // Builds the menu of kind iType and shows it at the mouse.
    void ShowPopupMenu(long iType);

    // ---- property tabs and pages ------------------------------------------------------
    // Main tabs from TabPropM, else the sub-tabs at once; lObjID is not used.
    void InitTabProp(long lObjID);
    // The sub-tabs: of main tab lObjID (above 0), else every tab of the window.
    void InitTabPropEx(long lObjID = 0);
    // Loads tab lPropPage for record lObjID; bInitDisp lays the page out first.
    void LoadProp(long& lPropPage, long& lObjID, bool bInitDisp);
    void TabPropEx_Switch(int oldTab, int newTab);
    void TabPropM_Switch(int oldTab, int newTab);
    void TabPropPic_Switch(int oldTab, int newTab);
    // The attachment group chosen above the thumbnails (tab data 0: every group).
    void TabLstPic_Switch(int newTab);
    void grdProp_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void grdProp_AfterUserResize(int row, int col);
    void grdProp_ValidateEdit(int row, int col, bool& cancel);
    // The stock of a property row's goods beside its name cell (column "CLName").
    void grdProp_StockTip(int newRow, int newCol);
    // Leaving the remark box stores it in the selected record.
    void rtfProp_Validate();
    void tbrPropEx_ButtonClick(const QString& key);
    void tbrPropEx_ButtonMenuClick(const QString& key);
    void tbrTab_ButtonClick();
    void tbrProp_ButtonClick(const QString& key);
    void grdPropPic_DblClick();
    void lstProp_DblClick();
    // The attachment the tab points at opened, or made the record's main picture.
    void OpenAttachment();
    void MakeAttachmentMainPicture();
    // The selected record as "caption: value" lines (confidential columns
    // only for users with the right); empty without a selected record.
    QString GetDetailInfo();

    // ---- property rows, copies, disposal, e-mail -------------------------------------
    void ProcProp(long eOper);
    // Copies the selected property rows to the other selected records;
    // answers how many rows were written.
    long PropPropCopy();
    void ProcEquipBF();
    void SendEmail(long lMode);
    bool SerialControls(bool bLoad, long& eOper);
    void LoadCommonPanel();

    // ---- bills and hand-back -----------------------------------------------------------
    void ProcOrder(long eOper, long lngID, platform::grid::GridControl& grid);
    // An approval entry of a bill (its record type is a bill kind's grid
    // type) opens that bill in the bill editor; false when the record type
    // is no bill kind's.
    bool OpenEntryBill(long eOper, long dbID, const QString& billCode);
    // Shows the bill editor for a bill of the current record (a new one for
    // operation 2) with the record's code and its party: 0 refused, 1 saved, 2 not.
    long ShowOrderDlg(long lRoleID, platform::grid::GridControl& grid, const shell::BillRef& bill, long operation,
                      const QString& customerCode, const QString& partyField, const QString& partyValue,
                      const QString& detail);
    // shell::ListPickReceiver: what the bill editor, the goods catalogue and pickers hand back.
    void SetControlText(const QString& sCode, const QString& sText, long lID) override;
    void InsertMtl(const QVariantMap& tMtl) override;
    void LoadOrderToGridByRow(const shell::BillRef& cOrder, long iMsgID) override;
    // Refreshes the selected record after rows of strTable changed.
    void UpdateAfterOrder(const QString& strTable, const shell::BillRef* cOrder);

    platform::grid::GridControl* grdProp() const;
    platform::grid::GridControl* grdPropSum() const;
    platform::grid::GridControl* grdPropEx() const;
    platform::grid::GridControl* grdPropPic() const;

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
    // The page number the main window's navigation pane reads: 0, as the list's
    // own paging keeps its page apart (the page shown is in lblPageInfo).
    long mcurPage() const;
    QComboBox* cmbFile() const;

    // The window's state, for the window's own files (not for callers).
    ListState& State() { return *d; }
    const ListState& State() const { return *d; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWidgets();
    // The top band, the record and report toolbars and the group toolbar.
    void BuildToolBars();
    // The set-up from stored settings and the mode rules, in their order.
    void InitDisp();
    // Loads the group tree within the user's groups and reselects the
    // remembered group (which loads its rows).
    void RestoreGroupTree();
    void LoadRptList();

    // The property area's controls inside elcPropEx, and their events.
    void BuildPropertyArea();
    // The page of a tab laid out (grids, panes, toolbar buttons), then filled by its kind.
    void LoadPropDisp(const clsProp& tab);
    void LoadDetailPage(const clsProp& tab);
    void LoadRowsPage(clsProp& tab, long objID);
    void LoadAttachmentsPage(const clsProp& tab, long& objID);
    // Fills the attachment group strip from HT_FileGroup (the user's groups),
    // keeping the chosen group; hidden when there are no groups.
    void LoadPropPic();
    // Attachment commands of the picture tab (ListPropAttachments.cpp).
    mdlDraw::Gallery AttachmentGallery() const;
    void AddAttachments();
    void RenameAttachment();
    // The thumbnail list's rename: the selected thumbnail's file, whatever
    // the attachments' storage.
    void RenameThumbnail();
    void DeleteAttachments();
    void OpenRecordTypeDesigner(long gridType);
    void ImportPropRows(const clsProp& tab);
    // The bill editor's request: modal over this window, handing back here.
    shell::WindowRequest BillEditorRequest(const QVariant& bill, long billType, long objID, const QString& message);
    // Deletes the chosen rows of a rows tab with their detail rows, in one transaction.
    void DeletePropRows(const clsProp& tab, long roleID);
    void ConnectEvents();

    std::unique_ptr<ListState> d;
};

} // namespace objlist
