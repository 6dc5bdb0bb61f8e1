#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Small files for the workbook readers' tests.
namespace exceltest {

bool WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);
// A zip archive of the given entries (name, contents).
bool WriteZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries);
// Removes one entry from an archive.
bool RemoveZipEntry(const QString& path, const QString& entry);
// The names in a folder, to show that a failed read wrote nothing.
QStringList FolderListing(const QString& folder);

} // namespace exceltest
