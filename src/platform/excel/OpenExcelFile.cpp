#include "ExcelFiles.h"

#include <QFile>

namespace platform::excel {

namespace {

const QByteArray kZip("PK\x03\x04", 4);
const QByteArray kCompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// An encrypted workbook of either generation is a compound file holding the
// encrypted package; the stream names are UTF-16 in its directory.
bool HoldsStreamName(const QString& path, const QString& stream) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray utf16;
    for (QChar c : stream) {
        utf16.append(char(c.unicode() & 0xff));
        utf16.append(char(c.unicode() >> 8));
    }
    const QByteArray data = file.read(qint64(8) * 1024 * 1024);
    return data.contains(utf16);
}

} // namespace

OpenResult OpenExcelFile(const QString& path, const ReadLimits& limits) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, Failure(ExcelError::NotFound, path)};
    const QByteArray head = file.read(64);
    file.close();
    if (head.startsWith(kZip))
        return ReadXlsx(path, limits);
    if (head.startsWith(kCompoundFile)) {
        if (HoldsStreamName(path, QStringLiteral("EncryptedPackage")))
            return {std::nullopt, Failure(ExcelError::Encrypted, path)};
        return ReadXls(path, limits);
    }
    if (head.startsWith("SQLite format 3") || head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB")
        return ReadDatabaseFile(path, limits);
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String(".csv")) || lower.endsWith(QLatin1String(".txt")))
        return ReadCsv(path, limits);
    if (lower.endsWith(QLatin1String(".mdb")) || lower.endsWith(QLatin1String(".accdb")))
        return {std::nullopt, Failure(ExcelError::UnknownFormat, path, QStringLiteral("不是Access数据库文件。"))};
    // A workbook whose signature is gone: cut short before its first bytes,
    // or a file of another kind under a workbook's name.
    if (head.size() < 8 && (lower.endsWith(QLatin1String(".xls")) || lower.endsWith(QLatin1String(".xlsx"))))
        return {std::nullopt, Failure(ExcelError::Damaged, path)};
    return {std::nullopt, Failure(ExcelError::UnknownFormat, path)};
}

} // namespace platform::excel
