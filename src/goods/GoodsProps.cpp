/*
 * Reads and writes the rows that hang on a goods code: its stock row per warehouse in JXC_CKCJB
 * and its extra prices in Pub_CJPrice. Reading the stock also fills gaps, since a missing row is
 * inserted during the load, so later edits have a row to update. Values travel as bound
 * parameters, while column names are placed in the SQL text and therefore checked first. A failed
 * statement ends the function at once with an empty optional or false.
 */
#include "GoodsProps.h"

#include "GoodsMaster.h"

#include "core/Numbers.h"
#include "core/mdlIndex.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

#include <QDateTime>

namespace goods {

using platform::db::DbGate11;

namespace {

double NumberOf(const QVariant& value) { return core::LeadingNumber(value.toString()); }

} // namespace

std::optional<std::vector<StockRow>> LoadStockRows(DbGate11& db, const QString& code, const QString& warehouseScope) {
    // The scope goes into the statement as it stands, so it must be a complete condition without
    // its own Where.
    const QString sql = warehouseScope.isEmpty()
                            ? QStringLiteral("Select Name From JXC_CK Order By OrderNo")
                            : QStringLiteral("Select Name From JXC_CK Where ") + warehouseScope +
                                  QStringLiteral(" Order By OrderNo");
    const auto warehouses = db.OpenRs(sql);
    if (!warehouses)
        return std::nullopt;
    const auto stock =
        db.OpenRsParams(QStringLiteral("Select CKName, Amount, UpAmount, DownAmount From JXC_CKCJB Where CLCode=?"), {code});
    if (!stock)
        return std::nullopt;
    const std::optional<int> firstID = mdlIndex::GetNewID(&db, QStringLiteral("JXC_CKCJB"));
    if (!firstID)
        return std::nullopt;
    std::vector<StockRow> rows;
    // The place advances for warehouses that already have a row too, so the new IDs are distinct
    // but may have gaps: with a first ID of 50 and only the first and third warehouses missing,
    // they get 50 and 52.
    for (int place = 0; !warehouses->Eof(); warehouses->MoveNext(), ++place) {
        StockRow row;
        row.warehouse = warehouses->Value(0).toString();
        // The stock set is read again from its start for each warehouse, because the two sets are
        // not in the same order. The first row whose name matches, ignoring case, is taken.
        for (stock->MoveFirst(); !stock->Eof(); stock->MoveNext()) {
            if (stock->Value(0).toString().compare(row.warehouse, Qt::CaseInsensitive) != 0)
                continue;
            row.stored = true;
            row.amount = NumberOf(stock->Value(1));
            row.upAmount = NumberOf(stock->Value(2));
            row.downAmount = NumberOf(stock->Value(3));
            break;
        }
        if (!row.stored) {
            if (!db.ExecSqlParams(QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode) Values (?, ?, ?)"),
                                  {*firstID + place, row.warehouse, code}))
                return std::nullopt;
            row.stored = true;
        }
        rows.push_back(row);
    }
    return rows;
}

bool SetStockLimit(DbGate11& db, const QString& warehouse, const QStringList& codes, const QString& column,
                   double value) {
    // A column name cannot be bound as a parameter, so only these two names may reach the Update
    // text below.
    if (column.compare(QLatin1String("UpAmount"), Qt::CaseInsensitive) != 0 &&
        column.compare(QLatin1String("DownAmount"), Qt::CaseInsensitive) != 0)
        return false;
    platform::db::Transaction trans(db);
    if (!trans.IsOpen())
        return false;
    for (const QString& code : codes) {
        if (code.isEmpty())
            continue;
        const auto found = db.OpenRsParams(QStringLiteral("Select ID From JXC_CKCJB Where CKName=? And CLCode=?"),
                                           {warehouse, code});
        if (!found)
            return false;
        if (found->Eof()) {
            // The new row starts with zeros, so the limit that is not being set stays 0 after the
            // Update.
            const auto added = mdlIndex::InsertWithNewID(&db, QStringLiteral("JXC_CKCJB"), QString(), [&](int id) {
                return db.ExecSqlParams(QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount, UpAmount, "
                                                       "DownAmount) Values (?, ?, ?, 0, 0, 0)"),
                                        {id, warehouse, code});
            });
            if (!added)
                return false;
        }
        if (!trans.Exec(QStringLiteral("Update JXC_CKCJB Set %1=? Where CKName=? And CLCode=?").arg(column),
                        {value, warehouse, code}))
            return false;
    }
    // The early returns in the loop leave before this point, so one failing code keeps the whole
    // list from being committed. Empty codes are merely skipped.
    return trans.Commit();
}

std::optional<long> AddPrice(DbGate11& db, const QString& code) {
    platform::db::Transaction trans(db);
    const auto last = db.OpenRsParams(QStringLiteral("Select Max(OrderNo) From Pub_CJPrice Where Code=?"), {code});
    if (!last)
        return std::nullopt;
    // Max gives one row even when the code has no prices, holding a null, so that case passes
    // through NumberOf rather than the Eof branch. A highest OrderNo of 4 makes the new row 5.
    const long orderNo = last->Eof() ? 1 : long(NumberOf(last->Value(0))) + 1;
    std::optional<long> id;
    const auto added = mdlIndex::InsertWithNewID(&db, QStringLiteral("Pub_CJPrice"), QString(), [&](int newID) {
        return db.ExecSqlParams(QStringLiteral("Insert Into Pub_CJPrice (ID, OrderNo, Code) Values (?, ?, ?)"),
                                {newID, qlonglong(orderNo), code});
    });
    if (!added || !trans.Commit())
        return std::nullopt;
    return long(*added);
}

bool UpdatePriceCell(DbGate11& db, long id, const QString& column, int dataType, const QString& text) {
    // ID is refused because it is the key the Update finds the row by.
    if (!IsPlainColumn(column) || column.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
        return false;
    QVariant value;
    if (dataType == 3 || dataType == 5) {
        value = core::LeadingNumber(text);
    } else if (dataType == 7) {
        QDateTime date = QDateTime::fromString(text.trimmed(), Qt::ISODate);
        // Text that does not parse as a date with time is tried as a date alone and then stored at
        // midnight.
        if (!date.isValid())
            date = QDateTime(QDate::fromString(text.trimmed(), Qt::ISODate), QTime(0, 0));
        // Empty text ends here as well, so a date cell cannot be blanked through this function.
        if (!date.isValid())
            return false;
        value = date;
    } else {
        value = text;
    }
    return db.ExecSqlParams(QStringLiteral("Update Pub_CJPrice Set %1=? Where ID=?").arg(column), {value, qlonglong(id)});
}

} // namespace goods
