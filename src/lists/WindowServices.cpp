/*
 * Joins mdlReg's caption and font functions to the core's window placement as callbacks, so the
 * core can run them without including the list code's headers.
 */
#include "WindowServices.h"

#include "ControlFonts.h"
#include "LanguageLayer.h"
#include "core/FormPlacement.h"

#include <QWidget>

namespace lists {

void InstallWindowCaptionServices() {
    core::WindowCaptionServices services;
    services.setLanCtrl = [](QWidget& window, const QString& code, const QString& caption) {
        mdlReg::SetLanCtrl(window, code, caption);
    };
    services.loadCtrlFont = [](QWidget& window) { mdlReg::LoadCtrlFont(window); };
    core::SetWindowCaptionServices(std::move(services));
}

} // namespace lists
