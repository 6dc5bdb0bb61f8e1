/*
 * Draws numbers for new bills and records by counting the rows already saved and stepping the
 * serial until the number is unused. GetOrderCode and GetOrderCodeEx share that path: read the
 * date, choose the kind and period, count, then try candidates from the count plus one. Both work
 * on the connection in core::gDbAdo and answer failure with empty text. As a drawn number is not
 * reserved, a caller either takes HoldNumbering before drawing it, or saves through
 * InsertWithOrderCode, which draws again after a collision.
 */
#include "OrderNumbering.h"

#include "BillTables.h"
#include "OrderNumberFormat.h"

#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "core/SqlLookup.h"
#include "core/mdlIndex.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "startup/LoginRecord.h"

namespace mdlSystem {

namespace {

using lists::Numbering;
using lists::NumberFormatKind;

// Raises instead of answering null, so the catch blocks of the public functions log a closed
// account set like any other failure.
platform::db::DbGate11& AccountSet() {
    if (!core::gDbAdo)
        throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("no account set is open"));
    return *core::gDbAdo;
}

// The date as the database reads the text (fractions of a second, say);
// nothing when it cannot.
std::optional<QDateTime> DateAsTheDatabaseReadsIt(platform::db::DbGate11& db, const QString& text) {
    // The engines differ in how a text is read as a time; datetime() answers Null for text it
    // cannot read, which is why Null is tested below as well as a failed query.
    const QString sql = db.EngineKind() == platform::db::Engine::Postgres ? QStringLiteral("Select Cast(? As timestamp)")
                                                                          : QStringLiteral("Select datetime(?)");
    const platform::db::RecordsetPtr rs = db.OpenRsParams(sql, {text.trimmed()});
    if (!rs || rs->Eof())
        return std::nullopt;
    const QVariant value = rs->Value(0);
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
        return value.toDateTime();
    if (value.isNull())
        return std::nullopt;
    // The value may come back as text such as "2019-02-19 10:30:00". Nothing is dropped from the
    // front here, so the time of day survives.
    return lists::ParseBillDate(value.toString(), false);
}

// The bill date: the usual texts are read here, any other the way the
// database that counts the period would read it.
QDateTime BillDateOrRaise(platform::db::DbGate11& db, const QString& text, bool dropLeadingNonDigits) {
    // Blank text never reaches the database, since the parser already answers today for it.
    std::optional<QDateTime> date = lists::ParseBillDate(text, dropLeadingNonDigits);
    if (!date)
        date = DateAsTheDatabaseReadsIt(db, text);
    if (!date)
        throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("not a date: ") + text);
    return *date;
}

// The first column of the first row as a number; nothing when the query fails.
std::optional<long> CountOf(platform::db::DbGate11& db, const QString& sql, const QVariantList& params) {
    // A failed query and a count of zero must stay apart: callers raise on the first and start at
    // serial 1 on the second.
    const platform::db::RecordsetPtr rs = db.OpenRsParams(sql, params);
    if (!rs)
        return std::nullopt;
    return rs->Eof() ? 0L : long(core::NumberOf(rs->Value(0)));
}

// Counts over the table's rows in the period, or by its largest ID.
std::optional<long> RowsCounted(platform::db::DbGate11& db, const QString& table, NumberFormatKind kind,
                                const lists::CountPeriod& period, const QString& dateField,
                                const QString& typeCondition, const QVariantList& typeParams, int objectID) {
    // The largest ID is taken over the whole table, whatever the date or bill type, so serials of
    // this kind also jump when rows of other types are added.
    if (kind == NumberFormatKind::LargestID)
        return CountOf(db, QStringLiteral("select max(ID) from ") + table + QLatin1Char(' '), {});
    if (kind == NumberFormatKind::PerObject)
        return CountOf(db, QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where ObjID = ?"),
                       {objectID});
    const QString upper = period.toInclusive ? QStringLiteral(" <= ?") : QStringLiteral(" < ?");
    // Values are bound in the order of their placeholders, so those of typeCondition come before
    // the two dates. For bills the condition reads "OrderType = ? And BillDate >= ? And BillDate <
    // ?"; typeCondition must therefore be empty or end in "And ".
    QVariantList params = typeParams;
    params << period.from << period.to;
    return CountOf(db,
                   QStringLiteral("Select Count(*) From ") + table + QStringLiteral(" Where ") + typeCondition +
                       dateField + QStringLiteral(" >= ? And ") + dateField + upper,
                   params);
}

// The first number of the format, from the serial after the counted rows on,
// that `isTaken` does not refuse.
QString FirstFreeNumber(const QString& format, Numbering numbering, lists::NumberParts parts,
                        const std::function<bool(const QString&)>& isTaken) {
    // The count is only a starting point. If serials 1 to 4 were given out and number 2 was
    // deleted, three rows are counted and serial 4 is tried first; it is taken, so 5 is used. The
    // gap at 2 is not filled.
    QString number = lists::ComposeNumber(format, numbering, parts);
    while (isTaken(number)) {
        ++parts.serial;
        number = lists::ComposeNumber(format, numbering, parts);
    }
    return number;
}

lists::NumberParts PartsOf(const QString& prefix, const QDateTime& billDate, int objectID, long counted) {
    lists::NumberParts parts;
    parts.prefix = lists::ResolvePrefix(prefix, startup::gDeptCode);
    parts.billDate = billDate.date();
    parts.userID = core::gUserID;
    parts.objectID = objectID;
    parts.serial = counted + 1;
    return parts;
}

// A key of the table's numbering that every workstation computes alike.
int NumberingKey(const QString& table) {
    // Upper-casing gives "Orders" and "ORDERS" the same key. Two tables that happen to share a key
    // merely wait for each other. The computation must be the same on all workstations, or they
    // would lock different keys for one table and no longer take turns.
    quint32 hash = 2166136261u;
    for (const QChar ch : table.toUpper()) {
        hash ^= ch.unicode();
        hash *= 16777619u;
    }
    // Clearing the top bit keeps the key within the non-negative range of an int.
    return int(hash & 0x7FFFFFFF);
}

// The class of the numbering locks among the server's advisory locks.
constexpr int kNumberingLockClass = 7405002;

} // namespace

// Call this before drawing the number: one drawn earlier may already have been used by whoever
// held the lock. Outside a transaction the lock would end with this very statement and protect
// nothing.
bool HoldNumbering(platform::db::DbGate11& db, const QString& table) {
    if (db.EngineKind() == platform::db::Engine::Postgres)
        return bool(db.OpenRsParams(QStringLiteral("Select pg_advisory_xact_lock(?, ?)"),
                                    {kNumberingLockClass, NumberingKey(table)}));
    // Any write takes the file's write lock for the rest of the transaction.
    return db.ExecSql(QStringLiteral("Update ") + table + QStringLiteral(" Set ID = ID Where 1 = 0"));
}

QString GetOrderCode(int orderType, const QString& prefix, const QString& format, const QString& billDate) {
    try {
        platform::db::DbGate11& db = AccountSet();
        const QString table = mdlJxc::GetOrderTableName(orderType);
        if (table.isEmpty())
            throw platform::AppError(platform::errnum::InvalidArgument,
                                     QStringLiteral("bill type %1 has no header table").arg(orderType));
        const QDateTime date = BillDateOrRaise(db, billDate, true);
        // Traced for "yyyymm0000" on 2019-02-19: the kind is Month, the period is February, and 12
        // bills of the type found there make serial 13, so the number ends in "2019020013".
        const NumberFormatKind kind = lists::KindOfNumberFormat(format, Numbering::Bill);
        const lists::CountPeriod period = lists::PeriodOfNumberFormat(kind, date, Numbering::Bill);
        // The object ID is 0 because it is not used: KindOfNumberFormat answers PerObject for
        // records only.
        const std::optional<long> counted = RowsCounted(db, table, kind, period, QStringLiteral("BillDate"),
                                                        QStringLiteral("OrderType = ? And "), {orderType}, 0);
        if (!counted)
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
        return FirstFreeNumber(format, Numbering::Bill, PartsOf(prefix, date, 0, *counted),
                               [orderType](const QString& code) { return mdlJxc::IsExistOrder(orderType, code); });
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("GetOrderCode"), QString(),
                               core::CurrentError().Description);
        return QString();
    }
}

QString GetOrderCodeEx(int objectID, const QString& table, const QString& codeField, const QString& prefix,
                       const QString& format, const QString& billDate, const QString& dateField) {
    try {
        platform::db::DbGate11& db = AccountSet();
        const QDateTime date = BillDateOrRaise(db, billDate, false);
        const NumberFormatKind kind = lists::KindOfNumberFormat(format, Numbering::Record);
        const lists::CountPeriod period = lists::PeriodOfNumberFormat(kind, date, Numbering::Record);
        // An empty dateField overrides the format's way of counting: the whole table is counted
        // even for the per-object and largest-ID formats. The date must still be readable, as it
        // goes into the number.
        const std::optional<long> counted =
            dateField.isEmpty()
                ? CountOf(db, QStringLiteral("Select Count(*) From ") + table + QLatin1Char(' '), {})
                : RowsCounted(db, table, kind, period, dateField, QString(), {}, objectID);
        // A count that cannot be read ends in empty text, not in a number starting from 1.
        if (!counted)
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
        return FirstFreeNumber(format, Numbering::Record, PartsOf(prefix, date, objectID, *counted),
                               [&](const QString& code) { return mdlSystem::IsExistRs(table, code, codeField); });
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("GetOrderCodeEx"), QString(),
                               core::CurrentError().Description);
        return QString();
    }
}

void UpdateOrderNumber(int orderType, int flag) {
    try {
        platform::db::DbGate11& db = AccountSet();
        const QString step = flag == 1 ? QStringLiteral("OrderNumber+1") : QStringLiteral("OrderNumber-1");
        // The condition holds for both directions: a counter at 1 can drop to 0, and from there
        // neither flag moves it. GetOrderCode does not read this counter; it counts the bills
        // themselves.
        if (!db.ExecSqlParams(QStringLiteral("Update TP_OrderCode Set OrderNumber = ") + step +
                                  QStringLiteral(" Where OrderNumber>0 And OrderType = ?"),
                              {orderType}))
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    } catch (...) {
        mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("UpdateOrderNumber"), QString(),
                               core::CurrentError().Description);
    }
}

std::optional<QString> InsertWithOrderCode(int orderType, const QString& prefix, const QString& format,
                                           const QString& billDate,
                                           const std::function<bool(const QString& code)>& insert) {
    // The limit keeps a conflict that comes back on each attempt from looping forever.
    for (int attempt = 0; attempt < mdlIndex::kNewIdAttempts; ++attempt) {
        const QString code = GetOrderCode(orderType, prefix, format, billDate);
        // A composed number always contains a serial, so empty text can only mean that
        // GetOrderCode failed, and trying again is not attempted.
        if (code.isEmpty())
            return std::nullopt;
        if (insert(code))
            return code;
        // The reason for the failure is read from the connection's last error, so `insert` must
        // write through core::gDbAdo and leave its error text in place. Any error other than a
        // unique key conflict ends the attempts, as a new number would not cure it.
        if (!core::gDbAdo || !mdlIndex::IsUniqueKeyConflict(core::gDbAdo->ErrorText()))
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace mdlSystem
