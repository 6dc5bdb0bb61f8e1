#pragma once

#include <QString>

#include <functional>

namespace platform::db {
class DbGate11;
}

// A member's running totals recomputed from the rows that make them up: the
// payments onto the card (mem_pay), the member's stock bills (jxc_iock) and
// front-desk payments (hotel_sfb, by the member's code).
namespace mdlJxc {

struct MemberTotals {
    double balance = 0;         // TotalJE: paid onto the card less what the card paid
    double consumption = 0;     // TotalXF: bills (issues add, returns subtract) and front-desk payments
    double cardConsumption = 0; // TotalXFCZK: what of it the stored-value card paid
    double points = 0;          // TotalJF: points of payments, type 46 bills add, type 47 take away
};

// Runs one sum or statement of the recount. Without one each runs plainly
// and a failure raises to the caller; a caller's runner that traps a failure
// lets that sum count 0 and the recount go on.
using MemberStep = std::function<void(const std::function<void()>&)>;

// The totals of member memberID whose code is memberCode, read on db.
MemberTotals ComputeMemberTotals(platform::db::DbGate11& db, long memberID, const QString& memberCode,
                                 const MemberStep& step = {});

// Computes and writes the member's four totals, then moves the member into
// the grade its points have reached.
void RecomputeMember(platform::db::DbGate11& db, long memberID, const QString& memberCode,
                     const MemberStep& step = {});

// After a write to one of the member's tables (mem_pay, jxc_iock or
// hotel_sfb, in any letter case) the member's totals and grade follow; any
// other table name changes nothing. A failure is logged and ends the
// recomputation; the main window's progress display is switched off in
// every case.
void UpdateMemberTotal(const QString& strTable, long lngMemberID, const QString& strMemberCode);

} // namespace mdlJxc
