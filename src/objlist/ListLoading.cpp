#include "dlgCustomer.h"

#include "ListState.h"
#include "QueryConditionText.h"

#include "controls/GroupTreeLoad.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/PassOver.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExMarks.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExTotals.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "security/DataScope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>

// The window's first set-up from its members and a first, unpaged load of
// the list. Paging, stored options, property pages and toolbars extend this
// file's steps; the order of the steps stays.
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
}

bool dlgCustomer::LoadMainRSToGrid(const QString& strCont, long vTop) {
    platform::db::DbGate11* db = d->db ? d->db : core::gDbAdo.get();
    const QString source = d->viewName.isEmpty() ? d->tableName : d->viewName;
    if (!db || source.isEmpty())
        return false;
    const controls::SqlForm form = controls::SqlFormOf(db->DBType);
    QString sql;
    core::LoggedSteps steps(this, QStringLiteral("LoadMainRSToGrid"));
    const QString groupFilter = steps.Run([&] { return GroupFilter(d->parentKey, d->nodeIndexs, form); });
    const QString scope = steps.Run([&]() -> QString {
        if (d->tableGroup.isEmpty() || d->parentKey.isEmpty())
            return QString();
        return mdlSystem::GetPermGroupFilter(d->tableGroup, d->parentKey, d->softID, 0, 0);
    });
    sql = QStringLiteral("Select ") + (vTop > 0 ? QStringLiteral("Top %1 ").arg(vTop) : QString()) +
          QStringLiteral("* From ") + source + QStringLiteral(" Where ") +
          ListLoadCondition(strCont, groupFilter, d->sqlCont, scope) +
          mdlGridEx::GetGridOrderBySql(d->gridType, true, QString());
    platform::db::RecordsetPtr rs = db->OpenRs(sql);
    if (!rs) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadMainRSToGrid"), sql, db->ErrorText());
        platform::ui::MsgBox(QStringLiteral("数据加载失败：") + db->ErrorText(), platform::ui::vbExclamation);
        return false;
    }
    mdlGridEx::LoadGridByRs(*d->grdPage, *rs, true, 0, false);
    if (d->showSum == 1)
        core::PassOver([&] { mdlGridEx::CalcGridSumRow(*d->grdPage, *d->grdSum); });
    d->lblPage->setText(QStringLiteral("共%1条记录").arg(rs->RecordCount()));
    const int idCol = d->grdPage->ColIndex(QStringLiteral("ID"));
    const int first = d->grdPage->FixedRows();
    d->curID = idCol >= 0 && d->grdPage->Rows() > first ? d->grdPage->TextMatrix(first, idCol).toLong() : -1;
    if (d->grdPage->Rows() > first)
        d->grdPage->SetRow(first);
    d->adoRs.reset();
    return true;
}

void dlgCustomer::Form_Unload() {
    // The pane sizes go back under the names they were restored from.
    core::PassOver([&] { SaveLayout(); });
}

} // namespace objlist
