#include "TextUtils.h"

#include "TextPinyin.h"

#include <cmath>

namespace mdlString {

namespace {

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// The number a code's tail starts with: digits, a decimal point with more
// digits and an exponent of E and digits; blanks inside are skipped. No
// sign and no other exponent letter count, so "1D2" and "1E-2" both read 1.
double TailValue(const QString& tail) {
    QByteArray number;
    bool point = false, exponent = false;
    for (const QChar c : tail) {
        if (IsBlank(c))
            continue;
        if (IsAsciiDigit(c)) {
            number += c.toLatin1();
        } else if (c == QLatin1Char('.') && !point && !exponent) {
            number += '.';
            point = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && !exponent) {
            number += 'e';
            exponent = true;
        } else {
            break;
        }
    }
    // An E without digits after it does not belong to the number.
    if (number.endsWith('e'))
        number.chop(1);
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0;
}

} // namespace

QString GetPinyinInitials(const QString& text) {
    QString code;
    code.reserve(text.size());
    core::PinyinShortCoder coder;
    for (const QChar unit : text)
        code += coder.CodeOf(unit);
    return code;
}

QString RemoveCrLf(const QString& text) {
    QString result = text;
    result.remove(QLatin1Char('\n'));
    result.remove(QLatin1Char('\r'));
    return result;
}

QString TrimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first) == QLatin1Char(' '))
        ++first;
    while (end > first && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(first, end - first);
}

QString GetNextCode(const QString& code) {
    qsizetype firstDigit = 0;
    while (firstDigit < code.size() && !IsAsciiDigit(code.at(firstDigit)))
        ++firstDigit;
    // Without a digit there is neither prefix nor tail: the next code is "1".
    const QString prefix = firstDigit < code.size() ? code.left(firstDigit) : QString();
    const QString tail = code.mid(firstDigit);
    // A tail with a decimal point still gives a whole number, halves
    // rounded up as a number format rounds them.
    const double next = std::floor(TailValue(tail) + 1 + 0.5);
    // As wide as the tail and never cut.
    QString digits = QString::number(next, 'f', 0);
    if (digits.size() < tail.size())
        digits = QString(tail.size() - digits.size(), QLatin1Char('0')) + digits;
    return prefix + digits;
}

QString URLEncodeUTF8(const QString& text) {
    QString encoded;
    encoded.reserve(text.size());
    const auto appendByte = [&encoded](unsigned value) {
        encoded += QLatin1Char('%');
        encoded += QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    };
    for (const QChar unit : text) {
        const unsigned u = unit.unicode();
        if (u < 0x80) {
            encoded += unit;
        } else if (u < 0x800) {
            appendByte(0xC0 | (u >> 6));
            appendByte(0x80 | (u & 0x3F));
        } else {
            appendByte(0xE0 | (u >> 12));
            appendByte(0x80 | ((u >> 6) & 0x3F));
            appendByte(0x80 | (u & 0x3F));
        }
    }
    return encoded;
}

} // namespace mdlString
