#pragma once

namespace platform::grid {
class GridControl;
}

// The equipment lists' rules over many assets at once. Each shows the
// hourglass while it works, writes in one transaction and reports its outcome
// in a message box; a failure is logged (owner "mdlSystem") and nothing of
// the run is kept.
namespace mdlSystem {

// Marks as scrapped ("已报废") every asset not yet scrapped (a Null use state
// included) whose service life has run out: today lies after BeginDate plus
// UseYears x 365 days. Assets without a start date or life are left alone.
void EquipAutoBF();

// Recomputes the accumulated rent of every lending row ("借出"): whole days
// from its lending date to today times the asset's day rent. Rows without a
// lending date are passed over.
void EquipAutoCalcRent();

// Writes one detail row per unit of the asset selected in the grid (its "ID"
// column) into the detail table of record type lType (5120: Equip_MX), for an
// entry not yet submitted or passed. An asset that already has detail rows is
// refused, so running the command twice never doubles them.
void EquipAutoBuildFS(platform::grid::GridControl& grid, long lType);

} // namespace mdlSystem
