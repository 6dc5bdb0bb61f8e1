#include "DynamicControlSql.h"

#include "controls/ControlItems.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "platform/db/Recordset.h"

namespace mdlControl {

namespace {

namespace kind = controls::ctlkind;
using controls::ColumnType;
using controls::Compare;
using controls::WhereConditions;

const QString kAllEntry = QStringLiteral("所有");

bool IsUpperBound(const QString& fieldName) { return fieldName.endsWith(QLatin1String("end")); }
bool IsLowerBound(const QString& fieldName) { return fieldName.endsWith(QLatin1String("start")); }

// A period list carries its own field name as its tag; a value list's tag is
// the number of the drop-down list it was filled from, which must not make it
// count as a period.
bool IsPeriodList(const QComboBox& combo, const QString& field) {
    const QString tag = combo.property("Tag").toString();
    return !tag.isEmpty() && tag.compare(field, Qt::CaseInsensitive) == 0;
}

// A bound's number: the text's leading number to 15 significant digits, the
// most a typed bound carries; digits beyond are a double's noise and would
// move the bound ("0.12345678901234567" is 0.123456789012346).
double BoundNumber(const QString& text) { return QString::number(core::LeadingNumber(text), 'g', 15).toDouble(); }

bool IsNumericColumn(platform::db::Recordset* rs, const QString& fieldName) {
    return rs && controls::ColumnTypeOf(*rs, fieldName) == ColumnType::Number;
}

// The condition of one input, if it sets one.
void AddCondition(WhereConditions& where, const ControlItem& item, platform::db::Recordset* rs, long lLike) {
    const QString& field = item.FieldName;
    const Compare bound = IsUpperBound(field) ? Compare::LessOrEqual : Compare::GreaterOrEqual;
    if (item.ControlType == kind::DatePicker) {
        if (item.dtp)
            where.Add(item.dtp->property("Tag").toString(), bound, ColumnType::Date, item.dtp->dateTime());
        return;
    }
    if (item.ControlType == kind::TextBox) {
        const QString text = item.Value().toString();
        if ((IsUpperBound(field) || IsLowerBound(field)) && !text.isEmpty())
            where.Add(item.Tag().toString(), bound, ColumnType::Number, BoundNumber(text));
        return;
    }
    const QString text = item.Text();
    if (text == kAllEntry)
        return;
    if (item.cmbBox && IsPeriodList(*item.cmbBox, field))
        return; // a period list: its period is in the range's two pickers
    if (IsNumericColumn(rs, field)) {
        if (item.cmbBox && item.cmbBox->currentIndex() >= 0)
            where.Add(field, Compare::Equal, ColumnType::Number,
                      item.cmbBox->itemData(item.cmbBox->currentIndex()).toInt());
        return;
    }
    if (!text.isEmpty())
        where.Add(field, lLike == 1 ? Compare::Contains : Compare::Equal, ColumnType::Text, text);
}

WhereConditions ReadConditions(ControlItems* ctrlItems, platform::db::Recordset* rs, long lLike, long dbType) {
    WhereConditions where(controls::SqlFormOf(dbType));
    if (!ctrlItems)
        return where;
    // A control whose value cannot be read adds no condition: the query only
    // finds more rows, and the conditions read so far still apply.
    for (const ControlItem* item : ctrlItems->Inputs())
        core::PassOver([&] { AddCondition(where, *item, rs, lLike); });
    return where;
}

} // namespace

QString GetDynamicControlSql(ControlItems* ctrlItems, platform::db::Recordset* rs, long lLike, long dbType) {
    return ReadConditions(ctrlItems, rs, lLike, dbType).PlainText();
}

BoundConditions GetDynamicControlParams(ControlItems* ctrlItems, platform::db::Recordset* rs, long lLike) {
    return ReadConditions(ctrlItems, rs, lLike, 0).Bound();
}

} // namespace mdlControl
