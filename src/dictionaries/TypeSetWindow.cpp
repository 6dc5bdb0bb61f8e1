// The type-list editor's set-up, opening and closing, and what a caller
// reads back after a pick.
#include "dlgTypeSet.h"

#include "TypeListRow.h"

#include "controls/GroupTreeIcons.h"
#include "controls/GroupTreeLoad.h"
#include "controls/PaneSizes.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/Twips.h"
#include "core/mdlReg.h"
#include "grid/mdlGridExSetup.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"
#include "platform/tree/TreeView.h"
#include "core/MemberCaches.h"
#include "security/UserPermissions.h"
#include "startup/AccountSetGridSetup.h"
#include "startup/mdlSoftParm.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using platform::grid::GridControl;
using platform::tree::TreeView;

namespace {

// Form_Load checks this for every opening, in addition to the permission a caller names through
// SetMsgID.
constexpr long kTypeListCommand = 1182;

// One toolbar button. The key becomes the action's object name, by which ToolButton finds it, and
// is also what tbrTop_ButtonClick receives.
struct TypeSetButton {
    const char* key;
    const char* caption;
    const char* tip;
    bool visible;
};

// The toolbar as designed: Edit, Save, PrintPreview, Cancel, Set, OK and
// Select hidden until a mode or a list's form shows them.
const TypeSetButton kButtons[] = {
    {"Add", "增加", "增加", true},        {"Edit", "修改", "修改", false},
    {"Delete", "删除", "删除", true},     {"Import", "导入", "", true},
    {"Export", "导出", "导出到Excel", true}, {"Top", "顶部", "", true},
    {"Left", "向左", "", true},           {"Right", "向右", "", true},
    {"Up", "向上", "", true},             {"Down", "向下", "", true},
    {"Bottom", "底部", "", true},         {"Save", "保存", "", false},
    {"PrintPreview", "打印", "", false},  {"Cancel", "取消", "", false},
    {"Set", "设置", "", false},           {"OK", "确定", "", false},
    {"Select", "选择", "", false},        {"Exit", "退出", "", true},
};

// The navigator's stored width, taken as asked instead of applied pane by
// pane: the splitter shares its width between both panes at once.
class NavigatorWidth final : public controls::ElasticContainer {
public:
    // Starts from the navigator's present width, converted to twips, so that width stands if
    // nothing else is set. A splitter without panes gives 0 for both values.
    explicit NavigatorWidth(const QSplitter& splitter)
        : twips(core::PixelsToTwips(splitter.sizes().value(0))),
          content(splitter.widget(0) ? core::PixelsToTwips(controls::TreeContentWidth(*splitter.widget(0))) : 0) {}
    // The pane arguments are ignored, because only the navigator's width is kept here. LayOutPanes
    // reads the result from twips afterwards.
    int PaneSize(int, long) const override { return twips; }
    void SetPaneSize(int, long, int size) override { twips = size; }
    int ContentSize(int, long) const override { return content; }
    int twips;
    int content;
};

// The node of a key, the letter case of the key ignored; Nothing when none.
platform::tree::Node NodeOfKey(TreeView& tree, const QString& key) {
    if (key.isEmpty())
        return {};
    // Nodes are numbered from 1, so the loop includes Count() itself.
    for (int i = 1; i <= tree.Nodes().Count(); ++i) {
        const platform::tree::Node node = tree.Nodes().Item(i);
        if (node.Key().compare(key, Qt::CaseInsensitive) == 0)
            return node;
    }
    return {};
}

} // namespace

dlgTypeSet::dlgTypeSet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgTypeSet"));
    setWindowTitle(QStringLiteral("类别维护"));
    setWindowFlag(Qt::Window);
    // Integer division makes this 592 by 424 pixels.
    resize(8892 / 15, 6372 / 15);
    BuildControls();
}

dlgTypeSet::~dlgTypeSet() = default;

// Creates all the controls and connects their signals. The constructor calls it, so the Init
// methods and Form_Load can use the controls straight away. Each widget has a Qt parent, which
// deletes it with the dialog.
void dlgTypeSet::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tbrTop = new QToolBar(this);
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    tbrTop->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const TypeSetButton& b : kButtons) {
        QAction* action = tbrTop->addAction(QString::fromUtf8(b.caption));
        action->setObjectName(QString::fromLatin1(b.key));
        // Without a tooltip of its own, a QAction shows its caption as one.
        if (*b.tip)
            action->setToolTip(QString::fromUtf8(b.tip));
        action->setVisible(b.visible);
        const QString key = QString::fromLatin1(b.key);
        connect(action, &QAction::triggered, this, [this, key] { tbrTop_ButtonClick(key); });
    }
    // The Add button's menu: a sibling or a child in the entry tree.
    mAddMenu = new QMenu(this);
    // SetToolbarForm reaches these items by position, so their order matters.
    for (const auto& [key, caption] : {std::pair{"Add", "增加同级"}, std::pair{"AddChild", "增加下级"}}) {
        QAction* item = mAddMenu->addAction(QString::fromUtf8(caption));
        item->setObjectName(QString::fromLatin1(key));
        const QString itemKey = QString::fromLatin1(key);
        connect(item, &QAction::triggered, this, [this, itemKey] { tbrTop_ButtonMenuClick(itemKey); });
    }
    layout->addWidget(tbrTop);

    elcMain = new QSplitter(Qt::Horizontal, this);
    elcMain->setObjectName(QStringLiteral("elcMain"));
    // The navigator must remain pane 0 and the entries pane 1, because the width handling in
    // LayOutPanes and NavigatorWidth goes by that order.
    treeNavigate = new TreeView(elcMain);
    treeNavigate->setObjectName(QStringLiteral("treeNavigate"));
    auto* right = new QWidget(elcMain);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    grdPage = new GridControl(right);
    grdPage->setObjectName(QStringLiteral("grdPage"));
    grdPage->SetEditable(platform::grid::EditKbdMouse);
    // Grid and tree share one layout and one is hidden at a time. A hidden widget takes no space,
    // so treeNavigate_NodeClick swaps them by visibility alone.
    treeRight = new TreeView(right);
    treeRight->setObjectName(QStringLiteral("treeRight"));
    treeRight->setVisible(false);
    rightLayout->addWidget(grdPage);
    rightLayout->addWidget(treeRight);
    elcMain->addWidget(treeNavigate);
    elcMain->addWidget(right);
    // When the window is resized, the entries take up the change in width.
    elcMain->setStretchFactor(1, 1);
    layout->addWidget(elcMain, 1);

    connect(treeNavigate, &TreeView::NodeClick, this,
            [this](const platform::tree::Node& node) { treeNavigate_NodeClick(node.Key()); });
    // The branch is loaded for the node being opened, through the same LoadIndex that fills the
    // top of the tree.
    connect(treeNavigate, &TreeView::Expand, this, [this](const platform::tree::Node& node) {
        bool showCode = mlngShowCode != 0;
        QString none;
        mdlIndex::LoadIndex(*treeNavigate, Db(), node, 0, showCode, QString(), none);
    });
    // Button 2 is the right button here. The number passed on tells the menus apart: 2 for the
    // navigator, 3 for the entry tree and 0 for the grid.
    connect(treeNavigate, &TreeView::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            ShowPopupMenu(2);
    });
    connect(treeRight, &TreeView::Expand, this, [this](const platform::tree::Node& node) {
        // Codes are always asked for in this tree, whatever mlngShowCode says, as ChosenEntry
        // takes the code from the node's text.
        bool showCode = true;
        QString none;
        mdlIndex::LoadIndex(*treeRight, Db(), node, 0, showCode, QString(), none);
    });
    connect(treeRight, &TreeView::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            ShowPopupMenu(3);
    });
    connect(treeRight, &TreeView::DblClick, this, [this] { treeRight_DblClick(); });
    connect(grdPage, &GridControl::BeforeEdit, this, &dlgTypeSet::grdPage_BeforeEdit);
    connect(grdPage, &GridControl::ValidateEdit, this, &dlgTypeSet::grdPage_ValidateEdit);
    connect(grdPage, &GridControl::AfterEdit, this, &dlgTypeSet::grdPage_AfterEdit);
    connect(grdPage, &GridControl::CellButtonClick, this, &dlgTypeSet::grdPage_CellButtonClick);
    // Column widths are written back only when this flag is set, either on a change of list or on
    // closing.
    connect(grdPage, &GridControl::AfterUserResize, this, [this](int, int) { mbColWidthChanged = true; });
    connect(grdPage, &GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            ShowPopupMenu(0);
    });
}

// A connection given by the caller wins over the account set's. The result can be null, and the
// pointer is borrowed, not owned.
platform::db::DbGate11* dlgTypeSet::Db() const { return mDbAdo ? mDbAdo : core::gDbAdo.get(); }

// Prepares the editor for choosing among lists, and has to run before Form_Load. Without a key it
// returns to the list that Form_Unload last saved under "ObjID". ModalResult starts at 2, and
// ChosenEntry gives nothing until Confirm sets it to 1.
void dlgTypeSet::Init(const QString& strKey, platform::db::DbGate11* db, const QString& strTableName, bool bShowNav) {
    mstrCurKey = strKey.isEmpty() ? mdlReg::GetRegSetting(QStringLiteral("ObjID"), QString()).toString() : strKey;
    mstrTableName = strTableName;
    mstrTableGroup = QStringLiteral("Pub_TypeList");
    mDbAdo = db;
    mbShowNav = bShowNav;
    mlngTypeListMode = 0;
    ModalResult = 2;
}

// Prepares the other mode, in which one fixed list type is shown and the navigator picks the
// object whose entries are loaded. It works on the system connection. Without that connection, or
// without a row for the type, the remaining members stay as they were.
void dlgTypeSet::InitEx(long lTypeID, const QString& strCu) {
    mDbAdo = core::gDbSys.get();
    if (!mDbAdo)
        return;
    core::LoggedSteps steps(this, QStringLiteral("InitEx"));
    steps.Run([&] {
        const std::optional<dictionaries::TypeListRow> row = dictionaries::ReadTypeListRow(*mDbAdo, lTypeID);
        if (!row)
            return;
        mstrCode = row->code;
        mstrName = row->name;
        mstrTableName = row->tableName;
        mstrTableGroup = row->tableGroup;
        mlngGridType = row->gridType;
        mbShowNav = true;
        mlngTypeListMode = 1;
        // Only this type takes over strCu as the starting key. The report mode set with it makes
        // Form_Load fill the navigator from the report index.
        if (lTypeID == 28) {
            mlngReportMode = 1;
            mstrCurKey = strCu;
        }
        // The grid is set up here because treeNavigate_NodeClick does not call LoadTypeListInfo in
        // mode 1.
        mdlGridEx::InitGridByType(*grdPage, mlngGridType, true, 0);
        ModalResult = 2;
    });
}

void dlgTypeSet::SetMsgID(long lMsgID) { mlngMsgID = lMsgID; }

// Turns on check boxes in the navigator and the OK button. strNavIndex names the nodes to be
// ticked at the start. Both take effect in Form_Load, so this has to be called first.
void dlgTypeSet::SetParm(bool bShowCheck, const QString& strNavIndex) {
    mbShowCheck = bShowCheck;
    mstrNavIndex = strNavIndex;
    ModalResult = 2;
}

// Form_Load applies this to the buttons and the grid, and SetToolbarForm honours it for Edit on
// each later change of list.
void dlgTypeSet::SetReadMode() { mlngReadMode = 1; }

// Holds only until LoadTreeMode finds the list's row, whose IsTree value then replaces it.
void dlgTypeSet::SetGridShowTree(long lGridShowTree) { mlngGridShowTree = lGridShowTree; }

// Switches on selection mode, in which Form_Load shows the Select button and a double click on a
// leaf confirms it.
void dlgTypeSet::SetParentInfo() { mlngSelMode = 1; }

// Finds an action by its key, matching case exactly. Callers use the result without a null test,
// so every key they pass must stand in kButtons.
QAction* dlgTypeSet::ToolButton(const QString& key) const {
    for (QAction* action : tbrTop->actions())
        if (action->objectName() == key)
            return action;
    return nullptr;
}

// The list's ID is the number its key begins with, so "28K" gives 28.
long dlgTypeSet::CurrentListID() const { return long(core::LeadingNumber(mstrCurKey)); }

// Checks the rights, restores the saved state, fills the navigator and opens the starting list.
// False means that the browse right is missing. mLoaded then stays false, and Form_Unload saves
// nothing over the stored settings.
bool dlgTypeSet::Form_Load() {
    if (mdlSystem::IsNoPermMsg(kTypeListCommand, shell::RecordOperation::Browse))
        return false;
    if (mlngMsgID > 0 && mdlSystem::IsNoPermMsg(mlngMsgID, shell::RecordOperation::Browse))
        return false;
    // Without the edit right the entries are shown but not edited; adding
    // and deleting keep their own rights.
    mbNoEditRight = mlngMsgID > 0 && mdlSystem::IsNoPerm(mlngMsgID, shell::RecordOperation::Edit);
    // The window opens whatever of its set-up fails, silently: an unread
    // option keeps the code column shown.
    core::PassOver([&] {
        mlngShowCode = mdlReg::GetRegSetting(objectName() + QStringLiteral("ShowCode"), 1).toLongLong();
    });
    // A placement that cannot be restored leaves the designed one.
    core::PassOver([&] { mdlReg::LoadFormPosEx(*this, mstrCurKey, false); });
    // Missing pictures leave the buttons with their captions.
    core::PassOver([&] { startup::SetAccountSetToolBarImages(*tbrTop); });
    // A list whose mode cannot be read opens as a plain grid.
    core::PassOver([&] { LoadTreeMode(CurrentListID()); });
    treeNavigate->SetImageList(controls::TreeIcons());
    treeNavigate->SetTag(mstrTableGroup);
    // A list index that cannot be read leaves the navigator empty.
    core::PassOver([&] {
        // A hidden navigator is not filled, except in report mode.
        if (!mbShowNav && mlngReportMode != 1)
            return;
        bool showCode = false;
        QString none;
        const QString index = mlngReportMode == 1 ? startup::gRptStrIndex : startup::gStrIndex;
        mdlIndex::LoadIndex(*treeNavigate, Db(), platform::tree::Node(), 0, showCode, index, none);
        mdlIndex::ExpandNode(*treeNavigate);
    });
    // A list that cannot be opened leaves the entries empty; the user picks
    // another one in the navigator.
    core::PassOver([&] {
        // The starting key may differ in letter case from the tree's. The node's own key is passed
        // on, and it becomes mstrCurKey.
        const platform::tree::Node node = NodeOfKey(*treeNavigate, mstrCurKey);
        if (node) {
            treeNavigate->SetSelectedItem(node);
            treeNavigate_NodeClick(node.Key());
        } else if (!mbShowNav && !mstrCurKey.isEmpty()) {
            // With the navigator hidden its tree is empty, yet treeNavigate_NodeClick accepts only
            // keys that exist there. So a single node is added for the list, and the list's row is
            // read first because it supplies the node's caption.
            LoadTypeListInfo(CurrentListID());
            if (mlngGridType == 0)
                mlngGridType = 12;
            const platform::tree::Node node = treeNavigate->Nodes().Add(mstrCurKey, mstrName);
            treeNavigate->SetSelectedItem(node);
            treeNavigate_NodeClick(node.Key());
        }
    });
    if (mbShowCheck) {
        treeNavigate->SetCheckBoxes(true);
        // The ticks are set after the navigator has been filled, since they go onto its nodes.
        mdlIndex::SetSelectNodeIndex(*treeNavigate, mstrNavIndex);
    }
    ToolButton(QStringLiteral("OK"))->setVisible(mbShowCheck);
    ToolButton(QStringLiteral("Select"))->setVisible(mlngSelMode == 1);
    // This follows the opening of the list, where SetToolbarForm changes the button visibility.
    if (mlngReadMode == 1) {
        for (const char* key : {"Add", "Edit", "Delete"})
            ToolButton(QString::fromLatin1(key))->setVisible(false);
        grdPage->SetEditable(platform::grid::EditNone);
    }
    if (mbNoEditRight)
        grdPage->SetEditable(platform::grid::EditNone);
    LayOutPanes();
    // Set last, so that showEvent and Form_Unload act only on a window that was fully set up.
    mLoaded = true;
    return true;
}

// Saves the position, the current list, the code option and the pane or column widths. The two
// flags make it run once, and only after a successful Form_Load, however often the dialog is
// ended.
void dlgTypeSet::Form_Unload() {
    if (!mLoaded || mUnloaded)
        return;
    mUnloaded = true;
    core::LoggedSteps steps(this, QStringLiteral("Form_Unload"));
    steps.Run([&] { mdlReg::SaveFormPosEx(*this, mstrCurKey); });
    steps.Run([&] {
        mdlReg::SaveRegSetting(QStringLiteral("ObjID"), mstrCurKey);
        mdlReg::SaveRegSetting(objectName() + QStringLiteral("ShowCode"), qlonglong(mlngShowCode));
    });
    steps.Run([&] {
        if (mbShowNav) {
            controls::SplitterPanes panes(*elcMain);
            mdlControl::RegSaveElasticPos(NavigatorPaneName(), panes, 5, 0, 1);
        } else if (mbColWidthChanged) {
            mdlGridEx::SaveGridColWidth(grdPage, mlngGridType);
        }
    });
    steps.Run([] { mdlSystem::InitYHType(); });
}

// Without the navigator its pane is as good as closed; with it, the width
// the user left it at for this list. Applied again once the window has its
// size, when the splitter lays its panes out.
void dlgTypeSet::LayOutPanes() {
    if (!mbShowNav) {
        // One pixel is left to the navigator, and the entries get at least one as well.
        elcMain->setSizes({1, qMax(1, width() - 1)});
        return;
    }
    core::LoggedSteps(this, QStringLiteral("LayOutPanes")).Run([&] {
        NavigatorWidth stored(*elcMain);
        long state = 1;
        mdlControl::RegLoadSaveElasticPos(NavigatorPaneName(), stored, 5, 0, state);
        // The entries take the rest of the window.
        const int total = qMax(elcMain->width() - elcMain->handleWidth(), 2);
        // Both panes keep at least one pixel. With a total of 795, a stored width of 900 is cut to
        // 794.
        const int navigator = qBound(1, core::TwipsToPixels(stored.twips), total - 1);
        elcMain->setSizes({navigator, total - navigator});
    });
}

// The layout is repeated for the first showing only, so showing the window again does not undo a
// width the user has set since.
void dlgTypeSet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!mPanesShown && mLoaded) {
        mPanesShown = true;
        // Once the shown window has laid its splitter out.
        QTimer::singleShot(0, this, [this] { LayOutPanes(); });
    }
}

// The key is part of the name, which gives each list its own width: "28K" is stored under
// "dlgTypeSetelcMain28K".
QString dlgTypeSet::NavigatorPaneName() const { return objectName() + QStringLiteral("elcMain") + mstrCurKey; }

// accept and reject both end in done, so the state is saved on either path, before the dialog
// closes.
void dlgTypeSet::done(int result) {
    Form_Unload();
    QDialog::done(result);
}

// Marks the pick as made and hides the window. The controls keep their selection, which
// ChosenEntry reads afterwards. hide does not pass through done, so Form_Unload is not called from
// here.
void dlgTypeSet::Confirm() {
    ModalResult = 1;
    hide();
}

// Returns the picked entry from the tree or the grid, whichever mode is active. It reads the live
// controls, so it must be called while the dialog exists. Nothing is returned without a confirmed
// pick or a selected entry.
std::optional<dlgTypeSet::Entry> dlgTypeSet::ChosenEntry() const {
    if (ModalResult != 1)
        return std::nullopt;
    if (mlngGridShowTree != 0) {
        const platform::tree::Node node = treeRight->SelectedItem();
        if (!node)
            return std::nullopt;
        const QString text = node.Text();
        // Only the first bar separates: "A01|Bolt|M8" gives the code "A01" and the name "Bolt|M8".
        // Text without a bar is taken whole as the name, with an empty code.
        const qsizetype bar = text.indexOf(QLatin1Char('|'));
        return Entry{bar < 0 ? QString() : text.left(bar), bar < 0 ? text : text.mid(bar + 1),
                     long(core::LeadingNumber(node.Key()))};
    }
    const GridControl& grid = *grdPage;
    const int row = grid.Row();
    // The headings count as rows too, so a current row among them is no entry.
    if (row < grid.FixedRows() || row >= grid.Rows())
        return std::nullopt;
    const auto cell = [&](const char* key) {
        const int col = grid.ColIndex(QString::fromLatin1(key));
        // A column that this grid type lacks reads as empty text.
        return col < 0 ? QString() : grid.TextMatrix(row, col);
    };
    return Entry{cell("Code"), cell("Name"), long(core::LeadingNumber(cell("ID")))};
}
