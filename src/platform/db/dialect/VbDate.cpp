/*
 * Reads date values from text or numbers, writes them back as text and does the interval
 * arithmetic on them. ParseDateValue tries a date, then a time alone, then a number that goes to
 * DateFromNumber. DateDiff, DateAdd and DatePart compare their code exactly with the short
 * lower-case forms, so interval names have to pass through IntervalCode first; its empty result
 * makes all three return false. Hour, minute, second and fractional-day arithmetic share one
 * scale, whole seconds counted from Access day zero.
 */
#include "VbDate.h"

#include <QHash>
#include <cmath>

namespace platform::db::dialect {

namespace {

// Serial 0 is this day at midnight, so serial 2 is 1900-01-01.
const QDate kAccessDayZero(1899, 12, 30);

// Splits "2024-1-5", "2024/1/5" or "1/5/2024" into year, month, day.
bool ParseDatePart(QStringView text, QDate* out) {
    int parts[3] = {0, 0, 0};
    int lengths[3] = {0, 0, 0};
    int index = 0;
    QChar separator;
    for (QChar c : text) {
        if (c.isDigit()) {
            // Four digits per field at most, which also keeps the sums below far from overflow.
            if (lengths[index] >= 4)
                return false;
            parts[index] = parts[index] * 10 + c.digitValue();
            ++lengths[index];
        } else if ((c == u'-' || c == u'/' || c == u'.') && index < 2 && lengths[index] > 0 &&
                   (separator.isNull() || separator == c)) {
            // The first separator fixes the one for the whole date: "2024-1/5" is refused.
            separator = c;
            ++index;
        } else {
            return false;
        }
    }
    if (index != 2 || lengths[2] == 0)
        return false;
    // A four-digit first field means year, month, day; otherwise the order is month, day, year. A
    // two-digit year counts from 2000, so "1/5/24" is 2024-01-05, while "31/12/2024" fails for
    // want of a month 31.
    const QDate date = lengths[0] == 4 ? QDate(parts[0], parts[1], parts[2])
                                       : QDate(lengths[2] == 2 ? 2000 + parts[2] : parts[2], parts[0], parts[1]);
    if (!date.isValid())
        return false;
    *out = date;
    return true;
}

// "10:20", "10:20:30", "10:20:30.123", "10:20 PM".
bool ParseTimePart(QStringView text, QTime* out) {
    text = text.trimmed();
    // -1 means no marker and a 24-hour clock, 0 means AM, 1 means PM.
    int pm = -1;
    if (text.endsWith(u"AM", Qt::CaseInsensitive) || text.endsWith(u"PM", Qt::CaseInsensitive)) {
        pm = text.endsWith(u"PM", Qt::CaseInsensitive) ? 1 : 0;
        text = text.chopped(2).trimmed();
    }
    int fields[3] = {0, 0, 0};
    int count = 0, digits = 0, msec = 0, msecDigits = 0;
    bool inFraction = false;
    for (QChar c : text) {
        if (c.isDigit()) {
            if (inFraction) {
                // Digits after the third are accepted but dropped.
                if (msecDigits < 3) {
                    msec = msec * 10 + c.digitValue();
                    ++msecDigits;
                }
                continue;
            }
            if (digits >= 2)
                return false;
            fields[count] = fields[count] * 10 + c.digitValue();
            ++digits;
        } else if (c == u':' && !inFraction && digits > 0 && count < 2) {
            ++count;
            digits = 0;
        } else if (c == u'.' && count == 2 && digits > 0) {
            inFraction = true;
        } else {
            return false;
        }
    }
    // At least hour and minute are required, so a bare "10" is no time and ParseDateValue can go
    // on to read it as a number.
    if (count < 1 || digits == 0)
        return false;
    // Scales a short fraction to milliseconds: ".5" goes from 5 to 50 to 500.
    while (msecDigits > 0 && msecDigits++ < 3)
        msec *= 10;
    int hour = fields[0];
    if (pm >= 0) {
        if (hour < 1 || hour > 12)
            return false;
        // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    const QTime time(hour, fields[1], fields[2], msec);
    if (!time.isValid())
        return false;
    *out = time;
    return true;
}

// Rounds towards minus infinity for a positive b, where plain division rounds towards zero:
// FloorDiv(-1, 7) is -1, not 0. Values before day zero depend on this.
qint64 FloorDiv(qint64 a, qint64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Negative before day zero, with the time of day still added forwards: 1899-12-29 18:00 is -86400
// + 64800 = -21600. Milliseconds are dropped.
qint64 SecondsSinceDayZero(const QDateTime& value) {
    return kAccessDayZero.daysTo(value.date()) * 86400 + value.time().msecsSinceStartOfDay() / 1000;
}

int Quarter(const QDate& d) { return (d.month() - 1) / 3 + 1; }
// Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 1 and Saturday into 7.
int WeekdayFromSunday(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

} // namespace

bool DateFromNumber(double number, QDateTime* out) {
    if (!std::isfinite(number))
        return false;
    // Julian day numbers (what SQLite's julianday gives) are in the millions;
    // Access day serials count from 1899-12-30.
    const double serial = number > 1000000.0 ? number - 2415018.5 : number;
    // With floor the fraction is never negative: -0.25 is day -1 plus 0.75, that is 1899-12-29
    // 18:00. A Julian day such as 2460310.5 has first become serial 45292, 2024-01-01.
    const double days = std::floor(serial);
    // Rounding can reach a full 86400000; addMSecs then carries into the next day.
    const qint64 msecs = qint64(std::llround((serial - days) * 86400000.0));
    const QDate date = kAccessDayZero.addDays(qint64(days));
    if (!date.isValid())
        return false;
    *out = QDateTime(date, QTime(0, 0)).addMSecs(msecs);
    return true;
}

bool ParseDateValue(const QString& input, QDateTime* out) {
    const QStringView text = QStringView(input).trimmed();
    if (text.isEmpty())
        return false;
    // For "10:20 PM" the blank splits the text too, but "10:20" is no date, so the time attempt
    // below takes the whole text. Once the left part is a date, a bad time after it fails the call
    // with no further attempt.
    qsizetype split = text.indexOf(u'T');
    if (split < 0)
        split = text.indexOf(u' ');
    QDate date;
    if (ParseDatePart(split < 0 ? text : text.left(split), &date)) {
        QTime time(0, 0);
        if (split >= 0 && !ParseTimePart(text.mid(split + 1), &time))
            return false;
        *out = QDateTime(date, time);
        return true;
    }
    QTime time;
    if (ParseTimePart(text, &time)) {
        *out = QDateTime(kAccessDayZero, time);
        return true;
    }
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return isNumber && DateFromNumber(number, out);
}

QString DateValueText(const QDateTime& value) {
    if (value.time().msecsSinceStartOfDay() == 0)
        return value.date().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString IntervalCode(const QString& interval) {
    static const QHash<QString, QString> codes = [] {
        QHash<QString, QString> h;
        const char* const table[][2] = {
            {"yyyy", "yyyy"}, {"year", "yyyy"}, {"yy", "yyyy"},     {"q", "q"},       {"qq", "q"},
            {"quarter", "q"}, {"m", "m"},       {"mm", "m"},        {"month", "m"},   {"y", "y"},
            {"dy", "y"},      {"dayofyear", "y"}, {"d", "d"},       {"dd", "d"},      {"day", "d"},
            {"w", "w"},       {"dw", "w"},      {"weekday", "w"},   {"ww", "ww"},     {"wk", "ww"},
            {"week", "ww"},   {"h", "h"},       {"hh", "h"},        {"hour", "h"},    {"n", "n"},
            {"mi", "n"},      {"minute", "n"},  {"s", "s"},         {"ss", "s"},      {"second", "s"}};
        for (const auto& row : table)
            h.insert(QString::fromLatin1(row[0]), QString::fromLatin1(row[1]));
        return h;
    }();
    // An unknown name yields the hash's default, an empty string.
    return codes.value(interval.trimmed().toLower());
}

// Years, quarters and months compare calendar fields, so 2023-12-31 to 2024-01-01 is one of each.
// "w" counts full spans of seven days, 13 days giving 1. "ww" shifts the days by a's weekday: from
// a Saturday to the next day, (1 + 6) / 7 gives one Sunday crossed. Results are negative when b is
// earlier.
bool DateDiff(const QString& code, const QDateTime& a, const QDateTime& b, qint64* out) {
    const QDate da = a.date(), db = b.date();
    if (code == u"yyyy")
        *out = db.year() - da.year();
    else if (code == u"q")
        *out = (db.year() * 4 + Quarter(db)) - (da.year() * 4 + Quarter(da));
    else if (code == u"m")
        *out = (db.year() * 12 + db.month()) - (da.year() * 12 + da.month());
    else if (code == u"d" || code == u"y")
        *out = da.daysTo(db);
    else if (code == u"w")
        *out = da.daysTo(db) / 7;
    else if (code == u"ww") // Sundays crossed
        *out = FloorDiv(da.daysTo(db) + (WeekdayFromSunday(da) - 1), 7) -
               FloorDiv(WeekdayFromSunday(da) - 1, 7);
    else if (code == u"h" || code == u"n" || code == u"s") {
        // Both ends are floored to the unit before subtracting, so 10:59 to 11:01 is one hour
        // although two minutes passed.
        const qint64 unit = code == u"h" ? 3600 : code == u"n" ? 60 : 1;
        *out = FloorDiv(SecondsSinceDayZero(b), unit) - FloorDiv(SecondsSinceDayZero(a), unit);
    } else
        return false;
    return true;
}

// "d", "y" and "w" all move by single days; only "ww" moves by seven.
bool DateAdd(const QString& code, qint64 count, const QDateTime& a, QDateTime* out) {
    if (code == u"yyyy")
        *out = a.addMonths(int(count * 12));
    else if (code == u"q")
        *out = a.addMonths(int(count * 3));
    else if (code == u"m")
        *out = a.addMonths(int(count));
    else if (code == u"d" || code == u"y" || code == u"w")
        *out = a.addDays(count);
    else if (code == u"ww")
        *out = a.addDays(count * 7);
    else if (code == u"h")
        *out = a.addSecs(count * 3600);
    else if (code == u"n")
        *out = a.addSecs(count * 60);
    else if (code == u"s")
        *out = a.addSecs(count);
    else
        return false;
    // A result out of range has already been stored in out by now, so out is only meaningful when
    // this returns true.
    return out->isValid();
}

bool AddDays(const QDateTime& a, double days, QDateTime* out) {
    // Beyond some 8000 years either way there is no date to reach.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return false;
    const qint64 seconds = SecondsSinceDayZero(a) + std::llround(days * 86400.0);
    // The floor keeps the remainder within 0 to 86399, which addSecs needs to stay inside one day.
    // Day zero at midnight less 0.25 is -21600 seconds: day -1 and 64800 seconds, 18:00.
    const qint64 wholeDays = FloorDiv(seconds, 86400);
    const QDate date = kAccessDayZero.addDays(wholeDays);
    if (!date.isValid())
        return false;
    *out = QDateTime(date, QTime(0, 0).addSecs(int(seconds - wholeDays * 86400)));
    return true;
}

// 2024-01-05 06:00 to 2024-01-06 18:00 is 129600 seconds, so 1.5; negative when b is earlier.
double DaysBetween(const QDateTime& a, const QDateTime& b) {
    return double(SecondsSinceDayZero(b) - SecondsSinceDayZero(a)) / 86400.0;
}

// For "ww" the days since January 1 are shifted by that day's weekday, so weeks turn on Sundays.
// 2024 starts on a Monday: January 6 gives (5 + 1) / 7 + 1 = 1, and Sunday the 7th gives (6 + 1) /
// 7 + 1 = 2.
bool DatePart(const QString& code, const QDateTime& a, int* out) {
    const QDate d = a.date();
    const QTime t = a.time();
    if (code == u"yyyy")
        *out = d.year();
    else if (code == u"q")
        *out = Quarter(d);
    else if (code == u"m")
        *out = d.month();
    else if (code == u"y")
        *out = d.dayOfYear();
    else if (code == u"d")
        *out = d.day();
    else if (code == u"w")
        *out = WeekdayFromSunday(d);
    else if (code == u"ww")
        *out = (d.dayOfYear() - 1 + WeekdayFromSunday(QDate(d.year(), 1, 1)) - 1) / 7 + 1;
    else if (code == u"h")
        *out = t.hour();
    else if (code == u"n")
        *out = t.minute();
    else if (code == u"s")
        *out = t.second();
    else
        return false;
    return true;
}

} // namespace platform::db::dialect
