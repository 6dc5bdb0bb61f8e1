#pragma once

#include <QDateTime>
#include <QString>

// A period of the report window's pickers as two instants to bind: the
// first instant in it and the first instant after it. An end text without a
// time of day takes its whole day; an end text with one takes its whole
// second. Rows are matched with ">= from And < before", so a row stamped
// late on the last day still counts and none counts twice across periods.
namespace mdlRpt::frame {

struct Period {
    QDateTime from;
    QDateTime before;
};

// The picker text ("2024-01-05", "2024-01-05 10:20:30", "2024/1/5") as an
// instant; anything that is no date raises error 13.
QDateTime DateTimeOf(const QString& text, bool* withTime = nullptr);

Period PeriodOf(const QString& start, const QString& end);

} // namespace mdlRpt::frame
