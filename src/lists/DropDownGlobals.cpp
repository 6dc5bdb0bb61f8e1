/*
 * Defines the drop-down lists' shared state and resets both values to their starting state.
 */
#include "DropDownGlobals.h"

namespace lists {

long gIsMember = 0;
std::optional<std::vector<RateType>> gDicRateType;

void ResetDropDownGlobals() {
    gIsMember = 0;
    gDicRateType.reset();
}

} // namespace lists
