// Reading the date texts bills store: the written forms by the quick path,
// every other form as before.
#include "bills/BillText.h"

#include <QDateTime>
#include <gtest/gtest.h>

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

} // namespace
