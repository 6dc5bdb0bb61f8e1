#pragma once
#include "bills/clsOrder.h"

#include <QString>

#include <functional>

namespace platform::grid {
class GridControl;
}

// The user commands on a goods bill, each one transaction: everything the
// command changes is stored, or nothing is.
namespace mdlJxc {

// Saves the bill: a new one is added (and numbered again when its number was
// taken meanwhile), a stored one is rewritten with its lines replaced; then
// the lines of the grid, the stock and cost of its goods (and of goods and
// warehouses its previous state held), its source bills and its partner's
// totals; a new stock-in bill (31, 53) with the option AutoBuildLLD also
// stores its material issue. A stored bill that later bills refer to is
// refused, with the reason in refusal.
bool SaveGoodsBill(clsOrder& cOrder, platform::grid::GridControl& grid, QString* refusal = nullptr);

// The stored bill as text: its header row, found by the bill's ID, and its
// lines in their stored order, every column of each. Empty when the bill is
// not stored, or no longer is.
QString StoredBillPrint(const clsOrder& cOrder);

// A save of a stored bill that checks it against the bill as the editor
// read it (the print taken then); what the save found.
enum class StoredBill { AsRead, Changed, Gone };
struct SaveBaseline {
    QString readPrint;
    StoredBill found = StoredBill::AsRead;
};

// Writes the lines of a bill kind from the grid once its header is stored
// and its stored lines removed; false (or a raise) rolls the save back.
using BillLineStore = std::function<bool(clsOrder& cOrder, platform::grid::GridControl& grid)>;
// The same save for a bill of any kind whose lines the caller's store
// writes: the header, the store, then for goods bills what the previous
// state held (stock and cost of its goods and warehouses, its sources) and
// for every kind its partner's totals; one transaction. Without a store the
// stored lines are left as they are. With a baseline the stored bill must
// still be what its print says, its header locked meanwhile: another
// workstation's change or removal since the editor read it leaves the
// account set as it is and is told in the baseline's found.
bool SaveBill(clsOrder& cOrder, platform::grid::GridControl& grid, const BillLineStore& storeLines,
              QString* refusal = nullptr, SaveBaseline* baseline = nullptr);

// Deletes (or voids) the stored bill and gives back what its stored lines
// took: its sources' open quantities or settled money, its goods' stock and
// cost, its partner's totals; what is on screen and not saved plays no part.
// A bill that later bills refer to is refused, with the reason in refusal.
bool RemoveGoodsBill(clsOrder& cOrder, bool voidIt, QString* refusal = nullptr);

} // namespace mdlJxc
