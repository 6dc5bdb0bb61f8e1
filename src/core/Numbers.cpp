/*
 * Converts texts and variants to numbers and numbers back to text, without keeping any state. Two
 * readers differ in strictness: the lenient one takes whatever number starts the text and falls
 * back to 0, while the strict one refuses the whole text when a part of it does not fit. NumberOf
 * sends non-numeric variants to the lenient reader, and the integer forms round its result half to
 * even before clamping it.
 */
#include "Numbers.h"

#include "platform/base/Numeric.h"
#include "platform/base/Variant.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace core {

double LeadingNumber(const QString& text) {
    QByteArray number;
    bool digits = false, point = false, exponent = false, exponentDigits = false;
    for (const QChar ch : text) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
            continue;
        // A character outside Latin-1 becomes 0 here and so ends the number; full-width digits are
        // not read by this function.
        const char c = ch.toLatin1();
        if (c >= '0' && c <= '9') {
            number += c;
            (exponent ? exponentDigits : digits) = true;
        } else if ((c == '+' || c == '-') && (number.isEmpty() || (exponent && !exponentDigits &&
                                                                    (number.endsWith('e'))))) {
            number += c;
        } else if (c == '.' && !point && !exponent) {
            number += c;
            point = true;
        } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && digits && !exponent) {
            number += 'e';
            exponent = true;
        } else {
            break;
        }
    }
    // An exponent without digits does not belong to the number.
    if (exponent && !exponentDigits) {
        // Cutting from the e also removes a sign that followed it, so "12e+" becomes "12".
        const qsizetype e = number.lastIndexOf('e');
        number.truncate(e);
    }
    // Texts such as "-" or "." have collected characters but no digit.
    if (!digits)
        return 0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    // An exponent too large for a double, as in "1e999", makes the conversion fail and gives 0
    // instead of infinity.
    return ok ? value : 0;
}

namespace {

// The plain form of a character the reader accepts, or 0.
char PlainChar(QChar ch) {
    const char16_t u = ch.unicode();
    // These forms lie 0xFEE0 above their ASCII counterparts: U+FF11 becomes 0x31, the digit 1.
    if (u >= u'\uFF01' && u <= u'\uFF5E') // full-width forms of ASCII
        return char(u - 0xFEE0);
    return u < 0x80 ? char(u) : 0;
}

bool IsBlank(QChar ch) { return ch.isSpace() || ch.unicode() == 0x3000; }

constexpr int kMostSignificantDigits = 15;

} // namespace

std::optional<double> ReadNumber(const QString& text) {
    qsizetype first = 0, last = text.size();
    while (first < last && IsBlank(text.at(first)))
        ++first;
    while (last > first && IsBlank(text.at(last - 1)))
        --last;
    QByteArray plain;
    for (qsizetype i = first; i < last; ++i) {
        const char c = PlainChar(text.at(i));
        if (c == 0)
            return std::nullopt;
        plain += c;
    }
    qsizetype at = 0;
    QByteArray number;
    if (at < plain.size() && (plain.at(at) == '+' || plain.at(at) == '-'))
        number += plain.at(at++);
    // The whole part, its thousands checked group by group.
    int wholeDigits = 0, groupDigits = 0;
    bool grouped = false;
    for (; at < plain.size() && plain.at(at) != '.'; ++at) {
        const char c = plain.at(at);
        if (c == ',') {
            // The first comma needs one to three digits before it, a later one exactly three:
            // "1,234,567" passes, ",123" and "1234,567" do not.
            if (groupDigits == 0 || (grouped && groupDigits != 3) || (!grouped && groupDigits > 3))
                return std::nullopt;
            grouped = true;
            groupDigits = 0;
        } else if (c >= '0' && c <= '9') {
            number += c;
            ++wholeDigits;
            ++groupDigits;
        } else {
            return std::nullopt;
        }
    }
    // No comma follows the last group, so its length is checked here; "1,2345" fails with four
    // digits.
    if (grouped && groupDigits != 3)
        return std::nullopt;
    int fractionDigits = 0;
    if (at < plain.size()) {
        number += plain.at(at++); // the point
        for (; at < plain.size(); ++at) {
            const char c = plain.at(at);
            if (c < '0' || c > '9')
                return std::nullopt;
            number += c;
            ++fractionDigits;
        }
    }
    // One side of the point may be empty: "5." and ".5" get past this test, a lone "." or sign
    // does not.
    if (wholeDigits + fractionDigits == 0)
        return std::nullopt;
    // A whole part a double cannot hold to the unit is refused; digits of
    // the fraction beyond its precision only round (computed values such
    // as 0.30000000000000004 come back this way).
    const qsizetype wholeStart = number.startsWith('-') || number.startsWith('+') ? 1 : 0;
    // Leading zeros do not use up precision, so "000123" counts as three digits.
    int significantWhole = wholeDigits;
    for (qsizetype i = wholeStart; i < wholeStart + wholeDigits && number.at(i) == '0'; ++i)
        --significantWhole;
    if (significantWhole > kMostSignificantDigits)
        return std::nullopt;
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

bool FitsDecimal(double value, int precision, int scale) {
    const int whole = precision - std::max(scale, 0);
    // Precision 5 and scale 2 leave three whole digits, so the magnitude must stay below 1000. NaN
    // fails the comparison and does not fit.
    return whole >= 0 && std::fabs(value) < std::pow(10.0, whole);
}

double RoundHalfEven(double value) { return platform::RoundHalfEven(value); }

double RoundTo(double value, int places) {
    const double scale = std::pow(10.0, places);
    const double scaled = value * scale;
    if (!std::isfinite(scaled))
        return value;
    // The scaled value may carry a binary error (1.005 * 100 = 100.49999...);
    // reading it back through 15 digits first keeps decimal halves halves.
    const double cleaned = QString::number(scaled, 'g', 15).toDouble();
    return platform::RoundHalfEven(cleaned) / scale;
}

namespace {

int ClampToInt(double value) {
    // NaN compares false with both limits and would reach the cast. Converting NaN or a double
    // outside the range of int is undefined behaviour, so these tests must come before it.
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

} // namespace

int LeadingInteger(const QString& text) { return ClampToInt(RoundHalfEven(LeadingNumber(text))); }

QString NumberText(double value) {
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    // Rounded to 15 significant digits first ("d.dddddddddddddde+XX"), then
    // the digits are placed around the point.
    const QString scientific = QString::number(std::fabs(value), 'e', 14);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(e).remove(QLatin1Char('.'));
    const int exponent = scientific.mid(e + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    // The exponent places the point. 0.05 has digits "5" and exponent -2, so one zero goes between
    // "0." and the 5; 1200 has "12" and 3, so two zeros are appended; 12.5 has "125" and 1, so the
    // digits split after the second.
    QString text;
    if (exponent < 0)
        text = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    else if (digits.size() <= exponent + 1)
        text = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    else
        text = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    return value < 0 ? QLatin1Char('-') + text : text;
}

double NumberOf(const QVariant& value) {
    if (platform::IsNullOrEmpty(value))
        return 0;
    // Flags are handled ahead of the general conversions, which would turn true into 1, or into 0
    // when read as the text "true".
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    return platform::IsNumericType(value) ? value.toDouble() : LeadingNumber(value.toString());
}

int IntegerOf(const QVariant& value) { return ClampToInt(RoundHalfEven(NumberOf(value))); }

QVector<qlonglong> IDsInList(const QString& list) {
    QVector<qlonglong> ids;
    // Duplicates, zeros and negative numbers are kept; an item too large for 64 bits fails to
    // convert and is dropped.
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qlonglong id = item.trimmed().toLongLong(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

std::optional<bool> YesNoOf(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const double number = trimmed.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(number))
        return std::nullopt;
    return number != 0;
}

} // namespace core
