#pragma once

#include <QByteArray>
#include <QString>

// The system code page of text files (INI files, logs, exported text).
// This build writes UTF-8, the code page of the platform; it reads UTF-8 and,
// for files carried over from a Chinese Windows machine, GBK (code page 936),
// deciding per text.
namespace platform::sys {

// The text as the system writes it to a file.
QByteArray EncodeText(const QString& text);

// The text of a file's bytes: by its byte-order mark when it has one, else
// UTF-8 when the bytes are valid UTF-8, else GBK.
QString DecodeText(const QByteArray& bytes);

// True when the bytes are well-formed UTF-8 (an empty array is).
bool IsValidUtf8(const QByteArray& bytes);

// The longest start of the text whose encoded form fits in maxBytes bytes,
// never splitting a character; a fixed-size byte buffer of the Windows API
// cuts text this way.
QString LeftByEncodedLength(const QString& text, qsizetype maxBytes);

} // namespace platform::sys
