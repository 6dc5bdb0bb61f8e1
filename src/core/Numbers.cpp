#include "Numbers.h"

#include "platform/base/Numeric.h"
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

double RoundHalfEven(double value) { return platform::RoundHalfEven(value); }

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
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    return platform::IsNumericType(value) ? value.toDouble() : LeadingNumber(value.toString());
}

int IntegerOf(const QVariant& value) { return ClampToInt(RoundHalfEven(NumberOf(value))); }

QVector<qlonglong> IDsInList(const QString& list) {
    QVector<qlonglong> ids;
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qlonglong id = item.trimmed().toLongLong(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

} // namespace core
