#pragma once

#include <functional>

// Ending the program from inside a core procedure (a first run, a failed
// system INI). The program installs a handler at start-up that unwinds to
// main() so that connections and files close properly; tests install one
// that records the end. A procedure that calls ExitProgram never goes on
// past the call, whatever the handler does.
namespace core {

using ProgramExitHandler = std::function<void(int exitCode)>;

// Installs the handler (an empty one restores the default, which ends the
// process at once).
void SetProgramExitHandler(ProgramExitHandler handler);

// Calls the handler; when it returns, the process ends here.
[[noreturn]] void ExitProgram(int exitCode = 0);

} // namespace core
