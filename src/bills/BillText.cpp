#include "BillText.h"

#include "platform/base/AppError.h"
#include "platform/base/Numeric.h"
#include "platform/base/Variant.h"
#include "platform/db/engine/DateText.h"
#include "startup/AccountSetParameters.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace bills {

QString NumText(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // no "-0"
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

double RoundMoney(double value) { return RoundTo(value, static_cast<int>(std::clamp<long>(startup::gMoneyLen, 0, 8))); }

double RoundQuantity(double value) { return RoundTo(value, 6); }

int WholeOf(double value)
{
    const double rounded = platform::RoundHalfEven(value);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<int>::min()
        || rounded > std::numeric_limits<int>::max())
        throw platform::AppError(6, QStringLiteral("溢出"));
    return static_cast<int>(rounded);
}

namespace {

// Writes `value` as `count` digits, zeros in front, at `out`; returns the end.
char16_t* PutDigits(char16_t* out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i, value /= 10)
        out[i] = char16_t(u'0' + value % 10);
    return out + count;
}

// "yyyy-MM-dd", with " HH:mm:ss" after it when `time` is given, written
// digit by digit: a grid load writes a date cell a line, and the general
// formatter goes through the locale and the calendar for each. Years
// outside four digits take the general road.
QString DigitText(const QDate& date, const QTime* time)
{
    if (!date.isValid())
        return QString();
    if (date.year() < 1 || date.year() > 9999 || (time && !time->isValid()))
        return time ? QDateTime(date, *time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                    : date.toString(QStringLiteral("yyyy-MM-dd"));
    QString text(time ? 19 : 10, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    out = PutDigits(out, date.year(), 4);
    *out++ = u'-';
    out = PutDigits(out, date.month(), 2);
    *out++ = u'-';
    out = PutDigits(out, date.day(), 2);
    if (time) {
        *out++ = u' ';
        out = PutDigits(out, time->hour(), 2);
        *out++ = u':';
        out = PutDigits(out, time->minute(), 2);
        *out++ = u':';
        PutDigits(out, time->second(), 2);
    }
    return text;
}

} // namespace

QString DateTextOf(const QDate& date) { return DigitText(date, nullptr); }

QString ValueText(const QVariant& value)
{
    if (platform::IsNullOrEmpty(value))
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return NumText(value.toDouble());
    case QMetaType::QDate:
        return DateTextOf(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        const QTime time = moment.time();
        if (time == QTime(0, 0))
            return DateTextOf(moment.date());
        return DigitText(moment.date(), &time);
    }
    default:
        return value.toString();
    }
}

namespace {

// The digits of text from `at`, `count` of them; -1 when one is no digit.
int DateDigitsAt(const QString& text, int at, int count)
{
    int value = 0;
    for (int i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss", the forms the system writes,
// read without the general parser (lines are stored by the hundred).
std::optional<QDateTime> WrittenDateForm(const QString& text)
{
    if (text.size() != 10 && text.size() != 19)
        return std::nullopt;
    if (text[4] != u'-' || text[7] != u'-' || (text.size() == 19 && (text[10] != u' ' || text[13] != u':' || text[16] != u':')))
        return std::nullopt;
    const int year = DateDigitsAt(text, 0, 4), month = DateDigitsAt(text, 5, 2), day = DateDigitsAt(text, 8, 2);
    const int hour = text.size() == 19 ? DateDigitsAt(text, 11, 2) : 0;
    const int minute = text.size() == 19 ? DateDigitsAt(text, 14, 2) : 0;
    const int second = text.size() == 19 ? DateDigitsAt(text, 17, 2) : 0;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || !date.isValid() || !time.isValid())
        return std::nullopt; // the general parser decides
    const QDateTime moment = platform::db::LocalDateTime(date, time);
    if (!moment.isValid() || moment.time() != time)
        return std::nullopt; // a local time the clock skips
    return moment;
}

} // namespace

QDateTime ParseDateText(const QString& raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return {};
    if (const std::optional<QDateTime> written = WrittenDateForm(text))
        return *written;
    static const char* const kForms[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm:ss",
                                         "yyyy-MM-dd",          "yyyy-M-d H:m:s",   "yyyy-M-d",
                                         "yyyy/M/d H:m:s",      "yyyy/M/d",         "yyyy.M.d"};
    for (const char* form : kForms) {
        const QDateTime moment = QDateTime::fromString(text, QString::fromLatin1(form));
        if (moment.isValid())
            return moment;
    }
    const QDateTime withMillis = QDateTime::fromString(text, Qt::ISODateWithMs);
    return withMillis.isValid() ? withMillis : QDateTime();
}

std::optional<double> StrictNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    // The locale reader also takes "nan" and "inf", which no amount can be.
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

bool IsDateText(const QString& text) { return ParseDateText(text).isValid(); }

namespace {

// Lines are made by the thousand when a grid loads: the local time is
// formatted once a second, not once a line.
struct Moment {
    qint64 second = -1;
    QString now;
    QString today;
};

const Moment& CurrentMoment()
{
    static Moment moment;
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    if (second != moment.second) {
        moment.second = second;
        moment.now = QDateTime::fromSecsSinceEpoch(second).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        moment.today = moment.now.left(10);
    }
    return moment;
}

} // namespace

QString NowText() { return CurrentMoment().now; }

QString TodayText() { return CurrentMoment().today; }

} // namespace bills
