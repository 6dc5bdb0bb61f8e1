#include "dlgCustomer.h"
#include "windows/CommandIds.h"

#include "ListCommandIds.h"
#include "ListNavigation.h"
#include "ListSettingNames.h"
#include "ListState.h"
#include "ListToolbars.h"

#include "controls/ComboLists.h"
#include "controls/GroupTreeIcons.h"
#include "controls/GroupTreeLoad.h"
#include "controls/GroupTreeMoves.h"
#include "controls/GroupTreeSearch.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "core/SysIni.h"
#include "core/mdlReg.h"
#include "grid/mdlGridExAuth.h"
#include "grid/mdlGridExComboLists.h"
#include "grid/mdlGridExSetup.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "records/ApprovalFlows.h"
#include "rules/daily/DailyRecalc.h"
#include "security/DataScope.h"
#include "security/UserPermissions.h"
#include "startup/AccountSetParameters.h"
#include "startup/mdlSoftParm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QShortcut>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

// The window's load: the set-up from the options the user left last time,
// the grids from their grid types, the toolbars for the list's mode, the
// group tree with the remembered group, the placement, and the first load of
// a list without the left pane.
namespace objlist {

using shell::Command;
using shell::Id;

namespace {

long StoredNumber(const QString& name, long fallback) {
    const QVariant value = mdlReg::GetRegSetting(name, qlonglong(fallback));
    return static_cast<long>(core::LeadingNumber(value.toString()));
}

// One step of the set-up: a failure is shown and the next step runs.
template <typename Step>
void SetUpStep(Step&& step) {
    try {
        step();
    } catch (const platform::AppError& e) {
        platform::ui::MsgBox(e.Description(), platform::ui::vbExclamation);
    } catch (const std::exception& e) {
        platform::ui::MsgBox(QString::fromUtf8(e.what()), platform::ui::vbExclamation);
    } catch (...) {
        platform::ui::MsgBox(QStringLiteral("界面初始化失败"), platform::ui::vbExclamation);
    }
}

void SetChecked(QCheckBox* box, long value, const std::function<void()>& click) {
    const bool checked = value == 1;
    if (box->isChecked() == checked)
        return;
    box->setChecked(checked);
    click();
}

} // namespace

void dlgCustomer::Form_Load() {
    if (d->loadRan)
        return;
    d->loadRan = true;
    // Loaded only once every step below has run: a load that stops on an
    // error leaves the window open but not loaded.
    d->loaded = false;
    core::LoggedSteps steps(this, QStringLiteral("Form_Load"));
    d->db = core::gDbAdo.get();
    // The daily recalculation of the list's table runs before the set-up's
    // first load, so the rows come up with today's values and not with those
    // the recalculation is about to replace; a failure of it is logged, the
    // set-up, the F3 key and the group permissions still come, and the load
    // stops after them.
    steps.Run([&] { mdlSystem::AutoCalcByTable(d->tableName, false); });
    InitDisp();
    // F3 puts the focus into the query value; the main window binds it for its documents.
    if (objectName() != QLatin1String("frmDocument")) {
        auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(f3, &QShortcut::activated, this, [this] { WinCmdMsg(Id(ListCommand::FocusQuery)); });
    }
    steps.Run([&] {
        mdlSystem::InitUserGroupPerm(mdlSystem::GetGroupPermID(d->tableGroup), core::gUserID);
    });
    if (steps.Failed())
        return;
    if (!d->showNav) {
        d->nav.nodeIndexs.clear();
        // Without the left pane nothing else chooses what to show: a first
        // look at the newest 50 rows, or every row of the fixed condition.
        LoadMainRSToGrid(QString(), d->sqlCont.isEmpty() ? 50 : 0);
    }
    d->loaded = true;
}

void dlgCustomer::InitDisp() {
    const SettingNames names{objectName(), d->gridType, d->softID};
    SetUpStep([&] { d->query.cmdReadCard->hide(); });
    // In debug mode the edition's row is read again, so a definition edited
    // while the program runs shows in the next list opened.
    SetUpStep([&] {
        if (core::gShowDebug == 1)
            mdlSoftParm::InitSoftParm();
    });
    SetUpStep([&] { setWindowTitle(d->caption); });
    SetUpStep([&] {
        d->fieldCrypt = mdlSystem::ReadParmValue(QStringLiteral("fieldcrypt") + QString::number(d->gridType), QString()).toString();
    });
    SetUpStep([&] { setWindowTitle(ModeCaption(d->caption, d->authState, d->browState)); });
    SetUpStep([&] {
        for (QPlainTextEdit* remark : d->prop.txtRemark)
            remark->hide();
    });
    SetUpStep([&] {
        d->showSum = StoredNumber(names.ShowSum(), 0);
        d->showPropSum = StoredNumber(names.ShowPropSum(), 0);
        d->nav.sqlUnion = StoredNumber(names.SqlUnion(), 0);
        d->pageSize = StoredNumber(names.PageSize(), 600);
    });
    SetUpStep([&] { d->txtPageSize->setText(QString::number(d->pageSize)); });
    SetUpStep([&] {
        if (!mdlDoc::IsTreeTable(d->tableName))
            d->showTree = 0;
    });
    SetUpStep([&] {
        SetChecked(d->chkShowSum, d->showSum, [this] { chkShowSum_Click(); });
        SetChecked(d->chkShowPropSum, d->showPropSum, [this] { chkShowPropSum_Click(); });
        SetChecked(d->nav.chkSqlUnion, d->nav.sqlUnion, [this] { chkSqlUnion_Click(); });
    });
    SetUpStep([&] {
        d->query.showSelGroup = StoredNumber(names.ShowSelGroup(), 0);
        d->query.selType = StoredNumber(names.SelType(), 1);
        d->query.chkShowSelGroup->setChecked(d->query.showSelGroup == 1);
        d->query.chkSelType->setChecked(d->query.selType == 1);
    });
    SetUpStep([&] {
        d->grdPage->SetWordWrap(true);
        // With its totals strip shown a grid scrolls sideways by the strip's
        // bar, which takes the grid along; its own bar would be a second one.
        const auto scrollBars = [](platform::grid::GridControl* grid, long showSum) {
            if (grid)
                grid->View()->setHorizontalScrollBarPolicy(showSum == 1 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        };
        scrollBars(d->grdPage, d->showSum);
        scrollBars(d->prop.grdProp, d->showPropSum);
    });
    SetUpStep([&] {
        if (d->msgID == 0)
            d->msgID = Id(Command::RecordList);
    });
    SetUpStep([&] {
        mdlGridEx::InitGridByType(*d->grdPage, d->gridType, true, d->msgID);
        mdlGridEx::InitGridByType(*d->grdSum, d->gridType, false, d->msgID);
    });
    SetUpStep([&] {
        if (d->authBatch == 1)
            mdlGridEx::GridAddAuthCols(*d->grdPage, d->authState);
    });
    SetUpStep([&] { mdlGridEx::InitGridComboList(*d->grdPage, d->gridType, false); });
    SetUpStep([&] {
        if (d->showTree == 1) {
            const int code = d->grdPage->ColIndex(QStringLiteral("Code"));
            if (code >= 0)
                d->grdPage->SetOutlineCol(code);
        }
    });
    SetUpStep([&] {
        d->gridTypePic = 1002;
        mdlGridEx::InitGridByType(*d->prop.grdPropPic, d->gridTypePic, true, 0);
    });
    SetUpStep([&] { d->nav.treeGroup->SetImageList(controls::TreeIcons()); });
    SetUpStep([&] {
        const ToolBarServices& services = ListToolBarServices();
        if (services.gridTypeToolBar)
            services.gridTypeToolBar(d->gridType, *d->tbrTop0, *d->tbrTop1);
        if (services.toolBarImage)
            for (QToolBar* bar : {d->tbrTop0, d->tbrTop1, d->tbrTop, d->query.tbrTop3, d->nav.tbrGroup, d->prop.tbrPropEx,
                                  d->prop.tbrProp, d->prop.tbrTab, d->tbrPage})
                if (bar)
                    services.toolBarImage(*bar);
        if (QAction* projects = FindToolButton(d->tbrTop, QStringLiteral("FindProjIO")))
            projects->setVisible(d->gridType == 6020);
    });
    SetUpStep([&] {
        // The columns marked for querying, in column order; the stored choice
        // of this grid type wins over the form's.
        d->query.cmbField->clear();
        QString key = names.FirstField();
        if (core::gDbSys)
            mdlControl::LoadComboListBySql(d->query.cmbField, core::gDbSys.get(),
                                           QStringLiteral("Select * From GridDisp Where GridType=") +
                                               QString::number(d->gridType) + QStringLiteral(" And SQLFlag = 1 Order By OrderNo"),
                                           QStringLiteral("Caption"), key, true);
        if (d->query.cmbField->count() > 0 && d->query.cmbField->currentIndex() < 0)
            d->query.cmbField->setCurrentIndex(0);
    });
    SetUpStep([&] {
        const long stored = StoredNumber(names.Field(), 0);
        if (stored >= 0 && stored < d->query.cmbField->count())
            d->query.cmbField->setCurrentIndex(int(stored));
        if (d->query.cmbField->currentIndex() >= 0)
            cmbField_Click();
    });
    SetUpStep([&] {
        d->query.dtpStart->setDate(QDate::currentDate().addDays(-365));
        d->query.dtpEnd->setDate(QDate::currentDate());
    });
    SetUpStep([&] { InitTabProp(0); });
    SetUpStep([&] {
        if (d->hideTreeGroup == 1) {
            d->nav.sqlUnion = 0;
            d->nav.chkSqlUnion->setChecked(false);
        }
    });
    if (d->showNav) {
        SetUpStep([&] { RestoreGroupTree(); });
        SetUpStep([&] { LoadNavigate(); });
    }
    SetUpStep([&] {
        // The left pane stays on its navigation page: its page headers are
        // collapsed and a switch to the other page is refused.
        d->nav.tabNav->setCurrentIndex(0);
        d->nav.tabNav->tabBar()->hide();
        connect(d->nav.tabNav, &QTabWidget::currentChanged, this, [this](int page) {
            if (page != 0)
                d->nav.tabNav->setCurrentIndex(0);
        });
    });
    SetUpStep([&] {
        const QString caller = CallerName(d->receiver);
        mdlReg::LoadFormPosEx(PlacementHost(*this), names.PlacementSuffix(caller), false);
    });
    // The restored size is in force before the panes are laid out by it;
    // the user's own input waits for the window to be set up.
    SetUpStep([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    SetUpStep([&] {
        // The document keeps the record commands in the main window's bars
        // unless asked; the dialog has no room for the property area.
        d->picToolBar->setVisible(objectName() != QLatin1String("frmDocument") || d->showToolBarTop == 1);
        if (d->hideToolBarTop == 1)
            d->picToolBar->hide();
        elcLeft_Layout();
        elcMain_Layout();
        if (objectName() == QLatin1String("dlgCustomer") && d->showProp) {
            QList<int> sizes = d->elcRight->sizes();
            if (sizes.size() > 2) {
                sizes[1] += sizes[2] - 1;
                sizes[2] = 1;
                d->elcRight->setSizes(sizes);
            }
        }
    });
    SetUpStep([&] { ApplyModeRules(*d, [](const std::function<void()>& rule) { SetUpStep(rule); }); });
    SetUpStep([&] {
        if (d->receiver && d->gridType == 5114)
            d->grdPage->setToolTip(QStringLiteral("双击资产记录，自动添加到附属资产列表中"));
    });
    SetUpStep([&] {
        // The query-field list shows where the mode keeps the print button;
        // the report list then decides the print button for itself.
        const QAction* print = FindToolButton(d->tbrTop0, QStringLiteral("PrintPreview"));
        d->query.cmbField->setVisible(print && print->isVisible());
    });
    SetUpStep([&] { LoadRptList(); });
}

void dlgCustomer::RestoreGroupTree() {
    const SettingNames names{objectName(), d->gridType, d->softID};
    platform::tree::TreeView& tree = *d->nav.treeGroup;
    tree.SetTag(d->tableGroup);
    if (d->hideTreeGroup != 1 && !d->tableGroup.isEmpty() && d->db) {
        const QString scope = mdlSystem::GetPermGroupFilter(d->tableGroup, QStringLiteral("ID"), 0, d->msgID, 1);
        bool showCode = false;
        QString extra = scope;
        mdlIndex::LoadIndex(tree, d->db, platform::tree::Node(), 0, showCode, QString(), extra);
        mdlIndex::ExpandNode(tree);
        // Nothing remembered reselects no group and lists every record: the
        // group tables have no single root here, so a fixed default would
        // open the list filtered to an ordinary group.
        d->nav.curGroupIndex = StoredNumber(names.CurGroupIndex(), -1);
    }
    // 0 is the whole tree (an add with no group chosen leaves it): without a
    // root node to reselect, it lists every record as nothing remembered does.
    const bool wholeList = d->nav.curGroupIndex <= 0;
    const QString key = QString::number(d->nav.curGroupIndex) + QLatin1Char('K');
    if (tree.Nodes().Exists(key)) {
        platform::tree::Node node = tree.Nodes().Item(key);
        tree.SetSelectedItem(node);
        d->nav.curGroupIndex = -1;
        if (!StandsForAllGroups(node))
            treeGroup_NodeClick(key);
        else if (d->loadAll == 1)
            LoadMainRSToGrid(QString(), 0);
        return;
    }
    d->nav.curGroupIndex = -1;
    if (d->loadAll == 1 || wholeList)
        LoadMainRSToGrid(QString(), 0);
}

} // namespace objlist
