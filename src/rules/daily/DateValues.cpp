/*
 * Converts loosely typed values to Qt dates and counts full years between them. DateOfValue relies
 * on DateTimeOfValue for everything but a ready date-time, and both report failure through an
 * invalid result, which CompletedYears in turn answers with no value.
 */
#include "DateValues.h"

namespace rules {

QDateTime DateTimeOfValue(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime: return value.toDateTime();
    case QMetaType::QDate: return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        // The readings are tried from this one down and the first valid one wins; a bare date gets
        // midnight as its time.
        QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
        if (!parsed.isValid())
            parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!parsed.isValid()) {
            const QDate date = QDate::fromString(text, Qt::ISODate);
            if (date.isValid())
                parsed = QDateTime(date, QTime(0, 0));
        }
        return parsed;
    }
    default: return {};
    }
}

QDate DateOfValue(const QVariant& value) {
    // A date-time read from a table is by far the most frequent: no copy.
    if (value.typeId() == QMetaType::QDateTime)
        return static_cast<const QDateTime*>(value.constData())->date();
    return DateTimeOfValue(value).date();
}

std::optional<int> CompletedYears(const QDate& from, const QDate& to) {
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    // The year difference is one too high until the anniversary is reached: from 1990-05-20 to
    // 2026-05-19 it is 36, lowered to 35; one day later it stays 36.
    int years = to.year() - from.year();
    // A birthday of 29 February is reached on 1 March in common years.
    if (to.month() < from.month() || (to.month() == from.month() && to.day() < from.day()))
        --years;
    return years;
}

} // namespace rules
