/*
 * Orders two field values by trying one reading after another: Null, number, date, number held as
 * text, and at last plain text. A date may arrive as text, so TextToDateTime reads it, first with
 * a hand-written scanner and then with a regular expression that also allows surrounding blanks.
 * Both hand the parts they find to LocalDateTime.
 */
#include "ValueCompare.h"

#include "engine/DateText.h"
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
    // Text that is no date leaves dt invalid, and Qt orders an invalid QDateTime before the valid
    // ones.
    TextToDateTime(v.toString(), &dt);
    return dt;
}

// Needs only operator<; values of which neither is less count as equal.
template <typename T> int Order(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

} // namespace

namespace {

// One to `most` ASCII digits at *at.
bool TakeDigits(const QString& text, qsizetype* at, int least, int most, int* value) {
    int v = 0, n = 0;
    // Stops after `most` digits and leaves the rest to the caller: of "20245" the year takes 2024,
    // and the separator expected next fails on the 5. On failure *at may already have moved, so
    // callers give up the whole text.
    while (n < most && *at < text.size() && text[*at] >= QLatin1Char('0') && text[*at] <= QLatin1Char('9')) {
        v = v * 10 + (text[*at].unicode() - '0');
        ++*at;
        ++n;
    }
    *value = v;
    return n >= least;
}

bool TakeOneOf(const QString& text, qsizetype* at, const char* chars) {
    if (*at >= text.size())
        return false;
    for (const char* c = chars; *c; ++c)
        if (text[*at] == QLatin1Char(*c)) {
            ++*at;
            return true;
        }
    return false;
}

// The dates the system itself writes, read without the pattern below: the
// same forms, without surrounding blanks. False for anything else.
bool PlainDateText(const QString& text, QDate* date, QTime* time) {
    qsizetype at = 0;
    int year, month, day, hour = 0, minute = 0, second = 0;
    if (!TakeDigits(text, &at, 4, 4, &year) || !TakeOneOf(text, &at, "-/.") || !TakeDigits(text, &at, 1, 2, &month) ||
        !TakeOneOf(text, &at, "-/.") || !TakeDigits(text, &at, 1, 2, &day))
        return false;
    // The time may be absent, but once begun it needs hour and minute: "2024-1-5 10:20" reads with
    // second 0, "2024-1-5 10" is refused.
    if (at < text.size()) {
        if (!TakeOneOf(text, &at, " T") || !TakeDigits(text, &at, 1, 2, &hour) || !TakeOneOf(text, &at, ":") ||
            !TakeDigits(text, &at, 1, 2, &minute))
            return false;
        if (at < text.size() && (!TakeOneOf(text, &at, ":") || !TakeDigits(text, &at, 1, 2, &second)))
            return false;
    }
    if (at != text.size())
        return false;
    *date = QDate(year, month, day);
    *time = QTime(hour, minute, second);
    // True says only that the form fits; month 13 gets this far, and the caller must check that
    // date and time are valid.
    return true;
}

} // namespace

bool TextToDateTime(const QString& text, QDateTime* out) {
    QDate plainDate;
    QTime plainTime;
    if (PlainDateText(text, &plainDate, &plainTime)) {
        if (!plainDate.isValid() || !plainTime.isValid())
            return false;
        *out = LocalDateTime(plainDate, plainTime);
        return true;
    }
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[ T](\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return false;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Groups that took no part in the match are empty and convert to 0, so a date alone means
    // midnight.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return false;
    *out = LocalDateTime(date, time);
    return true;
}

int CompareValues(const QVariant& a, const QVariant& b) {
    const bool aNull = IsNullOrEmpty(a);
    const bool bNull = IsNullOrEmpty(b);
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (platform::IsNumericType(a) && platform::IsNumericType(b))
        return Order(a.toDouble(), b.toDouble());
    // One date is enough to compare both sides as dates, so a text such as "2024-1-5" is ordered
    // by its day and not by its characters.
    if (IsDate(a) || IsDate(b))
        return Order(AsDateTime(a), AsDateTime(b));
    // A number against text that reads as a number is compared by value: 9 comes before "10",
    // which as text would come first. If either side does not convert, both are compared as text.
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
