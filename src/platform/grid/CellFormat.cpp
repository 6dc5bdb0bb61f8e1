/*
 * Converts between the raw text of a cell and what is drawn or computed from it. FormatCellText()
 * is the entry for drawing: it picks the date or the number formatter from the data type and the
 * format, and both hand back the raw text when they cannot parse it. The other functions read a
 * raw text as a check state or a number and write a check state back.
 */
#include "platform/grid/CellFormat.h"

#include "platform/grid/GridTypes.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace platform::grid {

namespace {

// A doubled letter is required, so number formats such as "#,##0.00" do not match.
bool LooksLikeDateFormat(const QString& format) {
    static const QRegularExpression datePart(QStringLiteral("(yy|mm|dd|hh|nn|ss)"),
                                             QRegularExpression::CaseInsensitiveOption);
    return datePart.match(format).hasMatch();
}

// Tries ISO first, then a looser form with one-digit parts such as "2024-3-5 7:05:09", then a date
// alone, which counts as midnight.
QString FormatDate(const QString& raw, const QString& format) {
    QDateTime when = QDateTime::fromString(raw.trimmed(), Qt::ISODate);
    if (!when.isValid())
        when = QDateTime::fromString(raw.trimmed(), QStringLiteral("yyyy-M-d H:m:s"));
    if (!when.isValid()) {
        const QDate date = QDate::fromString(raw.trimmed(), QStringLiteral("yyyy-M-d"));
        if (!date.isValid())
            return raw;
        when = QDateTime(date, QTime(0, 0));
    }
    // Minutes are written "nn" or, after hours, "mm"; months are "mm"/"MM".
    QString qtFormat = format;
    // Minutes are parked as "@@" before the remaining "m" runs become months. So "yyyy-mm-dd
    // hh:mm" turns into "yyyy-mm-dd hh:@@", then "yyyy-MM-dd hh:@@" and at last "yyyy-MM-dd
    // hh:mm". In another order the minutes would be taken for months.
    qtFormat.replace(QRegularExpression(QStringLiteral("(h+)([^a-zA-Z]*)m+"), QRegularExpression::CaseInsensitiveOption),
                     QStringLiteral("\\1\\2@@"));
    qtFormat.replace(QRegularExpression(QStringLiteral("n+"), QRegularExpression::CaseInsensitiveOption),
                     QStringLiteral("@@"));
    qtFormat.replace(QRegularExpression(QStringLiteral("m+"), QRegularExpression::CaseInsensitiveOption),
                     QStringLiteral("MM"));
    qtFormat.replace(QStringLiteral("@@"), QStringLiteral("mm"));
    // Only capitals are rewritten here, as Qt expects these letters in lower case; lower-case runs
    // keep their length.
    qtFormat.replace(QRegularExpression(QStringLiteral("Y+")), QStringLiteral("yyyy"));
    qtFormat.replace(QRegularExpression(QStringLiteral("D+")), QStringLiteral("dd"));
    qtFormat.replace(QRegularExpression(QStringLiteral("H+")), QStringLiteral("hh"));
    qtFormat.replace(QRegularExpression(QStringLiteral("S+")), QStringLiteral("ss"));
    return when.toString(qtFormat);
}

// The format gives only the number of decimals, grouping and percent. "1234.5" under "#,##0.00"
// has two characters after the dot and a comma, giving "1,234.50"; "0.125" under "0.0%" gives
// "12.5%".
QString FormatNumber(const QString& raw, const QString& format) {
    bool ok = false;
    double value = raw.trimmed().toDouble(&ok);
    if (!ok)
        return raw;
    QString body = format;
    const bool percent = body.endsWith(QLatin1Char('%'));
    if (percent) {
        value *= 100.0;
        body.chop(1);
    }
    const int dot = body.indexOf(QLatin1Char('.'));
    const int decimals = dot < 0 ? 0 : static_cast<int>(body.size() - dot - 1);
    const bool grouped = body.contains(QLatin1Char(','));
    QLocale grouping = QLocale::c();
    // The C locale leaves out group separators by default; resetting the options turns them on.
    grouping.setNumberOptions(QLocale::DefaultNumberOptions);
    QString text = grouped ? grouping.toString(value, 'f', decimals) : QString::number(value, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) && text.mid(1).toDouble() == 0.0)
        text.remove(0, 1);
    return percent ? text + QLatin1Char('%') : text;
}

} // namespace

// Text that is neither a word known here nor a number, such as "yes", counts as unchecked.
bool IsCheckedText(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.isEmpty() || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = t.toDouble(&ok);
    return ok && number != 0.0;
}

QString CheckedText(bool checked) {
    return checked ? QStringLiteral("True") : QStringLiteral("False");
}

// Reads as far as the number goes: "12.5 kg" gives 12.5 and "1,234" gives 1, because a comma ends
// the match.
double CellNumber(const QString& text) {
    static const QRegularExpression leading(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    const QRegularExpressionMatch match = leading.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

QString FormatCellText(const QString& raw, const QString& format, int dataType) {
    if (format.isEmpty() || raw.isEmpty() || dataType == DataBoolean)
        return raw;
    // A date column goes to the date formatter whatever its format looks like; the number test
    // comes only after that.
    if (dataType == DataDate || LooksLikeDateFormat(format))
        return FormatDate(raw, format);
    if (format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#')))
        return FormatNumber(raw, format);
    return raw;
}

} // namespace platform::grid
