/*
 * Finds the largest, smallest or next number of a table column, and inserts rows under a new
 * number. Both new-number functions go through NextNumber, which adds 1 to the maximum. Nothing
 * reserves that number before the insert, so InsertWithNewID relies on a unique key in the table
 * to refuse a duplicate, and then asks for a number again. Table and column names go into the SQL
 * as they stand, so callers must pass valid names.
 */
#include "mdlIndex.h"

#include "ErrorLog.h"
#include "Numbers.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"

namespace mdlIndex {

namespace {

using platform::db::DbGate11;

QString ColumnOrID(const QString& column) { return column.isEmpty() ? QStringLiteral("ID") : column; }

// The first field of the first row of the statement, as a number; nothing
// when the statement fails or gives no row. A Null aggregate reads as 0.
std::optional<double> FirstValue(DbGate11* db, const QString& sql) {
    if (!db)
        return std::nullopt;
    const platform::db::RecordsetPtr rs = db->OpenRs(sql, 2, 3, 3, 300);
    // An aggregate over an empty table still gives one row, holding Null, so an empty table yields
    // 0 here and not nothing.
    if (!rs || rs->Eof() || rs->FieldCount() < 1)
        return std::nullopt;
    const double value = core::NumberOf(rs->Value(0));
    rs->Close();
    return value;
}

int ToInt(double value) { return core::IntegerOf(QVariant(value)); }

QString MaxStatement(const QString& table, const QString& column) {
    return QStringLiteral("select max(") + ColumnOrID(column) + QStringLiteral(") from ") + table + QLatin1Char(' ');
}

std::optional<int> NextNumber(DbGate11* db, const QString& sql, const char* procedure) {
    try {
        // A maximum of 41 gives 42; an empty table gives 1. A failed read must not count as 0, or
        // it would hand out 1 in a table already in use.
        if (const std::optional<double> largest = FirstValue(db, sql))
            return ToInt(*largest + 1);
        const QString reason = db ? db->ErrorText() : QStringLiteral("数据库未连接");
        mdlFile::WriteErrorLog("mdlIndex", procedure, sql, reason);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlIndex", procedure, sql);
    }
    return std::nullopt;
}

} // namespace

int GetMaxID(DbGate11* db, const QString& table, const QString& column) {
    try {
        // A failed read also gives 0, so callers cannot tell it from an empty table.
        return ToInt(FirstValue(db, MaxStatement(table, column)).value_or(0));
    } catch (...) {
        return 0;
    }
}

int GetMinID(DbGate11* db, const QString& table, const QString& column) {
    try {
        const QString sql =
            QStringLiteral("select Min(") + ColumnOrID(column) + QStringLiteral(") from ") + table + QLatin1Char(' ');
        return ToInt(FirstValue(db, sql).value_or(0));
    } catch (...) {
        return 0;
    }
}

std::optional<int> GetNewID(DbGate11* db, const QString& table, const QString& column) {
    return NextNumber(db, MaxStatement(table, column), "GetNewID");
}

std::optional<int> GetNewIDOfMonth(DbGate11* db, const QString& table, const QString& column, const QDate& billDate) {
    if (!billDate.isValid()) {
        mdlFile::WriteErrorLog("mdlIndex", "GetNewIDOfMonth", table, QStringLiteral("单据日期无效"));
        return std::nullopt;
    }
    // Year and month are both compared, so numbering starts again at 1 each month: if the highest
    // in March is 17, the next March bill gets 18 and the first in April gets 1.
    const QString sql = QStringLiteral("Select max(") + ColumnOrID(column) + QStringLiteral(") from ") + table +
                        QStringLiteral(" Where Year(BillDate)=") + QString::number(billDate.year()) +
                        QStringLiteral(" And Month(BillDate)=") + QString::number(billDate.month());
    return NextNumber(db, sql, "GetNewIDOfMonth");
}

// Looks for known fragments in the message, in whatever letter case, because the wording differs
// between database engines and languages.
bool IsUniqueKeyConflict(const QString& errorText) {
    static const char* const signs[] = {"UNIQUE constraint failed", "duplicate key value", "23505",
                                        "PRIMARY KEY must be unique", "重复键"};
    for (const char* sign : signs)
        if (errorText.contains(QString::fromUtf8(sign), Qt::CaseInsensitive))
            return true;
    return false;
}

std::optional<int> InsertWithNewID(DbGate11* db, const QString& table, const QString& column,
                                   const std::function<bool(int id)>& insert) {
    for (int attempt = 0; attempt < kNewIdAttempts; ++attempt) {
        // Read again on each attempt, so the maximum can take in the row that caused the conflict.
        const std::optional<int> id = GetNewID(db, table, column);
        if (!id)
            return std::nullopt;
        QString failure;
        try {
            if (insert(*id))
                return id;
            // The reason is taken from db, so insert has to work through this same connection for
            // a conflict to be recognised.
            failure = db ? db->ErrorText() : QString();
        } catch (const platform::AppError& e) {
            // Other database errors go on to the caller; a conflict is kept as text and handled
            // like an insert that returned false.
            if (!IsUniqueKeyConflict(e.Description()))
                throw;
            failure = e.Description();
        }
        // Another attempt helps only against a taken number; after any other failure insert is not
        // called again.
        if (!IsUniqueKeyConflict(failure))
            return std::nullopt;
    }
    mdlFile::WriteErrorLog("mdlIndex", "InsertWithNewID", table,
                           QStringLiteral("编号冲突，已重试 %1 次").arg(kNewIdAttempts));
    return std::nullopt;
}

} // namespace mdlIndex
