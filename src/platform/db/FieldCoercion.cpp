/*
 * Converts a value assigned to a recordset field into the QVariant type that the field's type code
 * calls for. Null or empty input becomes null before the type is looked at. After that one switch
 * picks the conversion, and ToNumber serves the whole-number, real and Boolean branches alike.
 * Values that a numeric, Boolean or date branch cannot convert end in Mismatch, which throws
 * instead of returning a substitute.
 */
#include "FieldCoercion.h"

#include "AdoTypes.h"
#include "ValueCompare.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace platform::db {

namespace {

[[noreturn]] void Mismatch(const FieldInfo& field, const QVariant& value) {
    throw AppError(errnum::TypeMismatch,
                   QStringLiteral("类型不匹配：字段“%1”不能接受值“%2”。").arg(field.name, value.toString()));
}

bool IsText(const QVariant& v) { return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QChar; }

double ToNumber(const FieldInfo& field, const QVariant& value) {
    // Bool is caught before the general conversion below, because QVariant would turn true into 1
    // while a true flag has to give -1 here.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0; // a flag assigned to a number field counts as the original's True
    if (IsText(value)) {
        bool ok = false;
        const double n = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            Mismatch(field, value);
        return n;
    }
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
        Mismatch(field, value);
    bool ok = false;
    const double n = value.toDouble(&ok);
    if (!ok)
        Mismatch(field, value);
    return n;
}

} // namespace

QVariant CoerceToField(const FieldInfo& field, const QVariant& value) {
    if (IsNullOrEmpty(value))
        return Null();
    using namespace adtype;
    const int t = field.type;
    switch (t) {
    case SmallInt: case Integer: case TinyInt: case UnsignedTinyInt: case UnsignedSmallInt:
    case UnsignedInt: case BigInt: case UnsignedBigInt: {
        // Whole-number fields round halves to the even neighbour.
        const double n = std::nearbyint(ToNumber(field, value));
        // UnsignedInt is widened because its upper half does not fit an int. The smaller types
        // widen only when the rounded value is too large: 2147483648 comes back as a qlonglong,
        // 2.5 as the int 2.
        if (t == BigInt || t == UnsignedBigInt || t == UnsignedInt || std::fabs(n) > 2147483647.0)
            return QVariant(qlonglong(n));
        return QVariant(int(n));
    }
    case Single: case Double: case Currency: case Decimal: case Numeric:
        return QVariant(ToNumber(field, value));
    case Boolean:
        if (value.typeId() == QMetaType::Bool)
            return value;
        if (IsText(value)) {
            const QString s = value.toString().trimmed();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return false;
        }
        // Text other than true or false must read as a number: "0" gives false, "-1" gives true
        // and "abc" raises the mismatch.
        return QVariant(ToNumber(field, value) != 0);
    case Date: case DBDate: case DBTime: case DBTimeStamp: {
        if (value.typeId() == QMetaType::QDateTime)
            return value;
        if (value.typeId() == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        QDateTime dt;
        if (IsText(value) && TextToDateTime(value.toString(), &dt))
            return dt;
        Mismatch(field, value);
    }
    case Binary: case VarBinary: case LongVarBinary:
        // Anything that is not already a byte array is stored as the UTF-8 bytes of its text.
        return value.typeId() == QMetaType::QByteArray ? value : QVariant(value.toString().toUtf8());
    default:
        if (IsText(value))
            return value;
        if (value.typeId() == QMetaType::Bool)
            return QVariant(value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
        if (value.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = value.toDateTime();
            // A time of exactly midnight is left out, so a value that is only a date reads as one.
            return QVariant(dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                                      : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        }
        // The 'f' format keeps large numbers out of exponent form, and the shortest precision
        // writes 0.1 as "0.1" without trailing digits.
        if (value.typeId() == QMetaType::Double)
            return QVariant(QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest));
        return QVariant(value.toString());
    }
}

} // namespace platform::db
