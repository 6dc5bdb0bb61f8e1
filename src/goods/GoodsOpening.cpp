// Opening and closing the goods window: the modes and the caller, the
// options kept in the settings store, the group tree's first level, the
// search fields, and what closing saves.
#include "GoodsState.h"
#include "frmGoods.h"

#include "controls/GroupTreeKeys.h"
#include "controls/GroupTreeLoad.h"
#include "controls/PaneSizes.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/SqlWorkTables.h"
#include "core/mdlReg.h"
#include "grid/mdlGridExComboLists.h"
#include "grid/mdlGridExSetup.h"
#include "lists/LanguageLayer.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "printing/FZGroups.h"
#include "security/DataScope.h"
#include "security/UserPermissions.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>

using namespace goods;

namespace {

const QString kWindow = QStringLiteral("frmGoods");
// More groups than this stay collapsed at opening.
constexpr int kMostNodesExpanded = 24;

// The remembered panes: the group tree's width, the property tabs' width
// beside the pictures, and the height of the property row under the goods.
struct RememberedPane {
    const char* name;
    // A pointer to member, so one constant table serves every window: the splitter is found in the
    // state of the window at hand.
    QSplitter* GoodsState::*splitter;
    long orient;
    long index;
};
// Loading and saving both walk this table, which keeps the key, orient and index of a pane the
// same in both directions. The name is part of the settings key, so a changed name no longer finds
// the stored size.
const RememberedPane kPanes[] = {
    {"elcMain", &GoodsState::elcMain, 5, 0},
    {"elcRight(0)ColWidth", &GoodsState::elcPic, 5, 0},
    {"elcRight(0)RowHeight", &GoodsState::elcRight, 4, 1},
};

// The stored value is read as text and then as a number, so any number but 0 is true and text that
// is no number, such as "true", is false.
bool RegFlag(const char* name, int defaultValue) {
    return mdlReg::GetRegSetting(kWindow + QLatin1String(name), defaultValue).toString().toInt() != 0;
}

// The goods columns with fixed values: the kind of goods, and the size and
// colour groups of the open account set.
void SetGoodsValueLists(platform::grid::GridControl& grid) {
    // Each entry ties a stored number to its text. The numbers of the goods kinds jump from 3 to
    // 7, so an entry's position cannot stand in for its number.
    const struct {
        const char* key;
        QString list;
    } lists[] = {
        {"MtlType", QString::fromUtf8("|#0;一般商品类|#1;人工服务类|#2;房间包房类|#3;菜品类(经营性)|#7;费用杂费类")},
        {"SizeGroupID", QLatin1Char('|') + printing::gStrSizeGroupList},
        {"ColorGroupID", printing::gStrColorGroupList},
    };
    // A column the grid's layout lacks is passed over.
    for (const auto& list : lists)
        if (const int col = grid.ColIndex(QString::fromLatin1(list.key)); col >= 0)
            grid.SetColComboList(col, list.list);
}

} // namespace

// Prepares the window for an opening and belongs before Form_Load, which reads the mode, the
// caller and the view set here. Type 1 makes it a picker, any other value the catalogue. A library
// database from an earlier use is dropped and db, a borrowed pointer, is set to the shared
// database.
void frmGoods::Init(long lngType, const QString& parentName, const clsMtlPtr& cMtl) {
    d->mode = lngType == 1 ? 1 : 0;
    d->parentName = parentName;
    d->cMtl = cMtl;
    d->table = QStringLiteral("Pub_CJB");
    d->groupTable = QStringLiteral("Pub_CJGroup");
    d->view = QStringLiteral("v_Pub_CJB");
    d->libraryDb.reset();
    d->libraryPath.clear();
    d->db = core::gDbAdo.get();
    d->editTextBox = 0;
}

void frmGoods::SetReceiver(shell::GoodsLineReceiver* receiver) { d->goodsReceiver = receiver; }
void frmGoods::SetListReceiver(shell::ListPickReceiver* receiver) { d->listReceiver = receiver; }

// A window opened without a command id is governed by the catalogue's own
// rights, so a picker cannot add, change or delete what the catalogue may not;
// the property tabs are narrowed only for a command id the caller named.
void frmGoods::SetMsgID(long lMsgID) {
    // After this line msgID alone no longer tells whether the caller named an id, so msgIDGiven
    // keeps it. A caller that passes kGoodsCommand itself counts as having named one.
    d->msgID = lMsgID != 0 ? lMsgID : kGoodsCommand;
    d->msgIDGiven = lMsgID != 0;
}
// Form_Load reads this when it chooses the visible tabs, so it must be set before then.
void frmGoods::SetSCBOM() { d->scBom = 1; }
// Init puts this back to 0, so the call has to follow Init.
void frmGoods::SetEditTextBox() { d->editTextBox = 1; }

// Runs the opening as named steps, each with its own handler: a step that throws is logged under
// its name and the next ones still run. Their order matters: the view and the grids come before
// the groups, the groups before the search for the caller's goods, and the tab to show is settled
// last.
void frmGoods::Form_Load() {
    auto step = [this](const char* what, const auto& body) {
        try {
            body();
        } catch (...) {
            mdlFile::WriteErrorLog(this, QStringLiteral("Form_Load"), QString::fromLatin1(what));
        }
    };
    if (!d->db)
        d->db = core::gDbAdo.get();
    step("options", [&] {
        d->showCode = RegFlag("ShowCode", 1);
        d->expandAll = RegFlag("ExpandAll", 0);
        d->showCK = RegFlag("ShowCK", 0);
        d->showPiHao = false; // the stock tab always opens per warehouse
        d->chkShowCK->setChecked(d->showCK);
        d->chkShowPiHao->setChecked(false);
        d->chkShowPiHao->setVisible(false);
    });
    step("view", [&] {
        // Gives the name Init uses, v_Pub_CJB for Pub_CJB, when the view was not set.
        if (d->view.isEmpty())
            d->view = QStringLiteral("v_") + d->table;
        mdlSystem::CreateGroupView(d->db, d->groupTable, d->table, d->view, QStringLiteral("GroupID"));
    });
    step("placement", [&] {
        // The position is kept apart for each caller; Form_Unload makes the same choice when
        // saving.
        if (d->parentName.isEmpty())
            mdlReg::LoadFormPos(*this, false);
        else
            mdlReg::LoadFormPosEx(*this, d->parentName, false);
    });
    step("tabs", [&] {
        // The switch that hides the bill of materials does not count in a window opened for it.
        // That window loses the stock and price tabs instead, so the remaining tab is made
        // current.
        const bool hideBom = core::gHideBOM == 1 && d->scBom == 0;
        d->TabProp->setTabVisible(kStockTab, d->scBom == 0);
        d->TabProp->setTabVisible(kPriceTab, d->scBom == 0);
        d->TabProp->setTabVisible(kBomTab, !hideBom);
        if (d->scBom == 1)
            d->TabProp->setCurrentIndex(kBomTab);
        mdlReg::SetLanCtrl(*d->TabProp, QStringLiteral("Nav") + objectName() + d->TabProp->objectName(),
                           windowTitle());
    });
    step("grids", [&] {
        mdlGridEx::InitGridByType(*d->grdPage, kGoodsGridType, true, 0);
        mdlGridEx::InitGridComboList(*d->grdPage, kGoodsGridType, false);
        SetGoodsValueLists(*d->grdPage);
        const int cost = d->grdPage->ColIndex(QStringLiteral("CostPrice"));
        // The cost price is shown only to users with the audit right on the goods; a layout
        // without the column needs nothing.
        if (cost >= 0 && mdlSystem::IsNoPerm(kGoodsAuditCommand, shell::RecordOperation::Audit))
            d->grdPage->SetColHidden(cost, true);
        // A picker gets 0 here and the catalogue 2, while the property grids below get 2 in either
        // mode.
        d->grdPage->SetEditable(d->mode == 1 ? 0 : 2);
        mdlGridEx::InitGridByType(*d->grdProp[kStockTab], kStockGridType, true, 0);
        mdlGridEx::InitGridByType(*d->grdProp[kPriceTab], kPriceGridType, true, 0);
        mdlGridEx::InitGridByType(*d->grdProp[kBomTab], kBomGridType, true, 0);
        for (auto* grid : d->grdProp)
            grid->SetEditable(2);
        // Measures the stock grid's columns, so it must follow that grid's setup.
        FitPropertyTabs();
    });
    step("groups", [&] {
        QString ids = mdlSystem::GetPermGroupIDs(mdlSystem::GetGroupPermID(d->groupTable), 0);
        d->permGroups = ids == QLatin1String("all") ? QString() : ids;
        LoadGroupTree();
    });
    // After the groups: a pane without a stored size opens as wide as they are.
    step("panes", [&] {
        for (const RememberedPane& pane : kPanes) {
            // The table holds only the member, so the splitter is fetched from this window's state
            // and wrapped for the shared load and save routines.
            controls::SplitterPanes panes(*(d.get()->*pane.splitter));
            long state = 1;
            mdlControl::RegLoadSaveElasticPos(kWindow + QLatin1String(pane.name), panes, pane.orient, pane.index, state);
        }
    });
    step("fields", [&] {
        d->cmbField->clear();
        // Leaves this step only; the steps after it still run.
        if (!core::gDbSys)
            return;
        const auto rs = core::gDbSys->OpenRsParams(
            QStringLiteral("Select [Key], Caption, DataType From GridDisp Where GridType=? And SQLFlag=1 And "
                           "IsHidden=0 Order By OrderNo"),
            {qlonglong(kGoodsGridType)});
        // The caption is what the user sees, while the entry's data carries the column key and its
        // data type, in that order. A failed query leaves the list empty.
        for (; rs && !rs->Eof(); rs->MoveNext())
            d->cmbField->addItem(rs->Value(1).toString(),
                                 QVariantList{rs->Value(0).toString(), rs->Value(2).toInt()});
        if (d->cmbField->count() > 0)
            cmbField_Click();
        // The search starts out covering the last 365 days up to today.
        d->dtpStart->setDate(QDate::currentDate().addDays(-365));
        d->dtpEnd->setDate(QDate::currentDate());
    });
    step("hand-back", [&] {
        // Only a picker has a window to hand goods to.
        const bool picker = d->mode == 1 && (d->goodsReceiver || d->listReceiver);
        for (const char* key : {"insert", "replace"})
            if (QAction* button = ToolAction(QString::fromLatin1(key)))
                button->setVisible(picker);
    });
    step("find", [&] {
        // FindPos selects the goods' group, so the tree must be loaded by now. The false keeps the
        // opening silent when the goods is not found.
        if (d->mode == 1 && d->cMtl)
            FindPos(*d->cMtl, QStringLiteral("Code"), false);
    });
    step("rights", [&] {
        // The stored tab is taken only if it is one of the three and still visible. A window
        // opened for the bill of materials keeps the tab chosen earlier.
        const int tab = mdlReg::GetRegSetting(kWindow + QStringLiteral("TabPropCurTab"), 0).toString().toInt();
        if (tab >= 0 && tab < 3 && d->TabProp->isTabVisible(tab) && d->scBom == 0)
            d->TabProp->setCurrentIndex(tab);
        if (d->msgIDGiven && mdlSystem::IsNoPerm(d->msgID, shell::RecordOperation::Execute)) {
            d->TabProp->setTabVisible(kBomTab, false);
            if (d->TabProp->currentIndex() == kBomTab)
                d->TabProp->setCurrentIndex(kStockTab);
        }
        if (d->msgIDGiven && mdlSystem::IsNoPerm(d->msgID, shell::RecordOperation::Edit)) {
            d->tbrProp->setEnabled(false);
            for (auto* grid : d->grdProp)
                grid->setEnabled(false);
        }
        // Read last, because the restored tab and the rights above may both change it.
        d->curTab = d->TabProp->currentIndex();
    });
    // Set at the very end: until then a tab switch gets no goods row to load from, and Form_Unload
    // saves nothing.
    d->loaded = true;
}

// Builds the tree anew with the root and its first level. The root first gets a place-holder child
// under the temporary key, and LoadIndex then loads the groups under the root.
void frmGoods::LoadGroupTree() {
    platform::tree::TreeView& tree = *d->treeGroup;
    mdlIndex::ClearNodes(tree);
    tree.SetTag(d->groupTable);
    // The root stands for every goods; its groups load under it level by level.
    platform::tree::Node root = tree.Nodes().Add(QStringLiteral("0K"), QString::fromUtf8("全部商品"));
    tree.Nodes().Add(root, platform::tree::tvwChild, mdlIndex::GetTempNodeKey(root.Key()), QString());
    QString extra;
    mdlIndex::LoadIndex(tree, d->db, root, 0, d->showCode, d->TreeScope(), extra);
    root.SetExpanded(true);
    // The groups are counted, not the root standing for every goods nor its
    // place-holder while no group is loaded.
    int groups = tree.Nodes().Count() - 1;
    // A tree holding just the root and its place-holder counts 2 nodes: less the root that is 1,
    // less the place-holder 0 groups.
    if (tree.Nodes().Exists(mdlIndex::GetTempNodeKey(root.Key())))
        --groups;
    if (groups <= kMostNodesExpanded)
        mdlIndex::ExpandNode(tree);
}

// Saves what the next opening restores, then clears the state. The flag is lowered first, so a
// second call returns at once and cannot save from a cleared window.
void frmGoods::Form_Unload() {
    if (!d->loaded)
        return;
    d->loaded = false;
    try {
        if (d->parentName.isEmpty())
            mdlReg::SaveFormPos(*this);
        else
            mdlReg::SaveFormPosEx(*this, d->parentName);
        mdlReg::SaveRegSetting(kWindow + QStringLiteral("ShowCode"), d->showCode ? 1 : 0);
        mdlReg::SaveRegSetting(kWindow + QStringLiteral("ExpandAll"), d->expandAll ? 1 : 0);
        mdlReg::SaveRegSetting(kWindow + QStringLiteral("ShowCK"), d->showCK ? 1 : 0);
        mdlReg::SaveRegSetting(kWindow + QStringLiteral("ShowPiHao"), d->showPiHao ? 1 : 0);
        // The "rights" step of Form_Load reads this back as the tab to open with.
        mdlReg::SaveRegSetting(kWindow + QStringLiteral("TabPropCurTab"), d->TabProp->currentIndex());
        for (const RememberedPane& pane : kPanes) {
            controls::SplitterPanes panes(*(d.get()->*pane.splitter));
            mdlControl::RegSaveElasticPos(kWindow + QLatin1String(pane.name), panes, pane.orient, pane.index, 1);
        }
        mdlGridEx::SaveGridColWidth(d->grdPage, kGoodsGridType);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("Form_Unload"));
    }
    // Outside the try, so the state is cleared even when saving threw. The borrowed db pointer is
    // emptied along with the library database, and mode -1 stays until Init sets it again.
    d->curGroupIndex = -1;
    d->mode = -1;
    d->libraryDb.reset();
    d->db = nullptr;
}

// Saves while the panes and grids still stand as the user left them, before the dialog handles the
// closing.
void frmGoods::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QDialog::closeEvent(event);
}
