#include "BoundQueries.h"

#include "Numbers.h"

#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"

namespace core {

namespace {

[[noreturn]] void RaiseStatementError(platform::db::DbGate11& db, const QString& sql) {
    throw platform::AppError(platform::errnum::DatabaseError, sql + QStringLiteral(": ") + db.ErrorText());
}

} // namespace

platform::db::RecordsetPtr BoundRows(platform::db::DbGate11& db, const QString& sql, const QVariantList& params) {
    platform::db::RecordsetPtr rs = db.OpenRsParams(sql, params);
    if (!rs)
        RaiseStatementError(db, sql);
    return rs;
}

double BoundNumber(platform::db::DbGate11& db, const QString& sql, const QVariantList& params) {
    const platform::db::RecordsetPtr rs = BoundRows(db, sql, params);
    if (rs->Eof() || rs->FieldCount() < 1)
        return 0;
    return NumberOf(rs->Value(0));
}

void BoundExec(platform::db::DbGate11& db, const QString& sql, const QVariantList& params) {
    if (!db.ExecSqlParams(sql, params))
        RaiseStatementError(db, sql);
}

void BoundExecEach(platform::db::DbGate11& db, const QString& sql, const std::vector<QVariantList>& rows) {
    if (!db.ExecSqlEach(sql, rows))
        RaiseStatementError(db, sql);
}

QString OrderNullsAsFileEngine(const QString& column, bool descending) {
    return QStringLiteral("Case When %1 Is Null Then %2 Else %3 End, %1%4")
        .arg(column, descending ? QStringLiteral("1") : QStringLiteral("0"),
             descending ? QStringLiteral("0") : QStringLiteral("1"), descending ? QStringLiteral(" Desc") : QString());
}

} // namespace core
