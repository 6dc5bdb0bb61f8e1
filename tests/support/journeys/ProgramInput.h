#pragma once

#include <functional>

// Input reaches the program inside its event loop. The program may end from
// an input (a restore that succeeded ends it so that the next start opens the
// restored account set); it unwinds as startup::ProgramEndRequest, which
// main()'s application object stops before it leaves the event dispatch. The
// journey stops it in the same place and notes the end for the user.
namespace testsupport::journeys {

// Runs an input on the GUI thread as the program's event loop delivers it.
void DeliverInput(const std::function<void()>& input);

// Whether the program has asked to end since it was last started.
bool ProgramEndRequested();
// A new start of the program: no end requested yet.
void ForgetProgramEnd();

} // namespace testsupport::journeys
