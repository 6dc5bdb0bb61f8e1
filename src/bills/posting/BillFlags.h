#pragma once
#include "bills/clsOrder.h"

#include <QString>

// The state flags of a stored bill: audited (CheckFlag with AuthMan and
// AuthDate), executed (FlagE) and referenced (FlagF). Each change writes only
// its own columns, in one transaction, and only while the stored bill is in
// the state the caller last saw: a change another workstation made in the
// meantime, or a void bill, refuses the write instead of being overwritten.
// The header object takes the new state only when it was stored.
namespace mdlJxc {

enum class FlagWrite {
    Done,
    Changed,      // the stored flag is no longer what the object holds (or the bill is gone)
    Void,         // the stored bill is void
    OtherAuditor, // un-audit by someone else than the auditor while AuditSame is on
    Failed,       // the statements failed (logged)
};

// Audits (flag 1) or un-audits (0) the bill as user; with sameAuditor only
// the stored auditor may un-audit. An order of kind 1 or 2 with advance money
// gets its advance bill (dated billDate) in the same transaction; *advanceBuilt
// tells whether it did.
FlagWrite SetAuditFlag(clsOrder& cOrder, long flag, const QString& user, bool sameAuditor, const QString& billDate,
                       bool* advanceBuilt = nullptr);
// Executes (1) or un-executes (0) the bill.
FlagWrite SetExecFlag(clsOrder& cOrder, long flag);
// Marks the bill as referenced (1) or clears the mark (0).
FlagWrite SetRefFlag(clsOrder& cOrder, long flag);

} // namespace mdlJxc
