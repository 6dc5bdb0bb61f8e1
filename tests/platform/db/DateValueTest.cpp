// Date texts assigned to date fields, and dates bound as parameters: the
// system's own forms take a quick path and must read and write exactly as
// every other form does.
#include "platform/db/ValueCompare.h"
#include "platform/db/engine/DateText.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace datevaluetests {

namespace {

using platform::db::ParameterText;
using platform::db::TextToDateTime;

// One text and the date it must read as; a default QDateTime is invalid and marks a text that has
// to be refused.
struct DateCase {
    const char* text;
    QDateTime expected; // invalid: no date
};

TEST(DateValue, TextsReadAsDatesInEveryAcceptedForm)
{
    const QDate may1(2026, 5, 1);
    const DateCase cases[] = {
        {"2026-05-01", QDateTime(may1, QTime(0, 0))},
        {"2026-05-01 13:45:09", QDateTime(may1, QTime(13, 45, 9))},
        {"2026-05-01 13:45", QDateTime(may1, QTime(13, 45))},
        {"2026-5-1", QDateTime(may1, QTime(0, 0))},
        {"2026/5/1 7:8:9", QDateTime(may1, QTime(7, 8, 9))},
        {"2026.05.01T13:45", QDateTime(may1, QTime(13, 45))},
        {" 2026-05-01 ", QDateTime(may1, QTime(0, 0))},
        {"2024-02-29", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"2026-02-30", QDateTime()},
        {"2026-05-01 24:00", QDateTime()},
        {"2026-05-011", QDateTime()},
        {"20260-05-01", QDateTime()},
        {"2026-05-01 13", QDateTime()},
        {"2026-05-01 13:45:", QDateTime()},
        {"", QDateTime()},
        {"明天", QDateTime()},
    };
    for (const DateCase& c : cases) {
        // Starts from a valid date that no case expects, so a refused text that still writes its
        // output is caught: for 2026-02-30 the call must return false and leave 1999-01-01 00:00
        // in place.
        QDateTime read(QDate(1999, 1, 1), QTime(0, 0));
        const QDateTime untouched = read;
        EXPECT_EQ(TextToDateTime(QString::fromUtf8(c.text), &read), c.expected.isValid()) << c.text;
        EXPECT_EQ(read, c.expected.isValid() ? c.expected : untouched) << c.text;
    }
}

TEST(DateValue, DatesBindAsIsoTexts)
{
    // The time is left out when hour, minute and second are zero, whatever the milliseconds:
    // 00:00:00.500 binds as the date alone, while 07:08:09 keeps its time. Years are padded to
    // four digits, so year 12 gives 0012.
    const struct {
        QDateTime value;
        const char* text;
    } cases[] = {
        {QDateTime(QDate(2026, 5, 1), QTime(0, 0)), "2026-05-01"},
        {QDateTime(QDate(2026, 5, 1), QTime(0, 0, 0, 500)), "2026-05-01"},
        {QDateTime(QDate(2026, 5, 1), QTime(7, 8, 9)), "2026-05-01 07:08:09"},
        {QDateTime(QDate(12, 1, 2), QTime(23, 59, 59)), "0012-01-02 23:59:59"},
    };
    for (const auto& c : cases) {
        // Preset to true, so the check below proves that ParameterText clears the flag for a valid
        // date.
        bool isNull = true;
        EXPECT_EQ(ParameterText(c.value, &isNull), QByteArray(c.text)) << c.text;
        EXPECT_FALSE(isNull);
        EXPECT_EQ(platform::db::IsoDateText(c.value), QString::fromLatin1(c.text)) << c.text;
    }
}

} // namespace

} // namespace datevaluetests
