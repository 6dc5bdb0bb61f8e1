#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace platform::db {
class DbGate11;
}

// The facts of a goods item kept in other tables: its stock row in every
// warehouse the user may see (with the lower and upper limits) and its extra
// prices. Writes are bound and run in one transaction.
namespace goods {

struct StockRow {
    QString warehouse;
    double amount = 0;
    double upAmount = 0;
    double downAmount = 0;
    bool stored = false; // the goods has a stock row there
};

// One row per warehouse of JXC_CK (limited by the scope condition, when
// given) in their order, with the goods' stock row there. A warehouse
// without one gets an empty stock row, numbered from the next ID of
// JXC_CKCJB by the warehouse's place in the list, so the tab's edits find it.
// Nothing when a statement failed.
std::optional<std::vector<StockRow>> LoadStockRows(platform::db::DbGate11& db, const QString& code,
                                                   const QString& warehouseScope);

// Sets the lower (DownAmount) or upper (UpAmount) limit of the warehouse for
// each goods code; a goods without a stock row there gets one (numbered
// through InsertWithNewID, so two workstations cannot collide). False, with
// nothing written, when the column is another or a statement failed.
bool SetStockLimit(platform::db::DbGate11& db, const QString& warehouse, const QStringList& codes,
                   const QString& column, double value);

// Adds an extra price row for the goods code; its ID, or nothing.
std::optional<long> AddPrice(platform::db::DbGate11& db, const QString& code);

// Writes one cell of a price row: numbers (data type 3 or 5) by the
// leading-number rule, dates (7) in the ISO form, other types as text.
// False when the column is not a plain name, the value is no date where one
// is needed, or the statement failed.
bool UpdatePriceCell(platform::db::DbGate11& db, long id, const QString& column, int dataType, const QString& text);

} // namespace goods
