/*
 * Maps a number format to the rows its serial is counted over and to the text of the finished
 * number. KindOfNumberFormat picks the way of counting, PeriodOfNumberFormat turns that into
 * dates, and ComposeNumber writes the number once the caller has counted and chosen a serial. The
 * first and the last test the format separately, so a format added to one needs its branch in the
 * other, or it is counted one way and written another. ParseBillDate and ResolvePrefix prepare the
 * date and prefix that go in.
 */
#include "OrderNumberFormat.h"

#include <QRegularExpression>

namespace lists {

namespace {

QString Lowered(const QString& format) { return format.toLower(); }

bool IsPerObjectFormat(const QString& lowered) {
    return lowered == QLatin1String("main000") || lowered == QLatin1String("main0000") ||
           lowered == QLatin1String("main00000");
}

// The width is a minimum: 7 in two digits gives "07", while 123 stays "123", so a large serial
// lengthens the number instead of being cut.
QString Padded(long number, int digits) { return QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0')); }

QString UserNumber(long userID) { return Padded(userID, 2); }

} // namespace

NumberFormatKind KindOfNumberFormat(const QString& format, Numbering numbering) {
    const QString f = Lowered(format);
    if (f.isEmpty() || f == QLatin1String("yyyymmdd") || f == QLatin1String("_yyyymmdd_"))
        return NumberFormatKind::Day;
    // A bill number shows the day here but counts the month, so the serial runs on: after 30 bills
    // since February 1st, the next one on the 19th gets serial 31.
    if (f == QLatin1String("yymmdd"))
        return numbering == Numbering::Bill ? NumberFormatKind::Month : NumberFormatKind::Day;
    if (f == QLatin1String("yyyymm0000") || f == QLatin1String("yyyymm-0000"))
        return NumberFormatKind::Month;
    if (f == QLatin1String("yyyy0000"))
        return NumberFormatKind::Year;
    if (f == QLatin1String("yyyymmdd-0000"))
        return NumberFormatKind::FromDateOneMonth;
    if (numbering == Numbering::Record && IsPerObjectFormat(f))
        return NumberFormatKind::PerObject;
    return NumberFormatKind::LargestID;
}

CountPeriod PeriodOfNumberFormat(NumberFormatKind kind, const QDateTime& billDate, Numbering numbering) {
    const QDate date = billDate.date();
    switch (kind) {
    case NumberFormatKind::Day:
        return {billDate, billDate.addDays(1)};
    case NumberFormatKind::Month: {
        // 2019-02-19 gives 2019-02-01 up to, but not including, 2019-03-01; addMonths carries
        // December into the next year.
        const QDate first(date.year(), date.month(), 1);
        return {first.startOfDay(), first.addMonths(1).startOfDay()};
    }
    case NumberFormatKind::Year:
        if (numbering == Numbering::Record)
            return {QDate(date.year(), 1, 1).startOfDay(), QDate(date.year(), 12, 31).startOfDay(), true};
        return {QDate(date.year(), 1, 1).startOfDay(), QDate(date.year() + 1, 1, 1).startOfDay()};
    case NumberFormatKind::FromDateOneMonth:
        return {date.startOfDay(), date.addMonths(1).startOfDay()};
    // These two kinds are not counted by date, so the period returned for them is empty and must
    // not reach a date condition.
    case NumberFormatKind::PerObject:
    case NumberFormatKind::LargestID:
        break;
    }
    return {};
}

// With prefix "XS", date 2019-02-19, user 7 and serial 12, "yyyymmdd" gives "XS201902190712" and
// "yyyymm-0000" gives "XS201902-0012".
QString ComposeNumber(const QString& format, Numbering numbering, const NumberParts& p) {
    const QString f = Lowered(format);
    const QString day = p.billDate.toString(QStringLiteral("yyyyMMdd"));
    const QString user = UserNumber(p.userID);
    if (f.isEmpty() || f == QLatin1String("yyyymmdd"))
        return p.prefix + day + user + Padded(p.serial, 2);
    if (f == QLatin1String("_yyyymmdd_"))
        return p.prefix + QLatin1Char('_') + day + user + QLatin1Char('_') + Padded(p.serial, 2);
    if (f == QLatin1String("yymmdd"))
        return p.prefix + p.billDate.toString(QStringLiteral("yyMMdd")) + user + Padded(p.serial, 2);
    if (f == QLatin1String("yyyy0000"))
        return p.prefix + p.billDate.toString(QStringLiteral("yyyy")) + Padded(p.serial, 4);
    if (f == QLatin1String("yyyymm0000"))
        return p.prefix + p.billDate.toString(QStringLiteral("yyyyMM")) + Padded(p.serial, 4);
    if (f == QLatin1String("yyyymm-0000"))
        return p.prefix + p.billDate.toString(QStringLiteral("yyyyMM")) + QLatin1Char('-') + Padded(p.serial, 4);
    if (f == QLatin1String("yyyymmdd-0000"))
        return p.prefix + day + QLatin1Char('-') + Padded(p.serial, 4);
    // Dropping the four letters of "main" leaves the zeros as the pattern: object 35 with serial
    // 12 under "main0000" gives the prefix and then "35-0012".
    if (numbering == Numbering::Record && IsPerObjectFormat(f))
        return p.prefix + QString::number(p.objectID) + QLatin1Char('-') + FormatWithPattern(p.serial, f.mid(4));
    // The format is passed as written, not lowered, so literal letters in it keep their case.
    if (numbering == Numbering::Bill)
        return p.prefix + user + FormatWithPattern(p.serial, format);
    return p.prefix + FormatWithPattern(p.serial, format);
}

QString FormatWithPattern(long number, const QString& pattern) {
    const auto isPlaceholder = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); };
    qsizetype first = -1;
    qsizetype last = -1;
    int zeros = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (!isPlaceholder(pattern[i]))
            continue;
        if (first < 0)
            first = i;
        last = i;
        if (pattern[i] == QLatin1Char('0'))
            ++zeros;
    }
    // Without a placeholder the number is appended, so different serials still give different
    // texts; a search that steps the serial until a number is free depends on that.
    if (first < 0)
        return pattern + QString::number(number);
    // Characters between the first and last placeholder are lost: "#0-0" with 7 has two zeros and
    // gives "07", without the hyphen.
    return pattern.left(first) + Padded(number, zeros) + pattern.mid(last + 1);
}

std::optional<QDateTime> ParseBillDate(const QString& text, bool dropLeadingNonDigits) {
    if (text.trimmed().isEmpty())
        return QDate::currentDate().startOfDay();
    QString rest = text.trimmed();
    bool dateOnly = false;
    // "No. 2019-02-19 10:30" loses its first four characters and then, being date only, its time
    // as well.
    if (dropLeadingNonDigits && !rest.at(0).isDigit()) {
        qsizetype cut = 0;
        while (cut < 5 && cut < rest.size() && !rest.at(cut).isDigit())
            ++cut;
        rest = rest.mid(cut);
        dateOnly = true;
    }
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const QRegularExpressionMatch m = pattern.match(rest.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern checks only the shape, so a text like 2019-02-30 gets this far and is turned
    // down by the calendar.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    if (dateOnly || m.captured(4).isEmpty())
        return date.startOfDay();
    // Missing seconds read as 0, because an absent group converts to 0.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

QString ResolvePrefix(const QString& prefix, const QString& deptCode) {
    if (!prefix.toLower().contains(QLatin1String("[deptcode]")))
        return prefix;
    QString resolved = prefix;
    resolved.replace(QLatin1String("[deptcode]"), deptCode, Qt::CaseSensitive);
    resolved.replace(QLatin1String("[DeptCode]"), deptCode, Qt::CaseSensitive);
    return resolved;
}

} // namespace lists
