/*
 * Keeps one process-wide set of chooser callbacks; until a set is installed, and after a reset,
 * each callback is empty and must be tested before use.
 */
#include "ChooserGridServices.h"

namespace startup {

namespace {
ChooserGridServices& Installed() {
    static ChooserGridServices services;
    return services;
}
} // namespace

void SetChooserGridServices(ChooserGridServices services) { Installed() = std::move(services); }
void ResetChooserGridServices() { Installed() = ChooserGridServices{}; }
const ChooserGridServices& InstalledChooserGridServices() { return Installed(); }

} // namespace startup
