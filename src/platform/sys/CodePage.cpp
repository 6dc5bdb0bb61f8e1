#include "platform/sys/CodePage.h"

#include <QStringDecoder>

namespace platform::sys {

namespace {

QString DecodeGbk(const QByteArray& bytes) {
    // GB18030 is a superset of GBK that decodes every GBK byte sequence alike.
    QStringDecoder gb18030("GB18030");
    if (gb18030.isValid())
        return gb18030.decode(bytes);
    // A Qt without ICU knows no GBK by name; the platform's own code page is
    // the next best guess (936 on a Chinese Windows).
    QStringDecoder system(QStringConverter::System);
    return system.decode(bytes);
}

} // namespace

QByteArray EncodeText(const QString& text) {
    return text.toUtf8();
}

bool IsValidUtf8(const QByteArray& bytes) {
    // Decoding replaces every ill-formed sequence (a GBK pair, a character
    // cut short) by U+FFFD, so only well-formed bytes survive the round trip.
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

QString DecodeText(const QByteArray& bytes) {
    if (auto marked = QStringConverter::encodingForData(bytes)) {
        // The decoder drops the byte-order mark by default.
        QStringDecoder decoder(*marked);
        return decoder.decode(bytes);
    }
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return DecodeGbk(bytes);
}

QString LeftByEncodedLength(const QString& text, qsizetype maxBytes) {
    if (maxBytes <= 0)
        return {};
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size()
                          && text.at(end + 1).isLowSurrogate();
        const qsizetype width = pair ? 2 : 1;
        const qsizetype bytes = EncodeText(text.mid(end, width)).size();
        if (used + bytes > maxBytes)
            break;
        used += bytes;
        end += width;
    }
    return text.left(end);
}

} // namespace platform::sys
