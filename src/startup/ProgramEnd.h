#pragma once

namespace startup {

// Ending the program from deep inside start-up (a missing edition row, a
// cancelled login) unwinds to main() instead of stopping the process where
// it stands, so every connection and file closes properly.
struct ProgramEndRequest {
    int exitCode = 0;
};

[[noreturn]] inline void EndProgram(int exitCode = 0) { throw ProgramEndRequest{exitCode}; }

} // namespace startup
