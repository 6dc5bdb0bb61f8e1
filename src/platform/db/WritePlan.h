#pragma once

#include <QString>
#include <vector>

namespace platform::db {

// What writing a recordset's rows back repeats for every row, worked out on
// the first write and kept with the rows: a form that adds hundreds of lines
// through one recordset quotes the same names and builds the same insert
// text each time otherwise.
struct WritePlan {
    bool built = false;
    QString table;                // the base table, quoted
    std::vector<QString> columns; // per field its base column quoted, empty when the field is not written back

    std::vector<bool> insertAssigned; // the assigned fields the kept insert text was built for
    QString insertSql;

    // Where each field finds its value among the columns a write returns,
    // for the returned columns of these names.
    std::vector<QString> returnedNames;
    std::vector<int> returnedColumn; // per field, -1 when none is returned
};

} // namespace platform::db
