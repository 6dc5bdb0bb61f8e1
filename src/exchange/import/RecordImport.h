#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <vector>

namespace platform::db {
class DbGate11;
}

// Rows of an import source written into a record table: one transaction for
// the run, each row on its own (a refused row is reported and the rest go
// in), IDs numbered by the database, values always bound.
namespace mdlIO {

struct RecordImportOptions {
    QString table;            // the target table (from the definitions)
    // ObjID of every row, and its GroupID without automatic grouping; 0 or
    // less: no group chosen (a merged row then keeps its record's ObjID, and
    // its GroupID too unless grouped automatically).
    long groupID = 0;
    bool autoGroup = false;   // GroupID from the row's group name (GroupName column)
    bool checkCode = false;   // ask before importing a code that exists
    bool checkName = false;   // ask before importing a name that exists
    bool merge = false;       // a row updates the record of its code instead of adding one
    bool defaultDate = false; // empty or unreadable dates become today
    bool requireName = false; // tree lists: a Name column is needed
    // Property rows: the owner table whose record a row belongs to (found by
    // the row's ObjCode, else parentID); GroupID then takes groupID.
    QString ownerTable;
    long parentID = 0;
    // Told the share of the rows handled, 0 to 100, as each row is taken.
    std::function<void(int percent)> progress;
};

// One mapped column: its cells fill this field.
struct ImportColumn {
    int column = 0; // index into a row's cells
    QString field;  // the target column's name
};

struct ImportRow {
    int sourceRow = 0;    // the row number the user sees in the preview
    QStringList cells;
};

struct RefusedRow {
    int sourceRow = 0;
    QString reason;
};

struct RecordImportResult {
    bool ok = true;             // false: nothing was written (see message)
    QString message;            // why the run stopped, for the user
    bool notice = false;        // the stop is a note on the settings, not a fault
    long imported = 0;          // rows added
    long merged = 0;            // rows that updated a record
    long notFound = 0;          // merge rows whose code was not in the table
    long declined = 0;          // rows the user chose not to import
    long renamed = 0;           // rows saved with a suffix after a unique-key clash
    long repeated = 0;          // payments already on the member's card, left out
    std::map<qlonglong, QString> owners; // property rows: owner ID → owner code
    std::vector<qlonglong> ids; // the records written, in row order
    std::vector<RefusedRow> refused;
};

// The user's answer to a duplicate question: true to import the row.
using DuplicateQuestion = std::function<bool(const QString& text)>;

// Group names to IDs for automatic grouping.
using GroupsByName = std::map<QString, long>;

// The groups of a group table by their names, as they stand; of groups
// sharing a name the first in the tree's order (OrderNo) is the one found.
// Empty when the table cannot be read or its name is not a plain name.
GroupsByName GroupsOf(platform::db::DbGate11& db, const QString& groupTable);

RecordImportResult ImportRecords(platform::db::DbGate11& db, const RecordImportOptions& options,
                                 const std::vector<ImportColumn>& columns, const std::vector<ImportRow>& rows,
                                 const DuplicateQuestion& ask, const GroupsByName& groups = {});

// A cell's value for a field of this ADO type: numbers by their leading
// number (Null when empty), dates when they read as dates (else today or
// Null), flags as flag words, texts as they are.
QVariant ConvertCell(const QString& text, int adoType, bool defaultDate);

// The user's summary of a run; the remark ends its first sentence, before
// the list of rows not imported.
QString ImportSummary(const RecordImportResult& result, const QString& remark = QString());

} // namespace mdlIO
