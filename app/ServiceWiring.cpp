/*
 * Ties the program's layers together at run time: InstallLayerServices hands functions of the
 * higher layers to hooks in the lower ones, then has the window packages register themselves. main
 * calls it once the application object exists and before mdlMain::Main, so the start-up sequence
 * finds the hooks filled. Several hooks are lambdas over the globals of startup; they read the
 * global at each call, so a value that changes after installation is seen without installing
 * again. InstallChooserGridServices and InstallAfterSaveUpdates run as steps of the same pass, and
 * GridColumnsOf answers the column lookup of the record texts.
 */
#include "ServiceWiring.h"

#include "shell/DialogToolBars.h"

#include "admin/AdminWindows.h"
#include "admin/BatchEditPrompt.h"
#include "admin/clsPrint.h"
#include "admin/dlgAdvSql.h"
#include "billbrowser/BrowserWindows.h"
#include "billeditor/dlgOrder.h"
#include "bills/GoodsLineWiring.h"
#include "bills/clsOrder.h"
#include "bills/posting/mdlJxc.h"
#include "controls/ControlSources.h"
#include "controls/GroupTreeLoad.h"
#include "exchange/ExchangeWindows.h"
#include "frontdesk/FrontDeskWindows.h"
#include "core/RecordText.h"
#include "designers/DesignerWindows.h"
#include "dictionaries/DictionaryWindows.h"
#include "goods/frmGoods.h"
#include "grid/GridDispCache.h"
#include "grid/GridRowOperations.h"
#include "grid/GridTableRows.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExMarks.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExStyleFiles.h"
#include "inputform/RecordWindows.h"
#include "lists/LoadCmbList.h"
#include "lists/WindowServices.h"
#include "objlist/AfterOrderUpdates.h"
#include "objlist/ListToolbars.h"
#include "objlist/ObjList.h"
#include "printing/PreviewWindows.h"
#include "printing/SizeGroupSource.h"
#include "records/ApprovalPostings.h"
#include "records/EquipAmounts.h"
#include "records/RecordServices.h"
#include "reports/frmReport.h"
#include "reports/analyses/StockAnalyses.h"
#include "reports/analyses/equipment/EquipmentUpdatesWiring.h"
#include "reports/analyses/hotel/HotelAnalyses.h"
#include "core/FieldCmb.h"
#include "rules/aftersave/AfterSave.h"
#include "rules/aftersave/ContractSums.h"
#include "rules/events/FieldEvents.h"
#include "security/SecurityEnvironment.h"
#include "startup/AccountSetParameters.h"
#include "startup/ChooserGridServices.h"
#include "startup/DefinitionRefresh.h"
#include "startup/LoginRecord.h"
#include "startup/mdlMain.h"
#include "startup/mdlSoftParm.h"

#include <QComboBox>

namespace shell {

namespace {

// A grid type's columns for the record texts: the cached definition when it
// holds its columns, else one read for the occasion.
std::vector<core::GridColumnText> GridColumnsOf(int gridType) {
    std::vector<core::GridColumnText> columns;
    // Declared outside the branch because disp may point at it: the definition has to live until
    // the loop below has read its columns.
    std::unique_ptr<clsGridDisp> loaded;
    const clsGridDisp* disp = grid::FindGridDisp(gridType);
    // A cached definition without columns is treated like a missing one, so an entry that has not
    // been filled does not pass for a grid with no columns.
    if (!disp || disp->Count() == 0) {
        loaded = std::make_unique<clsGridDisp>();
        // When the definition cannot be read either, the caller gets an empty list and no error.
        if (!loaded->CreatePage(gridType))
            return columns;
        disp = loaded.get();
    }
    // Hidden columns are handed over too, with their flag, so leaving them out is up to whoever
    // reads the list.
    for (const auto& column : *disp)
        columns.push_back({column->Key, column->Caption, column->DataType, column->Hidden});
    return columns;
}

} // namespace

void InstallLayerServices() {
    admin::InstallDefaultPrinterSource();
    lists::InstallWindowCaptionServices();
    // The sources are matched by position: the list loader, then the default-department switch,
    // then the department name. The last two are both lambdas without arguments, so mind their
    // order when editing.
    rules::SetFieldCmbSources({[](QComboBox* cmb, const QString& listName, bool clearFirst, int inOutType) {
                                   mdlSystem::LoadCmbList(cmb, listName, clearFirst, inOutType);
                               },
                               [] { return startup::gUseDftDept; }, [] { return startup::gDeptName; }});
    // The third function writes a startup global and the fourth stores a parameter, so the
    // security layer can change both without including the start-up headers.
    security::SetSecurityEnvironment({[] { return startup::gRptStrIndex; }, [] { return startup::gDeptName; },
                                      [](long value) { startup::gUsePermGroup = value; },
                                      [](const QString& code, const QString& value) {
                                          mdlSystem::SaveParmValue(code, value);
                                      }});
    controls::SetControlSources({[] { return startup::gImgSaveMode; }, mdlDoc::GetFileUrl, mdlSystem::InitToolBarImage});
    // Goods under a group in a tree come in the goods list's own order.
    mdlIndex::SetGoodsOrderSource([] { return mdlGridEx::GetGridOrderBySql(4, true, QString()); });
    mdlGridEx::SetParmValueReader(
        [](const QString& code, const QString& defaultValue) { return mdlSystem::GetParmValue(code, defaultValue); });
    bills::InstallGoodsLineServices();
    mdlJxc::InstallSizeGroupSource();
    // The index list is read from the global when the loader runs, not here, where the start-up
    // sequence has not run yet.
    mdlSystem::SetGridDefinitionLoader([] { mdlGridEx::InitGridDispFromDB(startup::gStrGridListIndex); });
    mdlSystem::SetDefinitionImport(mdlGridEx::GridDispImpExpSingle);
    InstallChooserGridServices();
    // The same picture loader also goes to the controls above and to the account-set chooser, so a
    // change to its signature touches all three hooks.
    objlist::SetToolBarServices({mdlSystem::InitGridTypeToolBar, mdlSystem::InitToolBarImage});
    core::SetGridColumnsLookup(GridColumnsOf);
    objlist::RegisterWindows();
    inputform::RegisterWindows();
    billeditor::RegisterWindows();
    admin::RegisterWindows();
    admin::InstallBatchEditPrompt();
    // The rules take two arguments; the lambda for the focus event supplies the third one, 0, that
    // CtrlItems_GotFocus expects.
    SetConditionFieldRules(
        {[](ControlItems& items, ControlItem& item) { mdlControl::CtrlItems_Click(items, item); },
         [](ControlItems& items, ControlItem& item) { mdlControl::CtrlItems_GotFocus(items, item, 0); }});
    designers::RegisterWindows();
    exchange::RegisterWindows();
    reports::RegisterWindows();
    mdlRpt::RegisterStockFinanceAnalyses();
    reports::InstallEquipmentUpdates();
    mdlRpt::RegisterHotelAnalyses();
    frontdesk::RegisterWindows();
    mdlGridEx::SetEquipmentRecalc([](long equipID) { mdlDoc::CalcEquipSBAmount(equipID); });
    InstallAfterSaveUpdates();
    printing::RegisterWindows();
    dictionaries::RegisterWindows();
    billbrowser::RegisterWindows();
    goods::RegisterWindows();
}

// A bill handed back to a list brings its partner's totals up to date, read
// from the bill as stored; a bill saved on a member's bill tab, the member's
// totals; a payment document that passed its last approval step, its
// contract's.
void InstallAfterSaveUpdates() {
    // Works on a copy of the updates already set and changes two members, so the others survive
    // when the set is put back below. Filling a fresh OrderUpdates instead would drop them.
    objlist::OrderUpdates updates = objlist::GetOrderUpdates();
    updates.partnerTotals = [](const shell::BillRef& bill) {
        clsOrder order;
        order.Code = bill.Code;
        order.SetOrderType(bill.OrderType);
        // Only the code and the type are known at this point; GetOrderInfo fills in the rest. If
        // it fails, the partner's totals stay as they are.
        if (mdlJxc::GetOrderInfo(order, int(bill.OrderType)))
            mdlJxc::UpdateCrmInfoByOrder(order);
    };
    updates.memberTotals = [](long memberID) {
        mdlControl::UpdateAfterSave(nullptr, QStringLiteral("jxc_iock"), memberID, 0);
    };
    objlist::SetOrderUpdates(std::move(updates));
    // The caller's connection is passed straight through, so the contract's totals are written on
    // the connection the approval hands over, and the result goes back to the caller.
    mdlDoc::SetContractTotalsUpdater([](platform::db::DbGate11& db, long contractID, long paymentID) {
        return mdlControl::UpdateHTLR(db, QStringLiteral("HTB"), contractID, QStringLiteral("HT_FKB"), paymentID);
    });
}

void InstallChooserGridServices() {
    // Matched by position: set up, load, save widths, pictures, insert row, delete rows.
    startup::SetChooserGridServices({mdlGridEx::InitGridByType, mdlGridEx::LoadGridBySQL, mdlGridEx::SaveGridColWidth,
                                     mdlSystem::InitToolBarImage, mdlGridEx::GridInsertRow, mdlGridEx::GridDelSelRows});
}

} // namespace shell
