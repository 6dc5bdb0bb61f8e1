/*
 * Checks the conversion between text and stored bytes: encoding produces UTF-8, while decoding
 * gets no encoding name and has to tell from the bytes alone which one it is. A further function
 * shortens text to a limit counted in encoded bytes.
 */
#include "platform/sys/CodePage.h"

#include <gtest/gtest.h>

namespace codepagetests {

using namespace platform::sys;

namespace {

// "中文设置" in GBK, as a Chinese Windows writes it: not valid UTF-8.
const QByteArray kGbkChinese = QByteArray::fromHex("d6d0cec4c9e8d6c3");

} // namespace

TEST(CodePage, WritesUtf8AndReadsItBack) {
    const QString text = QStringLiteral("[系统]\r\n名称=增值税 ½ €");
    EXPECT_EQ(EncodeText(text), text.toUtf8());
    EXPECT_EQ(DecodeText(EncodeText(text)), text);
}

TEST(CodePage, DecidesTheEncodingOfEachText) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    // Byte-order marks select the encoding and do not appear in the text: FF FE announces
    // little-endian UTF-16, so 2D 4E is U+4E2D. ASCII bytes mean the same in UTF-8 and GBK, so in
    // the mixed case the Chinese bytes decide for the whole text.
    const Case cases[] = {
        {"plain ASCII", "Key=Value", QStringLiteral("Key=Value")},
        {"UTF-8", QStringLiteral("中文设置").toUtf8(), QStringLiteral("中文设置")},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + QStringLiteral("中文").toUtf8(), QStringLiteral("中文")},
        {"GBK from Windows", kGbkChinese, QStringLiteral("中文设置")},
        {"GBK mixed with ASCII", "[Sys]\r\nName=" + kGbkChinese, QStringLiteral("[Sys]\r\nName=中文设置")},
        {"UTF-16 with byte-order mark", QByteArray("\xFF\xFE\x2D\x4E", 4), QStringLiteral("中")},
        {"empty", QByteArray(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeText(c.bytes), c.text) << c.what;
}

TEST(CodePage, TellsUtf8FromGbk) {
    EXPECT_TRUE(IsValidUtf8(QByteArray()));
    EXPECT_TRUE(IsValidUtf8(QStringLiteral("中文").toUtf8()));
    EXPECT_FALSE(IsValidUtf8(kGbkChinese));
    // A UTF-8 text cut inside a character is not valid either.
    EXPECT_FALSE(IsValidUtf8(QStringLiteral("中").toUtf8().left(2)));
}

TEST(CodePage, CutsTextToAByteCountWithoutSplittingCharacters) {
    struct Case {
        QString text;
        qsizetype maxBytes;
        QString expected;
    };
    // The emoji lies outside the 16-bit range and takes two QChars, so this string has four of
    // them but only three characters.
    const QString emoji = QString::fromUcs4(U"a\U0001F600b"); // 1 + 4 + 1 bytes
    // A character that does not fit whole is left out. With a limit of 4 the emoji would need 1 +
    // 4 = 5 bytes, so only "a" stays; with 5 it fits, and left(3) is "a" plus both halves of the
    // emoji.
    const Case cases[] = {
        {QStringLiteral("abcdef"), 4, QStringLiteral("abcd")},
        {QStringLiteral("abc"), 10, QStringLiteral("abc")},
        {QStringLiteral("中文字"), 6, QStringLiteral("中文")},
        {QStringLiteral("中文字"), 8, QStringLiteral("中文")}, // 字 would need 9
        {QStringLiteral("a中"), 3, QStringLiteral("a")},
        {emoji, 4, QStringLiteral("a")},
        {emoji, 5, emoji.left(3)},
        {QStringLiteral("abc"), 0, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeftByEncodedLength(c.text, c.maxBytes), c.expected) << c.text.toStdString() << " / " << c.maxBytes;
}

} // namespace codepagetests
