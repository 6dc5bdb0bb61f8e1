/*
 * Converts the text of a data file's cell into a value for a database column, and back again.
 * ValueFromText reduces the ADO type to a small set of kinds, and one parser for each kind checks
 * the text strictly before it stores anything. TextFromValue goes by the type of the value alone,
 * as it has no column to ask. The two must stay in step, so that text written by one can be read
 * by the other.
 */
#include "ColumnValue.h"

#include "platform/base/Variant.h"
#include "platform/db/AdoTypes.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace dataset {
namespace {

namespace ado = platform::db::adtype;

// Real columns are read into a double, while Exact ones keep their text.
enum class Kind { Text, Integer, Boolean, Real, Exact, Date, Binary };

Kind KindOf(int adoType) {
    switch (adoType) {
    case ado::SmallInt: case ado::Integer: case ado::TinyInt: case ado::UnsignedTinyInt:
    case ado::UnsignedSmallInt: case ado::UnsignedInt: case ado::BigInt: case ado::UnsignedBigInt:
        return Kind::Integer;
    case ado::Boolean:
        return Kind::Boolean;
    case ado::Single: case ado::Double:
        return Kind::Real;
    case ado::Currency: case ado::Decimal: case ado::Numeric:
        return Kind::Exact;
    case ado::Binary: case ado::VarBinary: case ado::LongVarBinary:
        return Kind::Binary;
    // A type that is neither listed nor a date counts as text, and text is accepted as it is.
    default:
        return ado::IsDate(adoType) ? Kind::Date : Kind::Text;
    }
}

bool ParseInteger(const QString& text, QVariant* value) {
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    // A number that fits gives an int, a larger one a 64-bit value: 3000000000 is above INT_MAX
    // and stays a qlonglong.
    if (!ok)
        return false;
    *value = (n >= INT_MIN && n <= INT_MAX) ? QVariant(int(n)) : QVariant(n);
    return true;
}

bool ParseBoolean(const QString& text, QVariant* value) {
    const QString t = text.toLower();
    if (t == QLatin1String("1") || t == QLatin1String("-1") || t == QLatin1String("true"))
        *value = true;
    else if (t == QLatin1String("0") || t == QLatin1String("false"))
        *value = false;
    else
        return false;
    return true;
}

bool ParseReal(const QString& text, QVariant* value) {
    static const QRegularExpression number(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][-+]?\\d+)?$"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    const double d = QLocale::c().toDouble(text, &ok);
    if (ok)
        *value = d;
    // A text can match the pattern and still fail here: 1e999 is too large for a double.
    return ok;
}

bool ParseExact(const QString& text, QVariant* value) {
    // No exponent is allowed, unlike in ParseReal. The text is stored unchanged, so 12.340 keeps
    // its last zero.
    static const QRegularExpression number(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!number.match(text).hasMatch())
        return false;
    *value = text;
    return true;
}

bool ParseDate(const QString& text, QVariant* value) {
    static const char* const formats[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd",
                                          "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz"};
    for (const char* format : formats) {
        // The whole text has to match a format, so a shorter format does not cut off a time. A
        // date alone gives midnight, and an impossible one such as 2023-02-30 fails in each
        // format.
        const QDateTime dt = QDateTime::fromString(text, QLatin1String(format));
        if (dt.isValid()) {
            *value = dt;
            return true;
        }
    }
    return false;
}

bool ParseBinary(const QString& text, QVariant* value) {
    // Digits must come in pairs: 0x01FF gives two bytes, 0xABC is refused, and 0x alone gives an
    // empty array. The check is needed because fromHex skips characters that are not hex digits.
    static const QRegularExpression hex(QStringLiteral("^0[xX]([0-9a-fA-F]{2})*$"));
    if (!hex.match(text).hasMatch())
        return false;
    *value = QByteArray::fromHex(text.mid(2).toLatin1());
    return true;
}

QString Expected(Kind kind) {
    switch (kind) {
    case Kind::Integer: return QStringLiteral("整数");
    case Kind::Boolean: return QStringLiteral("1 或 0");
    case Kind::Real:
    case Kind::Exact: return QStringLiteral("数字");
    case Kind::Date: return QStringLiteral("日期 yyyy-MM-dd 或 yyyy-MM-dd HH:mm:ss");
    case Kind::Binary: return QStringLiteral("0x 开头的十六进制");
    case Kind::Text: break;
    }
    return QString();
}

} // namespace

bool ValueFromText(const QString& text, int adoType, QVariant* value, QString* error) {
    const Kind kind = KindOf(adoType);
    // Text is handled before the test for an empty cell, so an empty cell in a text column stays
    // an empty string and does not become Null.
    if (kind == Kind::Text) {
        *value = text;
        return true;
    }
    if (text.isEmpty()) {
        *value = platform::Null();
        return true;
    }
    bool ok = false;
    switch (kind) {
    case Kind::Integer: ok = ParseInteger(text, value); break;
    case Kind::Boolean: ok = ParseBoolean(text, value); break;
    case Kind::Real: ok = ParseReal(text, value); break;
    case Kind::Exact: ok = ParseExact(text, value); break;
    case Kind::Date: ok = ParseDate(text, value); break;
    case Kind::Binary: ok = ParseBinary(text, value); break;
    case Kind::Text: break;
    }
    // The parsers write the value just on success, so a refused text leaves the caller's value as
    // it was. The error pointer may be null.
    if (!ok && error)
        *error = QStringLiteral("「%1」不是%2").arg(text, Expected(kind));
    return ok;
}

QString TextFromValue(const QVariant& value) {
    if (platform::IsNullOrEmpty(value))
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        // Writes the fewest digits that read back as the same double, so 0.1 stays 0.1.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Midnight is written as the date alone, which ParseDate reads back as midnight.
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                         : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QByteArray:
        return QStringLiteral("0x") + QString::fromLatin1(value.toByteArray().toHex());
    default:
        return value.toString();
    }
}

} // namespace dataset
