/*
 * Keeps the process's single set of callbacks; Sources() answers a reference to it, so a later Set
 * or Reset shows through.
 */
#include "ControlSources.h"

namespace controls {

namespace {

ControlSources& Current() {
    static ControlSources sources;
    return sources;
}

} // namespace

void SetControlSources(ControlSources sources) { Current() = std::move(sources); }

void ResetControlSources() { Current() = ControlSources(); }

const ControlSources& Sources() { return Current(); }

} // namespace controls
