// The category-set window's set-up, groups and closing.
#include "dlgTypeSetEx.h"

#include "TypeListRow.h"

#include "controls/GroupTreeIcons.h"
#include "controls/GroupTreeLoad.h"
#include "controls/PaneSizes.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/mdlReg.h"
#include "designers/DesignerSupport.h"
#include "grid/mdlGridExComboLists.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExOutline.h"
#include "grid/mdlGridExSetup.h"
#include "lists/ValueLists.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridNode.h"
#include "startup/AccountSetGridSetup.h"
#include "platform/grid/GridTypes.h"
#include "platform/tree/TreeView.h"
#include "security/UserPermissions.h"

#include <QAction>
#include <QLabel>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

using platform::grid::GridControl;
using platform::tree::TreeView;

namespace {

// Command id whose rights govern the window: Form_Load asks it for the browse right and keeps it
// in mlngMsgID for the later add, delete and print checks.
constexpr long kCategorySetCommand = 1246;

// Finds a button by the object name AddButtons gave it, in exact case, and returns null for an
// unknown key. Form_Load uses the result without a test, so the keys listed there must exist in
// BuildControls.
QAction* ButtonOf(QToolBar& bar, const QString& key) {
    for (QAction* action : bar.actions())
        if (action->objectName() == key)
            return action;
    return nullptr;
}

// One toolbar button as plain literals. The key is both the object name and the word sent to the
// handler; an empty tip means that no tooltip is set.
struct BarButton {
    const char* key;
    const char* caption;
    const char* tip;
};

// Builds the buttons in list order and ties them to one handler. The lambda holds its own copies
// of handler and key, since it is called long after this function and its arguments are gone.
void AddButtons(QToolBar& bar, std::initializer_list<BarButton> buttons, const std::function<void(const QString&)>& handler) {
    for (const BarButton& b : buttons) {
        // Captions and tips are Chinese and read as UTF-8; the keys are plain ASCII, for which
        // Latin-1 is enough.
        QAction* action = bar.addAction(QString::fromUtf8(b.caption));
        action->setObjectName(QString::fromLatin1(b.key));
        // Without a tip Qt shows the action's text as the tooltip.
        if (*b.tip)
            action->setToolTip(QString::fromUtf8(b.tip));
        const QString key = QString::fromLatin1(b.key);
        QObject::connect(action, &QAction::triggered, &bar, [handler, key] { handler(key); });
    }
}

} // namespace

// Builds the controls but loads no data. The definition comes with Init, and the contents with
// Form_Load, which needs the grid types and table names that Init reads.
dlgTypeSetEx::dlgTypeSetEx(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgTypeSetEx"));
    setWindowTitle(QStringLiteral("类型设置"));
    setWindowFlag(Qt::Window);
    BuildControls();
}

dlgTypeSetEx::~dlgTypeSetEx() = default;

// Creates both group views, the grid and the tree, because the show type is not settled yet;
// Form_Load later shows one and hides the other. The item pane with its own toolbar, hint and grid
// is the same for both.
void dlgTypeSetEx::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tbrGroup = new QToolBar(this);
    tbrGroup->setObjectName(QStringLiteral("tbrGroup"));
    AddButtons(*tbrGroup,
               {{"Add", "增加", "增加"}, {"GroupAddChild", "下级", "增加子结点"}, {"Edit", "修改", "修改"},
                {"Delete", "删除", "删除"}, {"Export", "导出", "导出到Excel"}, {"Top", "顶部", ""}, {"Up", "向上", ""},
                {"Down", "向下", ""}, {"Bottom", "底部", ""}, {"Exit", "退出", ""}},
               [this](const QString& key) { tbrGroup_ButtonClick(key); });
    layout->addWidget(tbrGroup);
    elcMain = new QSplitter(Qt::Vertical, this);
    elcMain->setObjectName(QStringLiteral("elcMain"));
    auto* groups = new QWidget(elcMain);
    auto* groupLayout = new QVBoxLayout(groups);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    grdLeft = new GridControl(groups);
    grdLeft->setObjectName(QStringLiteral("grdLeft"));
    grdLeft->SetEditable(platform::grid::EditKbdMouse);
    treeGroup = new TreeView(groups);
    treeGroup->setObjectName(QStringLiteral("treeGroup"));
    treeGroup->setVisible(false);
    groupLayout->addWidget(grdLeft);
    groupLayout->addWidget(treeGroup);
    auto* items = new QWidget(elcMain);
    auto* itemLayout = new QVBoxLayout(items);
    itemLayout->setContentsMargins(0, 0, 0, 0);
    tbrTop = new QToolBar(items);
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    AddButtons(*tbrTop,
               {{"Add", "增加", "增加"}, {"AddSame", "类似", ""}, {"Delete", "删除", "删除"}, {"Export", "导出", "导出到Excel"},
                {"Top", "顶部", ""}, {"Up", "向上", ""}, {"Down", "向下", ""}, {"Bottom", "底部", ""}, {"Exit", "退出", ""}},
               [this](const QString& key) { tbrTop_ButtonClick(key); });
    lblMsg = new QLabel(QStringLiteral("说明："), items);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    lblMsg->setStyleSheet(QStringLiteral("color: blue"));
    grdPage = new GridControl(items);
    grdPage->setObjectName(QStringLiteral("grdPage"));
    grdPage->SetEditable(platform::grid::EditKbdMouse);
    itemLayout->addWidget(tbrTop);
    itemLayout->addWidget(lblMsg);
    // The stretch factor gives spare height to the grid, not to the toolbar or the hint.
    itemLayout->addWidget(grdPage, 1);
    layout->addWidget(elcMain, 1);

    // The signals are connected before data is loaded, so the handlers must cope with empty grids
    // and heading rows; they test the row before using it.
    connect(grdLeft, &GridControl::AfterRowColChange, this, &dlgTypeSetEx::grdLeft_AfterRowColChange);
    connect(grdLeft, &GridControl::AfterCollapse, this, &dlgTypeSetEx::grdLeft_AfterCollapse);
    connect(grdLeft, &GridControl::ValidateEdit, this, &dlgTypeSetEx::grdLeft_ValidateEdit);
    connect(grdLeft, &GridControl::AfterEdit, this, &dlgTypeSetEx::grdLeft_AfterEdit);
    connect(treeGroup, &TreeView::NodeClick, this,
            [this](const platform::tree::Node& node) { treeGroup_NodeClick(node.Key()); });
    // Children are fetched when a node is opened, so the tree need not be read whole at the start.
    connect(treeGroup, &TreeView::Expand, this, [this](const platform::tree::Node& node) {
        bool showCode = false;
        QString none;
        mdlIndex::LoadIndex(*treeGroup, Db(), node, 0, showCode, QString(), none);
    });
    // Button 2 is the right button. The argument 1 picks the group menu, while the item grid below
    // passes 0.
    connect(grdLeft, &GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            ShowPopupMenu(1);
    });
    connect(grdPage, &GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            ShowPopupMenu(0);
    });
    connect(grdPage, &GridControl::BeforeEdit, this, &dlgTypeSetEx::grdPage_BeforeEdit);
    connect(grdPage, &GridControl::ValidateEdit, this, &dlgTypeSetEx::grdPage_ValidateEdit);
    connect(grdPage, &GridControl::AfterEdit, this, &dlgTypeSetEx::grdPage_AfterEdit);
}

QAction* dlgTypeSetEx::GroupButton(const QString& key) const { return ButtonOf(*tbrGroup, key); }
QAction* dlgTypeSetEx::ItemButton(const QString& key) const { return ButtonOf(*tbrTop, key); }

// The connection given to Init wins over the program-wide one. The result can be null, which is
// why callers test it before they use it.
platform::db::DbGate11* dlgTypeSetEx::Db() const { return mDbAdo ? mDbAdo : core::gDbAdo.get(); }

// Decides which hint is shown and whether DeleteItems protects certain codes.
bool dlgTypeSetEx::IsSalaryDefinition() const { return mstrCode.compare(QLatin1String("ZTSZ"), Qt::CaseInsensitive) == 0; }

// Reads the category's definition from the system database, while the groups and items come from
// Db(). It must run before Form_Load. Without a system connection or a matching row the members
// keep what they had.
void dlgTypeSetEx::Init(long lTypeID, platform::db::DbGate11* db, long lShowType) {
    platform::db::DbGate11* sys = core::gDbSys.get();
    if (!sys)
        return;
    try {
        const std::optional<dictionaries::TypeListRow> row = dictionaries::ReadTypeListRow(*sys, lTypeID);
        if (!row)
            return;
        mstrCode = row->code;
        mstrName = row->name;
        mstrTableName = row->tableName;
        mstrTableGroup = row->tableGroup;
        mlngGridType = row->gridType;
        mlngGridTypeG = row->gridTypeG;
        mlngGridTypeCmb = row->gridTypeCmb;
        // Emptied first, so that entries of an earlier definition do not linger.
        mdicCmbList = CalcParmDictionary();
        // The second call fills a dictionary too, but just its returned caption list is wanted; a
        // separate one keeps mdicCmbList as the key call filled it.
        CalcParmDictionary captions;
        mstrCmbKeyList = mdlSystem::GetGridDispList(int(mlngGridTypeCmb), mdicCmbList, QStringLiteral("Key"));
        mstrCmbCaptionList = mdlSystem::GetGridDispList(int(mlngGridTypeCmb), captions, QStringLiteral("Caption"));
        // A lone bar is a list without entries; cleared, it gives the Code column an empty list.
        if (mstrCmbKeyList == QLatin1String("|"))
            mstrCmbKeyList.clear();
        // Show type and connection are taken over last, so an exception while reading leaves them
        // as they were.
        mlngShowType = lShowType;
        mDbAdo = db;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("Init"));
    }
}

void dlgTypeSetEx::SetMsgID(long lMsgID) { mlngMsgID = lMsgID; }

// Has to be set before Form_Load, which arranges the window by it once; the toolbar and unload
// code go on testing the same value.
void dlgTypeSetEx::SetParm(long lShowType) { mlngShowType = lShowType; }

// Returns false when the user lacks the browse right, before anything is loaded. The remaining
// work is split into logged steps whose order matters: columns first, then groups, then the lists
// and first items, and the saved position and pane sizes at the end.
bool dlgTypeSetEx::Form_Load() {
    // Replaces an id set earlier through SetMsgID.
    mlngMsgID = kCategorySetCommand;
    if (mdlSystem::IsNoPermMsg(kCategorySetCommand, shell::RecordOperation::Browse))
        return false;
    core::LoggedSteps steps(this, QStringLiteral("Form_Load"));
    steps.Run([&] {
        startup::SetAccountSetToolBarImages(*tbrGroup);
        startup::SetAccountSetToolBarImages(*tbrTop);
    });
    // The item grid's columns must exist before SetItemLists looks them up by key.
    steps.Run([&] { mdlGridEx::InitGridByType(*grdPage, mlngGridType, true, 0); });
    if (mlngShowType != 0) {
        grdLeft->setVisible(false);
        treeGroup->setVisible(true);
        treeGroup->SetImageList(controls::TreeIcons());
        // LoadIndex gets no table name as an argument, so the tag is set before the first load.
        treeGroup->SetTag(mstrTableGroup);
        // The tree can nest and rename its groups, so it shows these two buttons; it has no branch
        // for moves and export, so those are hidden.
        for (const char* key : {"GroupAddChild", "Edit"})
            GroupButton(QString::fromLatin1(key))->setVisible(true);
        for (const char* key : {"Top", "Up", "Down", "Bottom", "Export"})
            GroupButton(QString::fromLatin1(key))->setVisible(false);
        ItemButton(QStringLiteral("AddSame"))->setVisible(false);
        steps.Run([&] {
            bool showCode = false;
            QString none;
            // An empty node stands for the root, so this loads the top level.
            mdlIndex::LoadIndex(*treeGroup, Db(), platform::tree::Node(), 0, showCode, QString(), none);
            mdlIndex::ExpandNode(*treeGroup);
        });
        elcMain->setOrientation(Qt::Horizontal);
    } else {
        grdLeft->setVisible(true);
        treeGroup->setVisible(false);
        for (const char* key : {"GroupAddChild", "Edit"})
            GroupButton(QString::fromLatin1(key))->setVisible(false);
        steps.Run([&] {
            mdlGridEx::InitGridByType(*grdLeft, mlngGridTypeG, true, 0);
            // The group table's name is joined into the query, so it is checked first; without a
            // connection the grid keeps its columns and no rows.
            if (designers::IsPlainName(mstrTableGroup) && Db())
                mdlGridEx::LoadGridBySQL(*grdLeft, *Db(), QStringLiteral("Select * From ") + mstrTableGroup +
                                                              QStringLiteral(" Order By OrderNo"),
                                         true, 0, true);
        });
    }
    steps.Run([&] { SetItemLists(); });
    // The items of the group the cursor stands on from the start.
    if (mlngShowType == 0 && grdLeft->Rows() > grdLeft->FixedRows()) {
        // With one heading row and the cursor still on row 0, row 1 is taken.
        const int row = grdLeft->Row() >= grdLeft->FixedRows() ? grdLeft->Row() : grdLeft->FixedRows();
        // Calls the handler directly, as no cursor move has to happen at the start. It reads just
        // the new row, so the other numbers are fillers. In tree mode no items appear until a node
        // is clicked.
        grdLeft_AfterRowColChange(-1, -1, row, 1);
    }
    steps.Run([&] { mdlGridEx::InitGridComboList(*grdLeft, mlngGridTypeG, false); });
    lblMsg->setText(IsSalaryDefinition()
                        ? QStringLiteral("注意:ID,EmpID,CurMonQJDays,CQDays,EmpCode,EmpName,Sum,SJ,YFGZ等字段不能删除\r"
                                         "首次做工资帐套可以在下方点击右键利用自动填充数据功能！")
                        : QStringLiteral("注意:ID,Code,Name等系统字段不要删除！"));
    setWindowTitle(mstrName);
    // The position is kept under the grid type's number, the same key Form_Unload saves under.
    steps.Run([&] { mdlReg::LoadFormPosEx(*this, QString::number(mlngGridType), false); });
    steps.Run([&] {
        controls::SplitterPanes panes(*elcMain);
        long state = 1;
        // The two layouts split the window in different directions, so their sizes are kept under
        // different names. Form_Unload must use the same names and numbers, or the saved sizes
        // would not be found.
        if (mlngShowType != 0)
            mdlControl::RegLoadSaveElasticPos(PaneName(QStringLiteral("W0")), panes, 5, 0, state);
        else
            mdlControl::RegLoadSaveElasticPos(PaneName(QStringLiteral("H1")), panes, 4, 1, state);
    });
    // Set last, so Form_Unload saves nothing for a window that was refused or never got this far.
    mLoaded = true;
    return true;
}

// Gives known columns their drop-down lists by key, so one set of calls serves different grid
// types.
void dlgTypeSetEx::SetItemLists() {
    GridControl& grid = *grdPage;
    const auto setList = [&](const char* key, const QString& list) {
        const int col = grid.ColIndex(QString::fromLatin1(key));
        // A missing column is passed over, and so is column 0.
        if (col > 0)
            grid.SetColComboList(col, list);
    };
    setList("Code", mstrCmbKeyList);
    setList("Name", mstrCmbCaptionList);
    // An entry is written as the stored value after the hash sign, then the caption: choosing 计算项目
    // stands for 1 and 所得税项目 for -1.
    setList("TypeF", QStringLiteral("|#2;文本项目|#0;工资项目|#1;计算项目|#-1;所得税项目"));
    // The numbers matter beyond the display: DeleteItems refuses a row whose state is above 0,
    // which here means everything but 可供.
    setList("State", QStringLiteral("|#0;可供|#1;开单|#2;预订|#3;整理清洁|#4;维修|#5;保留|#6;停用"));
    setList("DataType", QStringLiteral("#0;自动型|#8;字符串|#5;数字型|#11;布尔型|#7;日期型"));
    setList("Alignment", QStringLiteral("#1;左对齐|#4;居中|#7;右对齐"));
}

// Saves position, current group and pane sizes. The two flags make it run at most once, and just
// after a completed Form_Load, so a second call during closing does no harm.
void dlgTypeSetEx::Form_Unload() {
    if (!mLoaded || mUnloaded)
        return;
    mUnloaded = true;
    core::LoggedSteps steps(this, QStringLiteral("Form_Unload"));
    steps.Run([&] { mdlReg::SaveFormPosEx(*this, QString::number(mlngGridType)); });
    // Keeps the id of the group last shown.
    steps.Run([&] { mdlReg::SaveRegSetting(QStringLiteral("ObjID"), qlonglong(mlngCurTypeID)); });
    steps.Run([&] {
        controls::SplitterPanes panes(*elcMain);
        if (mlngShowType != 0)
            mdlControl::RegSaveElasticPos(PaneName(QStringLiteral("W0")), panes, 5, 0, 1);
        else
            mdlControl::RegSaveElasticPos(PaneName(QStringLiteral("H1")), panes, 4, 1, 1);
    });
}

// Definitions that share a grid type share their pane sizes.
QString dlgTypeSetEx::PaneName(const QString& suffix) const {
    // With grid type 8003 and suffix W0 the name is "dlgTypeSetExelcMain8003W0".
    return objectName() + QStringLiteral("elcMain") + QString::number(mlngGridType) + suffix;
}

// QDialog's accept, reject and closing of a visible dialog all end here, so the settings are saved
// on each of these ways out. Saving comes before the base call, while the window still has its
// size and panes.
void dlgTypeSetEx::done(int result) {
    Form_Unload();
    QDialog::done(result);
}

// Makes the row's group the current one and loads its items. AddItem later writes mlngCurTypeID
// into new rows, so the id and the item grid must change together.
void dlgTypeSetEx::grdLeft_AfterRowColChange(int, int, int newRow, int) {
    if (newRow < grdLeft->FixedRows() || newRow >= grdLeft->Rows())
        return;
    try {
        const int col = grdLeft->ColIndex(QStringLiteral("ID"));
        // Without an ID column the id becomes 0, and the query then asks for items whose ObjID is
        // 0.
        mlngCurTypeID = col < 0 ? 0 : long(core::LeadingNumber(grdLeft->TextMatrix(newRow, col)));
        // The table name is checked because it is joined into the query; the id is a number by
        // now, so its text holds no more than digits and a sign.
        if (designers::IsPlainName(mstrTableName) && Db())
            mdlGridEx::LoadGridBySQL(*grdPage, *Db(),
                                     QStringLiteral("Select * From ") + mstrTableName + QStringLiteral(" Where ObjID=") +
                                         QString::number(mlngCurTypeID) + QStringLiteral(" Order By OrderNo"),
                                     true, 0, true);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdLeft_AfterRowColChange"));
    }
}

// Loads what lies under a group when it is opened; closing one changes nothing.
void dlgTypeSetEx::grdLeft_AfterCollapse(int row, int state) {
    if (row < grdLeft->FixedRows() || state != platform::grid::OutlineExpanded || !Db())
        return;
    // A plain row of a flat group list is no outline node: there is nothing under it to load.
    const platform::grid::GridNode node = grdLeft->GetNode(row);
    if (!node.IsValid())
        return;
    core::LoggedSteps steps(this, QStringLiteral("grdLeft_AfterCollapse"));
    steps.Run([&] {
        // A first child marked as a placeholder means that the real rows are not there yet. Just
        // then are the employees of the group read; a node opened before is not filled again by
        // this step.
        if (node.Children() > 0 &&
            grdLeft->RowData(node.GetNode(platform::grid::NodeFirstChild).Row()).toInt() ==
                mdlGridEx::kPlaceholderNoChildren)
            mdlGridEx::LoadGridChild(*grdLeft, *Db(), QStringLiteral("RS_Employee"), node, QStringLiteral("GroupID"),
                                     QString());
    });
    steps.Run([&] {
        // The node is fetched anew, because the step above may have changed the rows beneath it.
        if (designers::IsPlainName(mstrTableGroup))
            mdlGridEx::LoadGridIndex(*grdLeft, *Db(), mstrTableGroup, grdLeft->GetNode(row));
    });
}

// The node's key carries the group id as its leading number. A second click on the same group
// returns early, so it does not reload the items.
void dlgTypeSetEx::treeGroup_NodeClick(const QString& key) {
    const long id = long(core::LeadingNumber(key));
    if (id == mlngCurTypeID)
        return;
    // Set before loading, so an item added afterwards goes to the group that was clicked.
    mlngCurTypeID = id;
    LoadGridInfo(id);
}

void dlgTypeSetEx::LoadGridInfo(long lTypeID) {
    try {
        // The tree group's items in the table's own order.
        if (designers::IsPlainName(mstrTableName) && Db())
            mdlGridEx::LoadGridBySQL(*grdPage, *Db(),
                                     QStringLiteral("Select * From ") + mstrTableName + QStringLiteral(" Where ObjID=") +
                                         QString::number(lTypeID),
                                     true, 0, true);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadGridInfo"));
    }
}
