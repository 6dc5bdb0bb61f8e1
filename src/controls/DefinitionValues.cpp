/*
 * Copies recordset columns into the caller's variables with differing strictness: ReadText and
 * ReadVal turn Null into a blank or zero, while ReadLong throws. Both number readers round first
 * and check the range through Checked afterwards. When one throws, the target keeps its former
 * value, because the assignment comes last.
 */
#include "DefinitionValues.h"

#include "core/Numbers.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"
#include "platform/db/Recordset.h"

#include <limits>

namespace controls::defrow {

namespace {

constexpr long kTypeMismatch = 13;
constexpr long kOverflow = 6;
constexpr long kInvalidUseOfNull = 94;

} // namespace

void ReadText(platform::db::Recordset& rs, const QString& column, QString& value) {
    if (!rs.HasField(column))
        return;
    const QVariant stored = rs.Value(column);
    value = platform::IsNullOrEmpty(stored) ? QString() : stored.toString();
}

void ReadVal(platform::db::Recordset& rs, const QString& column, int& value) {
    if (!rs.HasField(column))
        return;
    const QVariant stored = rs.Value(column);
    // Half to even means a stored "2.5" becomes 2 and "3.5" becomes 4.
    value = platform::IsNullOrEmpty(stored) ? 0 : Checked(core::RoundHalfEven(core::LeadingNumber(stored.toString())));
}

void ReadLong(platform::db::Recordset& rs, const QString& column, int& value) {
    if (!rs.HasField(column))
        return;
    const QVariant stored = rs.Value(column);
    if (platform::IsNull(stored))
        throw platform::AppError(kInvalidUseOfNull, QStringLiteral("无效使用 Null"));
    bool isNumber = false;
    const double number = stored.toString().trimmed().toDouble(&isNumber);
    if (!isNumber)
        throw platform::AppError(kTypeMismatch, QStringLiteral("类型不匹配"));
    value = Checked(core::RoundHalfEven(number));
}

int Checked(double value) {
    // Compared as double before the cast, because casting an out-of-range double to int is
    // undefined: 2147483647 passes, 2147483648 throws.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw platform::AppError(kOverflow, QStringLiteral("溢出"));
    return static_cast<int>(value);
}

} // namespace controls::defrow
