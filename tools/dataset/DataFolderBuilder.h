#pragma once

#include <QString>
#include <QStringList>

namespace dataset {

// The database folders of a data source folder: every sub-folder that holds
// a schema (see SchemaFiles), by name. Folder "qvcfg" becomes the file
// "qvcfg.sys", folder "qmLan" the file "qmLan.sys"; a folder named with an
// extension keeps it (folder "qmMtl.mtl" becomes the file "qmMtl.mtl").
QStringList DatabaseFolderNames(const QString& sourceDir);
QString DatabaseFileName(const QString& folderName);

// Makes every database of the source folder in the output folder (created
// when missing), and copies the files of its "files" folder beside them. All files are built first and then moved over the old ones,
// so a failure leaves every old file as it was.
bool BuildDataFolder(const QString& sourceDir, const QString& outputDir, QString* error);

} // namespace dataset
