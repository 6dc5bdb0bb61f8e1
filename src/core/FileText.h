#pragma once

#include <QString>

// Whole text files in the system's text code page (platform/sys CodePage.h).
namespace mdlFile {

// Writes the text and a CR LF, appending to the file or replacing it; true
// when the text was written. Failure gives false and nothing else.
bool WriteTextFile(const QString& text, const QString& path, bool append);

// Reads the whole file into text; true when it held at least one byte. An
// empty or unreadable file gives false and leaves text unchanged.
bool ReadTextFile(const QString& path, QString& text);

} // namespace mdlFile
