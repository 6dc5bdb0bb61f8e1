#pragma once

#include "core/ProgramExit.h"

namespace startup {

// Ending the program from deep inside start-up (a missing edition row, a
// failed first run, a cancelled login) unwinds to main() as this exception,
// so every connection and file closes properly on the way out. main()
// installs the handler; tests install it too and expect the exception.
struct ProgramEndRequest {
    int exitCode = 0;
};

inline void InstallProgramEndHandler() {
    core::SetProgramExitHandler([](int exitCode) { throw ProgramEndRequest{exitCode}; });
}

[[noreturn]] inline void EndProgram(int exitCode = 0) { core::ExitProgram(exitCode); }

} // namespace startup
