#include "ValueCompare.h"

#include "platform/base/Numeric.h"
#include "platform/base/Variant.h"

#include <QDateTime>
#include <QRegularExpression>

namespace platform::db {

namespace {

bool IsDate(const QVariant& v) {
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}

QDateTime AsDateTime(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    QDateTime dt;
    TextToDateTime(v.toString(), &dt);
    return dt;
}

template <typename T> int Order(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

} // namespace

bool TextToDateTime(const QString& text, QDateTime* out) {
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[ T](\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return false;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return false;
    *out = QDateTime(date, time);
    return true;
}

int CompareValues(const QVariant& a, const QVariant& b) {
    const bool aNull = IsNullOrEmpty(a);
    const bool bNull = IsNullOrEmpty(b);
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (platform::IsNumericType(a) && platform::IsNumericType(b))
        return Order(a.toDouble(), b.toDouble());
    if (IsDate(a) || IsDate(b))
        return Order(AsDateTime(a), AsDateTime(b));
    if (platform::IsNumericType(a) || platform::IsNumericType(b)) {
        bool okA = false, okB = false;
        const double x = a.toString().trimmed().toDouble(&okA);
        const double y = b.toString().trimmed().toDouble(&okB);
        if (okA && okB)
            return Order(x, y);
    }
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

} // namespace platform::db
