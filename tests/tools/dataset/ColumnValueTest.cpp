/*
 * Pins the conversion between the text of a data file cell and a typed QVariant, in both
 * directions and without a database. ValueFromText is steered by an ADO type code and either fills
 * the value or returns false with a message. TextFromValue gets no type code, so the form it
 * writes depends on the value alone.
 */
#include "dataset/ColumnValue.h"

#include "platform/base/Variant.h"
#include "platform/db/AdoTypes.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace dataset::columnvaluetests {
namespace {

namespace ado = platform::db::adtype;

TEST(ColumnValue, ReadsEachTypeFromText) {
    struct Case {
        const char* text;
        int type;
        QVariant expected;
    };
    // 5000000000 does not fit 32 bits, so the BigInt case proves the wider path. Both 1 and -1
    // read as true. The binary case starts with a zero byte, which is why its expected array is
    // given an explicit length of 3.
    const Case cases[] = {
        {"42", ado::Integer, 42},
        {"-7", ado::SmallInt, -7},
        {"5000000000", ado::BigInt, qlonglong(5000000000LL)},
        {"1", ado::Boolean, true},
        {"-1", ado::Boolean, true},
        {"False", ado::Boolean, false},
        {"0.125", ado::Double, 0.125},
        {"1234.5678", ado::Currency, QStringLiteral("1234.5678")}, // exact values stay text
        {"-0.5", ado::Decimal, QStringLiteral("-0.5")},
        {"2024-02-29", ado::Date, QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"2024-02-29 13:45:10", ado::DBTimeStamp, QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10))},
        {"0x00ff10", ado::LongVarBinary, QByteArray("\x00\xff\x10", 3)},
        {"合同", ado::VarWChar, QStringLiteral("合同")},
        {"", ado::VarWChar, QString()}, // empty text stays text
    };
    for (const Case& c : cases) {
        QVariant value;
        QString error;
        ASSERT_TRUE(ValueFromText(QString::fromUtf8(c.text), c.type, &value, &error)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
        // QVariant compares numbers of different types by value, so an int 42 would equal a
        // qlonglong 42; the type has to be checked on its own.
        EXPECT_EQ(value.typeId(), c.expected.typeId()) << c.text;
    }
}

TEST(ColumnValue, EmptyCellOfANonTextColumnIsNull) {
    // VarWChar is left out because an empty cell there stays an empty text.
    for (int type : {ado::Integer, ado::Boolean, ado::Double, ado::Decimal, ado::Date, ado::VarBinary}) {
        QVariant value;
        ASSERT_TRUE(ValueFromText(QString(), type, &value, nullptr));
        EXPECT_TRUE(platform::IsNull(value)) << type;
    }
}

TEST(ColumnValue, RefusesTextTheTypeCannotHold) {
    struct Case {
        const char* text;
        int type;
    };
    // The refusals cover trailing letters, a fraction for an integer, a decimal comma, an exponent
    // in an exact decimal, month 13, a day-first date and an odd count of hex digits.
    const Case cases[] = {{"12a", ado::Integer}, {"1.5", ado::Integer}, {"yes", ado::Boolean},
                          {"1,5", ado::Double},  {"1e3", ado::Decimal}, {"2024-13-01", ado::Date},
                          {"31/12/2024", ado::Date}, {"0xabc", ado::VarBinary}};
    for (const Case& c : cases) {
        QVariant value;
        QString error;
        EXPECT_FALSE(ValueFromText(QString::fromUtf8(c.text), c.type, &value, &error)) << c.text;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.text))) << error.toStdString();
    }
}

TEST(ColumnValue, WritesValuesBackInTheFileForm) {
    EXPECT_EQ(TextFromValue(true), QStringLiteral("1"));
    EXPECT_EQ(TextFromValue(0.1), QStringLiteral("0.1"));
    // A time of exactly midnight is dropped, so a date and a timestamp at 00:00:00 give the same
    // text.
    EXPECT_EQ(TextFromValue(QDateTime(QDate(2024, 1, 2), QTime(0, 0))), QStringLiteral("2024-01-02"));
    EXPECT_EQ(TextFromValue(QDateTime(QDate(2024, 1, 2), QTime(8, 5, 9))), QStringLiteral("2024-01-02 08:05:09"));
    EXPECT_EQ(TextFromValue(QByteArray("\x01\xab", 2)), QStringLiteral("0x01ab"));
    EXPECT_EQ(TextFromValue(platform::Null()), QString());
}

} // namespace
} // namespace dataset::columnvaluetests
