#pragma once

#include <QString>

namespace testsupport {

// A data folder made from data/ that tests copy from: the one the build put
// beside the program (QV_PROGRAM_DIR/Data, as CTest sets it) when it is
// there, else one built once per test process from the source tree's data/.
// Empty, with the reason in *error, when neither can be had.
QString BuiltDataFolder(QString* error);

// Copies the database files of a built data folder into another folder.
bool CopyDataFolder(const QString& from, const QString& to, QString* error);

} // namespace testsupport
