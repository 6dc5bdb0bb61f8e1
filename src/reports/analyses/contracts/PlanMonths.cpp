// The month columns of the contract plan, numbered by months from the
// period's start so that a period across a year end keeps its order.
#include "ContractAnalyses.h"

#include <algorithm>

namespace mdlRpt::contracts {

namespace {

constexpr int kMonthColumns = 12;

} // namespace

int MonthColumn(int startYear, int startMonth, int year, int month) {
    const int k = (year - startYear) * 12 + month - startMonth + 1;
    return k >= 1 && k <= kMonthColumns ? k : 0;
}

int MonthColumns(const QDate& start, const QDate& end) {
    const int months = (end.year() - start.year()) * 12 + end.month() - start.month() + 1;
    return std::clamp(months, 0, kMonthColumns);
}

QString MonthHeader(int startYear, int startMonth, int k) {
    const int index = startMonth - 1 + k - 1;
    return QStringLiteral("付款计划\r%1年%2月").arg(startYear + index / 12).arg(index % 12 + 1);
}

} // namespace mdlRpt::contracts
