/*
 * Reads a stored setting as a 32-bit integer in two stages: NumberOrMismatch produces a double or
 * raises, then WholeNumberOf rounds it and checks the range. Empty and Null are settled before the
 * first stage, so they never count as a type mismatch.
 */
#include "SettingValues.h"

#include "Numbers.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace core {

namespace {

double NumberOrMismatch(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    case QMetaType::QString: {
        bool ok = false;
        const double number = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        if (ok)
            return number;
        break;
    }
    default: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            return number;
        break;
    }
    }
    throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("类型不匹配"));
}

} // namespace

qint32 WholeNumberOf(const QVariant& value) {
    if (!value.isValid())
        return 0;
    if (platform::IsNull(value))
        throw platform::AppError(94, QStringLiteral("无效使用 Null"));
    // Rounding comes before the range check: 2147483647.4 becomes 2147483647 and fits, while
    // 2147483647.5 goes to the even 2147483648 and raises 6.
    const double rounded = RoundHalfEven(NumberOrMismatch(value));
    // NaN compares false with both limits, so without this test it would reach the cast, whose
    // result is undefined for it.
    if (std::isnan(rounded))
        throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("类型不匹配"));
    if (rounded < double(std::numeric_limits<qint32>::min()) || rounded > double(std::numeric_limits<qint32>::max()))
        throw platform::AppError(6, QStringLiteral("溢出"));
    return static_cast<qint32>(rounded);
}

} // namespace core
