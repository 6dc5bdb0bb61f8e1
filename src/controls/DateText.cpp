/*
 * Turns typed text into dates, and dates or stored values back into text. Reading tries a fixed
 * year-first pattern before the default locale's short form, so the year-first text written here
 * does not need the locale to be read back.
 */
#include "DateText.h"

#include "core/Numbers.h"

#include <QLocale>
#include <QRegularExpression>

namespace controls {

namespace {

// Out-of-range parts give an invalid QDateTime, so 2026-02-30 is refused rather than moved into
// March.
QDateTime FromParts(int year, int month, int day, int hour, int minute, int second) {
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

} // namespace

QDateTime ReadDate(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // A fraction of a second is accepted but not captured: "08:30:00.500" reads as 08:30:00.
    static const QRegularExpression numeric(
        QStringLiteral(R"(^(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})(?:[ T](\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.\d{1,3})?)?)?$)"));
    const QRegularExpressionMatch match = numeric.match(trimmed);
    // Groups that took no part capture empty text, whose toInt() is 0, so "2019-1-31 8:30" gives
    // 08:30:00 and a bare date gives midnight. A match that FromParts refuses ends here, without a
    // try at the locale.
    if (match.hasMatch())
        return FromParts(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                         match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    const QLocale locale;
    const QDateTime withTime = locale.toDateTime(trimmed, QLocale::ShortFormat);
    if (withTime.isValid())
        return withTime;
    const QDate date = locale.toDate(trimmed, QLocale::ShortFormat);
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

QString DateToText(const QDateTime& value) {
    QString text = value.date().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.time() != QTime(0, 0))
        text += QLatin1Char(' ') + value.time().toString(QStringLiteral("HH:mm:ss"));
    return text;
}

QString StoredValueText(const QVariant& value) {
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        return date.toString(date.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd")
                                                         : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Double:
    case QMetaType::Float:
        return core::NumberText(value.toDouble());
    default:
        return value.toString();
    }
}

} // namespace controls
