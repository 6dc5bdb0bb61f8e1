// The goods window's controls: the group tree with its toolbar beside the
// goods pane (toolbar, search bar, goods grid) over the property tabs
// (stock, prices, bill of materials) and the picture list.
#include "GoodsState.h"
#include "frmGoods.h"

#include "controls/GroupTreeKeys.h"
#include "controls/GroupTreeMoves.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using goods::GoodsState;
using goods::Utf8;

namespace {

// The table row behind each button and menu entry. The key becomes the action's object name and
// the text handed to the click handler, and it is read as Latin-1, so it must stay plain ASCII;
// the caption may be Chinese.
struct Button {
    const char* key;
    const char* caption;
};

const Button kTopButtons[] = {
    {"add", "增加"},     {"addsame", "复制增加"}, {"edit", "修改"},   {"delete", "删除"}, {"import", "导入"},
    {"export", "导出"},  {"up", "上移"},          {"down", "下移"},   {"set", "下拉设置"}, {"recode", "重新编码"},
    {"insert", "插入商品"}, {"replace", "替换商品"}, {"exit", "退出"},
};

// Open must stay the last entry: BuildLayout hangs the library menu on the bar's last action, not
// on the one named Open.
const Button kGroupButtons[] = {
    {"GroupAdd", "同级"}, {"GroupAddChild", "下级"}, {"GroupEdit", "修改"}, {"GroupDel", "删除"}, {"Open", "打开"},
};

// The goods-library file entries under the group toolbar's 打开 button.
const Button kLibraryMenu[] = {
    {"Save", "另存为商品库"},
    {"ImpMtl", "导入商品库"},
};

// The print button's menu: the template of the goods print in the designer.
const Button kPrintMenu[] = {
    {"printset", "报表设置"},
};

// PrintPreview is looked up by this exact spelling in BuildLayout to attach the print menu; under
// another key the button would come up without it.
const Button kPropButtons[] = {
    {"Add", "增加"}, {"Delete", "删除"}, {"Top", "顶部"}, {"Up", "向上"}, {"Down", "向下"}, {"Bottom", "底部"},
    {"Save", "保存"}, {"Audit", "审核"}, {"PrintPreview", "打印"}, {"Export", "导出"},
    {"Import", "导入"},
};

// Builds a text-only bar whose buttons all call one handler with their key. The table is read only
// during the call, so a local array will do as well as a constant one.
template <class Handler>
QToolBar* MakeToolBar(QWidget* parent, const QString& name, const Button* buttons, size_t count, Handler handler) {
    auto* bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (size_t i = 0; i < count; ++i) {
        const QString key = QString::fromLatin1(buttons[i].key);
        // The action created here is a child of the bar. Both ToolAction, through the bar's action
        // list, and the findChild call in BuildLayout depend on that.
        QAction* action = bar->addAction(Utf8(buttons[i].caption));
        action->setObjectName(key);
        // Handler and key are captured by value because both are gone once this function returns,
        // while clicks come much later. The parent is the connection's context, so the connection
        // ends with it.
        QObject::connect(action, &QAction::triggered, parent, [handler, key] { handler(key); });
    }
    return bar;
}

// Read-only stops typing but not setText, so code can still fill the box and the user can select
// and copy from it.
QLineEdit* ReadOnlyBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    return box;
}

} // namespace

// The order matters: ConnectEvents uses the widgets BuildLayout has stored in the state, and the
// state itself must exist before either runs.
frmGoods::frmGoods(QWidget* parent) : QDialog(parent), d(std::make_unique<GoodsState>()) {
    setObjectName(QStringLiteral("frmGoods"));
    setWindowTitle(Utf8("商品管理(注意 商品编码不能相同)"));
    BuildLayout();
    ConnectEvents();
    resize(1000, 680);
}

// Defined here because the unique_ptr needs the complete GoodsState to destroy it. The widgets are
// not the state's to delete; they go with their Qt parents.
frmGoods::~frmGoods() = default;

// Creates the widgets once and stores pointers to those needed later in the state. Children of a
// splitter become its panes in the order they are created, and the stretch factors and sizes at
// the end count on that order.
void frmGoods::BuildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    d->elcMain = new QSplitter(Qt::Horizontal, this);
    d->elcMain->setObjectName(QStringLiteral("elcMain"));
    outer->addWidget(d->elcMain);

    // Left: the groups.
    auto* left = new QWidget(d->elcMain);
    left->setObjectName(QStringLiteral("elcLeft(0)"));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    // The dialog is passed as parent to serve as the context of the click connections; adding the
    // bar to leftLayout further down moves it into the left pane.
    d->tbrGroup = MakeToolBar(this, QStringLiteral("tbrGroup"), kGroupButtons, std::size(kGroupButtons),
                              [this](const QString& key) { tbrGroup_ButtonClick(key); });
    d->tbrGroup->setOrientation(Qt::Horizontal);
    // With five buttons this takes index 4, which is Open. value() gives null instead of failing
    // when the index is out of range.
    if (QAction* open = d->tbrGroup->actions().value(std::size(kGroupButtons) - 1)) {
        auto* menu = new QMenu(d->tbrGroup);
        for (const Button& entry : kLibraryMenu) {
            const QString key = QString::fromLatin1(entry.key);
            QAction* action = menu->addAction(Utf8(entry.caption));
            action->setObjectName(key);
            // Menu entries share the buttons' handler, which lower-cases the key: Save arrives
            // there as save and runs ProcSaveDBFile.
            connect(action, &QAction::triggered, this, [this, key] { tbrGroup_ButtonClick(key); });
        }
        open->setMenu(menu);
        // The split style keeps both uses of the button: a click on it still triggers Open, and
        // only the arrow beside it drops the menu.
        if (auto* button = qobject_cast<QToolButton*>(d->tbrGroup->widgetForAction(open)))
            button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    leftLayout->addWidget(d->tbrGroup);
    d->treeGroup = new platform::tree::TreeView(left);
    d->treeGroup->setObjectName(QStringLiteral("treeGroup"));
    leftLayout->addWidget(d->treeGroup, 1);

    // Right: goods over properties.
    d->elcRight = new QSplitter(Qt::Vertical, d->elcMain);
    d->elcRight->setObjectName(QStringLiteral("elcRight(0)"));
    auto* goodsPane = new QWidget(d->elcRight);
    auto* goodsLayout = new QVBoxLayout(goodsPane);
    goodsLayout->setContentsMargins(0, 0, 0, 0);
    // A layout without a parent yet: its toolbar moves from the dialog into goodsPane only when
    // addLayout below attaches the row.
    auto* topRow = new QHBoxLayout;
    d->tbrTop = MakeToolBar(this, QStringLiteral("tbrTop(0)"), kTopButtons, std::size(kTopButtons),
                            [this](const QString& key) { tbrTop_ButtonClick(key); });
    topRow->addWidget(d->tbrTop);
    d->chkShowCK = new QCheckBox(Utf8("仅显示仓库商品"), goodsPane);
    d->chkShowCK->setObjectName(QStringLiteral("chkShowCK"));
    topRow->addWidget(d->chkShowCK);
    topRow->addStretch(1);
    goodsLayout->addLayout(topRow);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(Utf8("查询字段"), goodsPane));
    d->cmbField = new QComboBox(goodsPane);
    d->cmbField->setObjectName(QStringLiteral("cmbField"));
    search->addWidget(d->cmbField);
    d->frameDates = new QWidget(goodsPane);
    d->frameDates->setObjectName(QStringLiteral("frameSql(0)"));
    auto* dates = new QHBoxLayout(d->frameDates);
    dates->setContentsMargins(0, 0, 0, 0);
    dates->addWidget(new QLabel(Utf8("起始日期："), d->frameDates));
    d->dtpStart = new QDateTimeEdit(d->frameDates);
    d->dtpStart->setObjectName(QStringLiteral("dtpStart(0)"));
    d->dtpStart->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->dtpStart->setCalendarPopup(true);
    dates->addWidget(d->dtpStart);
    dates->addWidget(new QLabel(Utf8("终止日期："), d->frameDates));
    d->dtpEnd = new QDateTimeEdit(d->frameDates);
    d->dtpEnd->setObjectName(QStringLiteral("dtpEnd(0)"));
    d->dtpEnd->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->dtpEnd->setCalendarPopup(true);
    dates->addWidget(d->dtpEnd);
    // Hidden as a whole frame so that the labels go with the two date inputs. The search bar
    // therefore starts with the value frame alone.
    d->frameDates->setVisible(false);
    search->addWidget(d->frameDates);
    d->frameValue = new QWidget(goodsPane);
    d->frameValue->setObjectName(QStringLiteral("frameSql(1)"));
    auto* value = new QHBoxLayout(d->frameValue);
    value->setContentsMargins(0, 0, 0, 0);
    value->addWidget(new QLabel(Utf8("请选择查询条件"), d->frameValue));
    // One of the two value inputs shows: the drop-down for a choice field,
    // the text box for any other.
    d->cmbValue = new QComboBox(d->frameValue);
    d->cmbValue->setObjectName(QStringLiteral("cmbValue"));
    d->cmbValue->setMinimumWidth(140);
    d->cmbValue->setVisible(false);
    value->addWidget(d->cmbValue);
    d->txtValue = new QLineEdit(d->frameValue);
    d->txtValue->setObjectName(QStringLiteral("txtValue"));
    value->addWidget(d->txtValue);
    search->addWidget(d->frameValue);
    const Button findButtons[] = {{"Find", "查询"}, {"AdvSql", "高级查询"}};
    // This bar is not kept in the state, so ToolAction does not search it: asked for Find, it
    // returns the picture bar's button.
    QToolBar* findBar = MakeToolBar(this, QStringLiteral("tbrTop(2)"), findButtons, std::size(findButtons),
                                    [this](const QString& key) { tbrTop_ButtonClick(key); });
    search->addWidget(findBar);
    search->addStretch(1);
    goodsLayout->addLayout(search);

    d->grdPage = new platform::grid::GridControl(goodsPane);
    d->grdPage->setObjectName(QStringLiteral("grdPage"));
    goodsLayout->addWidget(d->grdPage, 1);

    // Below: the property tabs and the pictures.
    auto* propPane = new QSplitter(Qt::Horizontal, d->elcRight);
    propPane->setObjectName(QStringLiteral("elcPic"));
    d->elcPic = propPane;
    d->TabProp = new QTabWidget(propPane);
    d->TabProp->setObjectName(QStringLiteral("TabProp"));
    // Must stay in the order of the tab constants: the loop index picks the caption, the tab page
    // and the grdProp entry alike.
    const char* tabCaptions[] = {"库存信息", "价格信息", "物料清单"};
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget(d->TabProp);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        if (i == goods::kStockTab) {
            d->chkShowPiHao = new QCheckBox(Utf8("按照批号显示库存"), page);
            d->chkShowPiHao->setObjectName(QStringLiteral("chkShowPiHao"));
            pageLayout->addWidget(d->chkShowPiHao);
        }
        // Only this tab carries a toolbar and the row of maker and auditor boxes, so tbrProp,
        // lblFlag and the four text boxes are set in this one pass of the loop.
        if (i == goods::kBomTab) {
            d->tbrProp = MakeToolBar(this, QStringLiteral("tbrProp"), kPropButtons, std::size(kPropButtons),
                                     [this](const QString& key) { tbrProp_ButtonClick(key); });
            if (QAction* print = d->tbrProp->findChild<QAction*>(QStringLiteral("PrintPreview"))) {
                auto* menu = new QMenu(d->tbrProp);
                for (const Button& entry : kPrintMenu) {
                    const QString key = QString::fromLatin1(entry.key);
                    QAction* action = menu->addAction(Utf8(entry.caption));
                    action->setObjectName(key);
                    // Unlike the library menu, this entry has a handler of its own, so printset
                    // does not reach tbrProp_ButtonClick.
                    connect(action, &QAction::triggered, this, [this, key] { tbrProp_ButtonMenuClick(key); });
                }
                print->setMenu(menu);
                if (auto* button = qobject_cast<QToolButton*>(d->tbrProp->widgetForAction(print)))
                    button->setPopupMode(QToolButton::MenuButtonPopup);
            }
            pageLayout->addWidget(d->tbrProp);
            auto* audit = new QHBoxLayout;
            d->lblFlag = new QLabel(page);
            d->lblFlag->setObjectName(QStringLiteral("lblFlag"));
            audit->addWidget(d->lblFlag);
            d->txtBillMan = ReadOnlyBox(page, "txtBillMan");
            d->txtBillDate = ReadOnlyBox(page, "txtBillDate");
            d->txtAuthMan = ReadOnlyBox(page, "txtAuthMan");
            d->txtAuthDate = ReadOnlyBox(page, "txtAuthDate");
            audit->addWidget(new QLabel(Utf8("制单人"), page));
            audit->addWidget(d->txtBillMan);
            audit->addWidget(d->txtBillDate);
            audit->addWidget(new QLabel(Utf8("审核人"), page));
            audit->addWidget(d->txtAuthMan);
            audit->addWidget(d->txtAuthDate);
            pageLayout->addLayout(audit);
        }
        // Made after the controls above it, so the grid lies below them and, with stretch 1, takes
        // the remaining height of the page.
        d->grdProp[i] = new platform::grid::GridControl(page);
        d->grdProp[i]->setObjectName(QStringLiteral("grdProp(%1)").arg(i));
        pageLayout->addWidget(d->grdProp[i], 1);
        d->TabProp->addTab(page, Utf8(tabCaptions[i]));
    }
    auto* picPane = new QWidget(propPane);
    auto* picLayout = new QVBoxLayout(picPane);
    picLayout->setContentsMargins(0, 0, 0, 0);
    const Button picButtons[] = {{"Add", "增加"}, {"Edit", "修改"}, {"ReName", "更名"}, {"Delete", "删除"}, {"Find", "查看"}};
    d->tbrPropEx = MakeToolBar(this, QStringLiteral("tbrPropEx"), picButtons, std::size(picButtons),
                               [this](const QString& key) { tbrPropEx_ButtonClick(key); });
    picLayout->addWidget(d->tbrPropEx);
    d->lstProp = new QListWidget(picPane);
    d->lstProp->setObjectName(QStringLiteral("lstProp"));
    d->lstProp->setViewMode(QListView::IconMode);
    picLayout->addWidget(d->lstProp, 1);

    // The group tree, the property row and the property tabs keep the sizes
    // the user gave them (they are remembered); the goods and the pictures
    // take what the window gains or loses.
    d->elcMain->setStretchFactor(1, 1);
    // Pane 0 is the goods pane and pane 1 the property row; a stretch of 0 keeps a pane's size
    // when the window is resized.
    d->elcRight->setStretchFactor(0, 1);
    d->elcRight->setStretchFactor(1, 0);
    d->elcPic->setStretchFactor(0, 0);
    d->elcPic->setStretchFactor(1, 1);
    // Starting sizes for the window of 1000 by 680 set in the constructor: 220 + 780 = 1000 across
    // and 430 + 250 = 680 down. The picture splitter's 700 + 280 = 980 is more than the 780 to the
    // right of the tree, so Qt fits it to the room there is.
    d->elcMain->setSizes({220, 780});
    d->elcRight->setSizes({430, 250});
    d->elcPic->setSizes({700, 280});
}

// To be called once, after BuildLayout; a second call would run each handler twice per event. The
// cancel and effect arguments are references into the sender's call, so these connections have to
// stay direct: a queued one could not answer in time.
void frmGoods::ConnectEvents() {
    using platform::grid::GridControl;
    using platform::tree::Node;
    using platform::tree::TreeView;
    connect(d->treeGroup, &TreeView::NodeClick, this, [this](Node node) { treeGroup_NodeClick(node); });
    connect(d->treeGroup, &TreeView::Expand, this, [this](Node node) { treeGroup_Expand(node); });
    connect(d->treeGroup, &TreeView::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            ShowPopupMenu(1);
    });
    // Goods rows dragged onto a group move into it.
    d->treeGroup->SetOLEDropManual(true);
    // Runs repeatedly during a drag; what is left in effect tells the tree whether a drop at this
    // point is accepted.
    connect(d->treeGroup, &TreeView::OLEDragOver, this,
            [this](const QMimeData*, long& effect, int, int, int x, int y, int) {
                mdlIndex::IndexDragOver(*d->treeGroup, x, y, effect);
            });
    connect(d->treeGroup, &TreeView::OLEDragDrop, this, [this](const QMimeData*, long& effect, int, int, int x, int y) {
        const Node node = d->treeGroup->HitTest(x, y);
        // Cleared before the checks, so a drop that is turned down does not leave the node
        // highlighted either.
        d->treeGroup->SetDropHighlight(Node());
        // The root stands for all goods and is no group to move into. The drag source is shared
        // through mdlIndex, so it is compared with this window's own grid: a drag begun elsewhere
        // must not move the goods selected here.
        if (effect == 0 || !node || node.Key() == QLatin1String("0K") || mdlIndex::gDragSource != d->grdPage)
            return;
        // Reset before the move, so that the drag is over whether the move succeeds, is refused
        // for lack of permission or throws.
        mdlIndex::ResetDragSource();
        // Moves all selected goods, not just the row the drag began on, and then selects the
        // target group.
        MoveGoodsToGroup(controls::grouptree::KeyID(node.Key()));
    });
    GridControl* grid = d->grdPage;
    connect(grid, &GridControl::StartDrag, this, [this](int, int, bool&) { mdlIndex::gDragSource = d->grdPage; });
    connect(grid, &GridControl::AfterRowColChange, this,
            [this](int oldRow, int oldCol, int newRow, int newCol) { grdPage_AfterRowColChange(oldRow, oldCol, newRow, newCol); });
    connect(grid, &GridControl::BeforeEdit, this, [this](int row, int col, bool& cancel) { grdPage_BeforeEdit(row, col, cancel); });
    connect(grid, &GridControl::ValidateEdit, this,
            [this](int row, int col, bool& cancel) { grdPage_ValidateEdit(row, col, cancel); });
    connect(grid, &GridControl::DblClick, this, [this] { grdPage_DblClick(); });
    // An index of -1 means no date editor is open. The goods row is held for an editor over
    // whichever property grid, because dtPick_Change writes to the remembered row and reads the ID
    // there when a date is picked.
    connect(grid, &GridControl::BeforeRowColChange, this, [this](int, int, int, int, bool& cancel) {
        if (d->dtPickIndex >= 0)
            cancel = true;
    });
    // Mode 1, in which grdPage_BeforeEdit refuses editing, gets menu 2; every other mode gets menu
    // 0.
    connect(grid, &GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            ShowPopupMenu(d->mode == 1 ? 2 : 0);
    });
    // Each lambda captures i by value, and so hands its handler the index of the grid that sent
    // the event.
    for (int i = 0; i < 3; ++i) {
        GridControl* prop = d->grdProp[i];
        connect(prop, &GridControl::BeforeEdit, this,
                [this, i](int row, int col, bool& cancel) { grdProp_BeforeEdit(i, row, col, cancel); });
        connect(prop, &GridControl::ValidateEdit, this,
                [this, i](int row, int col, bool& cancel) { grdProp_ValidateEdit(i, row, col, cancel); });
        // For a date column the handler cancels the grid's own editor and opens the date picker
        // instead. The picker's signals are connected in dtPick(), when it is first needed, not
        // here.
        connect(prop, &GridControl::StartEdit, this,
                [this, i](int row, int col, bool& cancel) { grdProp_StartEdit(i, row, col, cancel); });
        connect(prop, &GridControl::CellButtonClick, this,
                [this, i](int row, int col) { grdProp_CellButtonClick(i, row, col); });
        // No row changes under an open date editor.
        connect(prop, &GridControl::BeforeRowColChange, this, [this, i](int, int, int, int, bool& cancel) {
            // Only the grid under the editor is held: with it open over grid 1, rows can still
            // change in grids 0 and 2.
            if (d->dtPickIndex == i)
                cancel = true;
        });
        // The menu follows the tab: 5 for stock, 3 for prices and 4 for the bill of materials.
        connect(prop, &GridControl::MouseDown, this, [this, i](int button, int, int, int) {
            if (button == 2)
                ShowPopupMenu(i == goods::kStockTab ? 5 : i == goods::kPriceTab ? 3 : 4);
        });
    }
    connect(d->lstProp, &QListWidget::itemDoubleClicked, this, [this] { lstProp_DblClick(); });
    // Connected after the tabs were added: adding the first one already emits currentChanged,
    // which would call TabProp_Switch in the middle of building.
    connect(d->TabProp, &QTabWidget::currentChanged, this, [this](int tab) { TabProp_Switch(tab); });
    // clicked comes from the user only; setting the box from code with setChecked does not run the
    // handler.
    connect(d->chkShowCK, &QCheckBox::clicked, this, [this] { chkShowCK_Click(); });
    // The stock tab shows batches from its next loading on.
    connect(d->chkShowPiHao, &QCheckBox::clicked, this, [this](bool checked) { d->showPiHao = checked; });
    // activated fires only on a choice by the user, even of the item already current, so filling
    // the list or setting its index from code does not run the handler.
    connect(d->cmbField, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbField_Click(); });
    // Enter sends find in lower case while the button sends Find, so tbrTop_ButtonClick has to
    // ignore case.
    connect(d->txtValue, &QLineEdit::returnPressed, this, [this] { tbrTop_ButtonClick(QStringLiteral("find")); });
}

// Both overloads return the live state, not a copy; the reference is valid only as long as the
// window.
const GoodsState& frmGoods::State() const { return *d; }
GoodsState& frmGoods::State() { return *d; }
// May be null, and may be a goods library instead of the account set; callers have to check which
// before touching stock or bill data.
platform::db::DbGate11* frmGoods::Database() const { return d->db; }
platform::tree::TreeView& frmGoods::treeGroup() const { return *d->treeGroup; }
platform::grid::GridControl& frmGoods::grdPage() const { return *d->grdPage; }
// at() throws for an index outside the array; a negative one turns into a huge size_t and is
// caught in the same way.
platform::grid::GridControl& frmGoods::grdProp(int index) const { return *d->grdProp.at(size_t(index)); }
QTabWidget* frmGoods::TabProp() const { return d->TabProp; }
QComboBox* frmGoods::cmbField() const { return d->cmbField; }
QLineEdit* frmGoods::txtValue() const { return d->txtValue; }
QComboBox* frmGoods::cmbValue() const { return d->cmbValue; }
QDateTimeEdit* frmGoods::dtpStart() const { return d->dtpStart; }
QDateTimeEdit* frmGoods::dtpEnd() const { return d->dtpEnd; }
QCheckBox* frmGoods::chkShowCK() const { return d->chkShowCK; }
QLabel* frmGoods::lblFlag() const { return d->lblFlag; }
QListWidget* frmGoods::lstProp() const { return d->lstProp; }

// Finds a button by key in any case. Keys repeat across the bars and the first match wins: Add
// gives the goods toolbar's button, not that of the bill of materials or the pictures. Menu
// entries are not in a bar's own action list, so Save gives the tbrProp button and not the library
// entry.
QAction* frmGoods::ToolAction(const QString& key) const {
    for (QToolBar* bar : {d->tbrTop, d->tbrGroup, d->tbrProp, d->tbrPropEx})
        for (QAction* action : bar->actions())
            if (action->objectName().compare(key, Qt::CaseInsensitive) == 0)
                return action;
    // Null for an unknown key, so the caller must check before using the action.
    return nullptr;
}
