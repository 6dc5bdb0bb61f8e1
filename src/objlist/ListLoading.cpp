#include "dlgCustomer.h"

#include "ListState.h"
#include "ListStatement.h"
#include "grid/TotalsStrip.h"
#include "QueryConditionText.h"

#include "controls/GroupTreeLoad.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/FailureCause.h"
#include "core/MainWindowProgress.h"
#include "core/PassOver.h"
#include "core/RunGlobals.h"
#include "grid/mdlGridExColors.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExMarks.h"
#include "grid/mdlGridExOutline.h"
#include "grid/mdlGridExSetup.h"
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
#include <QListWidget>

// The load of the list: the statement from the window's state and the
// caller's condition, its first page in the grid, the totals.
namespace objlist {

namespace {

// The grid type of the lists whose users see only their own bills unless
// they may see other users' records.
constexpr long kBillManGridType = 6082;

// The property area showed a record of the list before; until the new
// list's current row brings its own, it shows none.
void EmptyPropertyArea(PropArea& p) {
    if (p.grdProp) {
        p.grdProp->SetRows(p.grdProp->FixedRows());
        if (p.grdPropSum)
            mdlGridEx::ShowTotalsStrip(*p.grdProp, *p.grdPropSum);
    }
    if (p.grdPropPic)
        p.grdPropPic->SetRows(p.grdPropPic->FixedRows());
    if (p.lstProp)
        p.lstProp->clear();
}

} // namespace

bool dlgCustomer::LoadMainRSToGrid(const QString& strCont, long vTop) {
    const platform::ui::WaitCursor busy;
    const core::ProgressShown progress(QStringLiteral("正在加载数据"));
    EmptyPropertyArea(d->prop);
    platform::grid::GridControl& grid = *d->grdPage;
    d->curID = -1;
    d->adoRs.reset();
    // The rows shown go only once the new ones can be read: a list whose
    // server went away keeps them (the paged load clears them itself).
    platform::db::DbGate11* db = d->db ? d->db : core::gDbAdo.get();
    const ListSelect select =
        ListSelectPart({d->tableName, d->viewName, d->tableGroup, d->tgField}, vTop);
    if (!db || select.sql.isEmpty()) {
        grid.SetRows(grid.FixedRows());
        return false;
    }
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
                              ListLoadCondition(strCont, GroupFilter(d->parentKey, d->nav.nodeIndexs, form), d->sqlCont, scope);
        const QString topOnly =
            d->showTree != 0 ? QStringLiteral(" And ") + select.Prefix() + QStringLiteral("ParentID=0") : QString();
        const QString order = vTop > 0 ? QStringLiteral(" Order By ") + select.Prefix() + QStringLiteral("ID desc")
                                       : mdlGridEx::GetGridOrderBySql(d->gridType, true, select.alias);
        if (d->showTree == 1) {
            // A hierarchical list: the rows as the top of an outline, their
            // children level by level; no pages.
            sql = select.sql + where + own.Text() + topOnly + order;
            grid.SetRows(grid.FixedRows());
            mdlGridEx::LoadGridIndexEx(grid, *db, sql, QStringLiteral("Select * From ") + d->tableName,
                                       QStringLiteral("ParentID"), QStringLiteral("ID"), false);
        } else {
            const controls::BoundConditions bound = own.Bound();
            ListQuery query{select.sql + where + bound.sql + topOnly, order, bound.params, vTop > 0 && select.alias.isEmpty()};
            sql = query.body + query.order;
            bool shown = ShowFirstPage(d->pages, *db, query, d->txtPageSize->text(), grid, *d->lblPageInfo);
            // The first reading after the server came back finds the old
            // connection dropped: opened again, the load is read once more.
            if (!shown && db->ConnectionLost() && db->RestoreConnection())
                shown = ShowFirstPage(d->pages, *db, std::move(query), d->txtPageSize->text(), grid, *d->lblPageInfo);
            if (!shown) {
                mdlFile::WriteErrorLog(this, QStringLiteral("LoadMainRSToGrid"), sql, d->pages.errorText);
                platform::ui::MsgBox(QStringLiteral("数据加载失败：") +
                                         core::ReadFailureCauseForUser(d->pages.errorText, db->ConnectionLost()),
                                     platform::ui::vbExclamation);
                return false;
            }
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadMainRSToGrid"), sql);
        return false;
    }
    const int first = grid.FixedRows();
    if (grid.Rows() > first) {
        // A row change selects the record and loads its property tab; a grid
        // already standing on the first row sees no change, so it is done here.
        const bool rowChanges = grid.Row() != first;
        grid.SetRow(first);
        grid.ShowCell(first, 0);
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        d->curID = idCol >= 0 ? grid.TextMatrix(first, idCol).toLong() : -1;
        if (!rowChanges && d->showProp && d->curID > 0)
            core::LoggedSteps(this, QStringLiteral("LoadProp")).Run([&] { LoadProp(d->prop.curPropPage, d->curID, true); });
    }
    // Rows whose colours cannot be read keep the plain ones; the list is loaded.
    core::PassOver([&] { mdlGridEx::GridSetColor(grid, d->gridType); });
    if (d->grdSum->Cols() > 0 && grid.Cols() > 0)
        d->grdSum->SetColWidth(0, grid.ColWidth(0));
    SetUpBatchApproval();
    // After the approval columns join the list, so the strip takes them too.
    if (d->showSum == 1)
        mdlGridEx::ShowTotalsStrip(grid, *d->grdSum);
    return true;
}

} // namespace objlist
