/*
 * Connects the program's layers at run time by filling their callback slots with functions and
 * start-up values that live in other modules. InstallLayerServices does the whole wiring and
 * includes the chooser's grid services, which can also be installed on their own. Most slots hold
 * small lambdas or plain function pointers, so the wiring itself reads none of the start-up
 * globals they refer to.
 */
#include "ServiceWiring.h"

#include "DialogToolBars.h"

#include "admin/clsPrint.h"
#include "bills/GoodsLineWiring.h"
#include "controls/ControlSources.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "inputform/RecordWindows.h"
#include "lists/LoadCmbList.h"
#include "lists/WindowServices.h"
#include "objlist/ListToolbars.h"
#include "objlist/ObjList.h"
#include "printing/SizeGroupSource.h"
#include "rules/FieldCmb.h"
#include "security/SecurityEnvironment.h"
#include "startup/AccountSetParameters.h"
#include "startup/ChooserGridServices.h"
#include "startup/LoginRecord.h"
#include "startup/mdlMain.h"
#include "startup/mdlSoftParm.h"

#include <QComboBox>

namespace shell {

void InstallLayerServices() {
    admin::InstallDefaultPrinterSource();
    lists::InstallWindowCaptionServices();
    // These lambdas read the globals when they are called, not when they are installed, so a value
    // that changes after the wiring is still seen.
    rules::SetFieldCmbSources({[](QComboBox* cmb, const QString& listName, bool clearFirst, int inOutType) {
                                   mdlSystem::LoadCmbList(cmb, listName, clearFirst, inOutType);
                               },
                               [] { return startup::gUseDftDept; }, [] { return startup::gDeptName; }});
    // Two slots read start-up globals; the other two write, one to gUsePermGroup and one through
    // SaveParmValue.
    security::SetSecurityEnvironment({[] { return startup::gRptStrIndex; }, [] { return startup::gDeptName; },
                                      [](long value) { startup::gUsePermGroup = value; },
                                      [](const QString& code, const QString& value) {
                                          mdlSystem::SaveParmValue(code, value);
                                      }});
    controls::SetControlSources({[] { return startup::gImgSaveMode; }, {}});
    mdlGridEx::SetParmValueReader(
        [](const QString& code, const QString& defaultValue) { return mdlSystem::GetParmValue(code, defaultValue); });
    bills::InstallGoodsLineServices();
    mdlJxc::InstallSizeGroupSource();
    // The list index is looked up at each load, so the definitions follow its value at that
    // moment.
    mdlSystem::SetGridDefinitionLoader([] { mdlGridEx::InitGridDispFromDB(startup::gStrGridListIndex); });
    InstallChooserGridServices();
    objlist::SetToolBarServices({mdlSystem::InitGridTypeToolBar, mdlSystem::InitToolBarImage});
    objlist::RegisterWindows();
    inputform::RegisterWindows();
}

// The functions are matched to their slots by position, so their order here must follow the order
// SetChooserGridServices expects.
void InstallChooserGridServices() {
    startup::SetChooserGridServices({mdlGridEx::InitGridByType, mdlGridEx::LoadGridBySQL, mdlGridEx::SaveGridColWidth,
                                     mdlSystem::InitToolBarImage});
}

} // namespace shell
