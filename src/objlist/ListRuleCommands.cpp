#include "dlgCustomer.h"
#include "windows/CommandIds.h"

#include "ListRows.h"
#include "ListState.h"
#include "PropCommands.h"

#include "core/SqlLookup.h"
#include "platform/db/DbGate11.h"
#include "rules/daily/DailyRecalc.h"
#include "rules/equipment/EquipmentRules.h"
#include "rules/plans/mdlHT.h"

// The list window's commands that apply a business rule to its records:
// the contract's payment plan from its plan tab (-1), the equipment rules
// (1467 scrapping, 1468 rent, 1829 asset details), the forced daily
// recalculation (1515) and the notice command (1901).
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
    // TODO name: -1, 1467, 1468, 1829, 1515 and 1901 have no command name yet.
    c[-1] = BuildPlan;
    c[1467] = [](dlgCustomer&, ListState&) { mdlSystem::EquipAutoBF(); };
    c[1468] = [](dlgCustomer&, ListState&) { mdlSystem::EquipAutoCalcRent(); };
    // The new detail rows show at once on the asset's tab.
    c[1829] = [](dlgCustomer& w, ListState& s) {
        mdlSystem::EquipAutoBuildFS(*s.grdPage, kAssetDetails);
        long page = s.prop.curPropPage;
        long objID = s.curID;
        if (s.prop.curProp && objID > 0)
            w.LoadProp(page, objID, false);
    };
    c[1515] = [](dlgCustomer&, ListState& s) { mdlSystem::AutoCalcByTable(s.tableName, true); };
    c[1901] = [](dlgCustomer&, ListState& s) { mdlSystem::ProcSendMsg(*s.grdPage, s.adoRs.get()); };
}

} // namespace objlist
