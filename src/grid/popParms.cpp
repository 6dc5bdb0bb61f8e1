/*
 * Lets the user choose a goods code from a group tree and a goods list, with stock, price and BOM
 * details of the current goods on tabs below. ShowPopEditor builds the window, calls Init to store
 * the database and load the top groups, and shows it modally. A group click fills the goods list
 * through LoadMtlList; a change of row or tab then refreshes the details through LoadProp, for the
 * tab in mCurTab only. Buttons, picker keys and a double click on the goods end in Finish, which
 * leaves ModalResult and ResultText for the opener. Unload comes last and stores the window
 * settings.
 */
#include "popParms.h"

#include "PickerKeys.h"

#include "GridCopyRows.h"
#include "PopupPlacement.h"
#include "controls/GroupTreeIcons.h"
#include "controls/GroupTreeLoad.h"
#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/mdlIndex.h"
#include "core/mdlReg.h"
#include "mdlGridExLoad.h"
#include "mdlGridExSetup.h"
#include "mdlGridExSupport.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "security/DataScope.h"
#include "core/PassOver.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using platform::grid::GridControl;
using platform::tree::Node;

namespace {

constexpr int kWidthTwips = 9045;
constexpr int kHeightTwips = 4140;
constexpr int kTwips = platform::grid::TwipsPerPixel;
// The one kind for which Init sets up grids and tree; with another kind it sets just the title.
constexpr long kGoodsPickerKind = 2;
constexpr long kPickerGoodsGridType = 4;
// In tab order: element i sets up mProps[i], the grid on tab i.
constexpr std::array<long, 3> kPropGridTypes{21, 22, 154};
constexpr int kStockTab = 0;
constexpr int kPriceTab = 1;
constexpr int kBomTab = 2;
constexpr int kFewNodes = 20;        // a tree this small opens whole
constexpr long kRootGroup = 1;       // groups 0 and 1 list the whole catalogue
using mdlGridEx::kKeyEnter;
using mdlGridEx::kKeyEscape;
// A band no higher than this counts as shut, and its height is neither remembered nor saved.
constexpr int kClosedBandTwips = 15;
const QString kGroupTable = QStringLiteral("Pub_CJGroup");
const QString kPickerGoodsTable = QStringLiteral("Pub_CJB");
const QString kSettingPrefix = QStringLiteral("popParms");

const core::ErrOwner& Owner()
{
    static const core::ErrOwner owner = core::ErrOwner::Object(QStringLiteral("popParms"));
    return owner;
}

int Setting(const QString& key, int defaultValue)
{
    // Reads and writes share the prefix, so "ShowProp" is kept under "popParmsShowProp". The two
    // helpers have to stay in step or saved values are no longer found.
    return core::IntegerOf(mdlReg::GetRegSetting(kSettingPrefix + key, defaultValue));
}

void SaveSetting(const QString& key, int value)
{
    mdlReg::SaveRegSetting(kSettingPrefix + key, value);
}

// Turns a missing database or a failed query into an exception, so callers can use the returned
// recordset without a null check.
platform::db::RecordsetPtr OpenOrRaise(platform::db::DbGate11* db, const QString& sql, const QVariantList& values)
{
    if (db == nullptr)
        throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("帐套未打开"));
    auto rs = db->OpenRsParams(sql, values);
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, db->ErrorText());
    return rs;
}

QString NumberCell(const QVariant& value)
{
    return mdlGridEx::support::NumberText(core::NumberOf(value));
}

using core::PassOver;

// The band of the goods list and the property tabs; after each layout it
// hands the tab band its remembered height again.
class BandSplitter : public QSplitter {
public:
    BandSplitter(QWidget* parent, std::function<void()> laidOut)
        : QSplitter(Qt::Vertical, parent), mLaidOut(std::move(laidOut))
    {
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // The base class divides the new height first; the callback then replaces that division
        // with the remembered one. In the other order the remembered height would be lost at each
        // resize.
        QSplitter::resizeEvent(event);
        mLaidOut();
    }

private:
    std::function<void()> mLaidOut;
};

} // namespace

popParms::popParms(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , mTitle(new QLabel(QStringLiteral("提示！"), this))
    , mToolbar(new QToolBar(this))
    , mShowCK(new QCheckBox(QStringLiteral("仅显示仓库商品"), this))
    , mShowProp(new QCheckBox(QStringLiteral("显示属性"), this))
    , mExit(new QToolButton(this))
    , mTree(new platform::tree::TreeView(this))
    , mGoods(new GridControl(this))
    , mTabs(new QTabWidget(this))
    , mBand(new BandSplitter(this, [this] { ApplyBandHeight(); }))
{
    setObjectName(QStringLiteral("popParms"));
    // Has to run before the loop below, since findChildren reaches only widgets that already
    // exist.
    BuildLayout();
    // Enter and Escape answer wherever the focus is, before the focused
    // control (a grid, the tree, a check box) can take them.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // Settings that cannot be read leave the window's defaults: the picker still works.
    PassOver([&] { ReadSettings(); });
}

popParms::~popParms() = default;

void popParms::BuildLayout()
{
    setFixedSize(kWidthTwips / kTwips, kHeightTwips / kTwips);
    mTitle->setObjectName(QStringLiteral("lblTil"));
    mToolbar->setObjectName(QStringLiteral("tbrTop"));
    // The second text of each pair is both the action's object name and the key that ToolbarClick
    // compares, so a changed key must be changed there too.
    const std::array<std::pair<QString, QString>, 4> buttons{{{QStringLiteral("置空"), QStringLiteral("Null")},
                                                             {QStringLiteral("查找"), QStringLiteral("Find")},
                                                             {QStringLiteral("确定"), QStringLiteral("OK")},
                                                             {QStringLiteral("取消"), QStringLiteral("Close")}}};
    for (const auto& [caption, key] : buttons) {
        QAction* action = mToolbar->addAction(caption);
        action->setObjectName(key);
        // The lambda holds its own copy of the key because the array is gone once this method
        // returns.
        connect(action, &QAction::triggered, this, [this, key = key] { ToolbarClick(key); });
    }
    mShowCK->setObjectName(QStringLiteral("chkShowCK"));
    mShowProp->setObjectName(QStringLiteral("chkShowProp"));
    mToolbar->addWidget(mShowCK);
    mToolbar->addWidget(mShowProp);
    mExit->setObjectName(QStringLiteral("CmdExit"));
    mExit->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    mExit->setAutoRaise(true);
    mTree->setObjectName(QStringLiteral("treeGroup"));
    mTree->SetImageList(controls::TreeIcons());
    mGoods->setObjectName(QStringLiteral("grdPage"));
    mTabs->setObjectName(QStringLiteral("TabProp"));
    const std::array<QString, 3> tabCaptions{QStringLiteral("库存信息"), QStringLiteral("价格信息"), QStringLiteral("BOM信息")};
    // The loop index ties things together: tab i, grid mProps[i], caption i and the constants
    // kStockTab, kPriceTab and kBomTab must keep the same order.
    for (int i = 0; i < 3; ++i) {
        mProps[i] = new GridControl(mTabs);
        mProps[i]->setObjectName(QStringLiteral("grdProp%1").arg(i));
        mTabs->addTab(mProps[i], tabCaptions[i]);
    }

    auto* top = new QHBoxLayout();
    top->addWidget(mTitle);
    top->addWidget(mToolbar, 1);
    top->addWidget(mExit);
    mBand->addWidget(mGoods);
    mBand->addWidget(mTabs);
    // ApplyBandHeight hides the tabs by giving them size 0; a child that is not collapsible would
    // keep its minimum height instead.
    mBand->setChildrenCollapsible(true);
    auto* body = new QSplitter(Qt::Horizontal, this);
    body->addWidget(mTree);
    body->addWidget(mBand);
    body->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    layout->addWidget(body, 1);

    // clicked is raised by the user and not by setChecked, so ReadSettings can tick the boxes
    // without starting these handlers and calls ShowPropClick itself.
    connect(mShowCK, &QCheckBox::clicked, this, &popParms::ShowCKClick);
    connect(mShowProp, &QCheckBox::clicked, this, &popParms::ShowPropClick);
    connect(mExit, &QToolButton::clicked, this, &popParms::CmdExitClick);
    connect(mTabs, &QTabWidget::currentChanged, this, &popParms::SwitchTab);
    // Raised when the handle is moved, not by setSizes, so mGridHeight follows the user's drags
    // alone. Dragging the band shut gives 0, which is not above kClosedBandTwips, and the former
    // height is kept for the next time.
    connect(mBand, &QSplitter::splitterMoved, this, [this] {
        if (mShowPropValue == 1 && mBand->sizes().value(1) * kTwips > kClosedBandTwips)
            mGridHeight = mBand->sizes().value(1) * kTwips;
    });
    connect(mTree, &platform::tree::TreeView::NodeClick, this, [this](Node node) { GroupClick(node.Key()); });
    // Init loads the top level alone; the children of a group are read when its node is opened.
    connect(mTree, &platform::tree::TreeView::Expand, this, [this](Node node) {
        core::LoggedSteps(this, QStringLiteral("treeGroup_Expand")).Run([&] { LoadGroupLevel(node); });
    });
    // The column numbers are dropped, so a move within one row arrives with equal rows and is
    // passed over by GoodsRowChanged.
    connect(mGoods, &GridControl::AfterRowColChange, this,
            [this](int oldRow, int, int newRow, int) { GoodsRowChanged(oldRow, newRow); });
    connect(mGoods, &GridControl::DblClick, this, &popParms::PickCurrent);
}

void popParms::ReadSettings()
{
    ModalResult = 0;
    mShowPropValue = Setting(QStringLiteral("ShowProp"), 1);
    mShowCKValue = Setting(QStringLiteral("ShowCK"), 0);
    mGridHeight = Setting(QStringLiteral("GridHeight"), 1500);
    mShowProp->setChecked(mShowPropValue == 1);
    mShowCK->setChecked(mShowCKValue == 1);
    // Ticking the box above does not move the splitter; this call applies the stored choice and
    // mGridHeight, which must be read before it.
    ShowPropClick(mShowPropValue == 1);
    const int tab = Setting(QStringLiteral("TabPropCurTab"), 0);
    // A stored index outside the existing tabs is passed over and the current tab stays.
    if (tab >= 0 && tab < mTabs->count())
        mTabs->setCurrentIndex(tab);
    // Read back from the widget, since currentChanged does not come when the stored tab was
    // already the current one.
    mCurTab = mTabs->currentIndex();
    // Done after the stored tab was chosen. If that was the BOM tab, Qt moves to another one and
    // SwitchTab brings mCurTab into line.
    if (core::gHideBOM == 1)
        mTabs->setTabVisible(kBomTab, false);
}

// Only writes settings and frees nothing. ShowPopEditor calls it once the modal call has returned,
// after a pick and after a cancel alike.
void popParms::Unload()
{
    SaveSetting(QStringLiteral("ShowProp"), mShowPropValue);
    SaveSetting(QStringLiteral("ShowCK"), mShowCKValue);
    // BandHeight gives 0 while the tabs are switched off, so the stored height is left as it is
    // and not overwritten with 0.
    if (BandHeight() > kClosedBandTwips)
        SaveSetting(QStringLiteral("GridHeight"), BandHeight());
    SaveSetting(QStringLiteral("TabPropCurTab"), mCurTab);
}

int popParms::BandHeight() const
{
    return mShowPropValue == 1 ? mGridHeight : 0;
}

void popParms::Init(const QString& sTitle, const QString& /*sResult*/, long lType, platform::db::DbGate11* db)
{
    // Kind and database must be set before a group is loaded or clicked, because the loading
    // methods below use mDb.
    mKind = lType;
    mDb = db;
    mTitle->setText(sTitle);
    if (mKind != kGoodsPickerKind)
        return;
    // The picker is set up inside the editor's opening of it, whose failures are logged under its name.
    core::LoggedSteps steps("mdlGridEx", QStringLiteral("ShowPopEditor"));
    steps.Run([&] {
        mTree->SetTag(kGroupTable);
        // The grids get their columns before any group can be clicked, as later loads find their
        // cells by column key.
        mdlGridEx::InitGridByType(*mGoods, kPickerGoodsGridType, true, 0);
        mGoods->SetFixedRows(1);
        for (int i = 0; i < 3; ++i)
            mdlGridEx::InitGridByType(*mProps[i], kPropGridTypes[i], true, 0);
    });
    // An empty node stands for the parent of the top level.
    steps.Run([&] { LoadGroupLevel(Node()); });
    steps.Run([&] {
        // Counted after the top level is in: 19 nodes are opened at once, 20 stay closed.
        if (mTree->Nodes().Count() < kFewNodes)
            mdlIndex::ExpandNode(*mTree);
    });
}

// One level of the goods groups through the shared group-tree loader: the
// top level without a parent, else the children of a node not yet read.
// Names only, every group, no further condition.
void popParms::LoadGroupLevel(const Node& parent)
{
    bool showCode = false;
    QString noCondition;
    mdlIndex::LoadIndex(*mTree, mDb, parent, 0, showCode, QString(), noCondition);
}

void popParms::GroupClick(const QString& nodeKey)
{
    // A group that cannot be listed keeps what was listed so far; the user can click again.
    PassOver([&] {
        // The number at the start of the node key is the group ID.
        const long id = core::LeadingInteger(nodeKey);
        if (id == mGroupID)
            return;
        mGroupID = id;
        LoadMtlList();
    });
}

void popParms::LoadMtlList()
{
    // Groups 0 and 1 both stand for the whole catalogue, kept as the root.
    const bool wholeCatalogue = mGroupID == 0 || mGroupID == kRootGroup;
    if (wholeCatalogue)
        mGroupID = kRootGroup;
    // The group ID is a number: it is written into the statement as one.
    const QString groupID = QString::number(mGroupID);
    // With the box off the goods table is read directly. With it on, only goods with a matching
    // warehouse row are listed, which needs the join below.
    if (mShowCKValue != 1) {
        if (wholeCatalogue)
            LoadGoodsLines(QStringLiteral("Select * From ") + kPickerGoodsTable + QStringLiteral("  Order By Code "));
        else
            LoadGoodsLines(QStringLiteral("Select * From ") + kPickerGoodsTable + QStringLiteral(" where GroupID=") +
                           groupID + QStringLiteral(" Order By Code "));
    } else {
        // A condition that is true for each row keeps the Where clause complete when no group
        // limits it.
        QString groupCondition = QStringLiteral("1=1");
        if (!wholeCatalogue) {
            groupCondition = QStringLiteral(" GroupID=") + groupID;
        } else {
            const Node selected = mTree->SelectedItem();
            // For the whole catalogue under a node with more than 20 children nothing is read at
            // all, and the goods list stays as it was.
            if (selected && selected.Children() > kFewNodes)
                return;
        }
        // The parentheses matter once the warehouse condition is added. And binds tighter than Or,
        // so without them a row with DownAmount<>0 would pass in any warehouse.
        QString limit = QStringLiteral(" (DownAmount<>0 Or UpAmount<>0) ");
        // The list goes into the statement as it stands, so it has to be in a form that fits
        // inside In (...). An empty list means no limit by warehouse.
        if (!mdlSystem::gUserCKList.isEmpty())
            limit = QStringLiteral(" (DownAmount<>0 Or UpAmount<>0)   And  CKName In (") + mdlSystem::gUserCKList
                    + QLatin1Char(')');
        // Group By leaves one row per goods code. Without it, goods with matching rows in three
        // warehouses would be listed three times.
        LoadGoodsLines(QStringLiteral("SELECT C.*, J.CLCode FROM v_PubCJB AS C INNER JOIN (Select CLCode From JXC_CKCJB  Where ")
                       + limit + QStringLiteral(" Group By CLCode ) AS J ON C.Code = J.CLCode Where ") + groupCondition
                       + QStringLiteral(" Order By C.Code"));
    }
    if (mGoods->Rows() > mGoods->FixedRows()) {
        mGoods->SetRow(mGoods->FixedRows());
        // A first row the grid cannot scroll to is still current and listed.
        PassOver([&] { mGoods->ShowCell(mGoods->FixedRows(), 1); });
        // Called directly rather than left to the row-change signal: if the first row was already
        // current, GoodsRowChanged would see equal rows and load nothing.
        LoadProp(mCurTab, GoodsCodeOfRow(mGoods->FixedRows()));
    }
}

// The goods of a statement as goods lines, each row keeping its line.
void popParms::LoadGoodsLines(const QString& sql)
{
    // The function that fills the rows is installed from elsewhere and may be empty, hence the
    // check. GoodsCodeOfRow asks the same service for the code of a row, so both functions must
    // agree on what a row keeps.
    const auto& load = grid::GoodsLines().loadRows;
    if (!load)
        throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("商品明细服务未安装"));
    if (mDb == nullptr)
        throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("帐套未打开"));
    load(*mGoods, mDb, sql);
}

// Rows of a query into a property grid, each row keeping its record ID.
void popParms::LoadGoodsRows(const QString& sql, const QVariantList& values, GridControl& grid)
{
    // Emptied before the query, so a failed read leaves no rows of the previous goods on show.
    grid.SetRows(grid.FixedRows());
    auto rs = OpenOrRaise(mDb, sql, values);
    mdlGridEx::LoadGridByRs(grid, *rs, true, 0, false);
    if (!rs->HasField(QStringLiteral("ID")))
        return;
    // The loader has read through the records, so they are rewound. Row and record then move on
    // together, which needs one grid row per record in the same order.
    rs->MoveFirst();
    for (int row = grid.FixedRows(); row < grid.Rows() && !rs->Eof(); ++row, rs->MoveNext())
        grid.SetRowData(row, rs->Value(QStringLiteral("ID")));
}

QString popParms::GoodsCodeOfRow(int row) const
{
    const auto& code = grid::GoodsLines().codeOfRow;
    if (!code)
        throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("商品明细服务未安装"));
    return code(*mGoods, row);
}

void popParms::GoodsRowChanged(int oldRow, int newRow)
{
    // Row 0 is the header row that Init sets up.
    if (newRow < 1 || newRow >= mGoods->Rows() || newRow == oldRow)
        return;
    try {
        LoadProp(mCurTab, GoodsCodeOfRow(newRow));
    } catch (...) {
        // Exceptions must not leave a slot and run through Qt's signal code. LoadProp logs its own
        // failures, so what arrives here comes from finding the goods code.
        mdlFile::WriteErrorLog(Owner(), QStringLiteral("grdPage_AfterRowColChange"));
    }
}

void popParms::SwitchTab(int newTab)
{
    if (newTab == mCurTab)
        return;
    // Set before the load, so that later row changes fill the new tab even if this load fails.
    mCurTab = newTab;
    try {
        // Hidden tabs are not kept up to date, so the new tab is read for the current goods. With
        // no goods row current there is nothing to read.
        if (mGoods->Row() >= mGoods->FixedRows() && mGoods->Row() < mGoods->Rows())
            LoadProp(newTab, GoodsCodeOfRow(mGoods->Row()));
    } catch (...) {
        mdlFile::WriteErrorLog(Owner(), QStringLiteral("TabProp_Switch"));
    }
}

void popParms::LoadProp(int tab, const QString& goodsCode)
{
    try {
        switch (tab) {
        case kStockTab:
            LoadStock(goodsCode);
            break;
        case kPriceTab:
            // The code is passed as a parameter, so a quote in it cannot break the statement.
            LoadGoodsRows(QStringLiteral("Select * From Pub_CJPrice Where Code=?"), {goodsCode}, *mProps[kPriceTab]);
            break;
        case kBomTab:
            // SwitchTab cannot normally reach a hidden BOM tab; the test also keeps a direct call
            // from reading it.
            if (core::gHideBOM != 1)
                LoadGoodsRows(QStringLiteral("Select * From SC_Bom Where ParentCode=?"), {goodsCode}, *mProps[kBomTab]);
            break;
        default:
            break;
        }
    } catch (...) {
        // Failures end here, so the goods list stays usable; the code is logged to show which
        // goods failed.
        mdlFile::WriteErrorLog(Owner(), QStringLiteral("LoadProp"), goodsCode);
    }
}

// Stock of the goods in every warehouse the user may see. A warehouse
// without a stock row gets one with default values; the unique key on
// (CKName, CLCode) makes a second workstation's insert fail, and the row it
// made is read instead.
void popParms::LoadStock(const QString& goodsCode)
{
    GridControl& grid = *mProps[kStockTab];
    grid.SetRows(grid.FixedRows());
    // The returned text is used as a finished condition after "where"; an empty one means that
    // every warehouse is listed.
    const QString scope = mdlSystem::GetPermGroupFilter(QStringLiteral("JXC_CK"), QStringLiteral("ID"), 0, 0, 0);
    const QString sql = scope.isEmpty() ? QStringLiteral("Select * From JXC_CK   Order By OrderNo")
                                        : QStringLiteral("Select * From JXC_CK where ") + scope
                                              + QStringLiteral("  Order By OrderNo");
    auto warehouses = OpenOrRaise(mDb, sql, {});
    const int nameCol = grid.ColIndex(QStringLiteral("CKName"));
    const QString selectStock = QStringLiteral("Select * From JXC_CKCJB Where  CkName=? And CLCode = ? ");
    for (; !warehouses->Eof(); warehouses->MoveNext()) {
        const QVariant nameValue = warehouses->Value(QStringLiteral("Name"));
        const QString name = platform::IsNullOrEmpty(nameValue) ? QString() : nameValue.toString();
        const int row = grid.Rows();
        // The old row count is the index of the new row: with only one header row present, the
        // first warehouse goes into row 1. The row is added before its stock is read, so the
        // warehouse name shows in any case.
        grid.SetRows(row + 1);
        grid.SetTextMatrix(row, nameCol, name);
        auto stock = OpenOrRaise(mDb, selectStock, {name, goodsCode});
        if (stock->Eof()) {
            const bool added = mDb->ExecSqlParams(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode) Values (?, ?)"),
                                                  {name, goodsCode});
            // A unique-key conflict means that the row exists by now, which is all that is needed.
            // Any other failure ends the load.
            if (!added && !mdlIndex::IsUniqueKeyConflict(mDb->ErrorText()))
                throw platform::AppError(platform::errnum::DatabaseError, mDb->ErrorText());
            // Read again in both cases, since the insert names just the two key columns and the
            // amounts come from the stored row.
            stock = OpenOrRaise(mDb, selectStock, {name, goodsCode});
            // Still no row: the warehouse stays listed with its amounts blank.
            if (stock->Eof())
                continue;
        }
        // Each name serves both as the recordset field and as the key of the grid column.
        for (const QString& key : {QStringLiteral("Amount"), QStringLiteral("UpAmount"), QStringLiteral("DownAmount")})
            grid.SetTextMatrix(row, grid.ColIndex(key), NumberCell(stock->Value(key)));
    }
}

void popParms::ShowCKClick(bool checked)
{
    // Stores the choice without reading anything; LoadMtlList uses it the next time it runs.
    mShowCKValue = checked ? 1 : 0;
}

void popParms::ShowPropClick(bool checked)
{
    mShowPropValue = checked ? 1 : 0;
    ApplyBandHeight();
}

// Divides the band between goods and tabs from mGridHeight and mShowPropValue. It runs at each
// resize of the band and at each click on the box, so it must not change those two values.
void popParms::ApplyBandHeight()
{
    const int band = (mBand->height() > 0 ? mBand->height() : height()) - mBand->handleWidth();
    // With 250 pixels free and 100 remembered for the tabs, the goods get 150. The lower limit of
    // 1 keeps the goods list from collapsing when the remembered height exceeds the band.
    const int goods = std::max(1, band - mGridHeight / kTwips);
    if (mShowPropValue == 1) {
        // A hidden child gets no room in a splitter, so the tabs are shown before the sizes are
        // set.
        mTabs->show();
        mBand->setSizes({goods, mGridHeight / kTwips});
    } else {
        // The splitter spreads its whole height over the sizes given, so the goods list also takes
        // the room of the tabs.
        mBand->setSizes({goods, 0});
    }
}

void popParms::KeyPress(int keyAscii)
{
    if (keyAscii == kKeyEnter)
        PickCurrent();
    else if (keyAscii == kKeyEscape)
        Finish(2, ResultText);
}

void popParms::PickCurrent()
{
    // Without a current goods row, Enter, OK and a double click do nothing and the window stays
    // open.
    if (mGoods->Row() < mGoods->FixedRows())
        return;
    Finish(1, mGoods->TextMatrix(mGoods->Row(), mGoods->ColIndex(QStringLiteral("Code"))));
}

void popParms::ToolbarClick(const QString& key)
{
    try {
        // "null" and "find" count as picks too: the opener gets True with an empty text or the
        // word "Find" as the result, and has to tell these from a goods code.
        const QString k = key.toLower();
        if (k == QLatin1String("null"))
            Finish(1, QString());
        else if (k == QLatin1String("find"))
            Finish(1, QStringLiteral("Find"));
        else if (k == QLatin1String("ok"))
            PickCurrent();
        else if (k == QLatin1String("close"))
            CmdExitClick();
    } catch (...) {
        mdlFile::WriteErrorLog(Owner(), QStringLiteral("tbrTop_ButtonClick"));
    }
}

void popParms::CmdExitClick()
{
    Finish(2, ResultText);
}

void popParms::Finish(long result, const QString& text)
{
    // Both values are set before done() ends the modal loop, because ShowPopEditor reads them as
    // soon as it returns. A cancel passes ResultText itself, which leaves the text unchanged.
    ModalResult = result;
    ResultText = text;
    hide();
    done(result == 1 ? QDialog::Accepted : QDialog::Rejected);
}

bool popParms::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        if (const int key = mdlGridEx::PickerKeyCode(*static_cast<QKeyEvent*>(event))) {
            KeyPress(key);
            // Returning true keeps the key from the focused control, so Enter does not also act on
            // a button or grid.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void popParms::keyPressEvent(QKeyEvent* event)
{
    // The filter sits on the child widgets and not on the dialog, so keys sent to the dialog
    // itself are handled here.
    if (const int key = mdlGridEx::PickerKeyCode(*event))
        KeyPress(key);
    else
        QDialog::keyPressEvent(event);
}

GridControl& popParms::grdPage() const { return *mGoods; }
GridControl& popParms::grdProp(int index) const { return *mProps.at(index); }
platform::tree::TreeView& popParms::treeGroup() const { return *mTree; }
QTabWidget& popParms::TabProp() const { return *mTabs; }
QCheckBox& popParms::chkShowCK() const { return *mShowCK; }
QCheckBox& popParms::chkShowProp() const { return *mShowProp; }

namespace mdlGridEx {

bool ShowPopEditor(GridControl& grid, const QString& colKey, const QString& sTitle, QString& sResult, long lType)
{
    try {
        // Made current first because SetPopFormPos is given the grid but not the column.
        grid.SetCol(grid.ColIndex(colKey));
        popParms picker(PopupOwner(&grid));
        SetPopFormPos(grid, picker);
        // Loads the groups before the window appears, so it opens with its tree filled.
        picker.Init(sTitle, sResult, lType, core::gDbAdo.get());
        controls::ShowModal(picker);
        const bool picked = picker.ModalResult == 1;
        // sResult is written on a pick alone; after a cancel the caller's text is untouched.
        if (picked)
            sResult = picker.ResultText;
        picker.Unload();
        return picked;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("ShowPopEditor"), colKey);
        // To the caller a failure looks like a cancel; the log entry with the column key tells
        // them apart.
        return false;
    }
}

} // namespace mdlGridEx
