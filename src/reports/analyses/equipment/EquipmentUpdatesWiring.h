#pragma once

// Hands the equipment and plan updates to the saves below the report module
// that call them, and the plan grading to the plan reports' opening.
namespace reports {

void InstallEquipmentUpdates();

} // namespace reports
