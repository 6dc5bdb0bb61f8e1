#pragma once

#include <QString>

// Where the program is and what it is called.
namespace platform::sys {

// The folder that holds the program file, with "/" separators and no
// trailing separator except at a root. The environment variable
// QV_PROGRAM_DIR, when set, names it instead (tests point it at a folder of
// their own, the build points it at the build's program folder).
QString ProgramDir();

// The program file's name without its extension ("qvbiz" for qvbiz.exe);
// it keys the per-user settings and the single-instance guard.
QString ProgramName();

} // namespace platform::sys
