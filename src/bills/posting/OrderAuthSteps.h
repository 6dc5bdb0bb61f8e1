#pragma once
#include "bills/clsOrder.h"

namespace platform::grid {
class GridControl;
}

namespace mdlJxc {

// Replaces the grid's data rows by the approval steps of the bill (OA_AuthStep
// rows of the record type DBID, the bill's flow and its header ID, in step
// order), into the columns keyed BillCode, AuthMan, AuthTime, AuthCont and
// AuthResult that the grid has (the last two never in column 0).
void LoadOrderAuth(platform::grid::GridControl& grid, long DBID, const clsOrder& cOrder);

} // namespace mdlJxc
