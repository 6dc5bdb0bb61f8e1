#pragma once

#include "core/SqlLookupSupport.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"

#include <QVariant>

// Small readings the record operations share.
namespace records {

// The value a database Null is bound as.
inline QVariant NullValue() { return QVariant::fromValue(nullptr); }

// A field's value as text; empty when the record lacks the field or holds Null.
inline QString FieldText(const platform::db::Recordset& record, const QString& field) {
    return record.HasField(field) ? core::ValueText(record.Value(field)) : QString();
}

// A grid cell by its column's key; empty when the grid has no such column
// (a key found at the header column counts as absent) or no such row.
inline QString GridCell(const platform::grid::GridControl& grid, int row, const QString& key) {
    const int col = grid.ColIndex(key);
    return col > 0 && row >= 0 && row < grid.Rows() ? grid.TextMatrix(row, col) : QString();
}

} // namespace records
