#pragma once
#include "bills/clsMtl.h"
#include "bills/clsOrder.h"
#include "shell/windows/LineReceivers.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class ControlItems;
class QAction;
class QLabel;
class QLineEdit;
class QDateTimeEdit;
class QToolBar;
namespace platform::grid {
class GridControl;
}
namespace shell {
class ListPickReceiver;
}

// The bill editor: one window for every bill kind (an OrderList row), on one
// bill at a time. Other windows open it through the window registry: Init
// and the setters fill its state, showing it builds it (Form_Load) and opens
// the bill, modal callers read mRet afterwards. Its plumbing lives in files
// by concern (opening, building, showing, toolbar, operations, saving), all
// sharing the private state.
class dlgOrder : public QDialog, public shell::GoodsLineReceiver, public shell::SourceLineReceiver {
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
    void InitDynamicControl();
    void LoadUIFromOrder(const clsOrderPtr& cOrder);
    void LockUI(bool bLock);
    // Loads the stored lines of the bill on screen into the line grid.
    bool LoadProp();
    void InitToolBar();

    // ---- Commands ---------------------------------------------------------------
    // 2 new, 3 store the changes of a stored bill, 4 delete, 9 void; true
    // when the operation was done.
    bool ProcOrder(long lOper, bool bSaveUI);
    bool SaveUIToOrder(clsOrder& cOrder);
    bool ProcSaveOrder(bool bAddNew);
    bool IsValidMtl();
    void tbrTop_ButtonClick(const QString& key);
    void CalcOrderMtlPrice();
    void SetInputFocus(long target);
    // A cell typed into the line grid.
    void grdPage_AfterEdit(int row, int col);

    // ---- Stepping, lines, states, approval, lines handed in --------------------
    // Shows the first (0), previous (1), next (2) or last (3) stored bill of
    // the kind that the user may see.
    void FindOrder(long step);
    // 2 inserts an empty line after the current one, 4 deletes the selected
    // lines from the grid (the save stores the change).
    void ProcAddDelMtl(long lOper);
    void ProcAddDelFee(long lOper);
    // 1 sets, 0 clears the audit, executed and referenced state of the
    // stored bill.
    void ProcAudit(long flag);
    void ProcExec(long flag);
    void ProcRefFlag(long flag);
    void UpdateFlagCaption();
    // 2 writes a new review opinion; any other kind changes the user's own
    // opinion in the current row of the detail grid.
    void ProcAuth(long kind);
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
    // A new bill takes the number of its new date.
    void dtpDate_Change();
    platform::grid::GridControl& grdDetail() const;
    QLineEdit& txtAuthMan() const;
    // The line grid's date picker and tip.
    void grdPage_StartEdit(int row, int col, bool& cancel);
    void dtPick_Change();
    void dtPick_KeyDown(int keyCode);
    void grdPage_AfterSelChange(int row, int col);
    void grdPage_CellButtonClick(int row, int col);
    QDateTimeEdit& dtPick() const;
    QLabel& lblTip() const;
    // The option boxes (BarCodeMode, ShowFZInPut, MergeCode, PrintDirect),
    // the print template, and the state of the line menu's commands 11 and
    // 1062 for the current line.
    void chkBarCodeMode_Click();
    void chkShowFZInPut_Click();
    void cmbFile_Click();
    long Option(const QString& word) const;
    QString RptFileName() const;
    void CmdBars_Update(long id, QAction& control);
    // Picks goods for the code-entry row (its SetMtl fills the row's boxes).
    void cmdBrow_Click();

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
    // The code-entry row's unit list, filled at its first focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWidgets();
    void OpenBill();
    bool StoreBill();
    bool RemoveBill(bool voidIt);
    // Keeps one empty row at the end of a goods line grid to type the next
    // goods code into.
    void EnsureEntryRow();
    // Removes the rows that hold neither a line nor typed text.
    void DropEmptyRows();
    // Second share: the bill stored under the code shown again, the refusal
    // of a flag write, the fee line of a source bill, the approver test.
    void ShowStoredBill(const QString& code);
    bool FlagWritten(int outcome);
    bool InsertFeeByRelOrder(const QString& sCode, long lngOrderType);
    bool IsWaitingApprover() const;
    // The life-cycle keys of the top toolbar; false for a key not among them.
    bool RunLifeCycleKey(const QString& key);
    void InitLifeCycleButtons();
    // The line commands' toolbar and the panes shown by the bill kind.
    void InitLinePanes();
    void ConnectGridEvents();
    void InitOptions();
    void LoadPrintTemplates();
    void ApplyPaneRules();

    std::unique_ptr<Private> d;
};

namespace billeditor {
// Registers the editor as the window registry's bill-editor opener.
void RegisterWindows();
} // namespace billeditor
