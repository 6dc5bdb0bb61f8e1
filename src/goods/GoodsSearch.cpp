// The search bar: one goods column, a date range for a date column or a text
// matched anywhere in the column; the condition is built with its value
// quoted by the shared condition builder.
#include "GoodsState.h"
#include "frmGoods.h"

#include "admin/dlgAdvSql.h"
#include "controls/ModalShow.h"
#include "controls/WhereConditions.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/SqlLookup.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

using namespace goods;

void frmGoods::cmbField_Click() {
    const QVariantList data = d->cmbField->currentData().toList();
    d->fieldKey = data.value(0).toString();
    d->fieldType = data.value(1).toInt();
    const bool dates = d->fieldType == 7;
    d->frameDates->setVisible(dates);
    d->frameValue->setVisible(!dates);
}

QString frmGoods::GetSqlContent() {
    if (d->fieldKey.isEmpty())
        return QString();
    controls::WhereConditions conditions(controls::SqlFormOf(d->db ? d->db->DBType : 0));
    if (d->fieldType == 7) {
        conditions.AddDays(d->fieldKey, d->dtpStart->date(), d->dtpEnd->date());
    } else {
        const QString text = d->txtValue->text();
        if (text.isEmpty())
            return QString();
        conditions.Add(d->fieldKey, controls::Compare::Contains, controls::ColumnType::Text, text);
    }
    return conditions.Text().trimmed();
}

// The advanced query over the goods grid type's condition columns, given the
// goods item of the current row (or, without one, the table's columns) so it
// knows which columns are numeric; confirmed, its condition reloads the grid.
void frmGoods::ProcAdvSearch() {
    try {
        platform::db::DbGate11* db = d->db;
        if (!db)
            return;
        const platform::grid::GridControl& grid = *d->grdPage;
        const int idCol = grid.ColIndex(QStringLiteral("ID"));
        const long id =
            grid.Row() >= grid.FixedRows() && idCol >= 0 ? long(core::LeadingNumber(grid.TextMatrix(grid.Row(), idCol))) : 0;
        platform::db::RecordsetPtr current =
            id > 0 ? mdlJxc::GetRsByID(int(id), db, d->table)
                   : db->OpenRs(QStringLiteral("Select * From ") + d->table + QStringLiteral(" Where 1=0"));
        dlgAdvSql dialog(this);
        dialog.Init(kGoodsGridType, d->msgID, current.get(), d->groupTable);
        dialog.Form_Load();
        controls::ShowModal(dialog);
        if (dialog.mRet != 1)
            return;
        platform::ui::WaitCursor wait;
        LoadMainRSToGrid(dialog.mstrSqlCont);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcAdvSearch"));
    }
}
