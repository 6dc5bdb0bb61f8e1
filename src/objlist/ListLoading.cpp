#include "dlgCustomer.h"

#include "ListState.h"
#include "ListStatement.h"
#include "QueryConditionText.h"

#include "controls/GroupTreeLoad.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/PassOver.h"
#include "core/RunGlobals.h"
#include "grid/mdlGridExColors.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExMarks.h"
#include "grid/mdlGridExOutline.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExTotals.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/RedrawOff.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "security/DataScope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

// The window's first set-up from its members, and the load of the list:
// the statement from the window's state and the caller's condition, its
// first page in the grid, the totals. Stored options, property pages and
// toolbars extend this file's steps; the order of the steps stays.
namespace objlist {

namespace {

// The tables whose lists may show as an ID/ParentID tree.
bool ShowsAsTree(const QString& table) {
    const QString lower = table.toLower();
    return lower == QLatin1String("htb") || lower == QLatin1String("equipment") ||
           lower == QLatin1String("equip_lbsubject");
}

QString CaptionWithMode(const ListState& s) {
    if (s.browState >= 1)
        return s.caption + QStringLiteral("[查看]");
    if (s.authState == 1)
        return s.caption + QStringLiteral("[审批]");
    if (s.authState == 2)
        return s.caption + QStringLiteral("[提醒]");
    return s.caption;
}

// The grid type of the lists whose users see only their own bills unless
// they may see other users' records.
constexpr long kBillManGridType = 6082;

} // namespace

void dlgCustomer::Form_Load() {
    if (d->loaded)
        return;
    d->loaded = true;
    d->db = core::gDbAdo.get();
    setWindowTitle(CaptionWithMode(*d));
    if (d->hideTreeGroup == 1) {
        d->sqlUnion = 0;
        d->chkSqlUnion->setChecked(false);
    }
    if (!ShowsAsTree(d->tableName))
        d->showTree = 0;
    core::PassOver([&] { mdlGridEx::InitGridByType(*d->grdPage, d->gridType, true, d->msgID); });
    core::PassOver([&] { mdlGridEx::InitGridByType(*d->grdSum, d->gridType, true, d->msgID); });

    // The query columns: the grid type's condition columns, the first chosen.
    core::PassOver([&] {
        if (!core::gDbSys)
            return;
        const platform::db::RecordsetPtr rs = core::gDbSys->OpenRsParams(
            QStringLiteral("Select * From GridDisp Where GridType=? And SQLFlag=1 Order By OrderNo"),
            {qlonglong(d->gridType)});
        for (; rs && !rs->Eof(); rs->MoveNext())
            d->cmbField->addItem(rs->Value(QStringLiteral("Caption")).toString());
    });
    d->dtpStart->setDate(QDate::currentDate().addDays(-365));
    d->dtpEnd->setDate(QDate::currentDate());
    if (d->cmbField->count() > 0) {
        d->cmbField->setCurrentIndex(0);
        cmbField_Click();
    }

    if (d->showNav) {
        LoadNavigate();
        if (!d->tableGroup.isEmpty() && d->db) {
            d->treeGroup->SetTag(d->tableGroup);
            // The whole tree at once: a group's filter takes in all its descendants.
            core::PassOver([&] {
                mdlIndex::LoadIndexAll(*d->treeGroup, d->db, platform::tree::Node(), 0, false, QString());
            });
        }
    }
    elcLeft_Layout();
    elcMain_Layout();
    // Without the left pane nothing else chooses what to show: a first look
    // at most 50 rows, or every row of the fixed condition.
    LoadMainRSToGrid(QString(), !d->showNav && d->sqlCont.isEmpty() ? 50 : 0);
    // The property tabs, loaded for the first row.
    if (d->showProp)
        InitTabProp(0);
}

bool dlgCustomer::LoadMainRSToGrid(const QString& strCont, long vTop) {
    const platform::ui::WaitCursor busy;
    platform::grid::GridControl& grid = *d->grdPage;
    d->curID = -1;
    d->adoRs.reset();
    grid.SetRows(grid.FixedRows());
    platform::db::DbGate11* db = d->db ? d->db : core::gDbAdo.get();
    const ListSelect select =
        ListSelectPart({d->tableName, d->viewName, d->tableGroup, d->tgField}, vTop);
    if (!db || select.sql.isEmpty())
        return false;
    QString sql;
    try {
        const platform::grid::RedrawOff quiet(grid);
        const controls::SqlForm form = controls::SqlFormOf(db->DBType);
        // The load's own user values: bound, never written into the text.
        controls::WhereConditions own(form);
        QString scope;
        if (d->gridType == kBillManGridType) {
            if (!mdlSystem::GetBillManFilter(d->gridType, d->msgID).isEmpty())
                own.Add(QStringLiteral("billman"), controls::Compare::Equal, controls::ColumnType::Text, core::gUserName);
        } else if (d->authState != 1 && ScopedByPermittedGroups(d->viewName)) {
            scope = mdlSystem::GetPermGroupFilter(d->tableGroup, QStringLiteral("GroupID"), 0, d->msgID, 0);
        }
        const QString where = QStringLiteral(" Where ") +
                              ListLoadCondition(strCont, GroupFilter(d->parentKey, d->nodeIndexs, form), d->sqlCont, scope);
        const QString tail = (d->showTree != 0 ? QStringLiteral(" And ") + select.Prefix() + QStringLiteral("ParentID=0") : QString()) +
                             (vTop > 0 ? QStringLiteral(" Order By ") + select.Prefix() + QStringLiteral("ID desc")
                                       : mdlGridEx::GetGridOrderBySql(d->gridType, true, select.alias));
        if (d->showTree == 1) {
            // A hierarchical list: the rows as the top of an outline, their
            // children level by level; no pages.
            sql = select.sql + where + own.Text() + tail;
            mdlGridEx::LoadGridIndexEx(grid, *db, sql, QStringLiteral("Select * From ") + d->tableName,
                                       QStringLiteral("ParentID"), QStringLiteral("ID"), false);
        } else {
            const controls::BoundConditions bound = own.Bound();
            sql = select.sql + where + bound.sql + tail;
            platform::db::RecordsetPtr rs = bound.params.isEmpty() ? db->OpenRs(sql) : db->OpenRsParams(sql, bound.params);
            if (!rs) {
                mdlFile::WriteErrorLog(this, QStringLiteral("LoadMainRSToGrid"), sql, db->ErrorText());
                platform::ui::MsgBox(QStringLiteral("数据加载失败：") + db->ErrorText(), platform::ui::vbExclamation);
                return false;
            }
            d->pages.rs = std::move(rs);
            ShowFirstPage(d->pages, d->txtPageSize->text(), grid, *d->lblPageInfo);
        }
        if (d->showSum == 1)
            core::PassOver([&] { mdlGridEx::CalcGridSumRow(grid, *d->grdSum); });
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadMainRSToGrid"), sql);
        return false;
    }
    const int first = grid.FixedRows();
    if (grid.Rows() > first) {
        grid.SetRow(first);
        grid.ShowCell(first, 0);
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        d->curID = idCol >= 0 ? grid.TextMatrix(first, idCol).toLong() : -1;
    }
    core::PassOver([&] { mdlGridEx::GridSetColor(grid, d->gridType); });
    if (d->grdSum->Cols() > 0 && grid.Cols() > 0)
        d->grdSum->SetColWidth(0, grid.ColWidth(0));
    return true;
}

void dlgCustomer::Form_Unload() {
    // The pane sizes go back under the names they were restored from.
    core::PassOver([&] { SaveLayout(); });
}

} // namespace objlist
