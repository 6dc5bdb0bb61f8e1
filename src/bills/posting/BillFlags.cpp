// The state flags of a stored bill, written column by column under the lock
// of its header row and only from the state the caller saw.
#include "BillFlags.h"

#include "PostingSupport.h"
#include "lists/BillTables.h"
#include "mdlJxc.h"

#include <QDateTime>

#include <optional>

namespace {

// The header row as read under the lock; the checks compare it with what the caller's object
// holds.
struct StoredFlags {
    long checkFlag = 0;
    long flagE = 0;
    long flagF = 0;
    QString authMan;
};

long WholeAt(const platform::db::Recordset& rs, int col)
{
    return static_cast<long>(bills::WholeOf(core::LeadingNumber(bills::ValueText(rs.Value(col)))));
}

// Locks the header row and reads its flags; nullopt when the row is gone.
std::optional<StoredFlags> LockAndRead(const QString& table, long id)
{
    // Lock first, then read: otherwise another workstation could change the flags between the read
    // and the write.
    posting::LockRows(table, QStringLiteral("FlagE"), QStringLiteral("ID = ?"), {qlonglong(id)});
    const platform::db::RecordsetPtr rs = bills::Query(
        QStringLiteral("Select CheckFlag, FlagE, FlagF, AuthMan From ") + table + QStringLiteral(" Where ID = ?"),
        {qlonglong(id)});
    if (rs->Eof())
        return std::nullopt;
    return StoredFlags{WholeAt(*rs, 0), WholeAt(*rs, 1), WholeAt(*rs, 2), bills::ValueText(rs->Value(3))};
}

// Runs one flag change: the checks on the stored row, then write, all in one
// transaction. check answers Done to go on with the write.
template <typename Check, typename Write>
mdlJxc::FlagWrite Change(const char* procedure, clsOrder& cOrder, Check&& check, Write&& write)
{
    const QString table = mdlJxc::GetOrderTableName(static_cast<int>(cOrder.OrderType()));
    // A bill type without tables, or a bill without a stored ID, answers Changed before a
    // transaction starts.
    if (table.isEmpty() || cOrder.ID <= 0)
        return mdlJxc::FlagWrite::Changed;
    // Starts as Failed, so an error before the checks, such as one in the lock, is reported as a
    // failure.
    mdlJxc::FlagWrite outcome = mdlJxc::FlagWrite::Failed;
    const bool stored = posting::Posted(procedure, cOrder.Code, [&] {
        const std::optional<StoredFlags> flags = LockAndRead(table, cOrder.ID);
        if (!flags) {
            outcome = mdlJxc::FlagWrite::Changed;
            return false;
        }
        // Tested before the caller's check, so a void bill answers Void even when other flags have
        // changed too.
        if (flags->flagE == -1) {
            outcome = mdlJxc::FlagWrite::Void;
            return false;
        }
        outcome = check(*flags);
        if (outcome != mdlJxc::FlagWrite::Done)
            return false;
        if (!write(table)) {
            outcome = mdlJxc::FlagWrite::Failed;
            return false;
        }
        posting::LogBillAction(cOrder, QStringLiteral("修改操作"));
        return true;
    });
    // The check may have said Done while the write raised or the transaction was not stored;
    // without this the callers would copy a flag that the database does not hold.
    if (!stored && outcome == mdlJxc::FlagWrite::Done)
        outcome = mdlJxc::FlagWrite::Failed;
    return outcome;
}

} // namespace

namespace mdlJxc {

// Hands its check and its write to Change and updates the object only on Done. An object with
// CheckFlag 0 whose stored row already has 1 gets Changed, and nothing is written.
FlagWrite SetAuditFlag(clsOrder& cOrder, long flag, const QString& user, bool sameAuditor, const QString& billDate,
                       bool* advanceBuilt)
{
    // Cleared first so that each refusal leaves it false.
    if (advanceBuilt)
        *advanceBuilt = false;
    // Taken once, so the row and the object get the same audit time.
    const QDateTime now = QDateTime::currentDateTime();
    bool built = false;
    const FlagWrite outcome = Change(
        "SetAuditFlag", cOrder,
        [&](const StoredFlags& stored) {
            if (stored.checkFlag != cOrder.CheckFlag)
                return FlagWrite::Changed;
            // Only un-auditing asks for the same auditor, and the name is compared with the stored
            // row, not with the object.
            if (flag == 0 && sameAuditor && stored.authMan != user)
                return FlagWrite::OtherAuditor;
            return FlagWrite::Done;
        },
        [&](const QString& table) {
            // Un-auditing empties AuthMan and sets AuthDate to null.
            bills::Execute(QStringLiteral("Update ") + table
                               + QStringLiteral(" Set CheckFlag = ?, AuthMan = ?, AuthDate = ? Where ID = ?"),
                           {qlonglong(flag), flag == 1 ? QVariant(user) : QVariant(QString()),
                            flag == 1 ? QVariant(now) : QVariant::fromValue(nullptr), qlonglong(cOrder.ID)});
            // The advance bill of an audited order stands or falls with the audit.
            const long type = cOrder.OrderType();
            if (flag == 1 && (type == 1 || type == 2) && cOrder.YUSFK > 0) {
                // A failing advance bill makes the whole write fail, so the audit is not kept
                // without it.
                if (!BuildYUSFKOrder(cOrder, billDate))
                    return false;
                built = true;
            }
            return true;
        });
    // The value of built is passed on only here, so an advance bill whose transaction failed is
    // not reported.
    if (outcome == FlagWrite::Done) {
        cOrder.CheckFlag = flag;
        cOrder.AuthMan = flag == 1 ? user : QString();
        cOrder.AuthDate = flag == 1 ? now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
        if (advanceBuilt)
            *advanceBuilt = built;
    }
    return outcome;
}

// Compares FlagE alone. A void row with -1 never reaches this check, because Change has already
// answered Void.
FlagWrite SetExecFlag(clsOrder& cOrder, long flag)
{
    const FlagWrite outcome = Change(
        "SetExecFlag", cOrder,
        [&](const StoredFlags& stored) { return stored.flagE == cOrder.FlagE ? FlagWrite::Done : FlagWrite::Changed; },
        [&](const QString& table) {
            bills::Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set FlagE = ? Where ID = ?"),
                           {qlonglong(flag), qlonglong(cOrder.ID)});
            return true;
        });
    if (outcome == FlagWrite::Done)
        cOrder.FlagE = flag;
    return outcome;
}

// Takes the same path as SetExecFlag, but on FlagF; Change still refuses a void bill.
FlagWrite SetRefFlag(clsOrder& cOrder, long flag)
{
    const FlagWrite outcome = Change(
        "SetRefFlag", cOrder,
        [&](const StoredFlags& stored) { return stored.flagF == cOrder.FlagF ? FlagWrite::Done : FlagWrite::Changed; },
        [&](const QString& table) {
            bills::Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set FlagF = ? Where ID = ?"),
                           {qlonglong(flag), qlonglong(cOrder.ID)});
            return true;
        });
    if (outcome == FlagWrite::Done)
        cOrder.FlagF = flag;
    return outcome;
}

} // namespace mdlJxc
