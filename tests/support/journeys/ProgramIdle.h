#pragma once

#include <chrono>

// Whether the program waits for input. The user's looks and inputs are
// handed to the GUI thread as queued calls, and those run wherever the
// program processes events, also in the middle of its own work: a list that
// loads, or the start-up that opens the first window, processes events as it
// goes so that the screen keeps up. A window can look ready there while the
// work that fills and places it has not ended; an input given then runs in
// the middle of that work, which a user who waits for the program never
// meets. The program waits for input when its event loop (the main one, or
// a modal window's) is about to block.
namespace testsupport::journeys {

// Waits until the program's event loop has come to wait for input since the
// call; fails the journey (JourneyFailure) when it has not by the deadline.
void WaitUntilProgramWaits(std::chrono::steady_clock::time_point deadline);

} // namespace testsupport::journeys
