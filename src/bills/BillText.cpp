#include "BillText.h"

#include "platform/base/AppError.h"
#include "platform/base/Numeric.h"
#include "platform/base/Variant.h"

#include <QDateTime>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>

namespace bills {

QString NumText(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // no "-0"
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

double RoundTo(double value, int places)
{
    const double scale = std::pow(10.0, places);
    const double scaled = value * scale;
    if (!std::isfinite(scaled))
        return value;
    // The scaled value may carry a binary error (1.005 * 100 = 100.49999...);
    // reading it back through 15 digits first keeps decimal halves halves.
    const double cleaned = QString::number(scaled, 'g', 15).toDouble();
    return platform::RoundHalfEven(cleaned) / scale;
}

int WholeOf(double value)
{
    const double rounded = platform::RoundHalfEven(value);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<int>::min()
        || rounded > std::numeric_limits<int>::max())
        throw platform::AppError(6, QStringLiteral("溢出"));
    return static_cast<int>(rounded);
}

QString DateTextOf(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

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
        if (moment.time() == QTime(0, 0))
            return DateTextOf(moment.date());
        return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
        return value.toString();
    }
}

QDateTime ParseDateText(const QString& raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return {};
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
    return ok ? std::optional<double>(value) : std::nullopt;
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
