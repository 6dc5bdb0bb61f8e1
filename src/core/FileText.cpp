/*
 * Handles a file in one piece, as bytes opened without Qt's text mode, so line endings pass
 * through untranslated and only the code page conversion changes the content.
 */
#include "FileText.h"

#include "platform/sys/CodePage.h"

#include <QFile>

namespace mdlFile {

bool WriteTextFile(const QString& text, const QString& path, bool append) {
    QFile file(path);
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate);
    if (!file.open(mode))
        return false;
    const QByteArray bytes = platform::sys::EncodeText(text + QStringLiteral("\r\n"));
    // The flush makes a failure of the buffered write count in the result too.
    return file.write(bytes) == bytes.size() && file.flush();
}

bool ReadTextFile(const QString& path, QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return false;
    text = platform::sys::DecodeText(bytes);
    return true;
}

} // namespace mdlFile
