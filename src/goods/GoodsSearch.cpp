// The search bar: one goods column, a date range for a date column or a text
// matched anywhere in the column; the condition is built with its value
// quoted by the shared condition builder.
#include "GoodsState.h"
#include "frmGoods.h"

#include "controls/WhereConditions.h"
#include "platform/db/DbGate11.h"
#include "shell/windows/PendingWindows.h"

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

// The advanced query comes with the query window; until then the user is told.
void frmGoods::ProcAdvSearch() { shell::ShowPendingWindow(QString::fromUtf8("高级查询")); }
