#include "core/TextCodePage936.h"
#include "core/TextPinyin.h"
#include "core/TextUtils.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

TEST(TextUtilsTest, PinyinShortCodeKeepsLettersAndStarsEverythingElse) {
    const TextCase cases[] = {
        {"北京", "BJ"},
        {"ABC公司", "ABCGS"},
        {"abc", "abc"},
        {"A1", "A*"},
        {"[x]", "*x*"},
        {" ", "*"},
        {"", ""},
        {"芭", "B"},          // a range's first character opens it
        {"匝", "Z"},
        {"啊", "A"},
        {"，", "*"},          // full-width punctuation
        {"Ａ１", "**"},       // full-width letter and digit
        {"〇", "*"},          // a symbol of the extension, not an ideograph
        {"€", "*"},           // single byte 0x80 of the code page
        {"a\tb\r\n", "a*b**"},
        {"😀", "**"},         // the code page lacks it: one star per unit
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(mdlString::GetPinyinInitials(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(TextUtilsTest, PinyinShortCodeBeyondTheFirstLevelFollowsTheCodeRanges) {
    // Only the first level is ordered by reading; every other double-byte
    // code takes the letter of the range it lies in, whatever its reading.
    const TextCase cases[] = {
        {"亍", "Z"},   // D8A1, the first second-level character
        {"鑫", "Z"},   // F6CE
        {"琪", "Z"},   // E7F7
        {"旮旯", "ZZ"},
        {"丂", "*"},   // 8140, extension below the first level
        {"鑫源贸易", "ZYMY"},
        {"瓯", "Z"},   // EAB1, second level
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(mdlString::GetPinyinInitials(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(TextUtilsTest, FirstLevelFollowsTheCodeRangesAtEveryBoundary) {
    // Each range's first code and the last code before it.
    const struct {
        int code;
        char letter;
        char letterBefore;
    } starts[] = {
        {0xB0A1, 'A', '*'}, {0xB0C5, 'B', 'A'}, {0xB2C1, 'C', 'B'}, {0xB4EE, 'D', 'C'}, {0xB6EA, 'E', 'D'},
        {0xB7A2, 'F', 'E'}, {0xB8C1, 'G', 'F'}, {0xB9FE, 'H', 'G'}, {0xBBF7, 'J', 'H'}, {0xBFA6, 'K', 'J'},
        {0xC0AC, 'L', 'K'}, {0xC2E8, 'M', 'L'}, {0xC4C3, 'N', 'M'}, {0xC5B6, 'O', 'N'}, {0xC5BE, 'P', 'O'},
        {0xC6DA, 'Q', 'P'}, {0xC8BB, 'R', 'Q'}, {0xC8F6, 'S', 'R'}, {0xCBFA, 'T', 'S'}, {0xCDDA, 'W', 'T'},
        {0xCEF4, 'X', 'W'}, {0xD1B9, 'Y', 'X'}, {0xD4D1, 'Z', 'Y'},
    };
    core::CodePage936 codePage;
    core::PinyinShortCoder coder;
    const auto characterOf = [&codePage](int code) {
        const char bytes[] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        return codePage.Decode(QByteArray(bytes, 2));
    };
    for (const auto& s : starts) {
        const QString first = characterOf(s.code);
        ASSERT_EQ(first.size(), 1);
        EXPECT_EQ(coder.CodeOf(first.at(0)), QLatin1Char(s.letter)) << std::hex << s.code;
        EXPECT_EQ(core::PinyinLetterOfCode(s.code - 1), QLatin1Char(s.letterBefore)) << std::hex << s.code;
    }
    // The last first-level character still takes its range's letter.
    EXPECT_EQ(coder.CodeOf(characterOf(0xD7F9).at(0)), QLatin1Char('Z'));
}

TEST(TextUtilsTest, CodePageGivesOneOrTwoByteCodes) {
    core::CodePage936 codePage;
    EXPECT_EQ(codePage.CodeOf(QLatin1Char('a')), 0x61);
    EXPECT_EQ(codePage.CodeOf(QChar(0x4E2D)), 0xD6D0); // 中
    EXPECT_EQ(codePage.CodeOf(QChar(0x20AC)), 0x80);   // €
    EXPECT_EQ(codePage.CodeOf(QLatin1Char('?')), 0x3F);
    EXPECT_EQ(codePage.CodeOf(QChar(0xD83D)), core::CodePage936::kLacking);
    EXPECT_EQ(codePage.Decode(codePage.Encode(QStringLiteral("中文ab"))), QStringLiteral("中文ab"));
}

TEST(TextUtilsTest, RemoveCrLfJoinsEveryKindOfLineBreak) {
    EXPECT_EQ(mdlString::RemoveCrLf(QStringLiteral("a\r\nb\rc\nd\n\r")), QStringLiteral("abcd"));
    EXPECT_EQ(mdlString::RemoveCrLf(QString()), QString());
}

TEST(TextUtilsTest, TrimBlanksCutsOnlyPlainBlanksAtTheEnds) {
    const TextCase cases[] = {
        {"  B02 ", "B02"},
        {" a b ", "a b"},
        {"   ", ""},
        {"", ""},
        {" \tB02\t ", "\tB02\t"},
        {"\u3000B02\u3000 ", "\u3000B02\u3000"},
        {"\r\n名称 ", "\r\n名称"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(mdlString::TrimBlanks(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(TextUtilsTest, NextCodeCountsUpTheTailFromTheFirstDigit) {
    const TextCase cases[] = {
        {"HT0099", "HT0100"},
        {"A9", "A10"},
        {"X12B", "X013"},           // letters after the first digit count in the width
        {"HT2019E01", "HT0020191"}, // the tail reads as 2019E01 = 20190
        {"ABC", "1"},
        {"0", "1"},
        {"", "1"},
        {"999", "1000"},
        {"编号-007", "编号-008"},
        {"A1 2", "A013"},           // blanks inside the number are skipped
        {"AB1e2", "AB101"},         // a small e is an exponent too
        {"AB1D2", "AB002"},         // D is no exponent letter: the number is 1
        {"AB1d2", "AB002"},
        {"AB1E-2", "AB0002"},       // nor is E before a sign
        {"AB1E", "AB02"},
        {"A1.5", "A003"},           // 2.5 rounds up
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(mdlString::GetNextCode(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(TextUtilsTest, UrlEncodingWritesEveryUnitAbove127AsUtf8Bytes) {
    const struct {
        QString input;
        const char* expected;
    } cases[] = {
        {QStringLiteral("http://a.cn/x y?a=1&b=%#"), "http://a.cn/x y?a=1&b=%#"},
        {QString(QChar(0x00E9)), "%C3%A9"},
        {QString(QChar(0x07FF)), "%DF%BF"},
        {QString(QChar(0x0800)), "%E0%A0%80"},
        {QStringLiteral("图/中"), "%E5%9B%BE/%E4%B8%AD"},
        // Each half of a surrogate pair as three bytes of its own.
        {QString::fromUtf8("😀"), "%ED%A0%BD%ED%B8%80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mdlString::URLEncodeUTF8(c.input), QString::fromUtf8(c.expected)) << c.input.toStdString();
}

} // namespace
