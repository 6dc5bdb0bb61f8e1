/*
 * Builds and runs the permission window: accounts or permission groups in the left tree, reports
 * or list groups in the middle, and a role tree above a grid of rights on the right. Two flags
 * steer it: mlngUsePermGroup chooses whose rights are edited, mlngGroupSet what the middle tree
 * holds. SetGroupSet, where needed, comes before showing. The show event runs Form_Load, which
 * fills the trees and starts with no owner selected; the left and role trees then grow as nodes
 * are expanded. Closing passes through done(), where Form_Unload saves the position and the mode.
 */
#include "dlgPerm.h"

#include "security/DataScope.h"
#include "security/PermTree.h"
#include "security/SecurityEnvironment.h"
#include "security/UserPermissions.h"

#include "controls/GroupTreeKeys.h"
#include "controls/GroupTreeLoad.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/PassOver.h"
#include "core/SqlLookupSupport.h"
#include "core/Twips.h"
#include "lists/LanguageLayer.h"
#include "platform/cmdbars/CommandBars.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

// The window: its controls, its modes, opening and closing.

namespace pt = security::permtree;
using platform::tree::Node;

namespace {

// Steps that each run even when one before failed; only the last failure is
// kept, for one log line at the end.
class LastFailure {
public:
    // An exception ends only its own step. If the first and third of three steps throw, the second
    // still runs and the third's exception is the one kept.
    template <typename Step>
    void Run(Step&& step) {
        try {
            step();
        } catch (...) {
            mLast = std::current_exception();
        }
    }
    // Does nothing when no step failed. The kept exception is thrown again so that it is the
    // current one while CurrentError() is called.
    void Log(const core::ErrOwner& owner, const QString& procedure) const {
        if (!mLast)
            return;
        try {
            std::rethrow_exception(mLast);
        } catch (...) {
            mdlFile::WriteErrorLog(owner, procedure, QString(), core::CurrentError().Description);
        }
    }

private:
    std::exception_ptr mLast;
};

constexpr char kCaption[] = "用户权限设置";
constexpr char kReportTitle[] = "报表查询权限设置";
constexpr char kGroupTitle[] = "分组权限设置，如果一个分组都没没有选中则代表有所有分组查看的权限";

// An empty key stands for a separator. The key is stored in the ButtonKey property, by which the
// click handlers and ToolButton identify a button.
void AddButtons(QToolBar& bar, const std::vector<std::pair<QString, QString>>& buttons) {
    for (const auto& [key, caption] : buttons) {
        if (key.isEmpty()) {
            bar.addSeparator();
            continue;
        }
        QAction* action = bar.addAction(caption);
        action->setObjectName(key);
        action->setProperty("ButtonKey", key);
    }
}

} // namespace

dlgPerm::dlgPerm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgPerm"));
    setWindowTitle(QString::fromUtf8(kCaption));
    BuildControls();
}

dlgPerm::~dlgPerm() = default;

// Creates and connects the controls once, from the constructor. Tree nodes are not loaded here but
// in Form_Load, when the window is shown.
void dlgPerm::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* bars = new QHBoxLayout;
    tbrTop = new QToolBar(this);
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    AddButtons(*tbrTop, {{"AddUser", "增加用户"}, {"AddPerm", "增加权限"}, {"DelPerm", "删除权限组"},
                         {"DelUser", "删除用户"}, {"EditPwd", "修改密码"}, {"UserSet", "用户设置"},
                         {"Cancel", "取消"}, {"", ""}, {"Set", "设置"}, {"Exit", "退出"}});
    tblSel = new QToolBar(this);
    tblSel->setObjectName(QStringLiteral("tblSel"));
    AddButtons(*tblSel, {{"SelAll", "全选"}, {"UnSelAll", "全清"}, {"UnSel", "反选"}, {"", ""}});
    chkUserPermGorup = new QCheckBox(QStringLiteral("采用权限授权模式"), tblSel);
    chkUserPermGorup->setObjectName(QStringLiteral("chkUserPermGorup"));
    tblSel->addWidget(chkUserPermGorup);
    AddButtons(*tblSel, {{"Save", "保存"}, {"Exit", "退出"}});
    bars->addWidget(tbrTop);
    bars->addStretch();
    bars->addWidget(tblSel);
    layout->addLayout(bars);

    auto* panes = new QSplitter(this);
    panes->setObjectName(QStringLiteral("elcMain"));
    treeUser = new platform::tree::TreeView(panes);
    treeUser->setObjectName(QStringLiteral("treeUser"));
    auto* middle = new QWidget(panes);
    auto* middleLayout = new QVBoxLayout(middle);
    Label1 = new QLabel(QString::fromUtf8(kReportTitle), middle);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    treeRpt = new platform::tree::TreeView(middle);
    treeRpt->setObjectName(QStringLiteral("treeRpt"));
    treeRpt->SetCheckBoxes(true);
    middleLayout->addWidget(Label1);
    middleLayout->addWidget(treeRpt);
    auto* right = new QWidget(panes);
    auto* rightLayout = new QVBoxLayout(right);
    Label2 = new QLabel(QStringLiteral("功能权限设置"), right);
    Label2->setObjectName(QStringLiteral("Label2"));
    treeRole = new platform::tree::TreeView(right);
    treeRole->setObjectName(QStringLiteral("treeRole"));
    treeRole->setMaximumHeight(120);
    grdPage = new platform::grid::GridControl(right);
    grdPage->setObjectName(QStringLiteral("grdPage"));
    rightLayout->addWidget(Label2);
    rightLayout->addWidget(treeRole);
    rightLayout->addWidget(grdPage, 1);
    // Only the grid's pane has a stretch factor, so extra width goes to it when the window grows.
    panes->setStretchFactor(2, 1);
    layout->addWidget(panes, 1);
    CmdBars = new platform::cmdbars::CommandBars(this);

    // The role grid: one header row, the command id as fixed column.
    const auto& columns = security::RoleGridColumns();
    grdPage->SetCols(static_cast<int>(columns.size()));
    grdPage->SetRows(1);
    grdPage->SetFixedRows(1);
    grdPage->SetFixedCols(1);
    grdPage->SetRowHeightMin(300);
    grdPage->SetEditable(platform::grid::EditKbdMouse);
    // A column's index in the grid equals its position in RoleGridColumns(). Later code finds
    // columns by key, as Form_Load does for R5 and R6. The widths must be set before
    // FitPanesToTheGrid, which adds them up.
    for (int col = 0; col < static_cast<int>(columns.size()); ++col) {
        const auto& column = columns[static_cast<size_t>(col)];
        grdPage->SetColKey(col, column.key);
        grdPage->SetTextMatrix(0, col, column.header);
        grdPage->SetColWidth(col, column.widthTwips);
    }
    FitPanesToTheGrid(*panes);

    // Buttons are told apart by key, not by caption, so a caption in another language does not
    // change what a click does.
    connect(tbrTop, &QToolBar::actionTriggered, this,
            [this](QAction* action) { tbrTop_ButtonClick(action->property("ButtonKey").toString()); });
    connect(tblSel, &QToolBar::actionTriggered, this, [this](QAction* action) {
        // The check box sits in this bar through an action of its own, which has no ButtonKey; it
        // is passed over here and handled by its own signal.
        if (action->property("ButtonKey").isValid())
            tblSel_ButtonClick(action->property("ButtonKey").toString());
    });
    // clicked, unlike toggled, is not emitted by setChecked(). Form_Load can therefore set the box
    // to the stored mode without running the handler, which would reload the user tree.
    connect(chkUserPermGorup, &QCheckBox::clicked, this, &dlgPerm::chkUserPermGorup_Click);
    connect(CmdBars, &platform::cmdbars::CommandBars::Execute, this,
            [this](long id, platform::cmdbars::CommandBarControl*) { CmdBars_Execute(id); });
    connect(grdPage, &platform::grid::GridControl::BeforeEdit, this, &dlgPerm::grdPage_BeforeEdit);
    connect(grdPage, &platform::grid::GridControl::AfterEdit, this, &dlgPerm::grdPage_AfterEdit);
    connect(grdPage, &platform::grid::GridControl::MouseDown, this,
            [this](int button, int, int, int) { grdPage_MouseDown(button); });
    connect(treeUser, &platform::tree::TreeView::NodeClick, this, &dlgPerm::treeUser_NodeClick);
    connect(treeUser, &platform::tree::TreeView::MouseDown, this,
            [this](int button, int, int, int) { treeUser_MouseDown(button); });
    connect(treeUser, &platform::tree::TreeView::Expand, this, &dlgPerm::treeUser_Expand);
    connect(treeRole, &platform::tree::TreeView::NodeClick, this, &dlgPerm::treeRole_NodeClick);
    connect(treeRole, &platform::tree::TreeView::Expand, this, &dlgPerm::treeRole_Expand);
    connect(treeRole, &platform::tree::TreeView::NodeCheck, this, &dlgPerm::treeRole_NodeCheck);
    connect(treeRpt, &platform::tree::TreeView::NodeCheck, this, &dlgPerm::treeRpt_NodeCheck);
}

// The role grid gets the width of all its columns, so that every operation
// of a role can be reached without scrolling; the trees keep a working width.
void dlgPerm::FitPanesToTheGrid(QSplitter& panes) {
    constexpr int kTreeWidth = 180;
    constexpr int kMargins = 48; // the grid's frame, its scroll bar and the pane's margins
    int gridWidth = 0;
    for (int col = 0; col < grdPage->Cols(); ++col)
        if (!grdPage->ColHidden(col))
            gridWidth += core::TwipsToPixels(grdPage->ColWidth(col));
    // A tree pane never gets less than its own minimum, which the fonts decide.
    const auto treeWidth = [&panes](int index) -> int {
        const QWidget* pane = panes.widget(index);
        const int least = kTreeWidth;
        return pane ? std::max(least, pane->minimumSizeHint().width()) : least;
    };
    // The grid's own frame and scroll bar, as the style draws them.
    const int gridChrome = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The grid keeps that width whatever the panes beside it ask for.
    grdPage->setMinimumWidth(gridWidth + gridChrome);
    // Worked example: with 700 pixels of columns, 20 of chrome and both tree minimums below 180,
    // the panes get 180, 180 and 768 pixels, and the window becomes 180 + 180 + 768 + 48 = 1176
    // wide.
    const QList<int> sizes{treeWidth(0), treeWidth(1), gridWidth + gridChrome + kMargins};
    panes.setSizes(sizes);
    resize(sizes[0] + sizes[1] + sizes[2] + kMargins, 600);
}

// Ignores case and searches tbrTop first, so "Exit", which both bars have, gives the button of
// tbrTop. The result is null when no button has the key.
QAction* dlgPerm::ToolButton(const QString& key) const {
    for (QToolBar* bar : {tbrTop, tblSel})
        for (QAction* action : bar->actions())
            if (action->property("ButtonKey").toString().compare(key, Qt::CaseInsensitive) == 0)
                return action;
    return nullptr;
}

// Turns the middle tree from reports to the groups of this table. LoadMiddleTree and ApplyLanguage
// read the flag while the window loads. Form_Unload sets it back to 0, so this must be called
// again before the same window is reopened for groups.
void dlgPerm::SetGroupSet(const QString& strGroupName) {
    mstrGroupTable = strGroupName;
    mlngGroupPermID = mdlSystem::GetGroupPermID(strGroupName);
    mlngGroupSet = 1;
}

// ---------------------------------------------------------------- opening

void dlgPerm::showEvent(QShowEvent* event) {
    // A window can get several show events while it is open, for instance after being hidden. The
    // flag keeps those from reloading the trees and dropping the current selection.
    if (mUnloaded)
        Form_Load();
    QDialog::showEvent(event);
}

// accept(), reject() and the close button all lead here, so one place covers these ways out.
// Form_Unload runs first, while the window is still shown and, if modeless, not yet due for
// deletion.
void dlgPerm::done(int result) {
    Form_Unload();
    QDialog::done(result);
}

// Group mode shows AddPerm, DelPerm and UserSet; user mode shows AddUser, DelUser and EditPwd,
// plus AddPerm and DelPerm. The keys must be ones BuildControls gave to a button, because the
// found action is used directly.
void dlgPerm::ApplyModeButtons() {
    const bool groups = mlngUsePermGroup == 1;
    for (const char* key : {"AddPerm", "DelPerm", "UserSet"})
        ToolButton(QString::fromLatin1(key))->setVisible(groups);
    for (const char* key : {"AddUser", "DelUser", "EditPwd"})
        ToolButton(QString::fromLatin1(key))->setVisible(!groups);
    // In user mode the group buttons act on the user groups of the tree.
    if (!groups) {
        // Has to follow the first loop, which has just hidden both buttons in this mode.
        ToolButton(QStringLiteral("AddPerm"))->setVisible(true);
        ToolButton(QStringLiteral("DelPerm"))->setVisible(true);
    }
}

void dlgPerm::LoadUserTree() {
    // Set before loading, because LoadIndex is given no table name and depends on the tree for it.
    treeUser->SetTag(mlngUsePermGroup == 1 ? QStringLiteral("Sys_PermGroup") : QStringLiteral("Sys_Users"));
    treeUser->Nodes().Clear();
    // Level by level, as the tree is opened; each node's Tag is its depth
    // (a top-level group is depth 1), which the account rules read.
    bool showCode = false;
    QString noCondition;
    // An empty Node() as the parent asks for the top level; treeUser_Expand later makes the same
    // call with the opened node to get its children.
    mdlIndex::LoadIndex(*treeUser, &core::AccountSetDb(), Node(), 0, showCode, QString(), noCondition);
    mdlIndex::ExpandNode(*treeUser);
}

// Loads the children of the opened node. A failure is logged here, since an exception must not
// travel back through Qt's signal delivery.
void dlgPerm::treeUser_Expand(const Node& node) {
    try {
        bool showCode = false;
        QString noCondition;
        mdlIndex::LoadIndex(*treeUser, &core::AccountSetDb(), node, 0, showCode, QString(), noCondition);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("treeUser_Expand"));
    }
}

// Fills the middle tree completely at once: it has no Expand handler that could load deeper levels
// later. Groups are read from the account set's database, reports from gDbSys.
void dlgPerm::LoadMiddleTree() {
    if (mlngGroupSet == 1) {
        Label1->setText(QString::fromUtf8(kGroupTitle));
        treeRpt->SetTag(mstrGroupTable);
        treeRpt->Nodes().Clear();
        // A list without a group table (the approval entries, say) has no
        // groups to set rights on.
        if (mstrGroupTable.isEmpty())
            return;
        platform::ui::WaitCursor wait;
        mdlIndex::LoadIndexAll(*treeRpt, &core::AccountSetDb(), Node(), 0, false, QString());
        return;
    }
    Label1->setText(QString::fromUtf8(kReportTitle));
    treeRpt->SetTag(QStringLiteral("AnlyList"));
    treeRpt->Nodes().Clear();
    mdlIndex::LoadIndexAll(*treeRpt, &core::RequireDb(core::gDbSys.get()), Node(), 0, false,
                           security::ReportRoots());
    mdlIndex::ExpandNode(*treeRpt);
}

void dlgPerm::treeRole_Expand(const Node& node) {
    try {
        // A node at depth 1 goes on to load its children below. From depth 2 on, only the
        // placeholder child is removed; a repeated expansion finds none and changes nothing.
        if (pt::NodeDepth(node) >= 2) {
            // Its roles are rows of the grid, not nodes.
            const QString placeholder = mdlIndex::GetTempNodeKey(node.Key());
            if (treeRole->Nodes().Exists(placeholder))
                treeRole->Nodes().Remove(placeholder);
            return;
        }
        bool showCode = false;
        QString noCondition;
        mdlIndex::LoadIndex(*treeRole, &core::AccountSetDb(), node, 0, showCode, QString(), noCondition);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("treeRole_Expand"));
    }
}

void dlgPerm::Form_Load() {
    // Cleared before the loading steps, so that even a partly failed load counts as open: later
    // show events do not repeat it, and Form_Unload will save on closing.
    mUnloaded = false;
    // Every step runs even when an earlier one failed; the window opens with
    // what could be loaded, and the last failure is logged once at the end.
    LastFailure steps;
    steps.Run([this] { mdlReg::LoadFormPos(*this); });
    mlngCurRoleID = core::gSoftID;
    // Any nonzero setting becomes 1, because the rest of the window compares with 1. The mode must
    // be settled before LoadUserTree, which chooses its table by it.
    mlngUsePermGroup = security::CurrentPermissionSettings().usePermGroup != 0 ? 1 : 0;
    chkUserPermGorup->setChecked(mlngUsePermGroup == 1);
    ApplyModeButtons();
    steps.Run([this] { LoadUserTree(); });
    // These calls form one step: if LoadIndex throws, the expanding is skipped, but the middle
    // tree is still loaded by the next step.
    steps.Run([this] {
        treeRole->SetTag(QStringLiteral("Sys_Roles"));
        treeRole->Nodes().Clear();
        bool showCode = false;
        QString noCondition;
        mdlIndex::LoadIndex(*treeRole, &core::AccountSetDb(), Node(), 0, showCode,
                            security::CurrentPermissionSettings().roleRoots, noCondition);
        mdlIndex::ExpandNode(*treeRole);
    });
    steps.Run([this] { LoadMiddleTree(); });
    // -1 stands for no owner selected. The window object can be shown again after closing, so the
    // owner of the previous showing is dropped together with the grid's content.
    mlngCurUserID = -1;
    mstrCurUserName.clear();
    ClearGrid();
    // Starts at 1 because column 0 is the fixed command id. Only columns that mGrid counts as
    // permissions get the Boolean type.
    for (int col = 1; col < grdPage->Cols(); ++col)
        if (mGrid.IsPermissionColumn(col))
            grdPage->SetColDataType(col, platform::grid::DataBoolean);
    // The flag is applied in both directions, so a reopened window shows the two columns again if
    // the ID has changed. The pane widths were worked out in the constructor and are not adjusted
    // here.
    const bool hideAuditColumns = core::gSoftID == 21 || core::gSoftID == 22;
    for (const char* key : {"R5", "R6"})
        grdPage->SetColHidden(grdPage->ColIndex(QString::fromLatin1(key)), hideAuditColumns);
    // Comes after the trees are filled, since the report texts are matched to nodes that must
    // already exist.
    steps.Run([this] { ApplyLanguage(); });
    steps.Log(this, QStringLiteral("Form_Load"));
}

void dlgPerm::ApplyLanguage() {
    // Every dialog toolbar shares one stored form, and so do the report trees.
    mdlReg::SetLanCtrl(*tbrTop, QStringLiteral("ToolBar"), QStringLiteral("ToolBar"));
    mdlReg::SetLanCtrl(*tblSel, QStringLiteral("ToolBar"), QStringLiteral("ToolBar"));
    // In group mode the middle tree holds groups, whose keys would be taken
    // for report keys.
    if (mlngGroupSet != 1)
        mdlReg::SetLanCtrl(*treeRpt, QStringLiteral("AnlyList"), QStringLiteral("报表"));
}

// A second call returns at once, so the position and the mode are saved once per opening.
void dlgPerm::Form_Unload() {
    if (mUnloaded)
        return;
    mUnloaded = true;
    core::LoggedSteps(this, QStringLiteral("Form_Unload")).Run([this] { mdlReg::SaveFormPos(*this); });
    mlngGroupSet = 0;
    const security::SecurityEnvironment& environment = security::CurrentSecurityEnvironment();
    // The hook is optional. When present, it receives the mode as the text "0" or "1".
    if (environment.saveParmValue)
        environment.saveParmValue(QStringLiteral("UsePermGroup"), QString::number(mlngUsePermGroup));
}

// Switches between user and group mode while the window is open. The new mode goes to the
// environment at once through setUsePermGroup, if that hook is set; saveParmValue gets it only
// when the window closes.
void dlgPerm::chkUserPermGorup_Click() {
    mlngUsePermGroup = chkUserPermGorup->isChecked() ? 1 : 0;
    const security::SecurityEnvironment& environment = security::CurrentSecurityEnvironment();
    if (environment.setUsePermGroup)
        environment.setUsePermGroup(mlngUsePermGroup);
    // The tree must list the owners the mode now edits: a node of the other
    // table would have its rights read and written under the wrong owner.
    ApplyModeButtons();
    // The owner is dropped before the tree is reloaded, so that if LoadUserTree throws, no owner
    // of the old mode stays selected under the new one.
    mlngCurUserID = -1;
    mstrCurUserName.clear();
    ClearGrid();
    try {
        LoadUserTree();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("chkUserPermGorup_Click"));
    }
}

