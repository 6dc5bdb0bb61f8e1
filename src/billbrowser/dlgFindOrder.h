#pragma once

#include "BillQuery.h"
#include "bills/clsOrder.h"
#include "windows/ListPickReceiver.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <memory>

class ControlItem;
class ControlItems;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QToolBar;
class QWidget;
namespace platform::grid {
class GridControl;
}
namespace shell {
class GoodsLineReceiver;
}

// The bill browser: the bills of one bill type in a date range and matching
// the filters, reviewed, opened, settled into receipts and payments. One
// window serves the bill search (Init), the receivables and payables lists
// (Init then SetMsgID Receivables / Payables), the line picker of a bill
// being edited (InitEx), the contract approval list (InitAuth) and the plan
// list (InitJH).
//
// The browser's own entries of its list's pop-up menu; the attachment grid's
// entries are the property commands (shell::Command::PropAdd and so on).
enum class FindOrderEntry : long {
    SeeBill = 1,     // 查看
    ListColumns = 4, // 显示隐藏列
    MakeReceipt = 5, // 生成收款单
    MakePayment = 6, // 生成付款单
    InsertLines = 7, // 插入 (the line picker)
    Attachments = 8, // 附件管理
    Approve = 9,     // 审核
};

class dlgFindOrder : public QDialog, public shell::ListPickReceiver {
    Q_OBJECT
public:
    explicit dlgFindOrder(QWidget* parent = nullptr);
    ~dlgFindOrder() override;

    // ---- set-up, before Form_Load
    void Init(const clsOrderPtr& cOrder, long lngOrderType);
    void InitEx(shell::GoodsLineReceiver* frmP, long lngOrderType);
    void InitJH(QObject* frmP, long lngOrderType, const QString& strTable, long lGridType);
    void InitAuth();
    void SetMsgID(long lMsgID);
    // Builds the window for its use (the Load event).
    void Form_Load();

    // ---- the list
    void LoadOrderList();
    void LoadRsOrderToGrid();
    billbrowser::Statement GetSqlContent() const;
    void LoadProp(long billID);
    void InsertSelMtls();

    // ---- receivables and payables
    void UpdateWSFMoney(platform::grid::GridControl& grid, long msgID);
    void ProcBuildOrder(long msgID);

    // ---- approval list and viewing
    void cmdSelHT_Click();
    void cmdAuthTemp_Click();
    void cmdAudid_Click();
    void ProcAuthSel();
    void ProcSeeOrder();

    // ---- commands (toolbar keys and pop-up ids)
    void tbrTop_ButtonClick(const QString& key);
    void tbrTop_ButtonMenuClick(const QString& key);
    void WinCmdMsg(long commandID);
    void WinCmdMsg(FindOrderEntry entry) { WinCmdMsg(static_cast<long>(entry)); }
    void CmdBars_Execute(long id);
    // The attachment toolbar: each button sends its command to WinCmdMsg.
    void tbrPropEx_ButtonClick(const QString& key);
    // The entries of pop-up menu kind 0 (the list) or 3 (the attachments):
    // command id and caption, in order.
    std::vector<std::pair<long, QString>> PopupEntries(long kind) const;
    void ShowPopupMenu(long kind);

    // ---- printing
    QString TemplatePath() const;
    // The selected bills (all listed ones with selectAll) on the bill type's
    // template: mode 0 one preview of all their lines (a grouping template
    // only), mode 1 the template opened for design.
    void PrintOrderList(bool selectAll, long mode);
    void ProcPrintPreview(long mode);
    void SetHiddenOrderTypes();
    void cmbFile_Click();

    // Hand-back of the pickers the conditions and the project button open.
    void SetControlText(const QString& sCode, const QString& sText, long lID) override;
    // A goods item chosen for the goods-code condition: its code goes in.
    void InsertMtl(const QVariantMap& tMtl) override;

    // ---- the condition panel (its conditions apply while it is shown)
    void cmdSql_Click();
    void InitDynamicControl();
    void mCtrlItems_Click(ControlItem* item);
    void mCtrlItems_GotFocus(ControlItem* item);
    ControlItems* CtrlItems() const { return mCtrlItems.get(); }

    // ---- grid events
    void grdPage_BeforeEdit(int row, int col, bool& cancel);
    void grdPage_ValidateEdit(int row, int col, bool& cancel);
    void grdPage_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void grdPage_DblClick();

    // What tests and the running program look at.
    platform::grid::GridControl& grdPage() const { return *mGrdPage; }
    platform::grid::GridControl& grdSum() const { return *mGrdSum; }
    platform::grid::GridControl& grdProp() const { return *mGrdProp; }
    QComboBox* cmbType() const { return mCmbType; }
    QComboBox* cmbAutdit() const { return mCmbAutdit; }
    QComboBox* cmbUserID() const { return mCmbUserID; }
    QComboBox* cmbFile() const { return mCmbFile; }
    QCheckBox* chkShowDel() const { return mChkShowDel; }
    QCheckBox* chkShowWSF() const { return mChkShowWSF; }
    QLineEdit* txtCode() const { return mTxtCode; }
    QDateEdit* dtpStart() const { return mDtpStart; }
    QDateEdit* dtpEnd() const { return mDtpEnd; }
    QAction* ToolButton(const QString& key) const { return mButtons.value(key, nullptr); }
    QToolBar* tbrPropEx() const { return mTbrPropEx; }
    // The attachment area (its toolbar and grid), collapsed until opened.
    QWidget* AttachmentPane() const { return mPropArea; }
    long OrderType() const { return mlngOrderType; }
    long GridType() const { return mlngGridType; }
    const QString& TableName() const { return mstrTable; }
    const billbrowser::Statement& LastStatement() const { return mstrSql; }
    const QString& ProjectName() const { return mstrHTName; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Loads the statement's rows into the grid; the rows shown make way only
    // once the statement has opened, and a failure is logged.
    static void LoadGrid(platform::grid::GridControl& grid, const billbrowser::Statement& statement);
    void BuildControls();
    QWidget* BuildAttachmentPane(QWidget* parent);
    void OpenAttachmentPane();
    void ApplyUse();
    long GridTypeOf(long orderType);
    void SelectType(long orderType, const QString& text);
    void cmbType_Click();
    void InitGrids();
    void HandBackRow(int row, bool withAmount);
    void SaveSettings();
    QString PlacementSuffix() const;
    void OpenBill(const clsOrderPtr& order, long orderListID, bool seeMode, bool modal);
    QString Cell(int row, const QString& key) const;
    // False, after telling the user, when the template file is missing.
    bool TemplateFound(const QString& path) const;
    // The Code of every selected bill row, in row order; empty, after telling
    // the user, when no bill is selected.
    QStringList SelectedCodes(bool selectAll);
    billbrowser::ListFilter CurrentFilter() const;
    std::vector<billbrowser::ConditionValue> PanelConditions() const;
    void ClearPanel();

    long mlngOrderType = 0;
    QString mstrTable;
    long mlngGridType = 0;
    long mlngGridTypeFJ = 517;
    QString mstrRptFileName;
    QString mstrParentPath;
    long mlngMsgID = 0;
    long mlngSelMode = 0;
    long mlngAuthMode = 0;
    shell::GoodsLineReceiver* mfrmParent = nullptr;
    QPointer<QObject> mPlanParent;
    QString mstrHTCode;
    long mlngHTID = 0;
    QString mstrHTName;
    QString mstrGCType;
    long mlngSelID = 0;
    QString mstrSelField;
    billbrowser::Statement mstrSql;
    bool mLoaded = false;

    QWidget* mFrame2 = nullptr;
    QWidget* mFrameSql = nullptr;
    QWidget* mFrameHT = nullptr;
    QLabel* mLblType = nullptr;
    QComboBox* mCmbType = nullptr;
    QComboBox* mCmbAutdit = nullptr;
    QComboBox* mCmbUserID = nullptr;
    QCheckBox* mChkShowDel = nullptr;
    QCheckBox* mChkShowWSF = nullptr;
    QLabel* mLblCode = nullptr;
    QLineEdit* mTxtCode = nullptr;
    QLabel* mLblGCType = nullptr;
    QDateEdit* mDtpStart = nullptr;
    QDateEdit* mDtpEnd = nullptr;
    QToolBar* mTbrTop = nullptr;
    QComboBox* mCmbFile = nullptr;
    QPushButton* mCmdSql = nullptr;
    QWidget* mFrameLine = nullptr;
    bool mbShowSql = false;
    std::unique_ptr<ControlItems> mCtrlItems;
    QHash<QString, QAction*> mButtons;
    platform::grid::GridControl* mGrdPage = nullptr;
    platform::grid::GridControl* mGrdSum = nullptr;
    platform::grid::GridControl* mGrdProp = nullptr;
    QSplitter* mSplit = nullptr;
    QWidget* mPropArea = nullptr;
    QToolBar* mTbrPropEx = nullptr;
};
