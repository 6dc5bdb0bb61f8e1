#pragma once

#include <QString>

// Database names of account sets and of the management database reach SQL
// statements, the server's backup and restore commands and file paths, so
// only plain names are accepted: ASCII letters, digits and the underscore,
// at most 63 characters (the server cuts longer names, which could make two
// names one database).
namespace startup {

bool IsSafeDatabaseName(const QString& name);

// The warning shown when a name is refused.
QString UnsafeDatabaseNameMessage(const QString& name);

// A stand-alone account set's code names its file in the work folder: any
// text will do (Chinese names, blanks) as long as it stays one file name
// there: no folder separators, no characters file systems refuse, not "."
// or "..".
bool IsSafeFileBaseName(const QString& name);

// The warning shown when a code cannot name a file.
QString UnsafeFileBaseNameMessage(const QString& name);

} // namespace startup
