// The browser's set-up calls, its controls, the bill type list and the
// settings it remembers.
#include "dlgFindOrder.h"

#include "HeaderSort.h"

#include "controls/ComboLists.h"
#include "controls/ControlItems.h"
#include "core/Clock.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/mdlReg.h"
#include "grid/mdlGridExSetup.h"
#include "lists/BillTables.h"
#include "printing/mdlRpt.h"
#include "startup/AccountSetGridSetup.h"
#include "windows/DialogUnload.h"
#include "platform/grid/GridControl.h"
#include "windows/CommandIds.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using platform::grid::GridControl;

namespace {

using shell::Command;
using shell::Id;

// Key and caption of each top button. The key serves as the action's object name, as its key in
// mButtons and as the argument of tbrTop_ButtonClick, so renaming one means changing all the
// places that look it up.
const char* const kTopButtons[][2] = {
    {"Add", "增加"},   {"Delete", "删除"},        {"FindOrder", "查找"}, {"Export", "导出"},
    {"Audit", "审核"}, {"PrintPreview", "套打"}, {"Set", "设置"},       {"Build", "生成"},
    {"Exit", "退出"},
};

const char* const kPrintMenu[][2] = {{"PrintList", "打印所有"},
                                     {"PrintAll", "套打所有"},
                                     {"PrintSel", "套打选中"},
                                     {"PrintSet", "报表设置"}};

} // namespace

// Builds the controls only. What the dialog is used for comes from the Init calls and SetMsgID,
// and these have to run before Form_Load, where ApplyUse reads what they set.
dlgFindOrder::dlgFindOrder(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgFindOrder"));
    setWindowTitle(QStringLiteral("查找订单"));
    BuildControls();
}

dlgFindOrder::~dlgFindOrder() = default;

// Sets up the plain browser. It clears mlngMsgID, so SetMsgID has to be called after it and not
// before. When the plain list loads, LoadOrderList puts the remembered bill type in place of the
// one given here.
void dlgFindOrder::Init(const clsOrderPtr& cOrder, long lngOrderType) {
    (void)cOrder;
    try {
        // A bill open in the editor would be stale beside a new list.
        shell::UnloadDlg(QStringLiteral("dlgOrder"));
        mlngOrderType = lngOrderType;
        mstrTable = mdlJxc::GetOrderTableName(int(lngOrderType));
        mlngMsgID = 0;
        mlngSelMode = 0;
        // Types below 10 take grid 516 and the rest 517, so type 41 gives 517.
        mlngGridTypeFJ = lngOrderType < 10 ? 516 : 517;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("Init"));
    }
}

// Turns the dialog into a picker of goods lines for frmP. The table and grid type are not set here
// because ApplyUse derives them from the bill type.
void dlgFindOrder::InitEx(shell::GoodsLineReceiver* frmP, long lngOrderType) {
    mfrmParent = frmP;
    mlngOrderType = lngOrderType;
    mlngSelMode = 1;
}

// The caller names the table and grid type itself. mlngMsgID and mlngSelMode stay as they were, so
// the caller's SetMsgID still decides which row of ApplyUse's table applies.
void dlgFindOrder::InitJH(QObject* frmP, long lngOrderType, const QString& strTable, long lGridType) {
    mPlanParent = frmP;
    mlngOrderType = lngOrderType;
    mstrTable = strTable;
    mlngGridType = lGridType;
}

// The approval list uses 4089 both as bill type and as grid type, and ApplyUse sets the same pair
// again. mlngAuthMode outranks mlngMsgID and mlngSelMode there.
void dlgFindOrder::InitAuth() {
    mstrTable = QStringLiteral("HT_Auth");
    mlngOrderType = 4089;
    mlngGridType = 4089;
    mlngAuthMode = 1;
}

void dlgFindOrder::SetMsgID(long lMsgID) { mlngMsgID = lMsgID; }

// Runs once, from the constructor, and creates everything in its most common state; ApplyUse later
// shows or hides what a use needs. The order matters: actions must be in mButtons before their
// tips and menus are set, and the attachment pane must exist before mGrdProp is connected.
void dlgFindOrder::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    mTbrTop = new QToolBar(this);
    mTbrTop->setObjectName(QStringLiteral("tbrTop"));
    for (const auto& button : kTopButtons) {
        QAction* action = mTbrTop->addAction(QString::fromUtf8(button[1]));
        const QString key = QString::fromLatin1(button[0]);
        action->setObjectName(key);
        mButtons.insert(key, action);
        // The key is captured by value, since the loop's variable is gone by the time a button is
        // clicked.
        connect(action, &QAction::triggered, this, [this, key] { tbrTop_ButtonClick(key); });
    }
    mButtons.value(QStringLiteral("Export"))->setToolTip(QStringLiteral("导出到Excel"));
    mButtons.value(QStringLiteral("Build"))->setToolTip(QStringLiteral("自动生成收付款单"));
    // Hangs a menu on a button already in mButtons; an unknown key would give a null action.
    // Entries report to tbrTop_ButtonMenuClick with their own key, apart from the button's own
    // click.
    auto addMenu = [this](const QString& key, std::initializer_list<std::pair<const char*, const char*>> entries) {
        auto* menu = new QMenu(this);
        for (const auto& [entryKey, caption] : entries) {
            QAction* entry = menu->addAction(QString::fromUtf8(caption));
            const QString name = QString::fromLatin1(entryKey);
            entry->setObjectName(name);
            connect(entry, &QAction::triggered, this, [this, name] { tbrTop_ButtonMenuClick(name); });
        }
        QAction* button = mButtons.value(key);
        button->setMenu(menu);
        // A click runs the button; its arrow shows the menu.
        if (auto* shown = qobject_cast<QToolButton*>(mTbrTop->widgetForAction(button)))
            shown->setPopupMode(QToolButton::MenuButtonPopup);
    };
    addMenu(QStringLiteral("PrintPreview"), {{kPrintMenu[0][0], kPrintMenu[0][1]},
                                             {kPrintMenu[1][0], kPrintMenu[1][1]},
                                             {kPrintMenu[2][0], kPrintMenu[2][1]},
                                             {kPrintMenu[3][0], kPrintMenu[3][1]},
                                             {kPrintMenu[4][0], kPrintMenu[4][1]}});
    addMenu(QStringLiteral("Set"), {{"SetOrderList", "设置显示订单"}});
    mCmbFile = new QComboBox(mTbrTop);
    mCmbFile->setObjectName(QStringLiteral("cmbFile"));
    mCmbFile->setMinimumWidth(160);
    mTbrTop->addWidget(mCmbFile);
    // activated fires only when the user chooses, not on setCurrentIndex. So cmbType_Click can
    // restore a remembered template without saving it straight back.
    connect(mCmbFile, &QComboBox::activated, this, [this] { cmbFile_Click(); });
    // Hidden for the plain browser. ApplyUse shows Build for the four fixed uses, and Add and
    // Delete for the repair and inspection plans only.
    for (const char* key : {"Build", "Add", "Delete"})
        mButtons.value(QString::fromLatin1(key))->setVisible(false);
    // The shared pictures of the buttons' keys, each above its caption.
    mTbrTop->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    startup::SetAccountSetToolBarImages(*mTbrTop);
    layout->addWidget(mTbrTop);

    mFrame2 = new QWidget(this);
    mFrame2->setObjectName(QStringLiteral("Frame2"));
    auto* filters = new QHBoxLayout(mFrame2);
    mLblType = new QLabel(QStringLiteral("查找订单类型："), mFrame2);
    mCmbType = new QComboBox(mFrame2);
    mCmbType->setObjectName(QStringLiteral("cmbType"));
    mCmbAutdit = new QComboBox(mFrame2);
    mCmbAutdit->setObjectName(QStringLiteral("cmbAutdit"));
    mCmbUserID = new QComboBox(mFrame2);
    mCmbUserID->setObjectName(QStringLiteral("cmbUserID"));
    mCmbUserID->setEditable(true);
    mChkShowDel = new QCheckBox(QStringLiteral("显示作废"), mFrame2);
    mChkShowDel->setObjectName(QStringLiteral("chkShowDel"));
    mChkShowWSF = new QCheckBox(QStringLiteral("仅显示未收付"), mFrame2);
    mChkShowWSF->setObjectName(QStringLiteral("chkShowWSF"));
    mChkShowWSF->setVisible(false);
    filters->addWidget(mLblType);
    filters->addWidget(mCmbType);
    filters->addWidget(new QLabel(QStringLiteral("审核状态"), mFrame2));
    filters->addWidget(mCmbAutdit);
    filters->addWidget(new QLabel(QStringLiteral("制单员"), mFrame2));
    filters->addWidget(mCmbUserID);
    filters->addWidget(mChkShowDel);
    filters->addWidget(mChkShowWSF);
    mCmdSql = new QPushButton(QStringLiteral("设置过滤条件"), mFrame2);
    mCmdSql->setObjectName(QStringLiteral("cmdSql"));
    filters->addWidget(mCmdSql);
    connect(mCmdSql, &QPushButton::clicked, this, [this] { cmdSql_Click(); });
    layout->addWidget(mFrame2);

    // The date row and the number box beside it: the approval list hides the
    // dates but shows its project's code and name in the number box.
    auto* dateAndCode = new QWidget(this);
    auto* dateAndCodeLayout = new QHBoxLayout(dateAndCode);
    dateAndCodeLayout->setContentsMargins(0, 0, 0, 0);
    mFrameSql = new QWidget(dateAndCode);
    mFrameSql->setObjectName(QStringLiteral("frameSql"));
    auto* dates = new QHBoxLayout(mFrameSql);
    mDtpStart = new QDateEdit(mFrameSql);
    mDtpStart->setObjectName(QStringLiteral("dtpStart"));
    mDtpStart->setCalendarPopup(true);
    mDtpStart->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    mDtpEnd = new QDateEdit(mFrameSql);
    mDtpEnd->setObjectName(QStringLiteral("dtpEnd"));
    mDtpEnd->setCalendarPopup(true);
    mDtpEnd->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    mLblCode = new QLabel(QStringLiteral("单号："), dateAndCode);
    mLblCode->setObjectName(QStringLiteral("lblCode"));
    mTxtCode = new QLineEdit(dateAndCode);
    mTxtCode->setObjectName(QStringLiteral("txtCode"));
    dates->addWidget(new QLabel(QStringLiteral("起始日期："), mFrameSql));
    dates->addWidget(mDtpStart);
    dates->addWidget(new QLabel(QStringLiteral("终止日期："), mFrameSql));
    dates->addWidget(mDtpEnd);
    dateAndCodeLayout->addWidget(mFrameSql);
    dateAndCodeLayout->addWidget(mLblCode);
    dateAndCodeLayout->addWidget(mTxtCode, 1);
    layout->addWidget(dateAndCode);
    // Enter in the number box loads the list again. In the approval list, where toolbar and
    // filters are hidden, the box is still in reach.
    connect(mTxtCode, &QLineEdit::returnPressed, this, [this] { LoadRsOrderToGrid(); });

    // The condition panel, with its pool of remark boxes.
    mFrameLine = new QWidget(this);
    mFrameLine->setObjectName(QStringLiteral("frameLine"));
    mFrameLine->setMinimumHeight(90);
    // The three boxes share one object name and are told apart by their Index property, 0 to 2.
    // They start hidden and have no place in a layout, so whoever shows one must also position it.
    for (int i = 0; i < 3; ++i) {
        auto* remark = new QPlainTextEdit(mFrameLine);
        remark->setObjectName(QStringLiteral("txtRemark"));
        remark->setProperty("Index", i);
        remark->setVisible(false);
    }
    mFrameLine->setVisible(false);
    layout->addWidget(mFrameLine);

    mFrameHT = new QWidget(this);
    mFrameHT->setObjectName(QStringLiteral("frameHT"));
    auto* project = new QHBoxLayout(mFrameHT);
    project->addWidget(new QLabel(QStringLiteral("请选择项目"), mFrameHT));
    mLblGCType = new QLabel(mFrameHT);
    mLblGCType->setObjectName(QStringLiteral("lblGCType"));
    project->addWidget(mLblGCType);
    const std::pair<const char*, const char*> projectButtons[] = {
        {"cmdSelHT", "选择工程项目"}, {"cmdAuthTemp", "编辑审核模板"}, {"cmdAudid", "允许项目结算"}};
    // The object names given here are what the findChild calls below search for. A name changed in
    // one place only would leave its button without a handler.
    for (const auto& [name, caption] : projectButtons) {
        auto* button = new QPushButton(QString::fromUtf8(caption), mFrameHT);
        button->setObjectName(QString::fromLatin1(name));
        project->addWidget(button);
    }
    connect(mFrameHT->findChild<QPushButton*>(QStringLiteral("cmdSelHT")), &QPushButton::clicked, this,
            [this] { cmdSelHT_Click(); });
    connect(mFrameHT->findChild<QPushButton*>(QStringLiteral("cmdAuthTemp")), &QPushButton::clicked, this,
            [this] { cmdAuthTemp_Click(); });
    connect(mFrameHT->findChild<QPushButton*>(QStringLiteral("cmdAudid")), &QPushButton::clicked, this,
            [this] { cmdAudid_Click(); });
    mFrameHT->setVisible(false);
    layout->addWidget(mFrameHT);

    auto* split = new QSplitter(Qt::Vertical, this);
    mSplit = split;
    auto* listArea = new QWidget(split);
    auto* listLayout = new QVBoxLayout(listArea);
    listLayout->setContentsMargins(0, 0, 0, 0);
    mGrdPage = new GridControl(listArea);
    mGrdPage->setObjectName(QStringLiteral("grdPage"));
    billbrowser::SortByCaptionClick(*mGrdPage);
    mGrdSum = new GridControl(listArea);
    mGrdSum->setObjectName(QStringLiteral("grdSum"));
    mGrdSum->setMaximumHeight(60);
    // One row of totals, no header: each total is drawn in its column's format.
    mGrdSum->SetFixedRows(0);
    listLayout->addWidget(mGrdPage);
    listLayout->addWidget(mGrdSum);
    split->addWidget(listArea);
    // This call also creates mGrdProp and mPropArea, which the connections further down use.
    split->addWidget(BuildAttachmentPane(split));
    layout->addWidget(split, 1);

    connect(mGrdPage, &GridControl::BeforeEdit, this, &dlgFindOrder::grdPage_BeforeEdit);
    connect(mGrdPage, &GridControl::ValidateEdit, this, &dlgFindOrder::grdPage_ValidateEdit);
    connect(mGrdPage, &GridControl::AfterRowColChange, this, &dlgFindOrder::grdPage_AfterRowColChange);
    connect(mGrdPage, &GridControl::DblClick, this, &dlgFindOrder::grdPage_DblClick);
    // Both grids open their menus through ShowPopupMenu: 0 stands for the bill list, 3 for the
    // attachments.
    connect(mGrdPage, &GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            ShowPopupMenu(0);
    });
    connect(mGrdProp, &GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            ShowPopupMenu(3);
    });
    // Scrolling the totals sideways takes the bill list along. Passing the list's own top row
    // keeps its vertical position.
    connect(mGrdSum, &GridControl::AfterScroll, this, [this](int, int, int, int) {
        mGrdPage->ShowCell(mGrdPage->TopRow(), mGrdSum->LeftCol());
    });
    // The attachments stay out of the way until 附件管理 opens them.
    mPropArea->setVisible(false);
    // Keeps each total under its column when the user drags a width. Column 0 is left out, and so
    // is a column the totals grid does not have.
    connect(mGrdPage, &GridControl::AfterUserResize, this, [this](int, int col) {
        if (col > 0 && col < mGrdSum->Cols())
            mGrdSum->SetColWidth(col, mGrdPage->ColWidth(col));
    });
    // Only a choice by the user gets here. Code that sets the index itself, as SelectType and
    // LoadOrderList do, has to call cmbType_Click afterwards.
    connect(mCmbType, &QComboBox::activated, this, [this] { cmbType_Click(); });
    resize(900, 600);
}

// Creates the toolbar and grid for attachments and returns their container for the splitter. The
// members mPropArea, mTbrPropEx and mGrdProp are set on the way.
QWidget* dlgFindOrder::BuildAttachmentPane(QWidget* parent) {
    struct PropExButton {
        const char* key;
        const char* caption;
        const char* tip;
    };
    // The buttons that act on the attachments of the selected bill.
    static const PropExButton buttons[] = {
        {"Add", "增加", "增加记录"},
        {"Edit", "修改", "修改记录"},
        {"Delete", "删除", "删除记录"},
        {"Find", "查看", "点击查看大图"},
    };
    mPropArea = new QWidget(parent);
    mPropArea->setObjectName(QStringLiteral("elcProp"));
    auto* column = new QVBoxLayout(mPropArea);
    column->setContentsMargins(0, 0, 0, 0);
    mTbrPropEx = new QToolBar(mPropArea);
    mTbrPropEx->setObjectName(QStringLiteral("tbrPropEx"));
    mTbrPropEx->addWidget(new QLabel(QStringLiteral("附件"), mTbrPropEx));
    for (const PropExButton& button : buttons) {
        QAction* action = mTbrPropEx->addAction(QString::fromUtf8(button.caption));
        const QString key = QString::fromLatin1(button.key);
        // The prefix keeps these names apart from the top toolbar's, which has an Add and a Delete
        // too. The handler still gets the plain key, such as "Add".
        action->setObjectName(QStringLiteral("PropEx") + key);
        action->setToolTip(QString::fromUtf8(button.tip));
        connect(action, &QAction::triggered, this, [this, key] { tbrPropEx_ButtonClick(key); });
    }
    mGrdProp = new GridControl(mPropArea);
    mGrdProp->setObjectName(QStringLiteral("grdProp"));
    column->addWidget(mTbrPropEx);
    column->addWidget(mGrdProp, 1);
    return mPropArea;
}

// Does nothing if the pane is already open, so a height the user has dragged is kept. isHidden
// tells whether the pane itself was hidden, and so gives the right answer even while the dialog is
// not on screen.
void dlgFindOrder::OpenAttachmentPane() {
    if (!mPropArea->isHidden())
        return;
    mPropArea->setVisible(true);
    // About a third of the list area's height, at least a toolbar and a few rows.
    const int total = std::max(mSplit->height(), 300);
    // A splitter 600 high gives 400 to the list and 200 to the pane. At 240 the total counts as
    // 300 and the pane as 160, and the splitter scales 140 and 160 down to the room it has.
    const int pane = std::max(total / 3, 160);
    mSplit->setSizes({total - pane, pane});
}

// Fills the filters, applies the use and restores the window's place. mLoaded stays false until
// the end, so other code can tell that the controls are still being filled. The settings, the user
// list and the placement each have their own try, so one that fails does not keep the dialog from
// opening.
void dlgFindOrder::Form_Load() {
    mLoaded = false;
    try {
        mCmbAutdit->clear();
        mCmbAutdit->addItems({QStringLiteral("所有"), QStringLiteral("已审核"), QStringLiteral("未审核")});
        // The clamp keeps a saved index inside the three entries: -1 becomes 0 and 7 becomes 2.
        mCmbAutdit->setCurrentIndex(
            std::clamp(mdlReg::GetRegSetting(QStringLiteral("AuditListIndex"), 0).toInt(), 0, 2));
        mChkShowWSF->setChecked(mdlReg::GetRegSetting(QStringLiteral("chkShowWSF"), 0).toInt() == 1);
        mChkShowDel->setChecked(mdlReg::GetRegSetting(QStringLiteral("chkShowDel"), 0).toInt() == 1);
    } catch (...) {
    }
    try {
        QString noKey;
        // Without a connection the list is not loaded, but the box is editable and a name can
        // still be typed. Users whose ParentID is 0 are not offered.
        if (core::gDbAdo)
            mdlControl::LoadComboListBySql(mCmbUserID, core::gDbAdo.get(),
                                         QStringLiteral("Select * From Sys_Users Where ParentID<>0 Order By OrderNo"),
                                         QStringLiteral("Name"), noKey, false);
    } catch (...) {
    }
    // The list starts with the last 30 days: on 31 March the range runs from 1 March.
    mDtpEnd->setDate(core::Today());
    mDtpStart->setDate(core::Today().addDays(-30));
    ApplyUse();
    try {
        // Has to follow ApplyUse, because the suffix is made of the grid type and the picker mode,
        // and the grid type is settled only there.
        mdlReg::LoadFormPosEx(*this, PlacementSuffix());
    } catch (...) {
    }
    mLoaded = true;
}

// Ties the dialog to one bill type: the box keeps a single entry and is hidden with its label. The
// entry is still needed, since cmbType_Click reads the type from the box's current data.
void dlgFindOrder::SelectType(long orderType, const QString& text) {
    mCmbType->clear();
    // QVariant has no constructor for long, hence the cast; cmbType_Click reads the value back
    // with toLongLong.
    mCmbType->addItem(text, qlonglong(orderType));
    mCmbType->setCurrentIndex(0);
    cmbType_Click();
    mCmbType->setVisible(false);
    mLblType->setVisible(false);
}

// Fits the dialog to its use. A message id from the table wins over picker mode, picker mode over
// the plain browser, and approval mode skips all three. For the receivables the table gives bill
// type 41, shows the unsettled box and Build, and leaves Add and Delete hidden.
void dlgFindOrder::ApplyUse() {
    struct Use {
        Command msgID;
        const char* caption;
        long orderType; // 0: unchanged
        const char* item;
        bool showWSF;
        bool addDelete;
    };
    static const Use uses[] = {
        {Command::RepairPlans, "维修管理", 0, "维修管理", false, true},
        {Command::InspectionPlans, "检修管理", 0, "采购入库单", false, true},
        {Command::Receivables, "应收管理", 41, "销售出库单", true, false},
        {Command::Payables, "应付管理", 31, "采购入库单", true, false},
    };
    bool fixed = false;
    for (const Use& use : uses) {
        if (Id(use.msgID) != mlngMsgID || mlngAuthMode == 1)
            continue;
        fixed = true;
        setWindowTitle(QString::fromUtf8(use.caption));
        // An entry of 0 keeps the type set by the Init call, which is then the one passed to
        // SelectType.
        if (use.orderType != 0)
            mlngOrderType = use.orderType;
        mChkShowWSF->setVisible(use.showWSF);
        mButtons.value(QStringLiteral("Build"))->setVisible(true);
        mButtons.value(QStringLiteral("Add"))->setVisible(use.addDelete);
        mButtons.value(QStringLiteral("Delete"))->setVisible(use.addDelete);
        SelectType(mlngOrderType, QString::fromUtf8(use.item));
    }
    if (!fixed && mlngAuthMode != 1) {
        if (mlngSelMode == 1) {
            mButtons.value(QStringLiteral("Build"))->setVisible(false);
            // SelectType comes first. In picker mode cmbType_Click returns before it looks up a
            // grid type, so the table and grid chosen below are the ones that hold. Types 31 and
            // 36 read v_cjStock with grid 204; another type such as 41 reads v_cjSale with grid
            // 319.
            SelectType(mlngOrderType, QStringLiteral("相关订单"));
            const bool stock = mlngOrderType == 31 || mlngOrderType == 36;
            mstrTable = stock ? QStringLiteral("v_cjStock") : QStringLiteral("v_cjSale");
            mlngGridType = stock ? 204 : 319;
            InitGrids();
        } else {
            // Gives a grid type and template path to fall back on. LoadOrderList replaces them
            // through cmbType_Click, but only if the remembered type is in its list.
            mlngGridType = GridTypeOf(mlngOrderType);
            LoadOrderList();
        }
    }
    // Hiding mFrameSql takes away the dates alone, since the number box sits beside that frame and
    // not in it.
    if (mlngAuthMode == 1) {
        mFrameHT->setVisible(true);
        mFrame2->setVisible(false);
        mlngGridType = mlngOrderType = 4089;
        mTbrTop->setVisible(false);
        mFrameSql->setVisible(false);
    } else {
        mFrameHT->setVisible(false);
    }
    // For the approval list this is the only call that sets up the grids, so it must stay outside
    // the branches above.
    InitGrids();
    // The receivable and payable lists take the amounts to settle; the
    // picker's lines take their quantities (BeforeEdit says which columns).
    const bool settles = mlngMsgID == Id(Command::Receivables) || mlngMsgID == Id(Command::Payables);
    mGrdPage->SetEditable(settles || mlngSelMode == 1 ? platform::grid::EditKbdMouse : platform::grid::EditNone);
}

// Both grids take the same type so that their columns match. The resize and scroll handlers use a
// column number of one grid directly in the other and rely on this.
void dlgFindOrder::InitGrids() {
    mdlGridEx::InitGridByType(*mGrdPage, mlngGridType, true, 0);
    mdlGridEx::InitGridByType(*mGrdSum, mlngGridType, false, 0);
}

// More than a lookup: when the type is found, it also sets mstrParentPath and mstrRptFileName,
// from which TemplatePath builds the file. Without a connection or a row it returns 31 and leaves
// both as they were.
long dlgFindOrder::GridTypeOf(long orderType) {
    if (!core::gDbSys)
        return 31;
    auto rs = core::gDbSys->OpenRsParams(QStringLiteral("Select * From OrderList Where ID=?"), {qlonglong(orderType)});
    if (!rs || rs->Eof())
        return 31;
    mstrParentPath = rs->Value(QStringLiteral("ParentPath")).toString();
    mstrRptFileName = rs->Value(QStringLiteral("RptFileName")).toString();
    const long gridType = rs->Value(QStringLiteral("GridType")).toLongLong();
    // A grid type of 0 or less counts as not set and becomes 31; the paths read above still apply.
    return gridType > 0 ? gridType : 31;
}

// Fills the type box with the types that are not hidden and selects the one remembered from the
// last session, or 41 if none is saved. Without the system database the box stays empty.
void dlgFindOrder::LoadOrderList() {
    try {
        mlngOrderType = mdlReg::GetRegSetting(QStringLiteral("OrderListIndex"), 41).toLongLong();
        mCmbType->clear();
        if (!core::gDbSys)
            return;
        auto rs = core::gDbSys->OpenRs(QStringLiteral("Select * From OrderList Where IsHide=0 Order By SoftID, ID"));
        if (!rs)
            return;
        long chosen = -1;
        for (; !rs->Eof(); rs->MoveNext()) {
            const long type = rs->Value(QStringLiteral("OrderType")).toLongLong();
            mCmbType->addItem(rs->Value(QStringLiteral("Name")).toString(), qlonglong(type));
            // If several rows share the type, the first in SoftID order is chosen.
            if (type == mlngOrderType && chosen < 0)
                chosen = mCmbType->count() - 1;
        }
        // A combo box selects its first entry by itself when filled, so -1 has to be set to leave
        // it blank. That happens when the remembered type has since been hidden; cmbType_Click is
        // then not run.
        mCmbType->setCurrentIndex(int(chosen));
        if (chosen >= 0)
            cmbType_Click();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadOrderList"));
    }
}

// Switches the dialog to the type in the box. The steps depend on each other: GridTypeOf sets the
// grid type that InitGrids needs and the file name that LoadOrderDftRpt takes.
void dlgFindOrder::cmbType_Click() {
    if (mCmbType->currentIndex() < 0)
        return;
    mlngOrderType = mCmbType->currentData().toLongLong();
    // A new bill type has fields of its own: the panel is built again only
    // when it is shown again.
    mbShowSql = false;
    mCmdSql->setText(QStringLiteral("设置过滤条件"));
    ClearPanel();
    mFrameLine->setVisible(false);
    // A picker has its grid from ApplyUse and no templates to offer, so only the type and the
    // panel are reset.
    if (mlngSelMode == 1)
        return;
    mlngGridType = GridTypeOf(mlngOrderType);
    InitGrids();
    try {
        mdlRpt::LoadOrderDftRpt(mlngOrderType, mstrRptFileName, mCmbFile);
        // The choice is remembered for each bill type, under "dlgFindOrdercmbFile41" for type 41.
        // The range check below covers a list that has become shorter since the position was
        // saved.
        const QString key = QStringLiteral("dlgFindOrdercmbFile") + QString::number(mlngOrderType);
        const int remembered = mdlReg::GetRegSetting(key, -1).toInt();
        if (remembered >= 0 && remembered < mCmbFile->count())
            mCmbFile->setCurrentIndex(remembered);
        // With an entry selected, its text replaces the file name from OrderList. If loading the
        // list fails, the name set by GridTypeOf remains.
        if (mCmbFile->currentIndex() >= 0)
            mstrRptFileName = mCmbFile->currentText();
    } catch (...) {
    }
}

// Stores the position in the list, not the name, under the key cmbType_Click reads, and makes the
// file current for the next print.
void dlgFindOrder::cmbFile_Click() {
    if (mCmbFile->currentIndex() < 0)
        return;
    mdlReg::SaveRegSetting(QStringLiteral("dlgFindOrdercmbFile") + QString::number(mlngOrderType),
                           mCmbFile->currentIndex());
    mstrRptFileName = mCmbFile->currentText();
}

// The placement is kept per list grid and use: grid type 319 as a picker
// is "3191".
QString dlgFindOrder::PlacementSuffix() const { return QString::number(mlngGridType) + QString::number(mlngSelMode); }

// Counterpart of Form_Load. The suffix is worked out anew, so after a change of type the placement
// goes under the grid now shown, not the one the window opened with.
void dlgFindOrder::SaveSettings() {
    try {
        mdlReg::SaveFormPosEx(*this, PlacementSuffix());
    } catch (...) {
    }
    try {
        // The widths are kept by grid type, so there is nothing to store them under while it is 0.
        if (mlngGridType != 0)
            mdlGridEx::SaveGridColWidth(mGrdPage, mlngGridType);
        mdlReg::SaveRegSetting(QStringLiteral("AuditListIndex"), mCmbAutdit->currentIndex());
        // Only the plain browser remembers its type. In the other uses the box holds the single
        // entry from SelectType, or none, and saving that would change what the browser opens with
        // next time.
        if (mCmbType->currentIndex() >= 0 && mlngSelMode == 0 && mlngMsgID == 0 && mlngAuthMode == 0)
            mdlReg::SaveRegSetting(QStringLiteral("OrderListIndex"), mCmbType->currentData().toLongLong());
        mdlReg::SaveRegSetting(QStringLiteral("chkShowWSF"), mChkShowWSF->isChecked() ? 1 : 0);
        mdlReg::SaveRegSetting(QStringLiteral("chkShowDel"), mChkShowDel->isChecked() ? 1 : 0);
    } catch (...) {
    }
}

// Saving comes first because SaveSettings reads the fields cleared after it. With mlngSelMode
// already 0, a picker on grid 319 would be stored as "3190" instead of "3191", and its type could
// be taken for the browser's. Clearing them means a dialog opened again does not start in its last
// use.
void dlgFindOrder::closeEvent(QCloseEvent* event) {
    SaveSettings();
    mlngMsgID = 0;
    mlngSelMode = 0;
    QDialog::closeEvent(event);
}
