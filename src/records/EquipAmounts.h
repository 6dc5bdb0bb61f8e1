#pragma once

// The quantities of an equipment record that follow from its documents:
// stock in and out (with direct use counting as both), what is booked, the
// stock, changes, disposals and acceptances, then the remaining quantity and
// its amount.
namespace mdlDoc {

struct EquipAmounts {
    double in = 0;
    double out = 0;
    double stock = 0;
    double changed = 0;  // AmountBG
    double disposed = 0; // AmountCZ
    double accepted = 0; // AmountHB
    // False when a sum could not be read or the quantities not written:
    // nothing was written, and a transaction the caller had open is gone.
    bool written = true;
};

// Recomputes the equipment's quantities from its documents and writes them,
// all in one transaction. A document line being checked before it changes
// (excludedLineID above 0) is left out of the sums where its document kind
// (gridType) holds it; the in, out and stock quantities are then only
// handed back, not written. Nothing is written when a sum cannot be read.
EquipAmounts CalcEquipSBAmount(long equipID, long gridType = 0, long excludedLineID = 0);

} // namespace mdlDoc
