#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The number formats of bills and records: which rows a new number counts
// and how prefix, date, user number and serial make the number. A format is
// compared without regard to letter case.
//
// | format           | counts                      | number                                  |
// | (empty)          | the bill date's day         | prefix yyyymmdd user serial(2)          |
// | yyyymmdd         | the day                     | prefix yyyymmdd user serial(2)          |
// | _yyyymmdd_       | the day                     | prefix _yyyymmdd user _serial(2)        |
// | yymmdd           | the month (records: the day)| prefix yymmdd user serial(2)            |
// | yyyy0000         | the year                    | prefix yyyy serial(4)                   |
// | yyyymm0000       | the month                   | prefix yyyymm serial(4)                 |
// | yyyymm-0000      | the month                   | prefix yyyymm -serial(4)                |
// | yyyymmdd-0000    | the date to one month later | prefix yyyymmdd -serial(4)              |
// | main000..main00000 (records) | rows of the object | prefix object -serial(3..5)          |
// | anything else    | the largest ID of the table | prefix [user] serial in the format      |
//
// The user number is the user's ID with at least two digits; "(n)" is a
// serial with at least n digits.
namespace lists {

enum class NumberFormatKind { Day, Month, Year, FromDateOneMonth, PerObject, LargestID };

// Which of the two numbering services asks: bills (GetOrderCode) or records
// of any table (GetOrderCodeEx); "yymmdd" and the per-object formats differ.
enum class Numbering { Bill, Record };

NumberFormatKind KindOfNumberFormat(const QString& format, Numbering numbering);

// The counted period [from, to): a day and the two month formats run from the
// bill date (with its time of day) or the month's first day; records count a
// year up to its last day inclusive, so `to` is that day and `toInclusive` set.
struct CountPeriod {
    QDateTime from;
    QDateTime to;
    bool toInclusive = false;
};
CountPeriod PeriodOfNumberFormat(NumberFormatKind kind, const QDateTime& billDate, Numbering numbering);

struct NumberParts {
    QString prefix;
    QDate billDate;
    long userID = 0;
    int objectID = 0;
    long serial = 1;
};
QString ComposeNumber(const QString& format, Numbering numbering, const NumberParts& parts);

// A whole number written with a number pattern: the run from the first to the
// last digit placeholder ("0" or "#") takes the number, with at least as many
// digits as the run has "0"s; the characters around the run stay as written.
QString FormatWithPattern(long number, const QString& pattern);

// The bill date of a number: empty is today; text like "2019-02-19",
// "2019/2/19" or "2019-02-19 10:30:00"; nothing when it is no date.
// `dropLeadingNonDigits` first drops what stands before the first digit among
// the first five characters (all five when none is a digit) and keeps only
// the date.
std::optional<QDateTime> ParseBillDate(const QString& text, bool dropLeadingNonDigits);

// The department token of prefixes, "[DeptCode]" or "[deptcode]", replaced by
// the user's department code; other spellings stay.
QString ResolvePrefix(const QString& prefix, const QString& deptCode);

} // namespace lists
