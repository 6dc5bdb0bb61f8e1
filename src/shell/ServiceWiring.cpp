#include "ServiceWiring.h"

#include "bills/GoodsLineWiring.h"
#include "controls/ControlSources.h"
#include "controls/GroupTreeSearch.h"
#include "grid/mdlGridExSetup.h"
#include "lists/LoadCmbList.h"
#include "lists/WindowServices.h"
#include "rules/FieldCmb.h"
#include "security/SecurityEnvironment.h"
#include "startup/AccountSetParameters.h"
#include "startup/LoginRecord.h"
#include "startup/mdlMain.h"
#include "startup/mdlSoftParm.h"

#include <QComboBox>

namespace shell {

void InstallLayerServices() {
    lists::InstallWindowCaptionServices();
    rules::SetFieldCmbSources({[](QComboBox* cmb, const QString& listName, bool clearFirst, int inOutType) {
                                   mdlSystem::LoadCmbList(cmb, listName, clearFirst, inOutType);
                               },
                               [] { return startup::gUseDftDept; }, [] { return startup::gDeptName; }});
    security::SetSecurityEnvironment({[] { return startup::gRptStrIndex; }, [] { return startup::gDeptName; },
                                      [](long value) { startup::gUsePermGroup = value; },
                                      [](const QString& code, const QString& value) {
                                          mdlSystem::SaveParmValue(code, value);
                                      }});
    controls::SetControlSources({[] { return startup::gImgSaveMode; }, {}});
    mdlIndex::SetDeptSource({[] { return startup::gUseDftDept; }, [] { return startup::gDeptName; }});
    mdlGridEx::SetParmValueReader(
        [](const QString& code, const QString& defaultValue) { return mdlSystem::GetParmValue(code, defaultValue); });
    bills::InstallGoodsLineServices();
    mdlSystem::SetGridDefinitionLoader([] { mdlGridEx::InitGridDispFromDB(startup::gStrGridListIndex); });
}

} // namespace shell
