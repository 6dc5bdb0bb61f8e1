#pragma once

#include <QString>
#include <QVariant>

namespace platform::db {
class Recordset;
}

// Appending every row of one open recordset to another. Fields are matched by
// name; a field the target lacks is skipped. A row whose values the target
// refuses, or whose Update fails, is left out and counted, and the copy goes
// on: the caller learns how many rows were left out and decides (a caller
// that needs all or nothing copies inside a transaction and rolls back).
namespace mdlSystem {

struct CopyOutcome {
    long copied = 0; // rows added to the target
    long failed = 0; // rows the target refused
    bool Complete() const { return failed == 0; }
};

// Copies values as they are; the field named exclude (exact letter case) is
// not copied ("ID" lets the target number its own rows; "" copies all).
CopyOutcome CopyRsToRs(platform::db::Recordset& source, platform::db::Recordset& target,
                       const QString& exclude = QString());

// The value a typed copy writes for a source value of the given ADO type:
// numbers from their leading number (Null for an empty text), dates when the
// text reads as a date (else Null), flags through the flag reading, the rest
// as text.
QVariant ConvertedByKind(int adoType, const QVariant& value);

// Copies every field with its value converted by the source field's kind:
// numbers from their leading number (Null for an empty text), dates when the
// text reads as a date (else Null), flags through the flag reading, the rest
// as text.
CopyOutcome CopyRsToRsEx(platform::db::Recordset& source, platform::db::Recordset& target);

// As CopyRsToRsEx, and each source row's new row gets ID = nextID, which then
// grows by one, also past a row the target refuses; the caller's variable ends
// one above the last ID given.
CopyOutcome CopyRsToRsByID(platform::db::Recordset& source, platform::db::Recordset& target, long& nextID);

} // namespace mdlSystem
