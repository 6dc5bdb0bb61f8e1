/*
 * Converts dates between Qt values and the ISO texts used in SQL, and turns other values into
 * parameter texts. IsoDateChars formats the usual years without Qt's formatter, and IsoDateText
 * and ParameterText fall back to Qt when it returns 0. ParseIsoDateTime goes the other way and
 * gets its result from LocalDateTime, whose per-thread cache spares repeated time-zone work.
 */
#include "DateText.h"

#include "platform/base/Variant.h"

#include <QHash>
#include <QLocale>

namespace platform::db {

namespace {

// Reads exactly count characters without looking for an end, so the caller must have checked the
// length. On a non-digit *value stays as it was.
bool ReadDigits(const char* s, int count, int* value) {
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char c = s[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

} // namespace

QDateTime LocalDateTime(const QDate& date, const QTime& time) {
    thread_local QHash<qint64, QDateTime> recent;
    // Days times 86,400,000 ms plus the time within the day, so two different moments never share
    // a key.
    const qint64 key = date.toJulianDay() * 86400000LL + time.msecsSinceStartOfDay();
    auto it = recent.constFind(key);
    if (it == recent.constEnd()) {
        // Dropping everything at 4096 entries bounds the memory of each thread without tracking
        // which entries are old.
        if (recent.size() >= 4096)
            recent.clear();
        it = recent.insert(key, QDateTime(date, time));
    }
    return it.value();
}

namespace {

// "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" written into out (20 bytes); its
// length, or 0 for a moment outside the four-digit years (written by Qt).
int IsoDateChars(const QDate& date, const QTime& time, char* out) {
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return 0;
    // Fills the digits from right to left, so short numbers get leading zeros: put(7, 2) writes
    // "07".
    const auto put = [&out](int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            out[i] = char('0' + value % 10);
        out += digits;
    };
    char* const start = out;
    put(date.year(), 4);
    *out++ = '-';
    put(date.month(), 2);
    *out++ = '-';
    put(date.day(), 2);
    // Milliseconds do not count here: 00:00:00.500 is written as a bare date.
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0) {
        *out++ = ' ';
        put(time.hour(), 2);
        *out++ = ':';
        put(time.minute(), 2);
        *out++ = ':';
        put(time.second(), 2);
    }
    return int(out - start);
}

} // namespace

QString IsoDateText(const QDateTime& value) {
    char chars[20];
    if (const int n = IsoDateChars(value.date(), value.time(), chars))
        return QString::fromLatin1(chars, n);
    const QTime t = value.time();
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0)
        return value.date().toString(Qt::ISODate);
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString IsoDateText(const QDate& value) { return value.toString(Qt::ISODate); }

bool ParseIsoDateTime(const char* s, int n, QDateTime* out) {
    int year, month, day;
    // The length test comes first, because the fixed positions up to s[9] are read without further
    // checks.
    if (n < 10 || s[4] != '-' || s[7] != '-' || !ReadDigits(s, 4, &year) || !ReadDigits(s + 5, 2, &month) ||
        !ReadDigits(s + 8, 2, &day))
        return false;
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (n > 10) {
        // A time needs at least "HH:mm", hence 16 characters in all. A length of 11 to 15 is
        // refused before s[13] is read.
        if ((s[10] != ' ' && s[10] != 'T') || n < 16 || s[13] != ':' || !ReadDigits(s + 11, 2, &hour) ||
            !ReadDigits(s + 14, 2, &minute))
            return false;
        int at = 16;
        if (n >= 19 && s[16] == ':') {
            if (!ReadDigits(s + 17, 2, &second))
                return false;
            at = 19;
            if (n > 19 && s[19] == '.') {
                int digits = 0;
                at = 20;
                while (at < n && s[at] >= '0' && s[at] <= '9') {
                    if (digits < 3) {
                        msec = msec * 10 + (s[at] - '0');
                        ++digits;
                    }
                    ++at;
                }
                // Scales a short fraction to milliseconds: ".5" gives 5, then 50, then 500. Digits
                // after the third were skipped above.
                while (digits++ < 3)
                    msec *= 10;
            }
        }
        // A server may append a zone offset; the system's dates carry none.
        if (at < n && s[at] != '+' && s[at] != '-' && s[at] != 'Z')
            return false;
    }
    // The digits were only read, not range-checked; month 13 or hour 25 is caught by the isValid
    // tests.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid())
        return false;

    *out = LocalDateTime(date, time);
    return true;
}

QByteArray ParameterText(const QVariant& value, bool* isNull) {
    *isNull = IsNullOrEmpty(value);
    if (*isNull)
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? "1" : "0";
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        char chars[20];
        if (const int n = IsoDateChars(moment.date(), moment.time(), chars))
            return QByteArray(chars, n);
        return IsoDateText(moment).toUtf8();
    }
    case QMetaType::QDate:
        return IsoDateText(value.toDate()).toUtf8();
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
    case QMetaType::Double:
    case QMetaType::Float:
        // Writes the shortest text that reads back as the same double, so 0.1 goes out as "0.1".
        return QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return value.toString().toUtf8();
    }
}

} // namespace platform::db
