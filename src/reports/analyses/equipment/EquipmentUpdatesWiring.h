#pragma once

// Hands the equipment and plan updates to the saves below the report module
// that call them, the plan grading to the plan reports' opening, the month
// statistics run and the equipment analyses to the report window and the
// asset voucher to the grid print.
namespace reports {

void InstallEquipmentUpdates();

} // namespace reports
