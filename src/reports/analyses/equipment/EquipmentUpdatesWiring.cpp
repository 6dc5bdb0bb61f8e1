/*
 * Connects the equipment functions of the report module to the places that call them through
 * function objects. InstallEquipmentUpdates fills one set of updates for the saves, each running
 * on the connection the save hands over, and then registers the voucher print, the analyses and
 * two report hooks.
 */
#include "EquipmentUpdatesWiring.h"

#include "EquipmentAnalyses.h"
#include "EquipmentStates.h"
#include "EquipmentStatistics.h"
#include "EquipmentVoucher.h"
#include "PlanStates.h"

#include "printing/mdlRpt.h"
#include "reports/frmReport.h"
#include "rules/aftersave/EquipmentSaveUpdates.h"

namespace reports {

void InstallEquipmentUpdates() {
    rules::EquipmentSaveUpdates updates;
    updates.sumDepreciation = [](platform::db::DbGate11& db, long equip) { mdlRpt::UpdateEquipSumZJF(db, equip); };
    updates.useState = [](platform::db::DbGate11& db, const QString& state, long equip) {
        mdlRpt::UpdateEquipMentState(db, state, equip);
    };
    updates.maintenanceMarks = [](platform::db::DbGate11& db, bool lookUp, long equip, const QString& billCode,
                                  const QString& level, const QString& day) {
        // UpdateEquipYXBY writes the level it finds back into its argument, so it gets a local
        // copy; the save does not receive that level.
        QString chosenLevel = level;
        mdlRpt::UpdateEquipYXBY(db, lookUp ? 1 : 0, equip, billCode, chosenLevel, day);
    };
    updates.inspectionDates = [](platform::db::DbGate11& db, long equip, long plan) {
        mdlRpt::UpdateEquipMentJYDate(db, equip, plan);
    };
    updates.planState = [](platform::db::DbGate11& db, const QString& table, long plan) {
        platform::db::RecordsetPtr none;
        mdlRpt::UndateJHState(db, table, plan, none);
    };
    updates.advancePlan = [](platform::db::DbGate11& db, const QString& table, const QString& workDate, long plan) {
        mdlRpt::UpdatJHAllByID(db, table, workDate, plan);
    };
    updates.monthStatistic = [](platform::db::DbGate11& db, const QString& key, long equip, const QDate& date) {
        // A record without a valid date belongs to no statistics month and is passed over.
        if (date.isValid())
            mdlRpt::GetEquipTJValue(db, key, equip, date.year(), date.month(), 0);
    };
    rules::SetEquipmentSaveUpdates(std::move(updates));

    mdlRpt::SetVoucherPrint(mdlRpt::PrintEquipVoucher);
    mdlRpt::RegisterEquipmentAnalyses();

    // The present hooks are fetched and only two replaced, so hooks installed elsewhere stay in
    // place.
    ReportHooks hooks = GetReportHooks();
    hooks.planStates = [](const QString& planTable) { mdlRpt::UpdateJHStateAll(planTable); };
    hooks.equipDays = [](long year, long month, const QString& cond) { mdlRpt::CalcEquipTJ(year, month, cond); };
    SetReportHooks(std::move(hooks));
}

} // namespace reports
