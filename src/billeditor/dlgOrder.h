#pragma once
#include "bills/clsMtl.h"
#include "bills/clsOrder.h"
#include "windows/LineReceivers.h"
#include "windows/CommandIds.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class ControlItem;
class ControlItems;
class clsHotel;
class QCheckBox;
class QFrame;
class QPushButton;
class QTimer;
class QKeySequence;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QDateTimeEdit;
class QToolBar;
namespace platform::grid {
class GridControl;
}
namespace platform::db {
class Recordset;
}
namespace shell {
class ListPickReceiver;
}
namespace platform::tree {
class TreeView;
}
namespace billeditor {
class FrontDeskMode;
struct OrderPrintJob;
}

// The bill editor: one window for every bill kind (an OrderList row), on one
// bill at a time. Other windows open it through the window registry: Init
// and the setters fill its state, showing it builds it (Form_Load) and opens
// the bill, modal callers read mRet afterwards. Its plumbing lives in files
// by concern (opening, building, showing, toolbar, operations, saving), all
// sharing the private state.
class dlgOrder : public QDialog,
                 public shell::GoodsLineReceiver,
                 public shell::SourceLineReceiver,
                 public shell::ImportedRowsReceiver {
    Q_OBJECT
public:
    explicit dlgOrder(QWidget* parent = nullptr);
    ~dlgOrder() override;

    // 2: nothing saved; 1: a save through Save, SaveAdd or OK succeeded.
    long mRet = 0;
    // The front desk's follow-up option; 0 outside the front desk.
    long mlngRelOper = 0;
    QPointer<QWidget> mfrmParent;

    // ---- Opening ------------------------------------------------------------
    void SetParentForm(QWidget* frmP) { mfrmParent = frmP; }
    void SetNeedAuth(long lNeedAuth);
    void SetMsgID(long lRoleID);
    void SetSeeMode(long lSeeMode = 1);
    long GetMsgID() const;
    // Prepares the editor for the bill kind lngID (an OrderList ID) and, when
    // cOrder is given, that bill (the caller's object itself). Touches no
    // control.
    void Init(const clsOrderPtr& cOrder, long lngID, long lngModal, long lngObjID, const QString& strMsg);
    void SetModal();
    // Where OK hands the saved bill back: the window that opened the editor.
    void SetReceiver(shell::ListPickReceiver* receiver);
    // Lines of a bill not yet stored, shown once the bill is open.
    void InsertLines(const std::vector<clsMtlPtr>& lines);
    // The line kind of a bill type: 1 goods, 2 settlement, 4 voucher, 0 none.
    static long GetPropType(long orderType);

    // ---- Building and showing ---------------------------------------------------
    // Builds the window from the state Init filled and opens the bill.
    void Form_Load();
    // The closing question; false when the window stays open.
    bool Form_Unload();
    // Whether the window holds what the user entered and has not saved: a
    // changed bill or, at the front desk, a typed line not stored yet.
    bool HoldsUnsavedWork() const;
    // Closes the window without the closing question: the user has already
    // agreed to give the entered lines up.
    void CloseDroppingChanges();
    void InitDynamicControl();
    void LoadUIFromOrder(const clsOrderPtr& cOrder);
    void LockUI(bool bLock);
    // Loads the stored lines of the bill on screen into the line grid.
    bool LoadProp();
    void InitToolBar();

    // ---- Commands ---------------------------------------------------------------
    // Add a new bill, Edit: store the changes of a stored bill, Delete,
    // Void; true when the operation was done.
    bool ProcOrder(shell::RecordOperation lOper, bool bSaveUI);
    bool SaveUIToOrder(clsOrder& cOrder);
    bool ProcSaveOrder(bool bAddNew);
    bool IsValidMtl();
    void tbrTop_ButtonClick(const QString& key);
    // A menu entry of the top toolbars, by its key in any case.
    void tbrTop_ButtonMenuClick(const QString& key);
    void CalcOrderMtlPrice();
    void SetInputFocus(long target);
    // A cell typed into the line grid.
    void grdPage_AfterEdit(int row, int col);

    // ---- Storing the lines by bill kind ---------------------------------------
    // Writes the grid's lines once the header is stored, by the bill type;
    // runs inside the save's transaction, false when anything failed.
    bool SaveProp(clsOrder& cOrder, platform::grid::GridControl& grid);
    // The lines of a price bill (54) column by column, each goods' sale price
    // becoming the line's new price.
    bool SavePDCJB(clsOrder& cOrder, platform::grid::GridControl& grid, const QString& strCKName);
    // The product line of an assembly bill (58) between the header controls
    // (bLoad) and its IsZZCX row; true for other kinds and when done.
    bool SerailMtl(clsOrder& cOrder, bool bLoad);
    // The header controls into the recordset's current row (bLoad false) or
    // from it; false for no current row or a failure.
    bool SerialOrderEx(ControlItems* items, platform::db::Recordset& rs, bool bLoad);
    // The product line last loaded or stored by SerailMtl.
    const clsMtlPtr& ProductLine() const;
    platform::grid::GridControl& grdDetail() const;
    // ---- Lines, header keys and commands --------------------------------------
    // Which line cells take typing, and what a typed text does to the line.
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_ValidateEdit(int row, int col, bool& cancel);
    // The button at the right edge of a price cell (the price dialog) or of
    // the goods code cell (the goods list).
    void grdPage_CellButtonClick(int row, int col);
    // Keys of the line grid: clearing a cell, adding a line.
    void grdPage_KeyDownEx(int& keyCode, int shift);
    // Totals: settlement bills (sField names the header field typed into),
    // a column's sum into the header field <key>Sum, and the quantity of the
    // line of a goods code from its pieces in the detail grid.
    void CalcOrderFeePrice(const QString& sField);
    void CalcHeaderColSum(const QString& key);
    void UpdateMtlAmountByDetail(const QString& code);
    // A header value ("Cess", "Agio" or the quantity factor "Amount") into every line.
    void UpdateAllMtlByField(const QString& colKey, double value);
    void UpdateMtlAgio(clsMtl& line, double dAgio, const QString& agioList);
    // Header keys and party look-ups.
    void mCtrlItems_KeyPress(ControlItem* item, short& keyAscii);
    // A choice in a header drop-down list, a tick or a field's button.
    void mCtrlItems_Click(ControlItem* item);
    bool UpdateByCustomerCode(const QString& code);
    bool UpdateCtrlByRs(platform::db::Recordset* rs);
    // Lines from the scanning and manual panels.
    QLineEdit& txtBarCode() const;
    void InsertMtlByCode();
    void InsertMtlByInput();
    // Card numbers from the import window's grid (its selected rows, the
    // numbers under the key BarCode), one line each; the lines added.
    long GridImpMtlByBarCode(platform::grid::GridControl& grdSrc) override;
    void ProcImpBarCodeList();
    // Pop-up menus and commands by id (keys and menus share them).
    struct PopupEntry {
        long id = 0;
        QString caption;
        bool group = false;
        bool enabled = true;
    };
    long LinePopupKind() const;
    std::vector<PopupEntry> PopupMenuItems(long kind) const;
    void ShowPopupMenu(long kind);
    void CmdBars_Execute(long id);
    // The command a key is bound to; 0 for none.
    static long KeyCommand(const QKeySequence& key);
    void ProcBacthEdit(const QString& field);
    // The consumption commands: the current line given away, the timed
    // charge of the selected lines stopped (1) or started again (0), the
    // quantity of a timed line edited; their menu entries.
    clsMtlPtr CurrentLine() const;
    void ProcXFGift();
    void ProcEditStopJS(long stop);
    void ProcEditTimedAmount();
    std::vector<PopupEntry> ConsumptionMenuItems() const;
    void ProcAutoPiHao();
    void ProcSelectMtl();
    void ProcStockCommand(long id);
    void PrintAfterSaveQuestion();
    // 0 print, 1 template design, 2 workbook export; true once printed.
    bool ProcPrintPreview(long mode, long direct, long mergeCode, long newOnly);
    // The column designer of the grid the command names (BillCommand):
    // LineColumns, DetailColumns or the front desk's LeftGridColumns.
    void ProcColumnDesigner(long id);
    QString PrintTemplatePath() const;
    // The front desk's bill: the resource's stay or settlement with its
    // consumption lines (newOnly: those not printed yet); the lines are
    // marked printed once the print was made.
    bool ProcPrintPreviewHotel(long mode, long direct, long mergeCode, long newOnly);
    // Hands the job to the report window; 1 when a print was made.
    long OpenPrintWindow(const billeditor::OrderPrintJob& job);
    // The lines of a size grid as rows of the size print's scratch table,
    // this bill's rows only; null after a failure.
    std::shared_ptr<platform::db::Recordset> GetSubRsEx();
    // Kept for callers that ask for a selection's size rows: there are none.
    std::shared_ptr<platform::db::Recordset> GetSubRsSel() { return nullptr; }
    bool HasSizeColumns() const;
    // The sizes print as columns for the size line tables when 打印尺码 is ticked.
    bool PrintsSizes(const QString& lineTable) const;
    // Adding or deleting goods or settlement lines.
    void LineAddDelete(shell::RecordOperation oper, bool settlement);
    platform::grid::GridControl& DetailGrid() const;
    long LineGridType() const;
    long DetailGridType() const;
    // ---- Stepping, lines, states, approval, lines handed in --------------------
    // Shows the first (0), previous (1), next (2) or last (3) stored bill of
    // the kind that the user may see.
    void FindOrder(long step);
    // Add inserts an empty line after the current one, Delete deletes the
    // selected lines from the grid (the save stores the change).
    void ProcAddDelMtl(shell::RecordOperation lOper);
    void ProcAddDelFee(shell::RecordOperation lOper);
    // 1 sets, 0 clears the audit, executed and referenced state of the
    // stored bill.
    void ProcAudit(long flag);
    void ProcExec(long flag);
    void ProcRefFlag(long flag);
    void UpdateFlagCaption();
    // Add writes a new review opinion; Edit changes the user's own opinion
    // in the current row of the detail grid.
    void ProcAuth(shell::RecordOperation kind);
    // Submits the bill into an approval flow, or records the user's approval
    // step when the editor was opened for one; the editor closes after.
    void SaveAuthInfo();
    void SetMtl(clsMtl& tMtl) override;
    void InsertMtl(const clsMtl& tMtl, bool bAddRow = true) override;
    void ReplaceMtl(const clsMtl& tMtl) override;
    bool InsertRelOrderInfo(const platform::grid::GridControl& grdSrc) override;
    bool InsertMtlByRelOrder(const QString& sCode, long lngOrderType, const QString& sCLCode = QString(),
                             long lID = 0) override;
    bool InsertFeeBySQD(const QString& sCode, long lngOrderType) override;
    // Opens the source-bill picker for the bill's party and the kind of
    // source bill (0: the bill type's usual source); its choice comes back
    // through this editor's source-line receiver.
    void ProcRelOrder(long lngRelOrderType);
    // A new bill takes the number of its new date.
    void dtpDate_Change();
    // The bill date box holding a typed text that is no date: the user is
    // told, and the box keeps the typing. False when it holds a date.
    bool RefuseTypedBillDate();
    QLineEdit& txtAuthMan() const;
    // The line grid's date picker and tip.
    void grdPage_StartEdit(int row, int col, bool& cancel);
    void dtPick_Change();
    void dtPick_KeyDown(int keyCode);
    // Closing the picker over a typed text that is no date: the user is told
    // which column, and the cell and its line get back what they had. False
    // when the picker holds a date.
    bool RefuseTypedPickDate();
    void grdPage_AfterSelChange(int row, int col);
    // The subject and memo cells of a voucher's lines pick from their lists.
    void grdPage_VoucherCellButtonClick(int row, int col);
    QDateTimeEdit& dtPick() const;
    QLabel& lblTip() const;
    // The option boxes (BarCodeMode, ShowFZInPut, MergeCode, PrintDirect),
    // the print template, and the state of the line menu's return and
    // delete for the current line.
    void chkBarCodeMode_Click();
    void chkShowFZInPut_Click();
    void cmbFile_Click();
    long Option(const QString& word) const;
    QString RptFileName() const;
    void CmdBars_Update(long id, QAction& control);
    // Picks goods for the code-entry row (its SetMtl fills the row's boxes).
    void cmdBrow_Click();

    // ---- Header pickers and the line toolbars -----------------------------------
    // The "..." button of a header field opens its picker (parties, employees,
    // goods, old bills, contracts, else the field's drop-down list editor);
    // false when the user may not edit that list and nothing opened.
    bool HeaderButton_Click(ControlItem& item);
    // A picker's choice (code, text, record ID) for the field whose picker
    // was opened last (SelField).
    void SetControlText(const QString& sCode, const QString& sText, long lID);
    QString SelField() const;
    // A column widened in the lines widens its total; the pieces typed into
    // the detail grid become their line's quantity.
    void grdPage_AfterUserResize(int col);
    void grdDetail_ValidateEdit(int row, int col, bool& cancel);
    // The entry at the end of a line column's drop-down list that opens the
    // list's maintenance.
    static bool IsListEditEntry(const QString& text);
    // The top toolbar's print (a changed bill stored first), export (asked
    // first), settings, design and style buttons, and the follow-up bill of
    // a key of the 操作 menu (false for a key that names none).
    void ProcPrintButton();
    void ProcExcelButton();
    void ProcSetButton();
    void ProcDesignButton();
    void ProcStyleImpExp(long mode);
    bool ProcFollowUp(const QString& key);
    // The line toolbar's export of the lines and the price table's export
    // (-1) and import (1).
    void ProcLineExport();
    void ProcLinePrices(long mode);
    // ---- Related bills and imported lines ---------------------------------------
    // The bill types that take lines from source bills.
    bool IsExistRelOrder() const;
    // The bill browser opened as a picker of stock-movement lines for this bill.
    void ProcPreOrder();
    // Goods lines read from a spreadsheet into the line grid.
    void ProcLineImport();
    // The line grid, numbered again by the goods window after its insertions.
    platform::grid::GridControl* LinesToRenumber() override;
    // The related-bill toolbar (tbrRelOper) beside the line commands.
    void InitRelOperToolbar();
    // ---- Attachments and pictures -------------------------------------------------
    // The bill's attachment list under the lines and its toolbar (add, edit,
    // rename, delete, find), shown again with every bill shown.
    void InitAttachmentPane();
    void LoadAttachments();
    void tbrPropEx_ButtonClick(const QString& key);
    void lstProp_DblClick();
    QListWidget& lstProp() const;
    // The pictures of the goods of the current line (lAll 0) or of every
    // line (1).
    void ProcSeeImg(long lAll);

    // ---- Front-desk mode ---------------------------------------------------------
    // Enters the front-desk mode for the resource object (the caller's, kept;
    // the editor works on a clone) and the operation's bill kind lngOrderType
    // (an OrderList ID). SetMsgID names the operation; the layout and the
    // loading follow when the editor loads. Needs the front desk's mode
    // registered; without it the editor stays an ordinary one.
    void InitEx(const std::shared_ptr<clsHotel>& cHotle, long lngOrderType, long lngModal, long lngObjID,
                const QString& strMsg);
    // The room-or-plate flag of an opening (1: a room).
    void SetKDModal(long lType);
    bool IsHotelMode() const;
    billeditor::FrontDeskMode* HotelMode() const;
    // The front desk's save of the operation (the save and OK commands run it).
    bool SaveOrderEx();
    // A technician or room picked by a list window for the line waiting
    // for it (front-desk mode only).
    void InsertMtlEx(const QString& sCode, const QString& strName, const QString& sParm = QString());
    // The select buttons of the front-desk layout: 0 ">>", 1 "<<".
    void cmdSelect_Click(int index);
    // The print of a front-desk bill.
    bool ProcPrintPreviewEx();
    // The front-desk bill's header as its print shows it; null after a failure.
    std::shared_ptr<platform::db::Recordset> PrintHeaderRs();
    // The bill kind's settings the front-desk mode reads.
    struct KindInfo {
        long orderType = 0;
        QString caption;
        QString tableGroup;
        QString tableGroupEx;
        QString tableName;
        QString tableProp;
        long relGridType = 0;
        long childGridType = 0;
        QString preCode;
        QString format;
        long businessType = 0;
    };
    KindInfo Kind() const;
    void SetTableName(const QString& table);
    void SetPropType(long propType);
    // The object the bill is for: in a checkout, the resource chosen on the left.
    long GetObjID() const;
    void SetObjID(long objID);
    bool IsSaved() const;
    void SetSaved(bool saved);
    // The panes and boxes of the front-desk layout; built hidden with the
    // window, shown by the mode's set-ups.
    struct HotelControls {
        QWidget* paneLeft = nullptr; // the tree, the left grid and the select buttons
        platform::tree::TreeView* treeNavigate = nullptr;
        platform::grid::GridControl* grdLeft = nullptr;
        QPushButton* cmdSelect[2] = {nullptr, nullptr};
        QFrame* frameFkType = nullptr; // the settlement pane's host
        QCheckBox* chkRelOper = nullptr;
        QCheckBox* chkPrintOrder = nullptr;
        QCheckBox* chkBCard = nullptr;
        QCheckBox* chkShowCode = nullptr;
        QLabel* lblDate = nullptr;
        QLabel* lblTipMsg = nullptr;
        QLabel* lblBillDate = nullptr;
        QTimer* Timer1 = nullptr;
    };
    HotelControls& HotelUI() const;
    platform::grid::GridControl& grdSum() const;
    QLineEdit& txtBillMan() const;
    QLineEdit& txtBillDate() const;
    // Keeps one empty row at the end of the lines to type into: a goods code,
    // or in an expense record a fee.
    void KeepEntryRow();
    // Stores the fee lines of the line grid under the bill number, in place
    // of the ones stored before (rows left empty are dropped); false when the
    // store failed (it is logged).
    bool StoreFeeLines(const QString& billCode);
    // The line toolbar of the related bills, made on first use.
    QToolBar& tbrRelOper();

    // ---- State read by callers and tests -------------------------------------
    const clsOrderPtr& CurrentOrder() const;
    long OrderType() const;
    long OrderListID() const;
    long SeeMode() const;
    long NeedAuth() const;
    long PropType() const;
    long OperType() const;
    bool IsChanged() const;
    void SetChanged(bool changed);
    QString TableName() const;
    QString TableDetail() const;

    platform::grid::GridControl& grdPage() const;
    ControlItems* CtrlItems() const;
    QLineEdit& txtCode() const;
    QDateTimeEdit& dtpDate() const;
    QLabel& lblFlag() const;
    QLabel& lblFlagF() const;
    QLabel& lblSFK() const;
    // A button of the top toolbars by key; null when there is none.
    QAction* ToolButton(const QString& key) const;

    struct Private;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The remembered pane sizes are applied once the window has its size.
    void showEvent(QShowEvent* event) override;

private:
    // The code-entry row's unit list, filled at its first focus.
    void WatchUnitFocus(QObject* watched, QEvent* event);
    void BuildWidgets();
    void BuildHotelWidgets();
    // OK: the bill saved and the editor closed (the front desk's checks,
    // print and next operation included).
    void ProcOK();
    void HotelOK();
    void OpenBill();
    bool StoreBill();
    // The stored bill as the editor has it now (shown, saved, or changed by
    // the editor's own flags and prints), for the next save to check that
    // nobody else changed it meanwhile.
    void NoteStoredBill();
    // Tells the user that another workstation changed or removed the bill
    // since the editor read it, and who where the operation log knows.
    void TellBillChanged(bool gone);
    // The checks a bill passes before it is stored (lines, stock, a
    // voucher's balance, required header fields), each refusal shown.
    bool PassesSaveChecks();
    bool RemoveBill(bool voidIt);
    // 修改: the changes of a stored bill stored with every check of a save,
    // once the refusals of a referenced, audited or executed bill are past.
    void ProcEdit();
    // Shows why the stored bill may not be changed; false when it may.
    bool EditRefused();
    // Keeps one empty row at the end of a goods line grid to type the next
    // goods code into.
    void EnsureEntryRow();
    // Removes the rows that hold neither a line nor typed text.
    void DropEmptyRows();
    // The settlement lines of the bill into the line grid, and the approval
    // steps into the detail grid where it shows them.
    bool LoadFeeLines();
    void LoadApprovalSteps();
    // Whether the product named in an assembly bill's header is a goods;
    // warns when it is not. True for other kinds and an empty code.
    bool AssemblyProductIsKnown();
    // The new prices of a loaded price bill into its lines and cells.
    void ShowNewPrices();
    // Lines, header keys and commands.
    void ConnectLineHandlers();
    void ShowLineCellButtons();
    void ApplyTypedCell(int row, int col, const QString& typed, bool& cancel);
    void RoomCell_ValidateEdit(int row, int col, const QString& typed);
    void RefreshSumRow();
    // The detail grid's totals row, refreshed whenever its rows or cells change.
    void RefreshDetailSum();
    void ConnectHeaderKeys();
    void ConnectHeaderClicks();
    void HeaderChoice(ControlItem& item);
    void QueueFocusNext();
    bool HeaderEnter(ControlItem& item);
    bool LookUpParty(ControlItem& item, const QString& table, const QString& groupTable, bool vendor);
    void UpdateByEmpCode(const QString& code);
    bool GuestByRs(const platform::db::Recordset& rs);
    void UpdateCustomerInfo();
    void UpdateVenderInfo();
    void HeaderGoodsCode(ControlItem& item);
    bool HeaderGoodsQuantity(double quantity);
    void BuildInputPanels();
    void FocusBarCodeBox();
    // Through InsertMtl; the line object the new row holds.
    clsMtlPtr InsertScannedLine(const clsMtlPtr& line);
    void InsertMtlByCodeOne(const QString& barCode, double quantity);
    void InsertMtlByPiHao();
    long InsertMtlByAntiCode(const QString& text);
    long InsertMtlByAntiCodeEx(const QString& text);
    bool IsAntiCodeRecorded(const QString& code) const;
    void RecordAntiCode(const clsMtl& line, const QString& code, int pieces);
    void PickUpBarCodeLine(const QString& barCode);
    void AddAntiCodeToCurrentLine(const QString& code, int pieces);
    void txtCLCode_Enter();
    void BindCommandKeys();
    bool TakeCommandKey(QObject* watched, QEvent* event);
    void ConnectGridMenus();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Second share: the bill stored under the code shown again, the refusal
    // of a flag write, the fee line of a source bill.
    void ShowStoredBill(const QString& code);
    bool FlagWritten(int outcome);
    bool InsertFeeByRelOrder(const QString& sCode, long lngOrderType);
    // The life-cycle keys of the top toolbar; false for a key not among them.
    bool RunLifeCycleKey(const QString& key);
    void InitLifeCycleButtons();
    // The line commands' toolbar and the panes shown by the bill kind.
    void InitLinePanes();
    void ConnectGridEvents();
    void InitOptions();
    // The option boxes' values into the settings, when the window closes.
    void StoreOptions();
    void LoadPrintTemplates();
    void ApplyPaneRules();
    // The header over the lines area, built once the window's parts are;
    // the sizes the bill kind remembers restored and stored at close.
    void InitMainPanes();
    void ApplyMainPaneRules();
    void StoreMainPanes();
    // Header pickers and the line toolbars.
    bool EditFieldList(ControlItem& button);
    void ChangeTypeChosen(ControlItem& item);
    void DropLinesOfSources();
    // Settlement and voucher cells: false when the typed text is refused.
    bool FeeCellEdit(int row, int col, const QString& typed);
    void VoucherCellEdit(int row, int col, const QString& typed);
    void OtherLineCells_BeforeEdit(int col);
    bool OtherLineCells_ValidateEdit(int row, int col, const QString& typed);
    void ConnectGridSync();
    void InitLineGridLists();
    QString EditColumnList(int col);
    // The window's placement per bill kind and its grids' column widths.
    QString PlacementSuffix() const;
    void RestoreWindowState();
    void StoreWindowState();
    void InitTopCommandButtons();
    void PressTopButton(QAction* button);
    void InitLineToolbarCommands();
    bool StoreBeforePrint(bool ask);

    std::unique_ptr<Private> d;
};

namespace billeditor {
// Registers the editor as the window registry's bill-editor opener.
void RegisterWindows();
// The size-input flag every bill editor shares (显示尺码), remembered under a
// plain key; 1 until a window reads the stored value.
extern long gGCLInPutType;
} // namespace billeditor
