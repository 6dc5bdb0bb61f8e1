#pragma once

#include <QString>

#include <map>
#include <memory>

namespace platform::db {
class DbGate11;
}

// Whole tables of a record type between the account set and an exchange
// file (a copy of the template account set). Table names come from the
// definitions; a name that is not a plain identifier, or a table missing on
// either side, is skipped.
namespace mdlIO {

enum CopyMode : long {
    kCopyReplace = -1, // the target emptied, then every source row with its numbers
    kCopyMerge = 1,    // the source rows after the target's, numbered by the target
};

// The numbers a merge gave the source rows (old ID → new ID), by table.
using IdMap = std::map<qlonglong, qlonglong>;

struct CopyResult {
    bool ok = true;
    long rows = 0;     // rows written
    long skipped = 0;  // property rows whose owner was not copied
    QString error;     // the first failure
};

// Copies a table and its child tables (names joined by "|"; their rows name
// their owner in ObjID) from source to target. Replace and append keep the
// numbers; merge lets the target number the rows and carries the new
// numbers into the children's ObjID, the tree's ParentID and, with a group
// map, the rows' GroupID, in memory: the source is never written. The caller
// holds the target's transaction.
CopyResult CopyTable(long mode, platform::db::DbGate11& source, platform::db::DbGate11& target, const QString& table,
                     const QString& children, const IdMap* groupMap = nullptr, IdMap* idMap = nullptr);

// The template account set an exchange file is copied from.
QString ExchangeTemplatePath();
// A fresh exchange file at the path (replacing a file there); false when the
// template cannot be copied.
bool MakeExchangeFile(const QString& path);
// The exchange file opened; null when it is not one.
std::unique_ptr<platform::db::DbGate11> OpenExchangeFile(const QString& path);

// Imports a record type's tables from an exchange file the user picks: its
// groups (when a group table is given), main rows and property rows are
// added after the account set's own in one transaction, the file left as it
// is, and the user told how many rows came in.
void ProcImportTable(const QString& groupTable, const QString& mainTable, const QString& propList);

} // namespace mdlIO
