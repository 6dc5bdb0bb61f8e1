#pragma once

#include <QString>

#include <optional>

namespace platform::db {
class DbGate11;
}

namespace dictionaries {

// One row of the configuration's TypeList: a list or category set with its
// tables and grid types. Both dictionary windows set themselves up from it.
struct TypeListRow {
    QString code;
    QString name;
    QString tableName;
    QString tableGroup;
    long gridType = 0;
    long gridTypeG = 0;
    long gridTypeCmb = 0;
};

// The row of the ID; nothing when there is none. A query that fails raises
// the database error.
std::optional<TypeListRow> ReadTypeListRow(platform::db::DbGate11& sys, long id);

} // namespace dictionaries
