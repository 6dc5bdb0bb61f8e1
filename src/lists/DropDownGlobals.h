#pragma once

#include <QString>

#include <optional>
#include <vector>

// State of other subsystems that the drop-down lists read. They are declared
// here, below their writers, so that the lists can read them without
// depending on the windows that set them.
namespace lists {

// 1: customer lists and look-ups take the members (table Member) instead of
// the customers; the customer picker sets it in the member edition.
extern long gIsMember;

// The rate types offered by the "ratetype" list, in their order; without a
// collection the list stays empty. Whatever supplies the rate types fills it.
struct RateType {
    QString name;
    int ID = 0;
};
extern std::optional<std::vector<RateType>> gDicRateType;

void ResetDropDownGlobals();

} // namespace lists
