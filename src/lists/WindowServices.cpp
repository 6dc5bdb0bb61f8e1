#include "WindowServices.h"

#include "ControlFonts.h"
#include "LanguageLayer.h"
#include "core/FormPlacement.h"

namespace lists {

void InstallWindowCaptionServices() {
    core::SetWindowCaptionServices({&mdlReg::SetLanCtrl, &mdlReg::LoadCtrlFont});
}

} // namespace lists
