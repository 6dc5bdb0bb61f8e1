#pragma once

#include "Recordset.h"
#include "WritePlan.h"
#include "engine/Connection.h"

#include <QHash>
#include <memory>
#include <vector>

namespace platform::db {

// The rows a recordset and its clones share, and what is needed to write
// edits back and to run the query again.
struct RecordsetData {
    std::weak_ptr<Connection> connection;
    QString source;     // the statement as the caller wrote it
    QString translated; // as the engine runs it
    QHash<QString, QString> spellings;
    QVariantList params;
    int timeoutSeconds = 300;

    std::vector<FieldInfo> fields;
    QHash<QString, int> fieldIndex; // lower-case name → first field of that name
    CellStore cells;                // row-major
    std::vector<unsigned char> deleted;
    // Rows written without reading them back (new rows of a batch): what
    // they hold is what was given, not what the table stored.
    std::vector<unsigned char> notReadBack;
    int rowCount = 0;  // rows in cells, deleted ones included
    int version = 0;   // bumped whenever rows are deleted
    // Cut off from its connection: edits, new rows and deletions stay in
    // memory and are never written back.
    bool detached = false;

    // Where edits go: the one table every column comes from. Found on the
    // first write, so a query only read never asks for its table's key.
    bool baseTableDetected = false;
    QString baseTable;
    std::vector<int> keyFields; // its primary key's fields, when all are present
    WritePlan writePlan;        // built on the first write back

    void Load(ResultTable&& result);
    // Finds the one table the columns come from and its key among the fields.
    void DetectBaseTable(Connection& conn);
    int Columns() const { return int(fields.size()); }
    const QVariant& Cell(int row, int field) const { return cells[size_t(row) * fields.size() + size_t(field)]; }
    QVariant& Cell(int row, int field) { return cells[size_t(row) * fields.size() + size_t(field)]; }
    int AppendRow(); // a row of Nulls, returns its index
};

} // namespace platform::db
