/*
 * Splits a contract total into equal instalments, spaced from the start date by a whole number of
 * days.
 */
#include "PlanInstalments.h"

#include "core/Numbers.h"

namespace mdlHT {

std::vector<Instalment> EqualInstalments(double total, const QDate& begin, const QDate& end, long count) {
    std::vector<Instalment> rows;
    if (count < 0 || !begin.isValid() || !end.isValid())
        return rows;
    const long n = count == 0 ? 1 : count;
    const double span = double(begin.daysTo(end));
    // 100 days over 3 periods: 33.33 rounds to 33, so instalments fall on days 0, 33 and 66.
    const qint64 step = qint64(core::RoundHalfEven(span / double(n)));
    for (long i = 1; i <= n; ++i)
        rows.push_back({QStringLiteral("第") + QString::number(i) + QStringLiteral("期"), total / double(n),
                        begin.addDays(step * (i - 1))});
    return rows;
}

} // namespace mdlHT
