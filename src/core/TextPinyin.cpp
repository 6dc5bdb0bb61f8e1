#include "TextPinyin.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>

#include <array>
#include <memory>
#include <mutex>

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

bool IsFirstLevelCode(int code) {
    const int lead = code >> 8;
    const int trail = code & 0xFF;
    return lead >= 0xB0 && lead <= 0xD7 && trail >= 0xA1 && trail <= 0xFE;
}

bool IsAsciiLetter(int code) {
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

// ICU's Han-to-Latin transliteration, folded to plain ASCII. Built once (it
// is costly) and shared; ICU transliterators are not documented as safe to
// share between threads, so calls take turns.
class HanReadings {
public:
    static HanReadings& Instance() {
        static HanReadings instance;
        return instance;
    }

    QChar InitialOf(char32_t ideograph) {
        if (!mTransliterator)
            return {};
        icu::UnicodeString text(static_cast<UChar32>(ideograph));
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mTransliterator->transliterate(text);
        }
        if (text.isEmpty())
            return {};
        const UChar first = text.charAt(0);
        if (!IsAsciiLetter(first))
            return {};
        return QChar(first).toUpper();
    }

private:
    HanReadings() {
        UErrorCode status = U_ZERO_ERROR;
        mTransliterator.reset(icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            mTransliterator.reset();
    }

    std::mutex mMutex;
    std::unique_ptr<icu::Transliterator> mTransliterator;
};

// The initial of a Chinese character's reading (capital), or a null QChar
// when it is no ideograph or has no known reading.
QChar InitialOfReading(QChar unit) {
    if (unit.isSurrogate() || !u_hasBinaryProperty(unit.unicode(), UCHAR_UNIFIED_IDEOGRAPH))
        return {};
    return HanReadings::Instance().InitialOf(unit.unicode());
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
    if (!IsFirstLevelCode(code)) {
        // The first level alone is ordered by reading; the code of any other
        // character says nothing about how it reads.
        const QChar initial = InitialOfReading(unit);
        if (!initial.isNull())
            return initial;
    }
    return PinyinLetterOfCode(code);
}

} // namespace core
