/*
 * Supplies the steps the lookups share: getting a connection, opening a query and reading a value.
 * RequireDb and OpenRows turn a null pointer into an exception, so code after them can use the
 * result without testing it. FirstNumber accepts a null recordset instead, which lets callers that
 * use OpenRs directly pass its result straight in.
 */
#include "SqlLookupSupport.h"

#include "Connections.h"
#include "Numbers.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"

#include <QDateTime>

namespace core {

namespace {

constexpr long kObjectNotSet = 91;

} // namespace

void RaiseNoObject() { throw platform::AppError(kObjectNotSet, QStringLiteral("对象变量或 With 块变量未设置")); }

platform::db::DbGate11& RequireDb(platform::db::DbGate11* db) {
    if (!db)
        RaiseNoObject();
    return *db;
}

platform::db::DbGate11& AccountSetDb() { return RequireDb(gDbAdo.get()); }

platform::db::RecordsetPtr OpenRows(platform::db::DbGate11& db, const QString& sql) {
    platform::db::RecordsetPtr rs = db.OpenRs(sql, 2, 3, 3, 300);
    if (!rs)
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    return rs;
}

double FirstNumber(const platform::db::RecordsetPtr& rs) {
    // The null test must come first, since the others call through rs.
    if (!rs || rs->Eof() || rs->Bof() || rs->FieldCount() < 1)
        return 0;
    return NumberOf(rs->Value(0));
}

QString ValueText(const QVariant& value) {
    if (platform::IsNullOrEmpty(value))
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime at = value.toDateTime();
        // 2024-01-05 00:00:00 gives 2024-01-05, while 2024-01-05 08:30:00 keeps its time. A stored
        // midnight therefore reads the same as a plain date.
        return at.time() == QTime(0, 0) ? at.toString(QStringLiteral("yyyy-MM-dd"))
                                        : at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberText(value.toDouble());
    default:
        return value.toString();
    }
}

} // namespace core
