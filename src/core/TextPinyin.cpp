#include "TextPinyin.h"

#include <array>

namespace core {

namespace {

struct RangeStart {
    int code;
    char letter;
};

// The first character of each letter in GB2312's first level ("啊", "芭",
// "擦", ...). There is no I, U or V.
constexpr std::array<RangeStart, 23> kFirstLevelRanges{{
    {0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'}, {0xB7A2, 'F'},
    {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'},
    {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'},
    {0xCBFA, 'T'}, {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
}};

bool IsAsciiLetter(int code) {
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

} // namespace

QChar PinyinLetterOfCode(int code) {
    char letter = '*';
    for (const RangeStart& range : kFirstLevelRanges) {
        if (code < range.code)
            break;
        letter = range.letter;
    }
    return QLatin1Char(letter);
}

QChar PinyinShortCoder::CodeOf(QChar unit) {
    const int code = mCodePage.CodeOf(unit);
    if (code == CodePage936::kLacking)
        return QLatin1Char('*');
    if (code < 0x100)
        return IsAsciiLetter(code) ? unit : QLatin1Char('*');
    // Every double-byte code takes the letter of the range it lies in, the
    // second level and the extension included, so a short code reads the
    // same on every workstation and in every account set made before.
    return PinyinLetterOfCode(code);
}

} // namespace core
