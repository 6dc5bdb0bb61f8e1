#include "dlgCustomer.h"

#include "ListState.h"
#include "QueryBar.h"
#include "grid/TotalsStrip.h"
#include "QueryConditionText.h"

#include "admin/dlgAdvSql.h"
#include "controls/ControlItems.h"
#include "controls/DynamicControlSql.h"
#include "controls/ModalShow.h"
#include "controls/QueryConditions.h"
#include "core/Connections.h"
#include "core/DatePeriods.h"
#include "core/PassOver.h"
#include "grid/SearchValueList.h"
#include "ListRows.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

// The query bar: one column, a date range or a value, and the condition
// they give; the option boxes; the condition pane and the duplicate checks.
namespace objlist {

namespace {

QToolButton* FindButton(QToolBar& bar) {
    for (QAction* action : bar.actions())
        if (action->objectName() == QLatin1String("Find"))
            return qobject_cast<QToolButton*>(bar.widgetForAction(action));
    return nullptr;
}

long CheckValue(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

} // namespace

void dlgCustomer::cmbField_Click() {
    if (d->query.cmbField->currentIndex() < 0)
        return;
    const QString chosen = d->query.cmbField->currentText();
    const clsGridCol* column = nullptr;
    // The column choice reports nothing: a column that cannot be read keeps
    // the inputs of the one before, and a period menu that cannot be built
    // leaves the plain search button.
    core::PassOver([&] { column = grid::FirstColumnCaptioned(d->gridType, chosen); });
    if (column) {
        grid::ResetSearchValues(*d->query.cmbValue);
        QToolButton* find = FindButton(*d->tbrTop);
        if (column->DataType != kQueryDateType)
            grid::AddSearchValues(*d->query.cmbValue, column->Key);
        d->query.ShowColumn(column->Key, column->DataType);
        core::PassOver([&] {
            if (!find)
                return;
            mdlSystem::InitTbrButtonMenu(find, column->DataType == kQueryDateType ? 0 : 1);
            // A period from the menu sets the range and searches.
            if (find->menu() && !find->property("objlistPeriods").toBool()) {
                find->setProperty("objlistPeriods", true);
                connect(find->menu(), &QMenu::triggered, this, [this](QAction* period) {
                    core::LoggedSteps(this, QStringLiteral("tbrTop_ButtonMenuClick")).Run([&] {
                        mdlSystem::TbrButtonMenuClick(period, d->query.dtpStart, d->query.dtpEnd);
                    });
                    LoadMainRSToGrid(GetSqlContent(), 0);
                });
            }
        });
        d->query.cmbValue->setCurrentIndex(0);
    }
    d->query.ShowValueList();
}

QString dlgCustomer::GetSqlContent() {
    QueryBarInput input = d->query.Input();
    const int col = input.key.isEmpty() ? -1 : d->grdPage->ColIndex(input.key);
    input.columnDataType = col >= 0 ? d->grdPage->ColDataType(col) : 0;
    input.parentKey = d->parentKey;
    input.nodeIndexs = d->nav.nodeIndexs;
    input.showSelGroup = d->query.showSelGroup;
    const platform::db::DbGate11* db = d->db ? d->db : core::gDbAdo.get();
    input.form = controls::SqlFormOf(db ? db->DBType : 0);
    core::LoggedSteps steps(this, QStringLiteral("GetSqlContent"));
    const QString condition = steps.Run([&] { return QueryBarCondition(input); }, input.key);
    d->query.queryRefused = steps.Failed();
    return condition;
}

namespace {

// The current record when the window holds none yet: the current row's
// record of the object table, whose fields (and their kinds) the condition
// builders read even when no row matches. Answers the connection it came from.
platform::db::DbGate11* OpenColumnsRecordset(ListState& s) {
    platform::db::DbGate11* db = s.db ? s.db : core::gDbAdo.get();
    if (!s.adoRs && db) {
        const platform::grid::GridControl& grid = *s.grdPage;
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        const int row = grid.Row();
        const long id = idCol >= 0 && row >= grid.FixedRows() ? grid.TextMatrix(row, idCol).toLong() : 0;
        s.adoRs = db->OpenRsParams(QStringLiteral("Select * From ") + s.tableName + QStringLiteral(" Where ID=?"),
                                   {qlonglong(id)});
    }
    return db;
}

} // namespace

void dlgCustomer::ProcAdvSearch(long lType) {
    core::LoggedSteps steps(this, QStringLiteral("ProcAdvSearch"));
    if (lType == 0) {
        steps.Run([&] {
            OpenColumnsRecordset(*d);
            dlgAdvSql dialog(this);
            dialog.Init(d->gridType, d->msgID, d->adoRs.get(), d->tableGroup);
            dialog.Form_Load();
            controls::ShowModal(dialog);
            if (dialog.mRet != 1)
                return;
            platform::ui::WaitCursor wait;
            LoadMainRSToGrid(dialog.mstrSqlCont, 0);
        });
        return;
    }
    const QString condition = steps.Run([&] {
        if (!d->query.conditionPane) {
            d->query.conditionPane = new ControlItems(this);
            mdlControl::InitDynamicControlSql(d->query.conditionPane, this, d->query.frameParent, d->gridType, 0);
        }
        platform::db::DbGate11* db = OpenColumnsRecordset(*d);
        return mdlControl::GetDynamicControlSql(d->query.conditionPane, d->adoRs.get(), d->query.selType, db ? db->DBType : 0);
    });
    if (steps.Failed())
        return;
    platform::ui::WaitCursor wait;
    LoadMainRSToGrid(condition, 0);
}

void dlgCustomer::ProcCheckSame(const QString& strField) {
    // The field is one the window's commands name, never typed by the user.
    // The look-up goes through the list's own loading, so the user's data
    // scope, paging and property area still hold, and a record type without
    // the field gets the loading's own report.
    core::LoggedSteps steps(this, QString());
    steps.Run([&] {
        platform::ui::WaitCursor wait;
        LoadMainRSToGrid(SameValuesCondition(strField, d->tableName), 0);
    });
}

void dlgCustomer::chkSelType_Click() { d->query.selType = CheckValue(d->query.chkSelType); }
void dlgCustomer::chkShowSelGroup_Click() { d->query.showSelGroup = CheckValue(d->query.chkShowSelGroup); }
void dlgCustomer::chkSqlUnion_Click() { d->nav.sqlUnion = CheckValue(d->nav.chkSqlUnion); }

// A totals strip turned on shows the sums of the rows already listed, not
// only those of the next load.
// With its totals row shown a grid scrolls sideways through that row (the
// grid follows it), so the grid itself keeps only its vertical scroll bar.
void dlgCustomer::chkShowSum_Click() {
    d->showSum = CheckValue(d->chkShowSum);
    using platform::grid::ScrollBarBoth, platform::grid::ScrollBarVertical;
    d->grdPage->SetScrollBars(d->showSum == 1 ? ScrollBarVertical : ScrollBarBoth);
    if (d->showSum == 1)
        mdlGridEx::ShowTotalsStrip(*d->grdPage, *d->grdSum);
    elcMain_Layout();
}

void dlgCustomer::chkShowPropSum_Click() {
    d->showPropSum = CheckValue(d->chkShowPropSum);
    if (d->prop.grdProp)
        d->prop.grdProp->SetScrollBars(d->showPropSum == 1 ? platform::grid::ScrollBarVertical
                                                             : platform::grid::ScrollBarBoth);
    if (d->showPropSum == 1 && d->prop.grdProp && d->prop.grdPropSum)
        mdlGridEx::ShowTotalsStrip(*d->prop.grdProp, *d->prop.grdPropSum);
    elcMain_Layout();
}

void dlgCustomer::cmbValue_KeyPress(int keyAscii) {
    if (keyAscii != 13)
        return;
    const QString condition = GetSqlContent();
    // A value the column cannot take searches nothing rather than everything;
    // the user is told, as of any condition the list cannot read.
    if (d->query.queryRefused)
        platform::ui::MsgBox(RefusedValueMessage(), platform::ui::vbExclamation);
    else
        LoadMainRSToGrid(condition, 0);
}

} // namespace objlist
