/*
 * Reads rows, sums and form inputs for the after-save cases and turns them into values that can be
 * bound into other records. Queries go through the CaseSteps passed in, which keeps their text for
 * the log. The helpers trap nothing themselves, so they belong inside CaseSteps::Run: ItemNotFound
 * for a missing input or column makes that step pass silently, and other errors are logged there.
 */
#include "CaseSteps.h"

#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "platform/base/Variant.h"
#include "platform/db/AdoTypes.h"

namespace rules::aftersave {

platform::db::RecordsetPtr NewestRow(CaseSteps& steps, const QString& table, long objID, const QString& column) {
    // Table and column names become part of the SQL text because they cannot be bound, so pass
    // names fixed in code.
    const platform::db::RecordsetPtr rs =
        steps.Rows(QStringLiteral("Select Top 1 * From ") + table + QStringLiteral(" Where ObjID=? Order By ") +
                       core::OrderNullsAsFileEngine(column, true),
                   {qlonglong(objID)});
    return rs->Eof() ? nullptr : rs;
}

double OwnerSum(CaseSteps& steps, const QString& table, long objID, const QString& expr, const QString& narrowing,
                const QVariantList& narrowingValues) {
    // The owner's ID goes first because its placeholder stands before those of narrowing, which
    // has to begin with " And ".
    QVariantList params{qlonglong(objID)};
    params << narrowingValues;
    return steps.Number(QStringLiteral("Select Sum(") + expr + QStringLiteral(") From ") + table +
                            QStringLiteral(" Where ObjID=?") + narrowing,
                        params);
}

QString InputText(const AfterSaveCall& call, const char* field) {
    const QString name = QString::fromLatin1(field);
    ControlItem* item = call.items ? call.items->GetItem(name) : nullptr;
    if (!item)
        throw platform::AppError(platform::errnum::ItemNotFound, name);
    return item->Text();
}

QVariant CopiedValue(const platform::db::Recordset& row, const QString& field) {
    const int index = row.FieldIndex(field);
    if (index < 0)
        throw platform::AppError(platform::errnum::ItemNotFound, field);
    const QVariant& value = row.Value(index);
    // The column's type decides, since a Null value does not tell a date from a number.
    const int type = row.FieldAt(index).type;
    if (platform::db::adtype::IsDate(type))
        return platform::IsNullOrEmpty(value) || value.toString().isEmpty() ? QVariant::fromValue(nullptr) : value;
    if (platform::db::adtype::IsNumber(type))
        return core::NumberOf(value);
    return platform::IsNullOrEmpty(value) ? QVariant(QString()) : value;
}

QString RowText(const platform::db::Recordset& row, const QString& field) { return core::ValueText(row.Value(field)); }

double RowNumber(const platform::db::Recordset& row, const QString& field) {
    return core::LeadingNumber(RowText(row, field));
}

} // namespace rules::aftersave
