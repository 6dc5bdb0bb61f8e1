/*
 * Renders dates and numbers by a format text in the style of the Access Format function.
 * IsDateFormat tells which kind a format is, and it, FormatDate and FormatNumber first let
 * NamedFormat replace a named format by its pattern, so they agree on what a name means.
 * FormatDate walks the pattern run by run of equal letters and takes weekday and week numbers from
 * DatePart. FormatNumber picks a section, cuts it into prefix, digit pattern and suffix, and
 * builds the digits from the rounded absolute value.
 */
#include "VbFormat.h"

#include "VbDate.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>

namespace platform::db::dialect {

namespace {

QString NamedFormat(const QString& format) {
    static const QHash<QString, QString> named = {
        {QStringLiteral("short date"), QStringLiteral("yyyy-mm-dd")},
        {QStringLiteral("medium date"), QStringLiteral("yyyy-mm-dd")},
        {QStringLiteral("long date"), QStringLiteral("yyyy-mm-dd")},
        {QStringLiteral("long time"), QStringLiteral("hh:nn:ss")},
        {QStringLiteral("medium time"), QStringLiteral("hh:nn")},
        {QStringLiteral("short time"), QStringLiteral("hh:nn")},
        {QStringLiteral("fixed"), QStringLiteral("0.00")},
        {QStringLiteral("standard"), QStringLiteral("#,##0.00")},
        {QStringLiteral("percent"), QStringLiteral("0.00%")},
        {QStringLiteral("currency"), QStringLiteral("¥#,##0.00")},
    };
    // The lookup ignores case and outer blanks; a format that is not in the table comes back
    // unchanged.
    return named.value(format.trimmed().toLower(), format);
}

// Letter runs of a date format: "yyyy", "mm", "nn", "AM/PM", ...
int RunLength(const QString& f, qsizetype at) {
    // Case is ignored, and the result is at least 1, which keeps the loop in FormatDate moving.
    int n = 1;
    while (at + n < f.size() && f[at + n].toLower() == f[at].toLower())
        ++n;
    return n;
}

// Whether the "m" run at the position means minutes: right after an hour
// (blanks and separators between) or right before seconds.
bool MeansMinutes(const QString& f, qsizetype at, int run) {
    // Only the nearest letter on each side counts. In "yyyy-mm-dd hh:mm" the first "mm" meets "y"
    // and "d" and stays a month, while the second meets "h" and means minutes.
    for (qsizetype i = at - 1; i >= 0; --i) {
        const QChar c = f[i].toLower();
        if (c == u'h')
            return true;
        if (c.isLetter())
            break;
    }
    for (qsizetype i = at + run; i < f.size(); ++i) {
        const QChar c = f[i].toLower();
        if (c == u's')
            return true;
        if (c.isLetter())
            break;
    }
    return false;
}

// The width is a minimum: 5 at width 2 gives "05", 12 at width 1 stays "12".
QString Padded(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

} // namespace

bool IsDateFormat(const QString& rawFormat) {
    const QString format = NamedFormat(rawFormat);
    bool dateLetter = false;
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'"')
            quoted = !quoted;
        if (quoted)
            continue;
        // A digit placeholder outside quotes settles it as a number format, whatever letters stand
        // around it.
        if (c == u'0' || c == u'#')
            return false;
        dateLetter = dateLetter || QStringLiteral("ymdhnsqwYMDHNSQW").contains(c);
    }
    return dateLetter;
}

// The value must hold a valid date, since its month and weekday index the name tables below.
QString FormatDate(const QDateTime& value, const QString& rawFormat) {
    const QString f = NamedFormat(rawFormat);
    if (f.trimmed().isEmpty() || f.compare(u"general date", Qt::CaseInsensitive) == 0)
        return DateValueText(value);
    const QDate d = value.date();
    const QTime t = value.time();
    // A marker anywhere in the format switches every hour field, including those before it.
    const bool twelveHour = f.contains(u"AM/PM", Qt::CaseInsensitive) || f.contains(u"A/P", Qt::CaseInsensitive);
    QString out;
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i];
        const QChar lower = c.toLower();
        if (c == u'"') {
            // Without a closing quote the rest of the format is literal.
            const qsizetype close = f.indexOf(u'"', i + 1);
            out += f.mid(i + 1, (close < 0 ? f.size() : close) - i - 1);
            i = close < 0 ? f.size() : close + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < f.size()) {
            out += f[i + 1];
            i += 2;
            continue;
        }
        // Tested before the letter runs, which would otherwise read the "M" as a month. The case
        // of the first letter decides between "AM" and "am".
        if (f.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
            const bool upper = f[i].isUpper();
            out += t.hour() < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
            i += 5;
            continue;
        }
        const int run = RunLength(f, i);
        if (lower == u'y') {
            // Three or more letters give the full year, two the last two digits, and a single "y"
            // the day of the year.
            out += run >= 3 ? Padded(d.year(), 4) : run == 2 ? Padded(d.year() % 100, 2) : QString::number(d.dayOfYear());
        } else if (lower == u'm' && run <= 2 && MeansMinutes(f, i, run)) {
            out += Padded(t.minute(), run);
        } else if (lower == u'm') {
            static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
            const QString name = QLatin1String(months[d.month() - 1]);
            // For March: "mmmm" is "March", "mmm" is "Mar", "mm" is "03" and "m" is "3". The names
            // stay English in any locale.
            out += run >= 4 ? name : run == 3 ? name.left(3) : Padded(d.month(), run);
        } else if (lower == u'd') {
            static const char* const days[] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                               "Friday", "Saturday", "Sunday"};
            const QString name = QLatin1String(days[d.dayOfWeek() - 1]);
            out += run >= 4 ? name : run == 3 ? name.left(3) : Padded(d.day(), run);
        } else if (lower == u'h') {
            // Maps 0 to 12, 12 to 12 and 13 to 1.
            const int hour = twelveHour ? (t.hour() + 11) % 12 + 1 : t.hour();
            out += Padded(hour, qMin(run, 2));
        } else if (lower == u'n') {
            out += Padded(t.minute(), qMin(run, 2));
        } else if (lower == u's') {
            out += Padded(t.second(), qMin(run, 2));
        } else if (lower == u'q') {
            out += QString::number((d.month() - 1) / 3 + 1);
        } else if (lower == u'w') {
            int part = 0;
            // One "w" is the weekday with Sunday as 1, two or more the week of the year.
            DatePart(run >= 2 ? QStringLiteral("ww") : QStringLiteral("w"), value, &part);
            out += QString::number(part);
        } else {
            out += f.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString GeneralNumberText(double value) {
    // The bound keeps the cast within qint64 and the whole number exact.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Ten decimals hide binary noise: 0.1 + 0.2 becomes "0.3000000000" and then "0.3". The text
    // has a decimal point here, so the loop cannot eat zeros of the integer part.
    QString text = QString::number(value, 'f', 10);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString FormatNumber(double value, const QString& rawFormat) {
    QString f = NamedFormat(rawFormat);
    if (f.trimmed().isEmpty() || f.compare(u"general number", Qt::CaseInsensitive) == 0)
        return GeneralNumberText(value);
    // Sections: positive;negative;zero.
    const QStringList sections = f.split(u';');
    bool negativeSection = false;
    // An empty or absent section falls back to the first one.
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        f = sections[1];
        negativeSection = true;
    } else if (value == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
        f = sections[2];
    } else {
        f = sections[0];
    }
    const qsizetype first = f.indexOf(QRegularExpression(QStringLiteral("[0#]")));
    // A section without placeholders is returned as it stands, and the value does not appear.
    if (first < 0)
        return f;
    qsizetype last = first;
    // The pattern ends at the first other character; everything after it is suffix, even further
    // placeholders. "¥#,##0.00" splits into "¥" and "#,##0.00".
    for (qsizetype i = first; i < f.size(); ++i) {
        if (f[i] == u'0' || f[i] == u'#' || f[i] == u'.' || f[i] == u',')
            last = i;
        else
            break;
    }
    const QString prefix = f.left(first);
    QString suffix = f.mid(last + 1);
    const QString pattern = f.mid(first, last - first + 1);
    const qsizetype point = pattern.indexOf(u'.');
    const QString integerPart = point < 0 ? pattern : pattern.left(point);
    const QString fractionPart = point < 0 ? QString() : pattern.mid(point + 1);
    const int minIntegerDigits = int(integerPart.count(u'0'));
    const int maxDecimals = int(fractionPart.count(u'0') + fractionPart.count(u'#'));
    // Decimals up to the last "0" are mandatory, later "#" ones optional: "0.0#" has a minimum of
    // 1 and a maximum of 2. Without a "0", lastIndexOf gives -1 and the minimum is 0.
    const int minDecimals = int(fractionPart.lastIndexOf(u'0') + 1);
    const bool grouping = integerPart.contains(u',');
    double number = std::fabs(value);
    if ((prefix + suffix).contains(u'%'))
        number *= 100;
    // Format rounds halves away from zero, unlike Round.
    const double scale = std::pow(10.0, maxDecimals);
    // The small addend makes up for binary error: 1.005 * 100 falls just short of 100.5, yet gives
    // 1.01. Working on the absolute value rounds -2.5 to -3 under "0".
    number = std::floor(number * scale + 0.5 + 1e-9) / scale;
    QString digits = QString::number(number, 'f', maxDecimals);
    QString whole = maxDecimals > 0 ? digits.section(u'.', 0, 0) : digits;
    QString fraction = maxDecimals > 0 ? digits.section(u'.', 1, 1) : QString();
    while (fraction.size() > minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // "#.00" shows 0.5 as ".50".
    if (whole == u"0" && minIntegerDigits == 0)
        whole.clear();
    while (whole.size() < minIntegerDigits)
        whole.prepend(u'0');
    if (grouping) {
        // Going from right to left leaves the positions still to come unshifted: 1234567 becomes
        // 1234,567 and then 1,234,567.
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, u',');
    }
    QString text = whole;
    // No point is left dangling: 3 under "0.##" is "3".
    if (!fraction.isEmpty() || (point >= 0 && minDecimals > 0))
        text += u'.' + fraction;
    // A negative section brings its own marks, so -5 under "0;(0)" is "(5)". A value rounded to
    // zero loses its sign: -0.001 under "0.00" is "0.00". Otherwise the minus goes before the
    // prefix, as in "-¥5.00".
    const bool negative = value < 0 && !negativeSection && number != 0;
    return (negative ? QStringLiteral("-") : QString()) + prefix + text + suffix;
}

} // namespace platform::db::dialect
