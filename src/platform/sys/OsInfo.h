#pragma once

#include <QString>

// The operating system the program runs on.
namespace platform::sys {

// The system's name and version for people, e.g. "Debian GNU/Linux 12
// (bookworm)" or "Windows 10 Version 22H2".
QString OsVersionText();

// The major version number of the system's product version (12 for Debian
// 12, 10 for Windows 10); 0 when the system reports none.
int OsMajorVersion();

// True when the operating system runs 64-bit programs.
bool Is64BitOs();

// True when this program was built for 32 bits and runs on a 64-bit system.
bool Is32BitProgramOn64BitOs();

} // namespace platform::sys
