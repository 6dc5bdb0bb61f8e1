/*
 * Keeps one process-wide handler in a function-local static, built on first use, and falls through
 * to std::exit when that handler is empty or returns.
 */
#include "ProgramExit.h"

#include <cstdlib>

namespace core {

namespace {

ProgramExitHandler& Handler() {
    static ProgramExitHandler handler;
    return handler;
}

} // namespace

void SetProgramExitHandler(ProgramExitHandler handler) { Handler() = std::move(handler); }

void ExitProgram(int exitCode) {
    if (const ProgramExitHandler& handler = Handler())
        handler(exitCode);
    std::exit(exitCode);
}

} // namespace core
