#include "DynamicControlSql.h"

#include "controls/ControlItems.h"
#include "core/Numbers.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/Recordset.h"

#include <optional>
#include <vector>

namespace mdlControl {

namespace {

namespace kind = controls::ctlkind;

const QString kAllEntry = QStringLiteral("所有");

// One condition read from a control: column, operator and value. The value
// is a QDateTime, a number or a text; `contains` asks for a like match.
struct Condition {
    QString column;
    QString op;
    QVariant value;
    bool contains = false;
};

bool IsUpperBound(const QString& fieldName) { return fieldName.endsWith(QLatin1String("end")); }
bool IsLowerBound(const QString& fieldName) { return fieldName.endsWith(QLatin1String("start")); }

bool IsNumericColumn(platform::db::Recordset* rs, const QString& fieldName) {
    if (!rs)
        return false;
    const int index = rs->FieldIndex(fieldName);
    return index >= 0 && platform::db::adtype::IsNumber(rs->FieldAt(index).type);
}

std::optional<Condition> ConditionOf(const ControlItem& item, platform::db::Recordset* rs, long lLike) {
    const QString& field = item.FieldName;
    if (item.ControlType == kind::DatePicker) {
        if (!item.dtp)
            return std::nullopt;
        return Condition{item.dtp->property("Tag").toString(), IsUpperBound(field) ? QStringLiteral("<=")
                                                                                 : QStringLiteral(">="),
                         item.dtp->dateTime()};
    }
    if (item.ControlType == kind::TextBox) {
        const bool upper = IsUpperBound(field);
        if (!upper && !IsLowerBound(field))
            return std::nullopt;
        const QString text = item.Value().toString();
        if (text.isEmpty())
            return std::nullopt;
        return Condition{item.Tag().toString(), upper ? QStringLiteral("<=") : QStringLiteral(">="),
                         core::LeadingNumber(text)};
    }
    const QString text = item.Text();
    if (text == kAllEntry)
        return std::nullopt;
    if (item.cmbBox && !item.cmbBox->property("Tag").toString().isEmpty())
        return std::nullopt; // a period list: its period is in the range's two pickers
    if (IsNumericColumn(rs, field)) {
        if (!item.cmbBox || item.cmbBox->currentIndex() < 0)
            return std::nullopt;
        return Condition{field, QStringLiteral("="), item.cmbBox->itemData(item.cmbBox->currentIndex()).toInt()};
    }
    if (text.isEmpty())
        return std::nullopt;
    if (lLike == 1)
        return Condition{field, QStringLiteral(" like "), text, true};
    return Condition{field, QStringLiteral("="), text};
}

// The conditions of the inputs in order; an input whose values cannot be
// read adds nothing.
std::vector<Condition> ReadConditions(ControlItems* ctrlItems, platform::db::Recordset* rs, long lLike) {
    std::vector<Condition> conditions;
    if (!ctrlItems)
        return conditions;
    for (const ControlItem* item : ctrlItems->Inputs()) {
        try {
            if (auto condition = ConditionOf(*item, rs, lLike))
                conditions.push_back(*condition);
        } catch (...) {
        }
    }
    return conditions;
}

QString DateLiteral(const QDateTime& value, long dbType) {
    const QString format =
        value.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QChar quote = dbType == 1 ? QLatin1Char('\'') : QLatin1Char('#');
    return quote + value.toString(format) + quote;
}

QString Quoted(const QString& text) {
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString Literal(const Condition& condition, long dbType) {
    const QVariant& value = condition.value;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return DateLiteral(value.toDateTime(), dbType);
    case QMetaType::Int:
        return QString::number(value.toInt());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return Quoted(condition.contains ? QLatin1Char('%') + value.toString() + QLatin1Char('%') : value.toString());
    }
}

QString Piece(const Condition& condition, const QString& value) {
    return QStringLiteral(" and (") + condition.column + condition.op + value + QLatin1Char(')');
}

} // namespace

QString GetDynamicControlSql(ControlItems* ctrlItems, platform::db::Recordset* rs, long lLike, long dbType) {
    QString sql;
    for (const Condition& condition : ReadConditions(ctrlItems, rs, lLike))
        sql += Piece(condition, Literal(condition, dbType));
    return sql;
}

BoundConditions GetDynamicControlParams(ControlItems* ctrlItems, platform::db::Recordset* rs, long lLike) {
    BoundConditions bound;
    for (const Condition& condition : ReadConditions(ctrlItems, rs, lLike)) {
        bound.sql += Piece(condition, QStringLiteral("?"));
        bound.params << (condition.contains ? QVariant(QLatin1Char('%') + condition.value.toString() + QLatin1Char('%'))
                                            : condition.value);
    }
    return bound;
}

} // namespace mdlControl
