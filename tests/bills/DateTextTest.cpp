// Reading the date texts bills store: the written forms by the quick path,
// every other form as before; and writing dates as those texts.
#include "bills/BillText.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace datetexttests {

namespace {

struct DateCase {
    const char* text;
    QDateTime expected; // invalid: no date
};

TEST(DateText, ReadsWrittenAndOtherFormsAlike)
{
    const QDate may1(2026, 5, 1);
    const DateCase cases[] = {
        {"2026-05-01", QDateTime(may1, QTime(0, 0))},
        {" 2026-05-01 13:45:09 ", QDateTime(may1, QTime(13, 45, 9))},
        {"2026-05-01 13:45", QDateTime(may1, QTime(13, 45))},
        {"2026-5-1", QDateTime(may1, QTime(0, 0))},
        {"2026/5/1 7:8:9", QDateTime(may1, QTime(7, 8, 9))},
        {"2026-05-01T13:45:09", QDateTime(may1, QTime(13, 45, 9))},
        {"2024-02-29", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"2026-02-30", QDateTime()},
        {"2026-13-01", QDateTime()},
        {"2026-0a-01", QDateTime()},
        {"", QDateTime()},
        {"明天", QDateTime()},
    };
    for (const DateCase& c : cases) {
        const QDateTime read = bills::ParseDateText(QString::fromUtf8(c.text));
        EXPECT_EQ(read.isValid(), c.expected.isValid()) << c.text;
        if (c.expected.isValid()) {
            EXPECT_EQ(read, c.expected) << c.text;
        }
        EXPECT_EQ(bills::IsDateText(QString::fromUtf8(c.text)), c.expected.isValid()) << c.text;
    }
}

TEST(DateText, WritesDatesAsTheFormatterWould)
{
    const struct {
        QVariant value;
        const char* expected;
    } cases[] = {
        {QDate(2026, 5, 1), "2026-05-01"},
        {QDateTime(QDate(2026, 12, 31), QTime(0, 0)), "2026-12-31"},          // midnight: the date alone
        {QDateTime(QDate(2026, 1, 9), QTime(7, 8, 9, 500)), "2026-01-09 07:08:09"}, // no milliseconds
        {QDate(987, 3, 4), "0987-03-04"},                                       // a short year padded
        {QDateTime(QDate(12026, 1, 2), QTime(3, 4, 5)), "12026-01-02 03:04:05"}, // beyond four digits
        {QDate(-44, 3, 15), "-0044-03-15"},
        {QDate(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bills::ValueText(c.value), QString::fromLatin1(c.expected)) << c.expected;
    EXPECT_EQ(bills::DateTextOf(QDate(2024, 2, 29)), "2024-02-29");
    EXPECT_TRUE(bills::DateTextOf(QDate()).isNull());
}

} // namespace

} // namespace datetexttests
