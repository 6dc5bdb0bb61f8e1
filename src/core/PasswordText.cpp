#include "PasswordText.h"

#include "Numbers.h"
#include "TextCodePage936.h"

#include <QRandomGenerator>

namespace core {

namespace {

// The alphabet of password texts: a character's position is its value. The
// order is part of the stored format; every build that shares tables, INI
// files or settings must use this same order.
constexpr char kAlphabet[] = "4cRSPlKfoC5ZqYEgIiebkyn8GhNpd3jAUM7uLFv1WaDH9TrsOB62wtXJzQVx0m";
constexpr int kAlphabetSize = 62;
static_assert(sizeof(kAlphabet) == kAlphabetSize + 1);

int ValueOf(QChar c) {
    for (int i = 0; i < kAlphabetSize; ++i) {
        if (c == QLatin1Char(kAlphabet[i]))
            return i;
    }
    return -1;
}

// 0 to 5, the two ends half as likely as the values between them, as the
// stored texts have always drawn it.
int DrawRandom() {
    const double u = QRandomGenerator::global()->generateDouble();
    return static_cast<int>(RoundHalfEven(u * 5));
}

} // namespace

QString EncodePasswordByte(unsigned char byte, int random) {
    const int y = byte ^ random;
    QString pair;
    pair += QLatin1Char(kAlphabet[y % kAlphabetSize]);
    pair += QLatin1Char(kAlphabet[8 * (y / kAlphabetSize) + random]);
    return pair;
}

int DecodePasswordPair(QChar first, std::optional<QChar> second) {
    const int a = ValueOf(first);
    const int b = second ? ValueOf(*second) : 0;
    if (a < 0 || b < 0)
        return -1;
    const int value = kAlphabetSize * (b / 8) + a;
    if (value > 255)
        return -1;
    return value ^ (b % 8);
}

} // namespace core

namespace mdlString {

QString EncodePwd(const QString& password) {
    if (password.isEmpty())
        return {};
    try {
        const QByteArray bytes = core::CodePage936().Encode(password);
        QString text;
        text.reserve(bytes.size() * 2);
        for (const char byte : bytes)
            text += core::EncodePasswordByte(static_cast<unsigned char>(byte), core::DrawRandom());
        return text;
    } catch (...) {
        return {};
    }
}

QString DecodePwd(const QString& passwordText) {
    QByteArray bytes;
    bytes.reserve(passwordText.size() / 2 + 1);
    for (qsizetype i = 0; i < passwordText.size(); i += 2) {
        const std::optional<QChar> second =
            i + 1 < passwordText.size() ? std::optional<QChar>(passwordText.at(i + 1)) : std::nullopt;
        const int byte = core::DecodePasswordPair(passwordText.at(i), second);
        if (byte < 0)
            return {};
        bytes += static_cast<char>(byte);
    }
    return core::CodePage936().Decode(bytes);
}

} // namespace mdlString
