/*
 * Gives the tests file access beneath the workbook code: whole-file reads and writes, zip archives
 * built or altered through libzip, and folder listings to compare. Failures come back as false or
 * an empty array, so callers have to assert on them.
 */
#include "ExcelFixtures.h"

#include <QDir>
#include <QFile>

#include <zip.h>

namespace exceltest {

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // An unreadable file and an empty one look the same to the caller.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    // libzip does not copy these buffers and reads them only in zip_close, so kept holds them
    // until then.
    std::vector<QByteArray> kept;
    kept.reserve(entries.size());
    for (const auto& [name, data] : entries) {
        kept.push_back(data);
        zip_source_t* source = zip_source_buffer(archive, kept.back().constData(), zip_uint64_t(kept.back().size()), 0);
        if (!source || zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // The archive takes over a source only when the add succeeds; until then it has to be
            // freed here.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

bool RemoveZipEntry(const QString& path, const QString& entry) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), 0, &error);
    if (!archive)
        return false;
    const zip_int64_t index = zip_name_locate(archive, entry.toUtf8().constData(), 0);
    if (index < 0 || zip_delete(archive, zip_uint64_t(index)) != 0) {
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

QStringList FolderListing(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace exceltest
