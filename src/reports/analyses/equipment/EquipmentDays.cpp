/*
 * Turns a date text into its day's range: "2024-02-29" runs to before 2024-03-01 00:00.
 */
#include "EquipmentDays.h"

#include "rules/daily/DateValues.h"

namespace mdlRpt {

DayRange DayOf(const QString& dateText) {
    const QDate day = rules::DateOfValue(dateText.trimmed());
    if (!day.isValid())
        return {};
    return {day.startOfDay(), day.addDays(1).startOfDay()};
}

} // namespace mdlRpt
