#pragma once

#include "Workbook.h"

#include <QStringList>

#include <vector>

// A workbook seen as tables, the way the import's preview lists its
// sources: each sheet a table named "Name$", its first row the field names
// and every later row a record of trimmed texts (numbers with "." as decimal
// mark, dates ISO). Database files keep their tables' own names.
namespace platform::excel {

struct DataTable {
    QString name;
    QStringList fields;
    std::vector<QStringList> rows;
};

enum class TableNaming { Sheet, DatabaseTable };
// Rows with no text: left out, or kept so that records follow the file's
// rows one for one (the import's preview numbers them by it).
enum class EmptyRows { Drop, Keep };

DataTable TableOf(const Sheet& sheet, TableNaming naming = TableNaming::Sheet, EmptyRows empty = EmptyRows::Drop);
std::vector<DataTable> TablesOf(const Workbook& book, TableNaming naming = TableNaming::Sheet,
                                EmptyRows empty = EmptyRows::Drop);

// The sheet itself, every cell from its first row and column, for the raw
// layout of the preview (row and column counts include empty edges).
std::vector<QStringList> RawRows(const Sheet& sheet);

} // namespace platform::excel
