/*
 * Reads fields without failing on a missing column or a position outside the rows: both give an
 * invalid QVariant, which TextOf turns into empty text just as it does Null.
 */
#include "RowValues.h"

#include "core/Numbers.h"
#include "platform/base/Variant.h"

namespace lists {

QVariant ValueOrEmpty(const platform::db::Recordset& rs, const QString& field) {
    if (rs.Eof() || rs.Bof() || !rs.HasField(field))
        return QVariant();
    return rs.Value(field);
}

QString TextOf(const platform::db::Recordset& rs, const QString& field) {
    const QVariant value = ValueOrEmpty(rs, field);
    return platform::IsNullOrEmpty(value) ? QString() : value.toString();
}

int IntegerOf(const platform::db::Recordset& rs, const QString& field) {
    return core::IntegerOf(ValueOrEmpty(rs, field));
}

} // namespace lists
