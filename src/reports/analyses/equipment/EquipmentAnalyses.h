#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace platform::grid {
class GridControl;
}

// The equipment analyses of the report window. Each traps its own failures
// (error log, owner "mdlRpt"), removes its progress caption however it ends
// and never raises to the caller.
namespace mdlRpt {

// The approved asset in/out lines of one asset type ("固定资产" reads the
// fixed-asset operations, anything else the stock-material lines) dated in
// start..end and inside the user's data scope, with a running quantity and
// value balance: one balance through all fixed-asset rows, one per name and
// model for stock materials. Rows go to the user's Anly_EquipIO and into the
// grid; rs holds them sorted by name key and date. The condition is trimmed
// in place.
void AnlyEquipIO(platform::db::RecordsetPtr& rs, platform::grid::GridControl& grid, const QString& start,
                 const QString& end, const QString& assetType, QString& condition, long showSubtotals,
                 long showTotal);

// Running hours, running income and costs of each equipment in start..end,
// summed into the user's Anly_SBFYTJ (the equipment register itself is left
// alone), listed with profit and profit rate for every equipment that had
// income in the period, with a grand total.
void AnlySBTJ(platform::db::RecordsetPtr& rs, platform::grid::GridControl& grid, const QString& start,
              const QString& end, const QString& condition);

// Registers the analyses above with the report window by analysis number.
void RegisterEquipmentAnalyses();

} // namespace mdlRpt
