/*
 * Runs an input and turns a startup::ProgramEndRequest leaving it into a flag that stays set until
 * ForgetProgramEnd; other exceptions pass through.
 */
#include "ProgramInput.h"

#include "startup/ProgramEnd.h"

#include <atomic>

namespace testsupport::journeys {

namespace {

std::atomic_bool gEndRequested = false;

} // namespace

void DeliverInput(const std::function<void()>& input) {
    try {
        input();
    } catch (const startup::ProgramEndRequest&) {
        gEndRequested = true;
    }
}

bool ProgramEndRequested() { return gEndRequested; }

void ForgetProgramEnd() { gEndRequested = false; }

} // namespace testsupport::journeys
