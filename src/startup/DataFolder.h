#pragma once

#include <QString>

namespace startup {

// The data folder: "Data" under the parent of the program folder when the
// system INI's data-folder mode (RunInfo) is 1, else under the program folder.
QString DataFolder();

// A file of the data folder.
QString DataFile(const QString& name);

// The passwords given to the database component for the system's own files:
// settings of the data folder (qvkeys.ini), never literals in code. The
// configuration and language databases take the system-file password; the
// template, the stand-alone account sets and the files made from the
// template take the data-file password. Empty when the settings file lacks
// them (the file engine enforces none).
QString SystemFilePassword();
QString DataFilePassword();

// The key that scrambles the passwords kept in a sectioned data file's
// header (ten characters); a setting like the passwords above.
QString SectionedFileKey();

} // namespace startup
