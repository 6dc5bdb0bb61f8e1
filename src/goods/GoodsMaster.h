#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <vector>

class clsMtl;
namespace platform::db {
class DbGate11;
}
namespace platform::grid {
class GridControl;
}

// The goods master and the copies of its texts: a goods code and its texts
// are copied into bill-of-materials, order and stock lines, and its stock
// rows are kept under its code. Every change runs in one transaction of the
// given database with its values bound, so a failure leaves nothing half
// written.
namespace goods {

// Whether stock or order lines refer to the code; nothing when the look-up
// failed.
std::optional<bool> IsGoodsInUse(platform::db::DbGate11& db, const QString& code);

// Whether another goods row (not excludeID) has the code; nothing when the
// look-up failed.
std::optional<bool> IsGoodsCodeTaken(platform::db::DbGate11& db, const QString& code, long excludeID);

// One column of the goods row written with its copies (an in-place edit).
struct MasterEdit {
    long id = 0;
    QString column;
    QVariant value;
};

// Carries the goods item's code and texts into the component lines of bills
// of materials and, when the goods is in use, its texts into every order and
// stock line and its code into the lines of bills not yet closed (FlagE not
// 1); a changed code takes the stock rows (with their limits) along. When
// another goods row still holds the old code, nothing kept under that code
// moves or takes this item's texts. With an edit, the goods row itself is
// written first in the same transaction.
// False when anything failed: then nothing changed.
bool SyncGoodsCopies(platform::db::DbGate11& db, const QString& oldCode, const clsMtl& goods, bool inUse,
                     const std::optional<MasterEdit>& edit = std::nullopt);

// Copies the texts (names, models, second code, brand, colour) or, with
// unitOnly, the unit of each goods item into all its order and stock lines;
// items without a code are passed over. One transaction.
bool SyncLineTexts(platform::db::DbGate11& db, const std::vector<const clsMtl*>& items, bool unitOnly);

// Writes the goods object into its Pub_CJB row (by ID); never adds one.
bool UpdateMtl(platform::db::DbGate11& db, const clsMtl& goods);

// Deletes the goods rows of the IDs with their pictures in one transaction;
// refused (false, nothing deleted) when an ID is not above 0.
bool DeleteGoods(platform::db::DbGate11& db, const QVariantList& ids);

// A column name the statements may carry: letters, digits and "_" only.
bool IsPlainColumn(const QString& column);

// True, after telling the user which column, when a number cell's edit text is
// not a number ("12abc"); an empty text is 0 and passes.
bool RefusedNotANumber(const platform::grid::GridControl& grid, int col, const QString& text);

} // namespace goods
