#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// The Chinese Windows code page 936 (GBK). Stored password texts and pinyin
// short codes are defined on its bytes, so they read the same whatever code
// page this machine's text files use.
namespace core {

class CodePage936 {
public:
    CodePage936();
    ~CodePage936();
    CodePage936(const CodePage936&) = delete;
    CodePage936& operator=(const CodePage936&) = delete;

    // The text's bytes; a character the code page lacks becomes "?".
    QByteArray Encode(const QString& text);
    // The text of the bytes; a sequence the code page does not know becomes
    // the replacement character.
    QString Decode(const QByteArray& bytes);

    // The code of one UTF-16 unit: its byte for a single-byte character, the
    // first byte times 256 plus the second for a double-byte one; kLacking
    // when the code page does not have it (a surrogate half never has).
    static constexpr int kLacking = -1;
    int CodeOf(QChar unit);

private:
    struct Converter;
    std::unique_ptr<Converter> mConverter;
};

} // namespace core
