#pragma once

#include "platform/db/Recordset.h"
#include "rules/events/PanelOwner.h"
#include "windows/ListPickReceiver.h"
#include "windows/CommandIds.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class ControlItem;
class ControlItems;
class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPoint;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QShowEvent;
class QTabWidget;
class QToolBar;
class clsMtl;

namespace controls {
class DateBox;
}
namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}
namespace platform::tree {
class TreeView;
}
namespace shell {
struct SetUpCall;
}

// The input form's own pop-up command ids; inserting and deleting a detail
// line use shell::Command::PropAdd and PropDelete.
enum class InputFormCommand : long {
    AutoCountAssets = -4, // 自动盘点资产 (the asset count's lines)
    DetailColumns = 3,    // 显示隐藏列 of the detail grid
    ApprovalColumns = 4,  // 显示隐藏列 of the approval grid
};

constexpr long Of(InputFormCommand command) { return static_cast<long>(command); }

// The generic input form: one record of any data-driven record type added,
// copied, edited, viewed or approved. The form builds its inputs from the
// type's DBTblList and DBTblField rows, fills them from the record or with
// the defaults of a new one, checks and saves the record with its detail
// lines in one transaction, and leaves its result (mRet, mAdoRs) readable
// after it has closed.
//
// The window is a QWidget; ShowModal hosts it in a dialog of its own. Its
// concerns live in files of their own that share one private state:
// set-up and opening, building from the definition, the record's way into
// and out of the inputs, saving, handlers, control states and closing,
// equipment states, the approval grid, detail lines and their editing.
class dlgInputEx : public QWidget,
                   public shell::ListPickReceiver,
                   public rules::PanelOwner,
                   public rules::RecordPanelOwner {
    Q_OBJECT
public:
    explicit dlgInputEx(QWidget* parent = nullptr);
    ~dlgInputEx() override;

    // Operations of the form (the record operations it is opened for).
    static constexpr long kAdd = shell::Code(shell::RecordOperation::Add);
    static constexpr long kEdit = shell::Code(shell::RecordOperation::Edit);
    static constexpr long kApprove = shell::Code(shell::RecordOperation::Audit);
    static constexpr long kCopyAdd = shell::Code(shell::RecordOperation::CopyAdd);
    // Owner ids that are no owner: none chosen, and view only.
    static constexpr long kNoOwner = -1;
    static constexpr long kNoOwnerToo = -2;
    static constexpr long kViewOnly = -3;

    // Results and the record, readable after the window has closed.
    long mRet = 2; // 1 once the record was saved in this opening, else 2
    long mlngGridType = 0;
    long mlngGridTypeC = 0;
    long mlngGridTypeG = 0;
    QString mstrTableSub;
    QString mstrTableSubView;
    QString mstrTableRel;
    platform::db::RecordsetPtr mAdoRs;
    long mlngSoftID = 0;
    // The full path of a file chosen for the record by a file field's button.
    QString mstrFileName;

    // ---- set-up and opening
    void Init(long lngOperType, long lngGridType, long lParentID, platform::grid::GridControl* grid,
              const platform::db::RecordsetPtr& rs, const QString& strObjDetail,
              const platform::db::RecordsetPtr& rsParent, const QString& strTableGroup, long lMsgID);
    void InitEx(long lngOperType, long lngGridType, long lParentID, platform::tree::TreeView* trvView,
                const platform::db::RecordsetPtr& rs, long lMsgID);
    void SetSub(const QString& strTableSub, long lGridTypeC, const QString& strTableRel, const QString& strDateCode,
                long lngShowNav);
    void SetNeedAuth(long lNeedAuth);
    void SetShowSelObj(long lShowSelObj);
    // Each save that stores the record writes an operation-log row with this
    // action for it, in the save's own transaction; empty (the default): none.
    void LogSavesAs(const QString& action);
    void SetPID(long lParentID);
    void SetRelID(long lngRelID);
    void SetObjID(long lngObjID) override;
    void SetDbAdo(platform::db::DbGate11* db);
    void SetCaptionFlag(const QString& strCaptionFlag);
    long GetMsgID() const override;
    QString GetRelPath() const override;
    void SetChosenFile(const QString& path) override;
    void SetMtl(const clsMtl& mtl);
    // A goods line: a copy of the given one, never the same goods twice, at
    // the current line or after it.
    void InsertMtl(const clsMtl& tMtl, bool bAddRow = false);
    // The selected rows of another window's grid as new lines.
    bool InsertRelOrderInfo(const platform::grid::GridControl& grdSrc);
    bool IsHasStartFlow();

    // The loading of the window (before it shows): builds, fills and sets
    // the controls. False when the form closes while loading (no right to
    // start a flow for a new record).
    bool Form_Load();
    // Loads, shows the form modal over owner in a dialog of its own and
    // returns when it has closed; the settings of the type are stored then.
    void ShowModal(QWidget* owner);

    // ---- building from the definition
    void InitDynamicControl();
    void LoadRptFileList();
    void InitFormSet();

    // ---- the record into and out of the inputs
    bool SerialControls(bool bLoad, long lOperType);

    // ---- saving
    bool SaveData(bool bHide);
    // The codes (Code, else BillCode) of the records stored in this opening,
    // one a record, as they were stored; empty for a record without either.
    QStringList SavedRecordCodes() const;
    bool IsCanSaveObj();
    bool IsApproverOfTheWaitingStep() const;
    bool IsValidDataEx();
    bool IsValidCrm(ControlItems* ctrlItems, const QString& strTableName, long lForce);
    bool IsGoodsCodeFree();
    QString GetNewCode();
    // Opens record lID of the table into rs when rs holds nothing yet; the
    // result is empty and nothing else changes.
    QVariant UpdateObjectState(const QString& strTableName, long lID, platform::db::RecordsetPtr& rs);

    // ---- handlers
    void tbrTop_ButtonClick(const QString& key);
    // An item of the print and design buttons' drop-down menus.
    void tbrTop_ButtonMenuClick(const QString& itemKey);
    void RunTopButton(const QString& key);
    void RunTopMenuItem(const QString& itemKey);
    // Audit (1) or un-audit (0), execute or un-execute the saved record.
    void ProcAudit(long lFlag);
    void ProcExec(long lFlag);
    // 0/0 preview, 0/1 print directly, 1/0 design the record's template.
    void ProcPrintPreview(long lType, long lDirectToPrint);
    // Submits the record into its flow, or approves one step of it.
    void SaveAuthInfo();
    bool IsParentAuthDone();
    void tbrProp_ButtonClick(const QString& key);
    void RunPropButton(const QString& key);
    void CmdBars_Execute(long id);
    void chkCheckCode_Click();
    void cmbAuthResult_Click();
    void cmbFile_Click();
    void cmbFlow_Click();
    // The steps of the chosen flow in the flow-information grid.
    void LoadAuthStep();
    void cmdAddLike_Click();
    void ProcCancel();

    // ---- pickers and their hand-back
    // ---- rules of the input panel
    void mCtrlItems_Change(ControlItem* item);
    // A choice, a tick or a field's button; a button opens its picker.
    void mCtrlItems_Click(ControlItem* item);
    void mCtrlItems_KeyPress(ControlItem* item, short& keyAscii);
    void mCtrlItems_Validate(ControlItem* item, bool& cancel);
    // Entering a field fills its drop-down list on first use.
    void mCtrlItems_GotFocus(ControlItem* item);
    void FieldButton_Click(ControlItem* item);
    void cmdSelObj_Click();
    void cmdSelAuth_Click();
    // A picked row: fills the field whose picker is open, or, with none
    // open, becomes a detail line.
    void SetControlText(const QString& sCode, const QString& sText, long lID) override;
    void SetSelGroup(long lID, const QString& sText, const QString& strTable) override;
    void InsertRelInfo(const QString& sCode, const QString& sText, long lID);
    // An equipment record as a new detail line; amount: the caller's
    // quantity in, the line's out.
    void InsertSBByRs(const platform::db::RecordsetPtr& rs, double& amount);

    // ---- control states and closing
    void ApplyControlStates();
    // The closing question; cancel keeps the window open.
    void QueryUnload(bool& cancel);
    void Form_Unload();

    // ---- equipment states after saving
    void CalcProp();
    // A stored repair's goods lines as a parts-issue bill in the bill editor.
    void BuildRepairPartsBill();

    // ---- approval grid
    void grdAuth_BeforeEdit(int row, int col);
    // The approver column's button: the people picked in the staff list join
    // the cell's list once each.
    void grdAuth_CellButtonClick(int row, int col);

    // ---- detail lines
    void LoadProp();
    bool SaveProp();
    void DelProp();
    void CalcPropTotal();
    void CalcEquipAmount(int row);
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_ValidateEdit(int row, int col, bool& cancel);
    // A user-list column's cell button: the users picked join the cell's list.
    void grdPage_CellButtonClick(int row, int col);
    void ShowUserListButtons();
    void KeepAttachedWithinEquipment(int row, int col, double v, bool& cancel);
    // The date picker laid over a date cell of the detail grid.
    void OpenDatePicker(int row, int col);
    void dtPick_Change();
    void dtPick_KeyDown(int& keyCode);
    void dtPick_LostFocus();
    // Closing the picker over a typed text that is no date: the user is told
    // which column and the cell keeps its text. False when it holds a date.
    bool RefuseTypedPickDate();
    void AutoEquipPD();
    // Enter in the bar-code box: goods lines or equipment counts.
    void ProcBarCode();
    void InsertMtlByCode();
    void InsertSBByBarCode();
    // Counts one equipment bar code with a quantity.
    void InsertSBBarCodeEx(const QString& sBarCode, double dAmount);
    void LoadAuthInfo();
    // The approval panel by the record's state in its flow.
    void ShowAuthState();
    // The items of the pop-up menu of the detail grid (0) or of the
    // approval grid (1): id and caption.
    std::vector<std::pair<long, QString>> PopupMenuItems(long menuType) const;
    void ShowPopupMenu(long menuType);

    // ---- remark boxes of a user without the edit right
    bool RemarksLocked() const;
    void ShowEditMenu(const QPoint& at);
    void mnuEditCopy_Click();

    // ---- what tests and callers read
    ControlItems* CtrlItems() const;
    QString Caption() const;
    long OperType() const;
    long RecordID() const;
    bool IsChanged() const;
    bool IsSaved() const;
    QAction* TopButton(const QString& key) const;
    QAction* PropButton(const QString& key) const;

    // Controls (designed names).
    QPushButton* cmdSelObj = nullptr;
    QPushButton* cmdReadCard = nullptr;
    QPlainTextEdit* txtDetail = nullptr;
    QFrame* frameAuth = nullptr;
    QLabel* lblStepNo = nullptr;
    QLabel* lblAuthStatus = nullptr;
    QComboBox* cmbAuthResult = nullptr;
    QLineEdit* cmbAuthNote = nullptr;
    QLineEdit* txtAuthManList = nullptr;
    QLineEdit* txtNextAuthManList = nullptr;
    QPushButton* cmdSelAuth = nullptr;
    QScrollArea* scrollParent = nullptr;
    QWidget* frameParent = nullptr;
    QScrollBar* VScrollFrame = nullptr;
    QLabel* lblFlag = nullptr;
    QLabel* lblExec = nullptr;
    QTabWidget* TabProp = nullptr;
    QToolBar* tbrProp = nullptr;
    QLabel* lblTXM = nullptr;
    QLineEdit* txtBarCode = nullptr;
    platform::grid::GridControl* grdPage = nullptr;
    controls::DateBox* dtPick = nullptr;
    platform::grid::GridControl* grdAuth = nullptr;
    platform::grid::GridControl* grdAuthStep = nullptr;
    QComboBox* cmbFlow = nullptr;
    QCheckBox* chkCheckCode = nullptr;
    QPushButton* cmdAddLike = nullptr;
    QCheckBox* chkAddType = nullptr;
    QToolBar* tbrTop = nullptr;
    QComboBox* cmbFile = nullptr;
    QPlainTextEdit* txtRemark[3] = {nullptr, nullptr, nullptr};
    QMenu* mnuEdit = nullptr;

    struct Private;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildWindow();
    void ConnectDetailGrid();
    void BuildDatePicker();
    void GuardRemarks();
    void CloseDatePicker();
    void CellIntoGoodsLine(int row);
    void ArrangePanes();
    // The left and lower panes' sizes of the record type, restored on the
    // first showing and stored when the form closes.
    void RestorePaneSizes();
    void StorePaneSizes();
    // Grows the window (its host while modal) to the size its panels need at
    // the fonts in use, within the screen, and puts the focus in the first input.
    void FitWindowToLayout();
    void HideForm();
    void SetFormCaption(const QString& caption);
    void LoadGroupList();
    bool LoadRecordIntoControls(long lOperType);
    bool TransferRecordIntoControls(long lOperType);
    bool WriteControlsIntoRecord(long lOperType);
    void LoadNewRecordDefaults();
    void PresetNewRecord();
    void StartCopyAsOwnRecord(const QString& procedure);
    void LoadOwnerOfRecord();
    // Re-reads the saved record and shows it in row `row` of the calling
    // list (0: its current row; below 0: in none).
    void RefreshSavedRow(int row);
    void NoteSavedRecord(const QString& code);
    int UpdateParentGrid(long lOperType);
    bool WriteRecordAndLines();
    // The record as the form read it (dlgInputExStoredRecord.cpp): kept when
    // the record is loaded and again as each save leaves it, so that a save
    // overwrites nothing another user changed meanwhile; the user is told
    // who changed it and may read it again.
    void NoteReadRecord(const platform::db::Recordset& rs);
    void NoteReadRecord(const QHash<QString, QVariant>& values);
    // Inside the save's transaction: the record as the save leaves it, kept
    // once the save commits; its code for the log.
    QString ReadStoredRecord(platform::db::DbGate11& db, QHash<QString, QVariant>* values);
    // Columns the form itself wrote to the stored record outside a save (an
    // audit or execute flag, its date and user): what they hold now counts
    // as read.
    void NoteOwnWrite(const QStringList& columns, const QString& procedure);
    void TellRecordChanged();
    void ReloadRecord();
    // Inside the save's transaction: each drawn number another workstation
    // has stored meanwhile is replaced by the next free one; the texts tell
    // the user which number the record got.
    QStringList ClaimDrawnCodes(platform::db::DbGate11& db);
    // The input of the field still shows the number GetNewCode drew for a
    // new record: the save checks it itself, so no duplicate question asks.
    bool HoldsDrawnNumber(const QString& field) const;
    void WriteReviewListRow(platform::db::DbGate11& db);
    void OnInputChanged();
    bool OpenListPicker(const std::vector<shell::SetUpCall>& setUp, const QString& function);
    void OpenOwnerPicker();
    void OpenUserPicker(long target);
    void OpenColumnSettings(platform::grid::GridControl& grid, long gridType);
    void OpenGroupPicker();
    void AppendSelUser(long target, const QString& sText);
    void LoadKeeperList(long groupID);
    // The instalments 款项名称 offers are the owning contract's (the
    // payment plans of the owner record), loaded once.
    void ListOwnersInstalments(ControlItem& item);
    // A new owner picked in the form: 款项名称 forgets the former owner's
    // instalments and its choice among them, and lists the new owner's.
    void OwnerChanged();
    void PlanBalance();
    void OpenLinePicker();
    void OpenGoodsPicker();
    void OpenRelatedPicker();
    void ExportLines();
    void PrintLines();
    // The record type's print template: <report folder>/<parent path>/<name>.tab.
    QString RecordTemplatePath() const;
    void ProcProp(long eOper);
    void EditFieldList(long mode, QString& list, const QString& code);
    // The database the record lives in: the one given to the form, else
    // the account set.
    platform::db::DbGate11* RecordDb() const;

    std::unique_ptr<Private> d;
};
