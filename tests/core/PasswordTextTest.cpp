/*
 * Checks the reversible password text from both sides: whole texts through EncodePwd and
 * DecodePwd, and single bytes through EncodePasswordByte and DecodePasswordPair. A password
 * becomes code-page bytes, and a byte becomes two characters that also carry a random value, so
 * tests compare what is read back and not the encoded text. Fixed stored texts pin the format, and
 * malformed texts must decode to the empty string.
 */
#include "core/PasswordText.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// The alphabet character of a value 0 to 61.
QChar Letter(int value) {
    // With random value 0 the first character stands for the byte itself while it is below 62, so
    // pairs can be built by hand.
    return core::EncodePasswordByte(static_cast<unsigned char>(value), 0).at(0);
}

TEST(PasswordTextTest, StoredTextsOfEarlierRunsStillDecode) {
    // Texts as stored in tables and INI files: the format may never change.
    EXPECT_EQ(mdlString::DecodePwd(QStringLiteral("uoFCu5")), QStringLiteral("abc"));
    // Three bytes, six characters: 中 takes two code-page bytes and "a" one.
    EXPECT_EQ(mdlString::DecodePwd(QStringLiteral("ppp31q")), QStringLiteral("中a"));
    EXPECT_EQ(mdlString::DecodePwd(QString()), QString());
    EXPECT_EQ(mdlString::EncodePwd(QString()), QString());
}

TEST(PasswordTextTest, EncodingTakesTwoCharactersPerCodePageByteAndReadsBack) {
    const QString passwords[] = {
        QStringLiteral("abc"), QStringLiteral("密码"), QStringLiteral(" 带 空格 "), QStringLiteral("P@ss'w\"rd;--"),
        QString(QChar(0x7F)) + QChar(0x01),
    };
    // Two characters per byte: " 带 空格 " has three blanks and three two-byte characters, so 9 bytes
    // give 18.
    const qsizetype lengths[] = {6, 8, 18, 24, 4};
    for (int i = 0; i < 5; ++i) {
        const QString text = mdlString::EncodePwd(passwords[i]);
        EXPECT_EQ(text.size(), lengths[i]) << passwords[i].toStdString();
        // isLetterOrNumber also accepts letters outside ASCII, hence the second condition.
        for (const QChar c : text)
            EXPECT_TRUE(c.isLetterOrNumber() && c.unicode() < 128) << text.toStdString();
        EXPECT_EQ(mdlString::DecodePwd(text), passwords[i]);
    }
}

TEST(PasswordTextTest, TheSamePasswordIsStoredDifferentlyEachTime) {
    QSet<QString> texts;
    for (int i = 0; i < 20; ++i) {
        const QString text = mdlString::EncodePwd(QStringLiteral("password123"));
        EXPECT_EQ(mdlString::DecodePwd(text), QStringLiteral("password123"));
        texts.insert(text);
    }
    // Random values may repeat, so two different texts among the twenty are enough.
    EXPECT_GT(texts.size(), 1);
}

TEST(PasswordTextTest, EveryByteReadsBackWhateverItsRandomValue) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int byte = 0; byte <= 255; ++byte) {
        for (int random = 0; random <= 7; ++random) {
            const QString pair = core::EncodePasswordByte(static_cast<unsigned char>(byte), random);
            ASSERT_EQ(pair.size(), 2);
            EXPECT_EQ(core::DecodePasswordPair(pair.at(0), pair.at(1)), byte) << byte << " " << random;
        }
    }
}

TEST(PasswordTextTest, ANotPasswordTextDecodesToNothing) {
    const QString valid = mdlString::EncodePwd(QStringLiteral("ab"));
    // 62 * 4 + 7 = 255 is the largest pair; one more is no byte.
    EXPECT_EQ(core::DecodePasswordPair(Letter(7), Letter(32)), 255);
    const QString notTexts[] = {
        valid + QStringLiteral(" x"),             // a blank
        valid.left(2) + QStringLiteral("-") + valid.mid(3),
        valid + Letter(8) + Letter(32),           // 62 * 4 + 8 = 256
        QString(Letter(0)) + Letter(40) + valid,  // a second character of value 40 or more
        valid + Letter(5) + QChar(0),             // a NUL is no missing character
    };
    for (const QString& text : notTexts)
        EXPECT_EQ(mdlString::DecodePwd(text), QString()) << text.toStdString();
}

TEST(PasswordTextTest, AnUnpairedLastCharacterIsTheByteOfItsValue) {
    // Value 49 is the code of the digit 1.
    EXPECT_EQ(mdlString::DecodePwd(mdlString::EncodePwd(QStringLiteral("A")) + Letter(49)), QStringLiteral("A1"));
}

TEST(PasswordTextTest, CharactersTheCodePageLacksComeBackAsQuestionMarks) {
    // The emoji is two UTF-16 units but comes back as one question mark.
    EXPECT_EQ(mdlString::DecodePwd(mdlString::EncodePwd(QString::fromUtf8("a😀b"))), QStringLiteral("a?b"));
}

} // namespace
