#include "Numbers.h"

#include "platform/base/Variant.h"

#include <cmath>
#include <limits>

namespace core {

double LeadingNumber(const QString& text) {
    QByteArray number;
    bool digits = false, point = false, exponent = false, exponentDigits = false;
    for (const QChar ch : text) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
            continue;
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
        const qsizetype e = number.lastIndexOf('e');
        number.truncate(e);
    }
    if (!digits)
        return 0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0;
}

double RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5)
        return floor + 1;
    if (diff < 0.5)
        return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

namespace {

int ClampToInt(double value) {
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

double NumberOf(const QVariant& value) {
    if (platform::IsNullOrEmpty(value))
        return 0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return value.toDouble();
    default:
        return LeadingNumber(value.toString());
    }
}

int IntegerOf(const QVariant& value) { return ClampToInt(RoundHalfEven(NumberOf(value))); }

} // namespace core
