#include "dlgCustomer.h"
#include "windows/CommandIds.h"

#include "ListCommandIds.h"
#include "ListRows.h"
#include "ListState.h"
#include "PropCommands.h"

#include "core/SqlLookup.h"
#include "platform/db/DbGate11.h"
#include "rules/daily/DailyRecalc.h"
#include "rules/equipment/EquipmentRules.h"
#include "rules/plans/mdlHT.h"

// The list window's commands that apply a business rule to its records:
// the contract's payment plan from its plan tab, the equipment rules
// (scrapping, rent, asset details), the forced daily recalculation and the
// notice command.
namespace objlist {

using shell::Command;
using shell::Id;

namespace {

constexpr long kAssetDetails = 5120;

// The plan is built for the contract on screen, read afresh from its table.
void BuildPlan(dlgCustomer&, ListState& s) {
    platform::db::DbGate11* db = AccountSetOf(s);
    if (!db || s.curID <= 0 || !s.prop.grdProp)
        return;
    const platform::db::RecordsetPtr contract = mdlJxc::GetRsByID(int(s.curID), db, s.tableName);
    if (contract && !contract->Eof())
        mdlHT::HTBuildSFK(*s.prop.grdProp, *contract);
}

} // namespace

void AddRuleCommands(std::map<long, CommandHandler>& c) {
    c[Id(ListCommand::BuildPaymentPlan)] = BuildPlan;
    c[Id(ListCommand::AutoScrap)] = [](dlgCustomer&, ListState&) { mdlSystem::EquipAutoBF(); };
    c[Id(ListCommand::AutoDailyRent)] = [](dlgCustomer&, ListState&) { mdlSystem::EquipAutoCalcRent(); };
    // The new detail rows show at once on the asset's tab.
    c[Id(ListCommand::BuildAssetDetails)] = [](dlgCustomer& w, ListState& s) {
        mdlSystem::EquipAutoBuildFS(*s.grdPage, kAssetDetails);
        long page = s.prop.curPropPage;
        long objID = s.curID;
        if (s.prop.curProp && objID > 0)
            w.LoadProp(page, objID, false);
    };
    c[Id(ListCommand::ForcedRecalculation)] = [](dlgCustomer&, ListState& s) { mdlSystem::AutoCalcByTable(s.tableName, true); };
    c[Id(ListCommand::SendNotice)] = [](dlgCustomer&, ListState& s) { mdlSystem::ProcSendMsg(*s.grdPage, s.adoRs.get()); };
}

} // namespace objlist
