#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace platform::db {
class DbGate11;
}

// The equipment and plan updates of the report module that saves below it
// call: the input form while it saves a repair, inspection, running or plan
// record, and the cost-line writer after a month's depreciation. The report
// module registers them at start-up; an unset one is passed over. Each runs
// on the saving connection, inside the save's transaction, and logs its own
// failures: the save stands.
namespace rules {

struct EquipmentSaveUpdates {
    // The equipment's accumulated depreciation from its month rows.
    std::function<void(platform::db::DbGate11& db, long equipID)> sumDepreciation;
    // The use state a repair or inspection record's state implies.
    std::function<void(platform::db::DbGate11& db, const QString& recordState, long equipID)> useState;
    // A maintenance record's number on the running records of its day; with
    // lookUp the day's repair record supplies number and level.
    std::function<void(platform::db::DbGate11& db, bool lookUp, long equipID, const QString& billCode,
                       const QString& level, const QString& day)>
        maintenanceMarks;
    // The inspection plan's dates and period copied to the equipment.
    std::function<void(platform::db::DbGate11& db, long equipID, long planID)> inspectionDates;
    // A plan's state graded again after the plan itself was saved.
    std::function<void(platform::db::DbGate11& db, const QString& planTable, long planID)> planState;
    // A plan moved on by work done under it on workDate.
    std::function<void(platform::db::DbGate11& db, const QString& planTable, const QString& workDate, long planID)>
        advancePlan;
    // One month statistic of the equipment (intact days, days in use,
    // running hours, runs) recomputed for the month of a date.
    std::function<void(platform::db::DbGate11& db, const QString& key, long equipID, const QDate& date)> monthStatistic;
};

void SetEquipmentSaveUpdates(EquipmentSaveUpdates updates);
const EquipmentSaveUpdates& GetEquipmentSaveUpdates();

} // namespace rules
