#pragma once

#include "TextCodePage936.h"

#include <QChar>

// The pinyin short code of single characters: one letter for a Chinese
// character (from the code range it lies in), an ASCII letter as it is, "*"
// for everything else.
namespace core {

// The letter of a GB2312 first-level character, whose codes are ordered by
// reading, from the boundary character below which its code lies; also the
// fallback letter of any other double-byte code: "*" below the first
// boundary (symbols), "Z" above the last one.
QChar PinyinLetterOfCode(int code);

class PinyinShortCoder {
public:
    // One character of the short code for one UTF-16 unit of the text.
    //  - ASCII letters stay as they are;
    //  - every double-byte code takes the letter of its code range: the
    //    first level by its reading, everything from 匝 (D4D1) up "Z" (the
    //    second level whatever its reading), everything below 啊 "*";
    //  - any other character, and any the code page lacks, gives "*".
    QChar CodeOf(QChar unit);

private:
    CodePage936 mCodePage;
};

} // namespace core
