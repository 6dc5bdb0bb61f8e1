/*
 * Holds the rows a recordset and its clones share, and finds the one table their edits can go back
 * to. The cells lie row after row in one flat store, with one deleted flag and one notReadBack
 * flag per row. Load replaces all of these and AppendRow extends all of them, so that a row index
 * stays valid for each.
 */
#include "RecordsetData.h"

#include "platform/base/Variant.h"

namespace platform::db {

void RecordsetData::Load(ResultTable&& result) {
    fields = std::move(result.fields);
    cells = std::move(result.cells);
    rowCount = result.rowCount;
    deleted.assign(size_t(rowCount), 0);
    notReadBack.assign(size_t(rowCount), 0);
    fieldIndex.clear();
    // Runs from the last field to the first, so that of two columns with the same name the earlier
    // is inserted last and wins the lookup.
    for (int i = int(fields.size()) - 1; i >= 0; --i)
        fieldIndex.insert(fields[size_t(i)].name.toLower(), i);
    ++version;
}

void RecordsetData::DetectBaseTable(Connection& conn) {
    // Set before the early returns, so a join counts as examined too, with baseTable left empty.
    baseTableDetected = true;
    baseTable.clear();
    keyFields.clear();
    writePlan = {};
    for (const FieldInfo& f : fields) {
        if (f.baseTable.isEmpty())
            continue;
        if (baseTable.isEmpty()) {
            baseTable = f.baseTable;
        } else if (baseTable.compare(f.baseTable, Qt::CaseInsensitive) != 0) {
            baseTable.clear(); // a join: the original could not write it back either
            return;
        }
    }
    if (baseTable.isEmpty())
        return;
    auto fieldOfColumn = [&](const QString& column) {
        for (int i = 0; i < Columns(); ++i)
            if (fields[size_t(i)].baseColumn.compare(column, Qt::CaseInsensitive) == 0 &&
                fields[size_t(i)].baseTable.compare(baseTable, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    // Without the whole key among the fields (or without a key at all) rows
    // are found by the engine's own row identity instead.
    const QStringList key = conn.PrimaryKey(baseTable);
    for (const QString& column : key) {
        const int field = fieldOfColumn(column);
        if (field < 0) {
            // Part of a key could match several rows, so one missing column drops the fields
            // gathered so far.
            keyFields.clear();
            break;
        }
        keyFields.push_back(field);
    }
}

int RecordsetData::AppendRow() {
    for (size_t f = 0; f < fields.size(); ++f)
        cells.push_back(Null());
    deleted.push_back(0);
    notReadBack.push_back(0);
    return rowCount++;
}

} // namespace platform::db
