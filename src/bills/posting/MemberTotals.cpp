/*
 * Recomputes a member's money and points from the stored rows instead of adjusting them by
 * differences, so a repeated run does not count a row twice. Payments and bills are found by the
 * member's ID, front-desk rows by the member's code, so both must belong to the same member. The
 * sums are all read before the member row is written, and the grade is set last from the fresh
 * points. An optional step wraps each read and write, which lets the caller decide whether a
 * failed one ends the run.
 */
#include "MemberTotals.h"

#include "core/BoundQueries.h"
#include "core/ErrorLog.h"
#include "core/MainWindowProgress.h"
#include "core/SqlLookupSupport.h"
#include "core/MemberGrades.h"

namespace mdlJxc {

namespace {

// The text of the payment mode of what the stored-value card paid.
const QString& CardMode() {
    static const QString mode = QStringLiteral("储值卡扣除");
    return mode;
}

// Table and expression go into the SQL text, so they must be constants from this code; values are
// bound. The member ID is bound first, so the extra values must follow the order of the
// placeholders in the narrowing.
double MemberSum(platform::db::DbGate11& db, const char* table, const char* expr, long memberID,
                 const QString& narrowing = QString(), QVariantList extra = {}) {
    QVariantList params{qlonglong(memberID)};
    params << extra;
    return core::BoundNumber(
        db,
        QStringLiteral("Select Sum(%1) From %2 Where ObjID=?").arg(QLatin1String(expr), QLatin1String(table)) +
            narrowing,
        params);
}

// A voided bill (FlagE -1) counts nowhere.
double BillSum(platform::db::DbGate11& db, const char* expr, long memberID, const QString& narrowing = QString(),
               QVariantList extra = {}) {
    return MemberSum(db, "jxc_iock", expr, memberID, QStringLiteral(" And (FlagE Is Null Or FlagE>-1)") + narrowing,
                     std::move(extra));
}

double FrontDeskSum(platform::db::DbGate11& db, const QString& code, bool cardOnly) {
    QString sql = QStringLiteral("Select Sum(TotalPrice) From hotel_sfb Where CustomerCode=?");
    QVariantList params{code};
    if (cardOnly) {
        sql += QStringLiteral(" And SKMode=?");
        params << CardMode();
    }
    return core::BoundNumber(db, sql, params);
}

bool IsMemberTable(const QString& table) {
    const QString lower = table.toLower();
    return lower == QLatin1String("mem_pay") || lower == QLatin1String("jxc_iock") ||
           lower == QLatin1String("hotel_sfb");
}

} // namespace

MemberTotals ComputeMemberTotals(platform::db::DbGate11& db, long memberID, const QString& memberCode,
                                 const MemberStep& step) {
    const auto run = [&](const std::function<void()>& part) { step ? step(part) : part(); };
    // Each sum apart: one that cannot be read counts 0 where the caller goes on.
    const auto sum = [&](const std::function<double()>& part) {
        // Stays 0 when the step swallows a failure of the part. The part writes to this local, so
        // a step must run it before returning.
        double value = 0;
        run([&] { value = part(); });
        return value;
    };
    const QString cardBills = QStringLiteral(" And SKMode=?");
    MemberTotals totals;
    const double paidIn = sum([&] { return MemberSum(db, "mem_pay", "JFValue", memberID); });
    // The sign turns outgoing bills into spending: a price of 100 with InOutType -1 adds 100, with
    // InOutType 1 it takes 100 off.
    totals.consumption = sum([&] { return BillSum(db, "-1*TotalPrice*InOutType", memberID); }) +
                         sum([&] { return FrontDeskSum(db, memberCode, false); });
    totals.cardConsumption =
        sum([&] { return BillSum(db, "-1*TotalPrice*InOutType", memberID, cardBills, {CardMode()}); }) +
        sum([&] { return FrontDeskSum(db, memberCode, true); });
    // Only card payments lower the balance: 500 paid in, 120 spent by card and 200 otherwise give
    // a consumption of 320 and a balance of 380.
    totals.balance = paidIn - totals.cardConsumption;
    // Bills of type 46 add points and those of type 47 take them: 50 from payments, 30 and 20 give
    // 60.
    totals.points = sum([&] { return MemberSum(db, "mem_pay", "JF", memberID); }) +
                    sum([&] { return BillSum(db, "-1*TotalJF", memberID, QStringLiteral(" And OrderType=47")); }) +
                    sum([&] { return BillSum(db, "TotalJF", memberID, QStringLiteral(" And OrderType=46")); });
    return totals;
}

void RecomputeMember(platform::db::DbGate11& db, long memberID, const QString& memberCode, const MemberStep& step) {
    const auto run = [&](const std::function<void()>& part) { step ? step(part) : part(); };
    const MemberTotals totals = ComputeMemberTotals(db, memberID, memberCode, step);
    run([&] {
        core::BoundExec(db, QStringLiteral("Update Member Set TotalJE=?, TotalJF=?, TotalXF=? Where ID=?"),
                        {totals.balance, totals.points, totals.consumption, qlonglong(memberID)});
    });
    // A step of its own, so that where the caller goes on after a failure here, the three totals
    // above are still stored.
    run([&] {
        core::BoundExec(db, QStringLiteral("Update Member Set TotalXFCZK=? Where ID=?"),
                        {totals.cardConsumption, qlonglong(memberID)});
    });
    run([&] { mdlSystem::UpdateMemGrade(db, memberID, totals.points); });
}

// Runs without a step, so the first failing sum ends the recount before the member row is touched.
// The error is logged and not passed on; the caller gets no sign of it.
void UpdateMemberTotal(const QString& strTable, long lngMemberID, const QString& strMemberCode) {
    try {
        if (IsMemberTable(strTable))
            RecomputeMember(core::AccountSetDb(), lngMemberID, strMemberCode);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlJXC", QStringLiteral("UpdateMemberTotal"), QStringLiteral("cOrder"));
    }
    core::ProgressOff();
}

} // namespace mdlJxc
