/*
 * Runs statements with bound values and turns the gate's failure results into AppErrors that carry
 * the statement and the engine's reason. The row and number queries share one path, so a number
 * query fails in the same way as a row query. Two text helpers stand beside them: one rebuilds a
 * statement with its values for display, the other builds sort terms.
 */
#include "BoundQueries.h"

#include "Numbers.h"
#include "SqlText.h"

#include "platform/base/AppError.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"

namespace core {

namespace {

[[noreturn]] void RaiseStatementError(platform::db::DbGate11& db, const QString& sql) {
    throw platform::AppError(platform::errnum::DatabaseError, sql + QStringLiteral(": ") + db.ErrorText());
}

QString Quoted(const QString& text) { return QLatin1Char('\'') + text + QLatin1Char('\''); }

QString ShownValue(const QVariant& value) {
    if (platform::IsNullOrEmpty(value))
        return QStringLiteral("Null");
    // Numbers and booleans are shown bare; dates and whatever has no case of its own go between
    // single quotes, the latter as text.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberText(value.toDouble());
    case QMetaType::QDate:
        return Quoted(value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QDateTime:
        return Quoted(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    default:
        return Quoted(SqlLiteralText(value.toString()));
    }
}

} // namespace

QString StatementText(const QString& sql, const QVariantList& params) {
    QString text;
    text.reserve(sql.size());
    bool quoted = false;
    qsizetype next = 0;
    for (const QChar c : sql) {
        // A doubled quote inside a literal flips the flag twice, so the scan is still inside the
        // literal after it.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        // Values are taken in order, and a "?" left over once they run out stays as it is. Only
        // the statement is scanned, so a "?" within an inserted value is not replaced. For
        // example, "a = ? And b = '?'" with 5 becomes "a = 5 And b = '?'".
        if (c == QLatin1Char('?') && !quoted && next < params.size())
            text += ShownValue(params.at(next++));
        else
            text += c;
    }
    return text;
}

platform::db::RecordsetPtr BoundRows(platform::db::DbGate11& db, const QString& sql, const QVariantList& params) {
    platform::db::RecordsetPtr rs = db.OpenRsParams(sql, params);
    if (!rs)
        RaiseStatementError(db, sql);
    return rs;
}

double BoundNumber(platform::db::DbGate11& db, const QString& sql, const QVariantList& params) {
    // BoundRows raises rather than return null, so the recordset needs no check here.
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

// The Case term sorts ahead of the column itself. Rising, nulls get 0 and values 1, so nulls come
// first; falling, nulls get 1 and values 0, so nulls come last.
QString OrderNullsAsFileEngine(const QString& column, bool descending) {
    return QStringLiteral("Case When %1 Is Null Then %2 Else %3 End, %1%4")
        .arg(column, descending ? QStringLiteral("1") : QStringLiteral("0"),
             descending ? QStringLiteral("0") : QStringLiteral("1"), descending ? QStringLiteral(" Desc") : QString());
}

} // namespace core
