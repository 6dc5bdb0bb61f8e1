#pragma once

#include "core/SqlLookupSupport.h"
#include "platform/db/Recordset.h"

#include <QVariant>

// Small readings the record operations share.
namespace records {

// The value a database Null is bound as.
inline QVariant NullValue() { return QVariant::fromValue(nullptr); }

// A field's value as text; empty when the record lacks the field or holds Null.
inline QString FieldText(const platform::db::Recordset& record, const QString& field) {
    return record.HasField(field) ? core::ValueText(record.Value(field)) : QString();
}

} // namespace records
