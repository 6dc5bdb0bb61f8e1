/*
 * Holds one process-wide callback set, which each registration replaces whole.
 */
#include "EquipmentSaveUpdates.h"

namespace rules {

namespace {
// Built on first call, before which every callback is empty.
EquipmentSaveUpdates& Updates() {
    static EquipmentSaveUpdates updates;
    return updates;
}
} // namespace

void SetEquipmentSaveUpdates(EquipmentSaveUpdates updates) { Updates() = std::move(updates); }

const EquipmentSaveUpdates& GetEquipmentSaveUpdates() { return Updates(); }

} // namespace rules
