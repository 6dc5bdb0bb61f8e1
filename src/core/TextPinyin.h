#pragma once

#include "TextCodePage936.h"

#include <QChar>

// The pinyin short code of single characters: one letter for a Chinese
// character (the initial of its reading), an ASCII letter as it is, "*" for
// everything else.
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
    //  - GB2312 first-level characters take the letter of their code range;
    //  - every other Chinese character (GB2312 second level, GBK extension)
    //    takes the initial of its reading, the letter of its code range when
    //    it has no known reading;
    //  - any other character, and any the code page lacks, gives "*".
    QChar CodeOf(QChar unit);

private:
    CodePage936 mCodePage;
};

} // namespace core
